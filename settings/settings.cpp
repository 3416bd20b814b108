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

// The stored positions are outside input: products keep their low 32 bits as
// the stored layout always did, but without signed overflow, and a screen of
// size 0 (not yet read) never divides.
static int WrapProduct(int a, int b)
{
    return (int)(unsigned int)((long long)a * (long long)b);
}

static int TruncDiv(int a, int b)
{
    if (b == 0)
        return 0;
    return (int)((long long)a / (long long)b);
}

static int TruncRem(int a, int b)
{
    if (b == 0)
        return 0;
    return (int)((long long)a % (long long)b);
}

int PixelToRelativeX(int p)
{
    return TruncDiv(WrapProduct(p, RelativeUnits), DeskGeometry.ScreenW);
}

int PixelToRelativeY(int p)
{
    return TruncDiv(WrapProduct(p, RelativeUnits), DeskGeometry.ScreenH);
}

int RelativeToPixelX(int r)
{
    int w = DeskGeometry.ScreenW;
    return TruncRem(WrapProduct(r, w) / RelativeUnits, w);
}

int RelativeToPixelY(int r)
{
    int h = DeskGeometry.ScreenH;
    return TruncRem(WrapProduct(r, h) / RelativeUnits, h);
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
}
