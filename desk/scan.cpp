// The window table and the scan of the desktop's top-level windows.
#include "desk.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

WindowTableRecord WindowTable;
RescueListRecord RescueList;
ScanStateRecord ScanState;

enum {
    OffAreaMargin = 32,     // how far a window may stray before it is rescued
    RescueWaitMs = 1000,    // let a window that is being placed settle first
    RescueSleepStepMs = 50,
    TitleLimit = 34,        // caption read with its NUL
    ClassLimit = 19,        // class name read with its NUL
    MaximizedSlack = 100,   // a maximized frame hangs this far over its quadrant at most
};

// Windows that are part of the shell or of tools that manage themselves.
static const char *const ExcludedTitles[] = {
    "Program Manager", "TD32", "Norton System Doctor", "Microsoft Office Shortcut Bar",
};

static int IsExcludedTitle(const char *title)
{
    if (title[0] == '\0')
        return 1;
    for (const char *excluded : ExcludedTitles)
        if (lstrcmpA(title, excluded) == 0)
            return 1;
    return 0;
}

static int Inside(const RECT &bounds, long long x, long long y)
{
    return bounds.left <= x && x <= bounds.right && bounds.top <= y && y <= bounds.bottom;
}

static int SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static BOOL CALLBACK ScanOneWindow(HWND window, LPARAM)
{
    WindowTableRecord &t = WindowTable;
    if (t.Count >= MaxTabledWindows)
        return FALSE;
    if (!IsWindowVisible(window) || window == Pager.PagerWindow)
        return TRUE;

    // A window that vanishes mid-scan makes these calls fail: skip it then.
    char title[36] = {0};
    if (GetWindowTextA(window, title, TitleLimit) <= 0)
        return TRUE;
    title[TitleLimit - 1] = '\0';
    // Never managed: the pager's tick pauses while it is up.
    if (lstrcmpiA(title, "Screen Saver") == 0 || lstrcmpiA(title, "Windows Screen Saver") == 0) {
        ScanState.ScreenSaverTitleSeen = 1;
        return TRUE;
    }
    if (IsExcludedTitle(title))
        return TRUE;
    char className[20] = {0};
    if (GetClassNameA(window, className, ClassLimit) <= 0)
        return TRUE;
    className[ClassLimit - 1] = '\0';
    if (lstrcmpA(className, "ZINC_TASK_MANAGER") == 0)
        return TRUE;

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return TRUE;
    UINT show = placement.showCmd;
    if (show == SW_HIDE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE)
        return TRUE;
    RECT rect = {0, 0, 0, 0};
    if (!GetWindowRect(window, &rect))
        return TRUE;

    WindowRecord &slot = t.Records[t.Count];
    const WindowRecord old = slot;
    slot.Handle = window;
    // Console windows report maximized but keep an ordinary frame.
    slot.Kind = (show == SW_SHOWMAXIMIZED && lstrcmpA(className, "tty") != 0) ? Maximized : Normal;
    slot.Rect = rect;
    lstrcpyA(slot.Title, title);

    const RECT &bounds = ScanState.VirtualBounds;
    long long x1 = (long long)rect.left + OffAreaMargin, y1 = (long long)rect.top + OffAreaMargin;
    long long x2 = (long long)rect.right - OffAreaMargin, y2 = (long long)rect.top - OffAreaMargin;
    if (!Inside(bounds, x1, y1) && !Inside(bounds, x2, y2)) {
        // Full list: the rest wait for the next scan. The slot is reused.
        if (RescueList.Count < MaxTabledWindows)
            RescueList.Entries[RescueList.Count++] = slot;
        return TRUE;
    }

    if (slot.Kind != old.Kind || lstrcmpA(slot.Title, old.Title) != 0 ||
        !SameRect(slot.Rect, old.Rect))
        ScanState.ScanChanged = 1;
    t.Count++;
    return TRUE;
}

static void ComputeVirtualBounds()
{
    const DeskGeometryRecord &g = DeskGeometry;
    RECT &b = ScanState.VirtualBounds;
    b.left = -g.ActiveQuadrant.Column * g.ScreenW - OffAreaMargin;
    b.top = -g.ActiveQuadrant.Row * g.ScreenH - OffAreaMargin;
    b.right = (SaneGridSize(g.Columns) - g.ActiveQuadrant.Column) * g.ScreenW + OffAreaMargin;
    b.bottom = (SaneGridSize(g.Rows) - g.ActiveQuadrant.Row) * g.ScreenH + OffAreaMargin;
}

// Blocks the thread on purpose: no tick may run between finding and moving.
static void WaitBeforeRescue()
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < (DWORD)RescueWaitMs)
        Sleep(RescueSleepStepMs);
}

int ScanWindows(int Nested)
{
    WindowTableRecord &t = WindowTable;
    ScanState.ScanChanged = 0;
    t.PreviousCount = t.Count;
    RescueList.Count = 0;
    t.Count = 0;
    ComputeVirtualBounds();
    EnumWindows(ScanOneWindow, 0);

    if (RescueList.Count > 0 && !Nested) {
        WaitBeforeRescue();
        RescueList.Count = 0;
        ScanWindows(1);
        RescueOffAreaWindows();
        ScanWindows(1);
        return t.Count;
    }
    if (ScanState.ScanChanged) {
        ScanState.EmptyReported = 0;
        return t.Count;
    }
    if (t.Count == 0 && !ScanState.EmptyReported) {
        ScanState.EmptyReported = 1;
        return 0;
    }
    return -1;
}

void RescueOffAreaWindows()
{
    for (int i = RescueList.Count - 1; i >= 0; i--) {
        const WindowRecord &entry = RescueList.Entries[i];
        POINT p = VisibleScreenPosition(entry);
        SetWindowPos(entry.Handle, NULL, p.x, p.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RescueList.Count = 0;
}

static int PositionInQuadrant(long long edge, int count, int size)
{
    if (size == 0)
        return (int)edge;
    return (int)((edge + (long long)count * size) % size);
}

POINT VisibleScreenPosition(const WindowRecord &record)
{
    const DeskGeometryRecord &g = DeskGeometry;
    int x = PositionInQuadrant(record.Rect.left, SaneGridSize(g.Columns), g.ScreenW);
    int y = PositionInQuadrant(record.Rect.top, SaneGridSize(g.Rows), g.ScreenH);
    if (record.Kind == Maximized) {
        // Its frame hangs a few pixels over the quadrant to the left and above.
        if (x > MaximizedSlack)
            x -= g.ScreenW;
        if (y > MaximizedSlack)
            y -= g.ScreenH;
    } else {
        // The window belongs where its reference point (left + 32, top + 32) lies.
        if (x > g.ScreenW - OffAreaMargin)
            x -= g.ScreenW;
        if (y > g.ScreenH - OffAreaMargin)
            y -= g.ScreenH;
    }
    POINT p = {x, y};
    return p;
}
