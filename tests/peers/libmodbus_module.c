/*
 * A second module for conformance tests, built on libmodbus: it serves the
 * module's register map and factory defaults over Modbus/RTU (a tty device,
 * or a pseudo-terminal it makes) and over Modbus/TCP, answering any unit.
 *
 *   libmodbus_module --pty LINK --baud N     make a pty, link LINK to its slave
 *   libmodbus_module --rtu DEVICE --baud N   serve an existing tty device
 *   libmodbus_module --tcp ADDRESS --port N  serve Modbus/TCP
 *   (optional) --set REG=VALUE ...           change a register first
 *
 * On a pty it answers only while the other side's line speed is N (as the
 * module does). It prints "ready <path or address:port>" once it serves, and
 * one line per request; SIGTERM or SIGINT ends it.
 */
#define _GNU_SOURCE
#include <asm/termbits.h>
#include <errno.h>
#include <fcntl.h>
#include <modbus.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#define REGISTER_SPAN 8200

static volatile sig_atomic_t g_stop = 0;
static unsigned char g_known[REGISTER_SPAN + 1];
static modbus_mapping_t* g_map = NULL;

static void on_signal(int sig)
{
    (void)sig;
    g_stop = 1;
}

static void put(int first, const int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        g_map->tab_registers[first - 1 + i] = (uint16_t)(values[i] & 0xFFFF);
        g_known[first + i] = 1;
    }
}

static void put_same(int first, int value, int count)
{
    for (int i = 0; i < count; ++i)
        put(first + i, &value, 1);
}

/* 32-bit values as register pairs, high word first. */
static void put_pairs(int first, const int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t v = (uint32_t)values[i];
        const int words[2] = {(int)(v >> 16), (int)(v & 0xFFFF)};
        put(first + 2 * i, words, 2);
    }
}

/* The register map of a module as it leaves the factory. */
static void load_defaults(void)
{
    const int serial[] = {0x12, 0x34, 0x56, 0x78};
    const int firmware[] = {3, 60};
    const int ip[] = {0, 169, 254, 254, 1, 255, 255, 0, 0, 169, 254, 254, 254};
    const int clock[] = {5, 4, 13, 9, 3, 3, 22};
    const int digital[] = {1, 0, 1, 0, 0, 0, 0, 1};
    const int analog[] = {0, 1000, 2500, 5000, 7500, 10000};
    const int inputs[] = {0, 1, 0, 1, 0, 0, 1, 0};
    put(1, serial, 4);
    put(5, firmware, 2);
    put_same(7, 2, 1);      /* Modbus address */
    put_same(8, 74, 1);     /* model */
    put_same(9, 10, 1);     /* hardware */
    put_same(13, 6, 1);     /* port 0: 19200 */
    put_same(20, 6, 1);     /* port 1: 19200 */
    put_same(34, 0, 1);     /* reboot */
    put_same(60, 1, 1);     /* BACnet MS/TP */
    put_same(62, 2, 1);     /* Modbus/RTU */
    put(107, ip, 13);
    put(201, clock, 7);
    put_pairs(7101, digital, 8);
    put_pairs(7117, analog, 6);
    put_same(7229, 1, 14);  /* output hardware switches */
    put_same(7293, 1, 14);  /* output ranges */
    put_same(7357, 0, 14);  /* output software switches */
    put_pairs(7485, inputs, 8);
    put_same(7805, 12, 8);  /* input ranges */
    put_same(7869, 0, 8);   /* input switches */
    put_same(8096, 0, 1);   /* buzzer */
}

static int all_known(int first, int count)
{
    for (int r = first; r < first + count; ++r)
        if (r < 1 || r > REGISTER_SPAN || !g_known[r])
            return 0;
    return 1;
}

static uint16_t crc16(const uint8_t* p, int n)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (uint16_t)((crc >> 1) ^ 0xA001) : (uint16_t)(crc >> 1);
    }
    return crc;
}

