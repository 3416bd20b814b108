// Kernel services: the last-error value, the system's version, the ANSI
// string routines and wsprintfA, and the process's identity.
#include "user_private.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace simwin {
namespace user {

namespace {
// Holds small pieces of process-wide state and the stateless string, arithmetic and formatting
// routines that programs expect from the Win32 kernel. The last error, the Windows 95 switch and
// the placement switch are plain globals, each paired with a lambda that puts its starting value
// back. Setters and getters pass these values between the control interface, the other services
// and the WINAPI calls. The string routines check for null before touching memory, and wsprintfA
// only gathers its arguments for wvsprintfA, which does all the formatting.
DWORD lastError = 0;
const ResetStep resetLastError([] { lastError = 0; });
bool windows95 = false;
const ResetStep resetWindows95([] { windows95 = false; });
bool placementAcrossProcesses = false;
const ResetStep resetPlacement([] { placementAcrossProcesses = false; });
}  // namespace

// Writes the same variable as SetLastError, so an error a service such as SetTimer stores here is
// what GetLastError returns. There is one value for all threads.
void SetLastErrorValue(DWORD error)
{
    lastError = error;
}
bool Windows95()
{
    return windows95;
}
bool PlacementAcrossProcesses()
{
    return placementAcrossProcesses;
}

}  // namespace user

void SetWindows95(bool on)
{
    user::windows95 = on;
}

void SetPlacementAcrossProcesses(bool on)
{
    user::placementAcrossProcesses = on;
}

}  // namespace simwin

using simwin::user::lastError;

DWORD WINAPI GetLastError(void)
{
    return lastError;
}
void WINAPI SetLastError(DWORD error)
{
    lastError = error;
}

// Windows 95 (4.0, build 950, high bit set), or Windows 7 as Wine 8 reports itself.
DWORD WINAPI GetVersion(void)
{
    // The low byte is the major version and the next byte the minor one: 0x0004 reads as 4.0,
    // 0x0106 as 6.1.
    return simwin::user::Windows95() ? 0xC3B60004u : 0x1DB10106u;
}

int WINAPI MulDiv(int number, int numerator, int denominator)
{
    // -1 reports both a zero divisor and an overflow, so a caller can't tell either from a true
    // result of -1.
    if (denominator == 0)
        return -1;
    long long product = (long long)number * numerator;
    // Rounded half away from zero, as Win32 does.
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    // Division truncates toward zero, so half the divisor is first added to the product's
    // magnitude, whatever the signs. MulDiv(-7, 1, 2) has half 1 and gives (-7 - 1) / 2 = -4.
    long long result = ((product < 0) != (denominator < 0))
                           ? (product - ((product < 0) ? half : -half)) / denominator
                           : (product + ((product < 0) ? -half : half)) / denominator;
    // Checked in 64 bits, before the narrowing could wrap: MulDiv(0x7FFFFFFF, 2, 1) returns -1.
    if (result > 0x7FFFFFFFLL || result < -0x7FFFFFFFLL - 1)
        return -1;
    return int(result);
}

// --- ANSI strings ----------------------------------------------------------------------------

static int Sign(int v)
{
    // strcmp and strcasecmp promise only the sign of their result; this makes it exactly -1, 0 or
    // 1.
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b)
{
    // Null sorts before any string, even an empty one, and two nulls are equal.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return Sign(std::strcmp(a, b));
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return Sign(strcasecmp(a, b));
}

LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source)
{
    if (!dest || !source)
        return nullptr;
    // The count includes the terminator, and memmove allows the two ranges to overlap.
    std::memmove(dest, source, std::strlen(source) + 1);
    return dest;
}

LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int maxLength)
{
    if (!dest || !source)
        return nullptr;
    if (maxLength <= 0)
        return dest;
    int i = 0;
    // maxLength counts the terminator: with 4, "abcdef" is copied as "abc".
    for (; i < maxLength - 1 && source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source)
{
    if (!dest || !source)
        return nullptr;
    // Both lengths are taken before a byte moves, so appending a string to itself works although
    // its old terminator is overwritten.
    std::memmove(dest + std::strlen(dest), source, std::strlen(source) + 1);
    return dest;
}

int WINAPI lstrlenA(LPCSTR text)
{
    return text ? int(std::strlen(text)) : 0;
}

// --- wsprintfA ---------------------------------------------------------------------------------
// The Win32 subset: %[-][0][#][width][.precision][h|l]{d,i,u,x,X,c,s,%}.
// "l" means 32 bits, as on Windows. The output is limited to 1024 bytes.

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args)
{
    constexpr size_t Limit = 1024;
    std::string out;
    for (const char *p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false, zero = false, alt = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '0')
                zero = true;
            else if (*p == '#')
                alt = true;
            else
                break;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9')
                precision = precision * 10 + (*p++ - '0');
        }
        bool shortArg = false;
        // Skipped without effect, since int and long arguments are both read as 32 bits here.
        if (*p == 'l')
            ++p;
        else if (*p == 'h')
            shortArg = true, ++p;
        std::string field;
        bool numeric = true;
        switch (*p) {
        case 'd':
        case 'i': {
            int v = va_arg(args, int);
            if (shortArg)
                v = (short)v;
            field = std::to_string(v);
            break;
        }
        case 'u': {
            unsigned v = va_arg(args, unsigned);
            if (shortArg)
                v = (unsigned short)v;
            field = std::to_string(v);
            break;
        }
        case 'x':
        case 'X': {
            unsigned v = va_arg(args, unsigned);
            if (shortArg)
                v = (unsigned short)v;
            char tmp[16];
            std::snprintf(tmp, sizeof tmp, *p == 'x' ? "%x" : "%X", v);
            field = tmp;
            if (alt && v)
                field = (*p == 'x' ? "0x" : "0X") + field;
            break;
        }
        case 'c':
            field = std::string(1, char(va_arg(args, int)));
            numeric = false;
            break;
        case 's': {
            const char *s = va_arg(args, const char *);
            field = s ? s : "(null)";
            if (precision >= 0 && field.size() > size_t(precision))
                field.resize(size_t(precision));
            numeric = false;
            break;
        }
        case '%':
            field = "%";
            numeric = false;
            break;
        case 0:
            // The format ended inside a specification. Stepping back lets the loop's ++p land on
            // the terminator again instead of running past it.
            --p;
            continue;
        default:
            // An unknown letter is printed without its percent sign and takes no argument, so
            // later specifications still match theirs.
            field = std::string(1, *p);
            numeric = false;
            break;
        }
        // For numbers the precision is a minimum digit count, not counting the sign: "%.4d" of -7
        // gives "-0007".
        if (numeric && precision > 0) {
            bool negative = !field.empty() && field[0] == '-';
            std::string digits = negative ? field.substr(1) : field;
            if (digits.size() < size_t(precision))
                digits.insert(0, size_t(precision) - digits.size(), '0');
            field = (negative ? "-" : "") + digits;
        }
        if (int(field.size()) < width) {
            size_t pad = size_t(width) - field.size();
            if (left)
                field.append(pad, ' ');
            else if (zero && numeric) {
                // Zeros go between sign and digits: "%05d" of -42 gives "-0042". Text is padded
                // with spaces even when 0 is given, and the - flag wins over 0.
                size_t at = (!field.empty() && field[0] == '-') ? 1 : 0;
                field.insert(at, pad, '0');
            } else
                field.insert(0, pad, ' ');
        }
        out += field;
    }
    // Cut only after everything is formatted, leaving room for the terminator; the returned length
    // is that of the cut text, at most 1023.
    if (out.size() > Limit - 1)
        out.resize(Limit - 1);
    if (buffer)
        std::memcpy(buffer, out.c_str(), out.size() + 1);
    return int(out.size());
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int n = wvsprintfA(buffer, format, args);
    va_end(args);
    return n;
}
