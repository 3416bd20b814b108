// The screen, system metrics and colours, rectangles.
//
// Metrics and colours are what Wine 8 reports on this machine (measured with
// conformance/user_metrics.cpp in a 640 x 480 virtual desktop whose taskbar
// takes the bottom 20 pixels).
#include "gdi_private.h"
#include "user_private.h"

#include <algorithm>

namespace simwin {
namespace user {

namespace {

// Holds the simulated screen's size, colour depth, work area and screen saver flag as shared
// state, and answers the Win32 queries for metrics, colours, brushes and system parameters from
// that state or from fixed values. The setters in simwin change the state, and GetSystemMetrics,
// WorkArea and SystemParametersInfoA read it afresh on each call. SetScreenSize discards a work
// area set earlier, so SetWorkArea has to come after it. The rectangle functions at the end use
// none of this state and work only on their arguments.
int screenWidth = 640;
int screenHeight = 480;
int colorDepth = 32;
bool screenSaverRunning = false;
constexpr int TaskbarHeight = 20;  // Wine's work area on 640 x 480: (0,0)-(640,460)
bool workAreaSet = false;          // SetWorkArea's, until the screen changes
RECT workArea = {0, 0, 0, 0};
// workArea needs no reset of its own, because WorkArea ignores it while workAreaSet is false.
const ResetStep resetScreen([] {
    screenWidth = 640;
    screenHeight = 480;
    colorDepth = 32;
    workAreaSet = false;
    screenSaverRunning = false;
});

// GetSysColor under Wine's default colours, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr COLORREF SysColors[] = {
    0xffffff, 0x956f25, 0xfa9632, 0x808080, 0xffffff, 0xffffff, 0x9e9e9e, 0x000000,
    0x000000, 0x000000, 0xffffff, 0xffffff, 0x808080, 0xfa9630, 0xffffff, 0xf5f5f5,
    0xa6a6a6, 0xa6a6a6, 0x000000, 0xc8c8c8, 0xffffff, 0x6a6a6a, 0xe3e3e3, 0x000000,
    0xffffff, 0xffffff, 0xe0e0e0, 0xfa9632, 0x808080, 0xfa9630, 0xffffff,
};
// Bounds both GetSysColor and the brush cache, so adding a table entry extends them together; 31
// entries allow indices 0 to 30.
constexpr int SysColorCount = int(sizeof SysColors / sizeof SysColors[0]);

}  // namespace

int ScreenWidth()
{
    return screenWidth;
}
int ScreenHeight()
{
    return screenHeight;
}
// Without an explicit area the result follows the current screen size. A screen only 10 pixels
// high gives a bottom of 0, not -10, and so an empty area.
RECT WorkArea()
{
    if (workAreaSet)
        return workArea;
    return {0, 0, screenWidth, std::max(0, screenHeight - TaskbarHeight)};
}

}  // namespace user

int ColorDepth()
{
    return user::colorDepth;
}

// Sends no message itself; the next SetScreenSize passes the value on in WM_DISPLAYCHANGE.
void SetColorDepth(int bitsPerPixel)
{
    user::colorDepth = bitsPerPixel;
}

void SetWorkArea(const RECT &area)
{
    using namespace user;
    RECT &a = workArea;
    a.left = std::max(0, std::min(int(area.left), screenWidth));
    a.top = std::max(0, std::min(int(area.top), screenHeight));
    // Left and top are clamped first because they are the lower limits here, which keeps the area
    // from being inverted. On 640 x 480, (600,-10)-(500,900) becomes (600,0)-(600,480), which is
    // empty.
    a.right = std::max(int(a.left), std::min(int(area.right), screenWidth));
    a.bottom = std::max(int(a.top), std::min(int(area.bottom), screenHeight));
    workAreaSet = true;
}

void SetScreenSaverRunning(bool running)
{
    user::screenSaverRunning = running;
}

void SetScreenSize(int width, int height)
{
    user::workAreaSet = false;
    user::screenWidth = std::max(1, width);
    user::screenHeight = std::max(1, height);
    // Comes after the new size is stored, so ScreenWidth and ScreenHeight already give the new
    // screen while the cursor is placed again.
    POINT p = CursorPosition();
    SetCursorPosition(p.x, p.y);
    // Sent last, so a handler that asks for metrics or the work area gets the new values.
    // MAKELPARAM keeps 16 bits of each side: a width of 70000 would arrive as 4464.
    SendMessageA(HWND_BROADCAST, WM_DISPLAYCHANGE, WPARAM(user::colorDepth),
                 MAKELPARAM(user::screenWidth, user::screenHeight));
}

}  // namespace simwin

