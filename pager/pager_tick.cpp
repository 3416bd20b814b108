// The pager's 100 ms tick: the heartbeat of following the foreground window,
// the periodic rescan, the tooltip, motion switching and the end of a move.
#include "pager.h"

#include "../settings/settings.h"

// The quadrant that holds a window's reference point, clamped into the grid:
// a window in the margin past the grid is followed to the nearest quadrant.
static Quadrant QuadrantHolding(const RECT &rect)
{
    const DeskGeometryRecord &g = DeskGeometry;
    long long column = g.ActiveQuadrant.Column, row = g.ActiveQuadrant.Row;
    if (g.ScreenW != 0)
        column += FloorDivide((long long)rect.left + 32, g.ScreenW);
    if (g.ScreenH != 0)
        row += FloorDivide((long long)rect.top + 32, g.ScreenH);
    long long lastColumn = SaneGridSize(g.Columns) - 1, lastRow = SaneGridSize(g.Rows) - 1;
    Quadrant q;
    q.Column = (int)(column < 0 ? 0 : column > lastColumn ? lastColumn : column);
    q.Row = (int)(row < 0 ? 0 : row > lastRow ? lastRow : row);
    return q;
}

// Closed, hidden or minimized: the system then activates another window.
static bool WindowWentAway(HWND window)
{
    return !IsWindow(window) || !IsWindowVisible(window) || IsIconic(window);
}

// A window that goes away hands the foreground to the next one, which may
// live in another quadrant: that change is the system's, not the user's, and
// is not followed. The two may be seen in either order (a scan may see the
// close a tick before the tick sees the new foreground window, and the
// foreground may pass through no window or the desktop on the way), so every
// tick compares the managed windows with those of the tick before; one that
// has left the table and went away (not one merely pushed past the last
// record or renamed) holds back the next change to a managed window for a
// few ticks.
enum { FollowHoldPeriodTicks = 5 };

static void NoteDepartedWindows()
{
    for (int i = 0; i < Pager.FollowKnownCount; i++) {
        HWND known = Pager.FollowKnown[i];
        if (FindTabledWindow(known) < 0 && WindowWentAway(known))
            Pager.FollowHoldTicks = FollowHoldPeriodTicks;
    }
    int n = WindowTable.Count;
    if (n < 0)
        n = 0;
    if (n > MaxTabledWindows)
        n = MaxTabledWindows;
    for (int i = 0; i < n; i++)
        Pager.FollowKnown[i] = WindowTable.Records[i].Handle;
    Pager.FollowKnownCount = n;
}

// The program's own windows and no window at all are where the user was
// when a box was dropped: only another window's turn in the foreground ends
// the dropped window's exemption from following.
static bool AnotherWindowThanTheDropped(HWND foreground)
{
    if (foreground == NULL || foreground == Pager.FollowSkip)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process != GetCurrentProcessId();
}

// A new foreground window that is managed brings its own quadrant in. The
// z-order says nothing here: a window activated from the taskbar need not be
// raised, and one shown without activation is on top before it is chosen.
static bool FollowForegroundWindow()
{
    if (Pager.FollowHoldTicks > 0)
        Pager.FollowHoldTicks -= 1;
    NoteDepartedWindows();
    if (!Settings.SwitchToActive)
        return false;

    HWND foreground = GetForegroundWindow();
    if (foreground == Pager.LastForeground)
        return false;
    HWND previous = Pager.LastForeground;
    Pager.LastForeground = foreground;
    if (AnotherWindowThanTheDropped(foreground))
        Pager.FollowSkip = NULL;

    ScanWindows();
    NoteDepartedWindows();
    int index = foreground != NULL ? FindTabledWindow(foreground) : -1;
    if (index >= 0) {
        // The window a box drag dropped was chosen on the pager, where it
        // is; its activation may come however late (its program may sleep).
        bool held = Pager.FollowHoldTicks > 0 || (previous != NULL && WindowWentAway(previous)) ||
                    foreground == Pager.FollowSkip ||
                    WindowTable.Records[index].Sticky;  // on the screen whatever is active
        Pager.FollowHoldTicks = 0;
        if (!held) {
            Quadrant target = QuadrantHolding(WindowTable.Records[index].Rect);
            const Quadrant &active = DeskGeometry.ActiveQuadrant;
            if (target.Column != active.Column || target.Row != active.Row)
                SwitchToQuadrant(target);
        }
    }
    // A switch leaves its rescan to the next tick.
    if (!ScanState.RescanDue)
        ScanWindows();
    // The pager may be gone (a nested loop of the switch); a null window
    // would invalidate the whole desktop.
    if (Pager.PagerWindow != NULL)
        InvalidateRect(Pager.PagerWindow, NULL, TRUE);
    return true;
}

// A message box opened by the tick runs a nested loop, in which the pager
// may have been turned off or rebuilt, or a box drag, which stops the timer,
// may have begun: what is left of the tick then is not its own to do.
static bool TickOverridden(HWND pager)
{
    return Pager.PagerWindow != pager || Pager.BoxDragActive;
}

static bool OutsideRect(POINT p, const RECT &r)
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

void OnPagerTimer(HWND, UINT_PTR timerId)
{
    if (timerId != PagerTimerId)
        return;
    const HWND pager = Pager.PagerWindow;
    if (ScreenSaverRunning())
        return;
    KeepPagerInPlace();

    Pager.ScanTickCounter += 1;
    Pager.HoverTickCounter += 1;

    Pager.PrevCursorPos = Pager.CursorPos;
    GetCursorPos(&Pager.CursorPos);

    bool followed = FollowForegroundWindow();
    if (TickOverridden(pager))
        return;

    if (Tooltip.TooltipShown && Pager.CursorPos.x != Pager.PrevCursorPos.x &&
        Pager.CursorPos.y != Pager.PrevCursorPos.y)
        HideTitleTooltip();

    // The rescan a switch left to this tick (not the one that switched).
    if (!followed && ScanState.RescanDue && Pager.ScanTickCounter < ScanPeriodTicks) {
        if (ScanWindows() != ScanNothingChanged)
            RefreshPager(false);
    }

    if (Pager.ScanTickCounter >= ScanPeriodTicks) {
        if (ScreenSizeChanged()) {
            // Rebuilds the pager and restarts the timer; this tick is over.
            OnScreenResolutionChanged();
            return;
        }
        if (!followed) {
            if (ScanWindows() != ScanNothingChanged)
                RefreshPager(false);
        }
        Pager.ScanTickCounter = 0;
    }

    if (Pager.HoverTickCounter >= HoverPeriodTicks) {
        TooltipHoverTick();
        if (TickOverridden(pager))
            return;
        // A switch leaves its rescan to the next tick.
        if (MotionSwitchTick(Pager.CursorPos, Pager.PrevCursorPos))
            RefreshPager(false);
        Pager.HoverTickCounter = 0;
    }

    // A move begun by a single press gets no mouse messages once the cursor
    // has left the pager, so the tick ends it.
    if (Pager.PagerMoveActive && OutsideRect(Pager.CursorPos, Settings.PagerRect)) {
        SetClassLongA(Pager.PagerWindow, GCL_HCURSOR, (LONG)(LONG_PTR)LoadCursorA(NULL, IDC_ARROW));
        Pager.PagerMoveActive = false;
        StartPagerTimer();
    }
}