/* Answers one request whose header is `offset` bytes long. */
static void answer(modbus_t* ctx, const char* link, const uint8_t* req, int length, int offset)
{
    const int unit = req[offset - 1];
    const int function = req[offset];
    const int address = (req[offset + 1] << 8) | req[offset + 2];
    const int word = (req[offset + 3] << 8) | req[offset + 4];
    printf("%s unit=%d function=%d register=%d %s=%d\n", link, unit, function, address + 1,
           function == 6 ? "value" : "count", word);
    fflush(stdout);
    if ((function == 3 && word >= 1 && word <= 125 && !all_known(address + 1, word)) ||
        (function == 6 && !all_known(address + 1, 1))) {
        modbus_reply_exception(ctx, req, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        return;
    }
    modbus_reply(ctx, req, length, g_map);
    /* The reboot register always reads 0. */
    if (function == 6 && address + 1 == 34)
        g_map->tab_registers[33] = 0;
}

static void tcflush_input(int fd)
{
    ioctl(fd, TCFLSH, TCIFLUSH);
}

static unsigned int line_speed(int fd)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}

/* A standard rate by its classic code, any other by number: a program that
 * reads the line settings back with the classic calls (Wine's serial layer
 * does) refuses a line whose speed it cannot name. */
static tcflag_t speed_code(unsigned int baud)
{
    static const struct { unsigned int baud; tcflag_t code; } codes[] = {
        {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
        {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        if (codes[i].baud == baud)
            return codes[i].code;
    }
    return BOTHER;
}

/* Raw 8N1 at the given speed. */
static int set_raw(int fd, unsigned int baud)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return -1;
    const tcflag_t speed = speed_code(baud);
    tio.c_iflag = 0;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    tio.c_cflag = CS8 | CREAD | CLOCAL | speed | (speed << IBSHIFT);
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &tio);
}

/* A libmodbus RTU context on an open tty. After a request for a unit other
 * than its own, libmodbus takes the next frame for that unit's reply and
 * drops it; a fresh context per request keeps every request a request. */
static modbus_t* new_rtu_context(const char* path, unsigned int baud, int fd)
{
    modbus_t* ctx = modbus_new_rtu(path, (int)baud, 'N', 8, 1);
    if (ctx == NULL)
        return NULL;
    modbus_set_socket(ctx, fd);
    modbus_set_indication_timeout(ctx, 0, 500000);
    if (getenv("KV_PEER_DEBUG"))
        modbus_set_debug(ctx, TRUE);
    return ctx;
}

/* Serves the tty fd; with check_speed only while the other side of the pty
 * has set the line speed baud. */
static int serve_rtu(const char* path, int fd, unsigned int baud, int check_speed)
{
    uint8_t req[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!g_stop) {
        modbus_t* ctx = new_rtu_context(path, baud, fd);
        if (ctx == NULL)
            return 1;
        int rc;
        do {
            rc = modbus_receive(ctx, req);
        } while (rc < 0 && !g_stop && (errno == ETIMEDOUT || errno == EINTR));
        int length = rc;
        if (rc == 0) {
            /* libmodbus only takes units 0-247 and drops the rest unchecked:
             * accept any unit whose request has a good CRC. */
            length = 8;
            if ((req[1] != 3 && req[1] != 6) || crc16(req, 6) != (uint16_t)(req[6] | (req[7] << 8)))
                length = -1;
        }
        if (length > 0 && check_speed && line_speed(fd) != baud) {
            printf("rtu dropped: line speed %u\n", line_speed(fd));
            fflush(stdout);
            length = -1;
        }
        if (length > 0)
            answer(ctx, "rtu", req, length, 1);
        else if (rc < 0 && !g_stop)
            tcflush_input(fd);
        modbus_free(ctx);
    }
    return 0;
}

