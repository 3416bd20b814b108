// The settings record, its defaults and the screen-relative pager position.
#include "settings.h"

#include <climits>

SettingsRecord Settings;
SettingsDisplayRecord SettingsDisplay;

enum {
    RelativeUnits = 2048,
    // The longest dwell before a switch and delay before a title, in 100 ms
    // ticks, that a stored value may ask for: beyond ten seconds the feature
    // would seem broken.
    MaxTickCount = 100,
};

static constexpr SettingsValue Edge(const char *name, StoredAs kind, LONG *field, int relative)
{
    return {name, SettingsGroup::PagerPlace, kind, field, nullptr, nullptr, relative, 0, 0, false};
}

static constexpr SettingsValue Colour(const char *name, SettingsGroup group, COLORREF *field,
                                      COLORREF value)
{
    return {name, group, StoredAs::Colour, nullptr, field, nullptr, value, 0, 0, false};
}

static constexpr SettingsValue Number(const char *name, SettingsGroup group, int *field, int value,
                                      int low, int high, bool raise = false)
{
    return {name, group, StoredAs::Number, nullptr, nullptr, field, value, low, high, raise};
}

// No default operation sets a custom colour: the record's initial values stand.
#define CUSTOM(i)                                                                                  \
    Colour("CustomColor" #i, SettingsGroup::CustomColours, &Settings.CustomColors[i], 0)

// The default pager is near the top-right corner. A negative dwell is
// raised to none, a delay below one tick to one tick; the line type is the
// pen's style, solid, dashed or dotted only. The background's default is for
// a display of more than 256 colours (see ApplyDefaultColours).
const SettingsValue SettingsValues[SettingsValueCount] = {
    Edge("xLeftRelativePosition", StoredAs::EdgeX, &Settings.PagerRect.left, 1868),
    Edge("xRightRelativePosition", StoredAs::EdgeX, &Settings.PagerRect.right, 2028),
    Edge("yTopRelativePosition", StoredAs::EdgeY, &Settings.PagerRect.top, 53),
    Edge("yBottomRelativePosition", StoredAs::EdgeY, &Settings.PagerRect.bottom, 224),
    Colour("BackgroundColor", SettingsGroup::Colours, &Settings.BackgroundColor, 0xF5D773),
    Colour("GridColor", SettingsGroup::Colours, &Settings.GridColor, 0x000000),
    Colour("BoxColor", SettingsGroup::Colours, &Settings.BoxColor, 0xFFFFFF),
    Colour("OutlineColor", SettingsGroup::Colours, &Settings.OutlineColor, 0x000000),
    Colour("AQBackColor", SettingsGroup::Colours, &Settings.AQBackColor, 0xC0C0C0),
    Colour("AQLineColor", SettingsGroup::Colours, &Settings.AQLineColor, 0x000000),
    Number("AQLineType", SettingsGroup::Colours, &Settings.AQLineType, PS_DOT, PS_SOLID, PS_DOT),
    CUSTOM(0),
    CUSTOM(1),
    CUSTOM(2),
    CUSTOM(3),
    CUSTOM(4),
    CUSTOM(5),
    CUSTOM(6),
    CUSTOM(7),
    CUSTOM(8),
    CUSTOM(9),
    CUSTOM(10),
    CUSTOM(11),
    CUSTOM(12),
    CUSTOM(13),
    CUSTOM(14),
    CUSTOM(15),
    Number("Version", SettingsGroup::General, &Settings.Version, 250, INT_MIN, INT_MAX),
    Number("AQSSensitivity", SettingsGroup::General, &Settings.AQSSensitivity, 2, 0, MaxTickCount,
           true),
    Number("AQSOn", SettingsGroup::General, &Settings.AQSOn, 1, 0, 1),
    Number("ToolTipsOn", SettingsGroup::General, &Settings.ToolTipsOn, 1, 0, 1),
    Number("ToolTipDelay", SettingsGroup::General, &Settings.ToolTipDelay, 8, 1, MaxTickCount,
           true),
    Number("Rows", SettingsGroup::General, &Settings.Rows, 2, 1, 3),
    Number("Columns", SettingsGroup::General, &Settings.Columns, 2, 1, 3),
    Number("StartSeen", SettingsGroup::General, &Settings.StartSeen, 1, 0, 1),
    Number("SwitchToActive", SettingsGroup::General, &Settings.SwitchToActive, 1, 0, 1),
    Number("AlwaysOnTop", SettingsGroup::General, &Settings.AlwaysOnTop, 1, 0, 1),
    Number("Wrapping", SettingsGroup::General, &Settings.Wrapping, 1, 0, 1),
    // Missing from a key of a program without hotkeys: the default stays.
    Number("HotkeysOn", SettingsGroup::General, &Settings.HotkeysOn, 1, 0, 1),
};

#undef CUSTOM

// Stored positions are outside input: everything is computed in 64 bits and
// the result kept within 32, and a screen of size 0 (not yet read) never
// divides.
long long FloorDivide(long long A, long long B)
{
    long long q = A / B;
    // Multiplied back rather than a second division: on 32-bit x86 each 64-bit
    // division is a call into the compiler's library. |q * B| <= |A|.
    if (q * B != A && ((A < 0) != (B < 0)))
        q -= 1;
    return q;
}

static long long CeilDiv(long long a, long long b)
{
    return -FloorDivide(-a, b);
}

static int ClampToInt(long long v)
{
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483647LL - 1)
        return -2147483647 - 1;
    return (int)v;
}

