// The window table and the scan of the desktop's top-level windows.
#include "desk.h"

#include "../settings/settings.h"

WindowTableRecord WindowTable;
RescueListRecord RescueList;
ScanStateRecord ScanState;

enum {
    OffAreaMargin = 32,  // how far a window may stray before it is rescued
    TitleLimit = 34,     // caption read with its NUL
    ClassLimit = 19,     // class name read with its NUL
};

// Windows that are part of the shell or of tools that manage themselves.
static const char *const ExcludedTitles[] = {
    "Program Manager",
    "TD32",
    "Norton System Doctor",
    "Microsoft Office Shortcut Bar",
};

static bool IsExcludedTitle(const char *title)
{
    if (title[0] == '\0')
        return true;
    for (const char *excluded : ExcludedTitles)
        if (lstrcmpA(title, excluded) == 0)
            return true;
    return false;
}

static bool SameWide(const WCHAR *a, const WCHAR *b)
{
    while (*a != 0 && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

bool WideCaptionsAvailable()
{
    // GetVersion's high bit: Windows 95 (or Win32s), whose user32 only
    // pretends to have GetWindowTextW.
    if (ScanState.WideCaptions < 0)
        ScanState.WideCaptions = (GetVersion() & 0x80000000u) == 0;
    return ScanState.WideCaptions != 0;
}

int ReadWideCaption(HWND Window, WCHAR *Text, int Size)
{
    Text[0] = 0;
    int length = GetWindowTextW(Window, Text, Size);
    if (length < 0)
        length = 0;
    if (length > Size - 1)
        length = Size - 1;
    // The system cuts at Size - 1 units, also between the halves of a pair.
    if (length > 0 && Text[length - 1] >= 0xD800 && Text[length - 1] <= 0xDBFF)
        length--;
    Text[length] = 0;
    return length;
}

static bool Inside(const RECT &bounds, long long x, long long y)
{
    return bounds.left <= x && x <= bounds.right && bounds.top <= y && y <= bounds.bottom;
}

static bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Neither the reference point (left + 32, top + 32) nor the top right
// corner's counterpart (right - 32, top - 32) lies inside the grown area.
static bool OffArea(const RECT &rect)
{
    const RECT &bounds = ScanState.VirtualBounds;
    long long x1 = (long long)rect.left + OffAreaMargin, y1 = (long long)rect.top + OffAreaMargin;
    long long x2 = (long long)rect.right - OffAreaMargin, y2 = (long long)rect.top - OffAreaMargin;
    return !Inside(bounds, x1, y1) && !Inside(bounds, x2, y2);
}

static BOOL CALLBACK ScanOneWindow(HWND window, LPARAM)
{
    WindowTableRecord &t = WindowTable;
    if (t.Count >= MaxTabledWindows)
        return FALSE;
    if (!IsWindowVisible(window) || window == ScanState.SkipWindow)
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
    // A window that has not yet answered its latest move counts where it
    // was sent, unless it is found landed there.
    AtOutstandingTarget(window, &rect);

    WindowRecord &slot = t.Records[t.Count];
    const WindowRecord old = slot;
    slot.Handle = window;
    // Console windows report maximized but keep an ordinary frame.
    slot.Kind = (show == SW_SHOWMAXIMIZED && lstrcmpA(className, "tty") != 0)
                    ? WindowKind::Maximized
                    : WindowKind::Normal;
    slot.Rect = rect;
    lstrcpyA(slot.Title, title);
    // The exclusions above compare the ANSI caption, as they always have; the
    // table keeps the caption itself beside it.
    if (WideCaptionsAvailable())
        ReadWideCaption(window, slot.WideTitle, TitleLimit);
    else
        slot.WideTitle[0] = 0;
    // A class name read whole needs no second read.
    if (lstrlenA(className) < ClassLimit - 1)
        slot.Sticky = StickyClasses.Count > 0 && FindStickyClass(className) >= 0;
    else
        slot.Sticky = IsStickyWindow(window);

    if (OffArea(slot.Rect)) {
        // A nested scan only lists it; the slot is reused. Full list: the
        // rest wait for the next scan.
        if (ScanState.RescueInScan == 0) {
            if (RescueList.Count < MaxTabledWindows)
                RescueList.Entries[RescueList.Count++] = slot;
            return TRUE;
        }
        // Rescued on the spot and tabled where it counts now: at its target
        // until it answers, or where it stays if it refused at once. The
        // table needs no second reading of the desktop.
        ScanState.RescueInScan++;
        POINT p = VisibleScreenPosition(slot);
        MoveDeskWindow(window, p.x, p.y, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!GetWindowRect(window, &rect))
            return TRUE;
        AtOutstandingTarget(window, &rect);
        slot.Rect = rect;
        if (OffArea(slot.Rect))
            return TRUE;
    }

    if (slot.Kind != old.Kind || lstrcmpA(slot.Title, old.Title) != 0 ||
        !SameWide(slot.WideTitle, old.WideTitle) || !SameRect(slot.Rect, old.Rect) ||
        slot.Sticky != old.Sticky)
        ScanState.ScanChanged = true;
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

// What a scan that rescued nothing reports.
static int ScanResult()
{
    const WindowTableRecord &t = WindowTable;
    if (ScanState.ScanChanged) {
        ScanState.EmptyReported = false;
        return t.Count;
    }
    if (t.Count == 0 && !ScanState.EmptyReported) {
        ScanState.EmptyReported = true;
        return 0;
    }
    return ScanNothingChanged;
}

int ScanWindows(bool Nested)
{
    WindowTableRecord &t = WindowTable;
    ScanState.ScanChanged = false;
    ScanState.RescanDue = false;
    t.PreviousCount = t.Count;
    RescueList.Count = 0;
    t.Count = 0;
    ComputeVirtualBounds();
    // No wait: the rescue's moves are queued for the windows' threads. One
    // that refuses, or that its program puts outside again, is found outside
    // by a later scan and rescued again, no later than any other.
    ScanState.RescueInScan = Nested ? 0 : 1;
    EnumWindows(ScanOneWindow, 0);
    const bool rescued = ScanState.RescueInScan > 1;
    ScanState.RescueInScan = 0;
    // For the moves the scan did not find landed.
    ProbeOutstandingMoves();
    SettleOutstandingMoves();
    if (Nested)
        return ScanResult();

    int result;
    if (rescued) {
        ScanState.EmptyReported = false;
        result = t.Count;
    } else {
        result = ScanResult();
    }
    ForgetDestroyedWindows();
    StoreDeskSession();
    return result;
}

// The remainder of floor division: where v lies within its span of `size`,
// also for spans left of or above the virtual area.
static long long FloorRem(long long v, long long size)
{
    long long r = v % size;
    return r < 0 ? r + size : r;
}

static long long ClampCoordinate(long long v, long long low, long long high)
{
    return v < low ? low : (v > high ? high : v);
}

POINT VisibleScreenPosition(const WindowRecord &record)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const RECT &r = record.Rect;
    long long w = g.ScreenW, h = g.ScreenH;
    if (w <= 0 || h <= 0) {
        POINT p = {r.left, r.top};
        return p;
    }
    long long x, y;
    if (record.Kind == WindowKind::Maximized) {
        // Placed by its centre, keeping its offset in the quadrant that holds
        // it: the frame hangs over the quadrant's edges and an app bar beside
        // it shifts the corner deep into the quadrant, but the middle of the
        // work area it fills lies inside its own quadrant either way.
        long long cx = (long long)r.left + ((long long)r.right - r.left) / 2;
        long long cy = (long long)r.top + ((long long)r.bottom - r.top) / 2;
        x = r.left - (cx - FloorRem(cx, w));
        y = r.top - (cy - FloorRem(cy, h));
    } else {
        // The window belongs where its reference point (left + 32, top + 32) lies.
        x = FloorRem(r.left, w);
        y = FloorRem(r.top, h);
        if (x > w - OffAreaMargin)
            x -= w;
        if (y > h - OffAreaMargin)
            y -= h;
    }
    // Reference point (left + 32, top + 32) on the screen: a window moved
    // here is never off-area, so one rescue is enough.
    x = ClampCoordinate(x, -OffAreaMargin, w - OffAreaMargin);
    y = ClampCoordinate(y, -OffAreaMargin, h - OffAreaMargin);
    POINT p = {(LONG)x, (LONG)y};
    return p;
}
