// Status numbers of the network layer. The logic keeps the Windows Sockets
// error numbers and the ICMP echo status numbers on every platform, so that
// the status texts and the checks behave the same everywhere; the platform
// layer translates the system's own error codes into them at its edge.
#pragma once

inline constexpr int kNetSuccess = 0;

// Windows Sockets error numbers.
inline constexpr int kWsaeIntr = 10004;
inline constexpr int kWsaeBadF = 10009;
inline constexpr int kWsaeAcces = 10013;
inline constexpr int kWsaeFault = 10014;
inline constexpr int kWsaeInval = 10022;
inline constexpr int kWsaeMFile = 10024;
inline constexpr int kWsaeWouldBlock = 10035;
inline constexpr int kWsaeInProgress = 10036;
inline constexpr int kWsaeAlready = 10037;
inline constexpr int kWsaeNotSock = 10038;
inline constexpr int kWsaeDestAddrReq = 10039;
inline constexpr int kWsaeMsgSize = 10040;
inline constexpr int kWsaeProtoType = 10041;
inline constexpr int kWsaeNoProtoOpt = 10042;
inline constexpr int kWsaeProtoNoSupport = 10043;
inline constexpr int kWsaeSocktNoSupport = 10044;
inline constexpr int kWsaeOpNotSupp = 10045;
inline constexpr int kWsaePfNoSupport = 10046;
inline constexpr int kWsaeAfNoSupport = 10047;
inline constexpr int kWsaeAddrInUse = 10048;
inline constexpr int kWsaeAddrNotAvail = 10049;
inline constexpr int kWsaeNetDown = 10050;
inline constexpr int kWsaeNetUnreach = 10051;
inline constexpr int kWsaeNetReset = 10052;
inline constexpr int kWsaeConnAborted = 10053;
inline constexpr int kWsaeConnReset = 10054;
inline constexpr int kWsaeNoBufs = 10055;
inline constexpr int kWsaeIsConn = 10056;
inline constexpr int kWsaeNotConn = 10057;
inline constexpr int kWsaeShutdown = 10058;
inline constexpr int kWsaeTooManyRefs = 10059;
inline constexpr int kWsaeTimedOut = 10060;
inline constexpr int kWsaeConnRefused = 10061;
inline constexpr int kWsaeLoop = 10062;
inline constexpr int kWsaeNameTooLong = 10063;
inline constexpr int kWsaeHostDown = 10064;
inline constexpr int kWsaeHostUnreach = 10065;
inline constexpr int kWsaeProcLim = 10067;
inline constexpr int kWsaSysNotReady = 10091;
inline constexpr int kWsaVerNotSupported = 10092;
inline constexpr int kWsaNotInitialised = 10093;
inline constexpr int kWsaeDiscon = 10101;
inline constexpr int kWsaTypeNotFound = 10109;

// Host name look-up errors.
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;
inline constexpr int kWsaNoRecovery = 11003;
inline constexpr int kWsaNoData = 11004;

// ICMP echo status numbers: 11000 plus the status code of the echo reply.
inline constexpr int kIpStatusBase = 11000;
inline constexpr int kIpSuccess = 0;
inline constexpr int kIpBufTooSmall = 11001;
inline constexpr int kIpDestNetUnreachable = 11002;
inline constexpr int kIpDestHostUnreachable = 11003;
inline constexpr int kIpDestProtUnreachable = 11004;
inline constexpr int kIpDestPortUnreachable = 11005;
inline constexpr int kIpNoResources = 11006;
inline constexpr int kIpBadOption = 11007;
inline constexpr int kIpHwError = 11008;
inline constexpr int kIpPacketTooBig = 11009;
inline constexpr int kIpReqTimedOut = 11010;
inline constexpr int kIpBadReq = 11011;
inline constexpr int kIpBadRoute = 11012;
inline constexpr int kIpTtlExpiredTransit = 11013;
inline constexpr int kIpTtlExpiredReassem = 11014;
inline constexpr int kIpParamProblem = 11015;
inline constexpr int kIpSourceQuench = 11016;
inline constexpr int kIpOptionTooBig = 11017;
inline constexpr int kIpBadDestination = 11018;
inline constexpr int kIpGeneralFailure = 11050;

// No interface could be found for the destination.
inline constexpr int kNetUnresolvedInterface = 20001;
