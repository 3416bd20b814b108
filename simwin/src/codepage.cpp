// Windows-1252, the layer's ANSI code page (Wine's default one): how the wide
// calls meet the ANSI text of windows and fonts.
#include "internal.h"

namespace simwin {

namespace {
// 0x80 to 0x9F; the five bytes the code page leaves open map to themselves.
const char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char16_t WidenAnsi(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : char16_t(byte);
}

int NarrowToAnsi(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return int(unit);
    for (int i = 0; i < 32; ++i)
        if (High1252[i] == unit)
            return 0x80 + i;
    return -1;
}

std::u16string WidenAnsiText(const std::string &text)
{
    std::u16string wide;
    for (char c : text)
        wide.push_back(WidenAnsi(static_cast<unsigned char>(c)));
    return wide;
}

std::string NarrowToAnsiText(const std::u16string &text)
{
    // Each unit on its own, a surrogate pair as two question marks (Wine).
    std::string narrow;
    for (char16_t unit : text) {
        int byte = NarrowToAnsi(unit);
        narrow.push_back(byte < 0 ? '?' : char(byte));
    }
    return narrow;
}

}  // namespace simwin
