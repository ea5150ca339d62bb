// Compiler-specific annotations, kept behind macros so that the code stays
// standard C++ for any compiler.
#pragma once

// Lets the compiler check the arguments of a printf-style function against
// its format (string at index nFormat, arguments from nFirstArgument; a
// member function counts `this` as argument 1). MinGW's C library formats
// the standard way only with the GNU checker.
#if defined(__MINGW32__)
#define KV_PRINTF_FORMAT(nFormat, nFirstArgument) __attribute__((format(gnu_printf, nFormat, nFirstArgument)))
#elif defined(__GNUC__)
#define KV_PRINTF_FORMAT(nFormat, nFirstArgument) __attribute__((format(printf, nFormat, nFirstArgument)))
#else
#define KV_PRINTF_FORMAT(nFormat, nFirstArgument)
#endif
