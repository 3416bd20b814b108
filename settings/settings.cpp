// The settings record, its defaults and the screen-relative pager position.
#include "settings.h"

#include "../app/app.h"
#include "../desk/desk.h"
#include "../pager/pager.h"

SettingsRecord Settings;

// The default pager, in 1/2048 of the screen: near the top-right corner.
enum {
    DefaultRelativeLeft = 1868,
    DefaultRelativeTop = 53,
    DefaultRelativeRight = 2028,
    DefaultRelativeBottom = 224,
    RelativeUnits = 2048,
};

// Stored positions are outside input: everything is computed in 64 bits and
// the result kept within 32, and a screen of size 0 (not yet read) never
// divides.
static long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

static long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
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
    return ClampToInt(FloorDiv((long long)r * screen, RelativeUnits));
}

int PixelToRelativeX(int p)
{
    return ToRelative(p, DeskGeometry.ScreenW);
}

int PixelToRelativeY(int p)
{
    return ToRelative(p, DeskGeometry.ScreenH);
}

int RelativeToPixelX(int r)
{
    return FromRelative(r, DeskGeometry.ScreenW);
}

int RelativeToPixelY(int r)
{
    return FromRelative(r, DeskGeometry.ScreenH);
}

int RescalePixel(int p, int from, int to)
{
    if (from <= 0 || to <= 0)
        return p;
    // Nearest, halves toward zero: there and back to the larger size and
    // back again is exact, and repeated changes do not drift.
    long long n = (long long)p * to;
    long long magnitude = n < 0 ? -n : n;
    long long q = (2 * magnitude + from - 1) / (2 * (long long)from);
    return ClampToInt(n < 0 ? -q : q);
}

int SaneGridSize(int n)
{
    return (n >= 1 && n <= 3) ? n : 2;
}

void ApplyDefaultPagerRect()
{
    RECT &r = Settings.PagerRect;
    r.left = RelativeToPixelX(DefaultRelativeLeft);
    r.right = RelativeToPixelX(DefaultRelativeRight);
    r.top = RelativeToPixelY(DefaultRelativeTop);
    r.bottom = RelativeToPixelY(DefaultRelativeBottom);
    if (Pager.PagerWindow) {
        MoveWindow(Pager.PagerWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        RecomputePagerGeometry();
    }
}

void ApplyDefaultColours()
{
    int bitsPerPixel = 0;
    HDC dc = GetDC(App.MainWindow);
    if (dc) {
        bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
        ReleaseDC(App.MainWindow, dc);
    }
    // A palette display has no light blue to spare; cyan is one of its fixed colours.
    Settings.BackgroundColor = bitsPerPixel >= 9 ? 0xF5D773 : 0xFFFF00;
    Settings.GridColor = 0x000000;
    Settings.BoxColor = 0xFFFFFF;
    Settings.OutlineColor = 0x000000;
    Settings.AQLineType = PS_DOT;
    Settings.AQLineColor = 0x000000;
    Settings.AQBackColor = 0xC0C0C0;
}

void ApplyDefaultSettings()
{
    Settings.Version = 250;
    Settings.AQSOn = 1;
    Settings.AQSSensitivity = 2;
    Settings.ToolTipsOn = 1;
    Settings.ToolTipDelay = 8;
    Settings.Rows = DeskGeometry.Rows = 2;
    Settings.Columns = DeskGeometry.Columns = 2;
    Settings.SwitchToActive = 1;
    Settings.StartSeen = 1;
    Settings.AlwaysOnTop = 1;
    Settings.Wrapping = 1;
    Settings.HotkeysOn = 1;
}
