#pragma once
// GCC 12 at -O2 reports a false -Wrestrict overlap inside the standard library's
// char_traits::copy when a string concatenation that starts with a literal or inserts at the
// front (`"x" + std::string(...)`, a shrinking replace) is inlined: a known false report of that
// compiler's library, not of the code. The functions where it arises are bracketed by these two
// marks, which silence only that report and only there.
#if defined(__GNUC__) && !defined(__clang__)
#define PELLOMAR_STRING_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define PELLOMAR_STRING_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define PELLOMAR_STRING_RESTRICT_BEGIN
#define PELLOMAR_STRING_RESTRICT_END
#endif
