// The pager's 100 ms tick: the heartbeat of following the foreground window,
// the periodic rescan, the tooltip, motion switching and the end of a move.
#include "pager.h"

#include "../settings/settings.h"

// Quotient rounded toward minus infinity, so that -1 .. -ScreenW lands in the
// quadrant to the left.
static long long FloorDivide(long long a, long long b)
{
    long long q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        q -= 1;
    return q;
}

// The quadrant that holds the topmost managed window's reference point.
static Quadrant QuadrantOfTopWindow()
{
    const RECT &rect = WindowTable.Records[0].Rect;
    Quadrant target = DeskGeometry.ActiveQuadrant;
    if (DeskGeometry.ScreenW != 0)
        target.Column += (int)FloorDivide((long long)rect.left + 32, DeskGeometry.ScreenW);
    if (DeskGeometry.ScreenH != 0)
        target.Row += (int)FloorDivide((long long)rect.top + 32, DeskGeometry.ScreenH);
    return target;
}

static int FollowForegroundWindow()
{
    HWND foreground = GetForegroundWindow();
    if (foreground == Pager.LastForeground)
        return 0;
    Pager.LastForeground = foreground;

    int n = ScanWindows(0);
    // A closed window also changes the foreground; only a table that did not
    // shrink means a window to follow.
    if (WindowTable.Count >= 1 && n >= WindowTable.PreviousCount)
        SwitchToQuadrant(QuadrantOfTopWindow());
    ScanWindows(0);
    // A message box of the switch may have let the pager be destroyed; a null
    // window would invalidate the whole desktop.
    if (Pager.PagerWindow != NULL)
        InvalidateRect(Pager.PagerWindow, NULL, TRUE);
    return 1;
}

// A message box opened by the tick runs a nested loop, in which the pager
// may have been turned off or rebuilt, or a box drag, which stops the timer,
// may have begun: what is left of the tick then is not its own to do.
static int TickOverridden(HWND pager)
{
    return Pager.PagerWindow != pager || Pager.BoxDragActive;
}

static int OutsideRect(POINT p, const RECT &r)
{
    return p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom;
}

// A running screen saver: a window of the class screen savers use, or the
// system saying so where it can. Neither reads a caption, which under Wine
// is a trip to the server for every top-level window, so both are asked at
// every tick. A shown window titled like a screen saver, of any class, is
// noted by the scan, which reads every shown caption anyway (within 500 ms);
// while it pauses the tick no scan runs, so its titles are then looked up
// directly until it has gone.
static int ScreenSaverRunning()
{
    if (FindWindowA("WindowsScreenSaverClass", NULL) != NULL)
        return 1;
    BOOL running = FALSE;
    if (SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running)
        return 1;
    if (!ScanState.ScreenSaverTitleSeen)
        return 0;
    if (FindWindowA(NULL, "Screen Saver") != NULL ||
        FindWindowA(NULL, "Windows Screen Saver") != NULL)
        return 1;
    ScanState.ScreenSaverTitleSeen = 0;
    return 0;
}

void OnPagerTimer(HWND, UINT_PTR)
{
    const HWND pager = Pager.PagerWindow;
    if (ScreenSaverRunning())
        return;

    Pager.ScanTickCounter += 1;
    Pager.HoverTickCounter += 1;

    Pager.PrevCursorPos = Pager.CursorPos;
    GetCursorPos(&Pager.CursorPos);

    int followed = 0;
    if (Settings.SwitchToActive)
        followed = FollowForegroundWindow();
    if (TickOverridden(pager))
        return;

    if (Tooltip.TooltipShown && Pager.CursorPos.x != Pager.PrevCursorPos.x &&
        Pager.CursorPos.y != Pager.PrevCursorPos.y)
        HideTitleTooltip();

    if (Pager.ScanTickCounter >= ScanPeriodTicks) {
        if (GetSystemMetrics(SM_CXSCREEN) != DeskGeometry.ScreenW) {
            // Rebuilds the pager and restarts the timer; this tick is over.
            OnScreenResolutionChanged();
            return;
        }
        if (!followed) {
            if (ScanWindows(0) != -1)
                RefreshPager(0);
        }
        Pager.ScanTickCounter = 0;
    }

    if (Pager.HoverTickCounter >= HoverPeriodTicks) {
        TooltipHoverTick();
        if (TickOverridden(pager))
            return;
        MotionSwitchTick();
        Pager.HoverTickCounter = 0;
    }

    // A move begun by a single press gets no mouse messages once the cursor
    // has left the pager, so the tick ends it.
    if (Pager.PagerMoveActive && OutsideRect(Pager.CursorPos, Settings.PagerRect)) {
        SetClassLongA(Pager.PagerWindow, GCL_HCURSOR,
                      (LONG)(LONG_PTR)LoadCursorA(NULL, IDC_ARROW));
        Pager.PagerMoveActive = 0;
        StartPagerTimer();
    }
}