using namespace simwin::user;

int WINAPI GetSystemMetrics(int index)
{
    const int w = screenWidth, h = screenHeight;
    switch (index) {
    case SM_CXSCREEN:
        return w;
    case SM_CYSCREEN:
        return h;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
    case SM_CYSMCAPTION:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 116;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    // Wine's numbers for 640 x 480: 640 x 491, 648 x 518, 652 x 492.
    case SM_CXFULLSCREEN:
        return w;
    case SM_CYFULLSCREEN:
        // This and the maximized and track sizes below are offsets from the whole screen, so
        // SetWorkArea does not affect them. At 800 x 600 the heights are 611, 638 and 612.
        return h + 11;
    case SM_CXMAXIMIZED:
        return w + 8;
    case SM_CYMAXIMIZED:
        return h + 38;
    case SM_CXMAXTRACK:
        return w + 12;
    case SM_CYMAXTRACK:
        return h + 12;
    case SM_CXVIRTUALSCREEN:
        return w;
    case SM_CYVIRTUALSCREEN:
        return h;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        // An unlisted index gives the same 0 as a real zero metric such as SM_XVIRTUALSCREEN, and
        // no error is set.
        return 0;
    }
}

DWORD WINAPI GetSysColor(int index)
{
    if (index < 0 || index >= SysColorCount)
        return 0;
    return SysColors[index];
}

// One brush per colour, made on first use and never deleted, like the
// system's own: it counts as a stock object.
HBRUSH WINAPI GetSysColorBrush(int index)
{
    // The cache outlives resetScreen, so a handle stays the same for later callers. If creation
    // yields null, the slot stays empty and the next call tries again.
    static HBRUSH brushes[SysColorCount] = {};
    if (index < 0 || index >= SysColorCount)
        return nullptr;
    if (!brushes[index]) {
        brushes[index] = CreateSolidBrush(SysColors[index]);
        if (simwin::gdi::Object *object = simwin::gdi::FindObject(brushes[index]))
            object->stock = true;
    }
    return brushes[index];
}

// Only the three queries below are answered; any other action returns FALSE and leaves pvParam
// untouched.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni)
{
    (void)uiParam, (void)winIni;
    switch (action) {
    case SPI_GETWORKAREA:
        if (!pvParam)
            return FALSE;
        *(RECT *)pvParam = WorkArea();
        return TRUE;
    case SPI_GETSCREENSAVEACTIVE:
        // Reports the saver as disabled whatever SetScreenSaverRunning was given; that flag shows
        // only in SPI_GETSCREENSAVERRUNNING.
        if (!pvParam)
            return FALSE;
        *(BOOL *)pvParam = FALSE;
        return TRUE;
    case SPI_GETSCREENSAVERRUNNING:
        if (!pvParam)
            return FALSE;
        *(BOOL *)pvParam = screenSaverRunning ? TRUE : FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

UINT WINAPI GetDoubleClickTime(void)
{
    return 500;
}

// --- Rectangles --------------------------------------------------------------------------------

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

// Null, zero-sized and inverted rectangles all count as empty, a rule IntersectRect and UnionRect
// rely on.
BOOL WINAPI IsRectEmpty(const RECT *rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI IntersectRect(LPRECT dest, const RECT *a, const RECT *b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Built in a local before dest is written, so dest may be a or b. (0,0)-(10,10) and
    // (10,0)-(20,10) only touch: left and right both become 10, so the result is empty.
    RECT r = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        *dest = {0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dest, const RECT *a, const RECT *b)
{
    if (!dest || !a || !b)
        return FALSE;
    // An empty rectangle must not contribute its corners: joining (0,0)-(0,0) with (5,5)-(10,10)
    // gives (5,5)-(10,10), not (0,0)-(10,10).
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            *dest = {0, 0, 0, 0};
            return FALSE;
        }
        *dest = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT *a, const RECT *b)
{
    // Edges are compared as they stand, so two empty rectangles at different places differ, and
    // two null pointers are not equal.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT *rect, POINT point)
{
    // Right and bottom edges are excluded: (0,0)-(10,10) contains (9,9) but not (10,9), so a point
    // on the shared edge of two neighbours belongs to just one.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}