static void serve_tcp(modbus_t* ctx, int server)
{
    uint8_t req[MODBUS_TCP_MAX_ADU_LENGTH];
    modbus_set_indication_timeout(ctx, 0, 500000);
    while (!g_stop) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(server, &set);
        struct timeval tv = {0, 500000};
        if (select(server + 1, &set, NULL, NULL, &tv) <= 0)
            continue;
        int listener = server;
        if (modbus_tcp_accept(ctx, &listener) < 0)
            continue;
        while (!g_stop) {
            const int rc = modbus_receive(ctx, req);
            if (rc < 0 && errno == ETIMEDOUT)
                continue;
            if (rc <= 0)
                break;
            answer(ctx, "tcp", req, rc, modbus_get_header_length(ctx));
        }
        close(modbus_get_socket(ctx));
        modbus_set_socket(ctx, -1);
    }
}

static int usage(const char* program)
{
    fprintf(stderr,
            "usage: %s (--pty LINK | --rtu DEVICE) --baud N [--set REG=VALUE]...\n"
            "       %s --tcp ADDRESS --port N [--set REG=VALUE]...\n",
            program, program);
    return 2;
}

int main(int argc, char* argv[])
{
    const char* pty_link = NULL;
    const char* device = NULL;
    const char* address = NULL;
    unsigned int baud = 19200;
    int port = 502;

    g_map = modbus_mapping_new(0, 0, REGISTER_SPAN, 0);
    if (g_map == NULL)
        return 1;
    load_defaults();

    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc)
            return usage(argv[0]);
        const char* value = argv[++i];
        if (strcmp(argv[i - 1], "--pty") == 0) {
            pty_link = value;
        } else if (strcmp(argv[i - 1], "--rtu") == 0) {
            device = value;
        } else if (strcmp(argv[i - 1], "--tcp") == 0) {
            address = value;
        } else if (strcmp(argv[i - 1], "--baud") == 0) {
            baud = (unsigned int)strtoul(value, NULL, 10);
        } else if (strcmp(argv[i - 1], "--port") == 0) {
            port = atoi(value);
        } else if (strcmp(argv[i - 1], "--set") == 0) {
            int reg = 0;
            int v = 0;
            if (sscanf(value, "%d=%d", &reg, &v) != 2 || reg < 1 || reg > REGISTER_SPAN)
                return usage(argv[0]);
            put(reg, &v, 1);
        } else {
            return usage(argv[0]);
        }
    }
    if ((pty_link != NULL) + (device != NULL) + (address != NULL) != 1)
        return usage(argv[0]);

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    signal(SIGPIPE, SIG_IGN);

    int status = 0;
    if (address != NULL) {
        modbus_t* ctx = modbus_new_tcp(address, port);
        const int server = ctx ? modbus_tcp_listen(ctx, 5) : -1;
        if (server < 0) {
            fprintf(stderr, "cannot listen on %s:%d: %s\n", address, port, modbus_strerror(errno));
            return 1;
        }
        printf("ready %s:%d\n", address, port);
        fflush(stdout);
        serve_tcp(ctx, server);
        close(server);
        modbus_free(ctx);
    } else if (device != NULL) {
        const int fd = open(device, O_RDWR | O_NOCTTY);
        if (fd < 0 || set_raw(fd, baud) != 0) {
            fprintf(stderr, "cannot open %s: %s\n", device, strerror(errno));
            return 1;
        }
        printf("ready %s\n", device);
        fflush(stdout);
        status = serve_rtu(device, fd, baud, 0);
        close(fd);
    } else {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return 1;
        const char* slave_path = ptsname(master);
        /* Holding the slave open keeps the master from seeing a hang-up
         * between the program's transactions. */
        const int slave = slave_path ? open(slave_path, O_RDWR | O_NOCTTY) : -1;
        if (slave < 0 || set_raw(slave, baud) != 0)
            return 1;
        unlink(pty_link);
        if (symlink(slave_path, pty_link) != 0) {
            fprintf(stderr, "cannot link %s: %s\n", pty_link, strerror(errno));
            return 1;
        }
        printf("ready %s\n", slave_path);
        fflush(stdout);
        status = serve_rtu(slave_path, master, baud, 1);
        unlink(pty_link);
        close(slave);
        close(master);
    }
    modbus_mapping_free(g_map);
    return status;
}