// A pixel is stored as the smallest relative value that loads back to it:
// loading takes the floor, so the ceiling here makes the round trip exact on
// screens of up to 2048 pixels; on wider ones an edge moves once by at most a
// pixel, onto a value that then stays.
static int ToRelative(int p, int screen)
{
    if (screen <= 0)
        return 0;
    return ClampToInt(CeilDiv((long long)p * RelativeUnits, screen));
}

static int FromRelative(int r, int screen)
{
    if (screen <= 0)
        return 0;
    return ClampToInt(FloorDivide((long long)r * screen, RelativeUnits));
}

int PixelToRelativeX(int p)
{
    return ToRelative(p, SettingsDisplay.ScreenW);
}

int PixelToRelativeY(int p)
{
    return ToRelative(p, SettingsDisplay.ScreenH);
}

int RelativeToPixelX(int r)
{
    return FromRelative(r, SettingsDisplay.ScreenW);
}

int RelativeToPixelY(int r)
{
    return FromRelative(r, SettingsDisplay.ScreenH);
}

int RescalePixel(int p, int from, int to)
{
    if (from <= 0 || to <= 0)
        return p;
    // Nearest, halves toward zero: there and back to the larger size and
    // back again is exact, and repeated changes do not drift.
    long long n = (long long)p * to;
    long long magnitude = n < 0 ? -n : n;
    long long q = FloorDivide(2 * magnitude + from - 1, 2 * (long long)from);
    return ClampToInt(n < 0 ? -q : q);
}

int SaneGridSize(int n)
{
    return (n >= 1 && n <= 3) ? n : 2;
}

// Every value of the group at its default.
static void ApplyGroupDefaults(SettingsGroup group)
{
    for (const SettingsValue &v : SettingsValues) {
        if (v.Group != group)
            continue;
        if (v.Kind == StoredAs::EdgeX)
            *v.Edge = RelativeToPixelX((int)v.Default);
        else if (v.Kind == StoredAs::EdgeY)
            *v.Edge = RelativeToPixelY((int)v.Default);
        else if (v.Kind == StoredAs::Colour)
            *v.Colour = (COLORREF)v.Default;
        else
            *v.Number = (int)v.Default;
    }
}

void ApplyDefaultPagerRect()
{
    ApplyGroupDefaults(SettingsGroup::PagerPlace);
}

void ApplyDefaultColours()
{
    ApplyGroupDefaults(SettingsGroup::Colours);
    // The screen's own DC: the colour depth is the display's, whatever window asks.
    int bitsPerPixel = 0;
    HDC dc = GetDC(NULL);
    if (dc) {
        bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
        ReleaseDC(NULL, dc);
    }
    // A palette display has no light blue to spare; cyan is one of its fixed colours.
    if (bitsPerPixel < 9)
        Settings.BackgroundColor = 0xFFFF00;
}

void ApplyDefaultSettings()
{
    ApplyGroupDefaults(SettingsGroup::General);
}
