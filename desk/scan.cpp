// The window table and the scan of the desktop's top-level windows.
#include "desk.h"

#include "../settings/settings.h"

WindowTableRecord WindowTable;
RescueListRecord RescueList;
ScanStateRecord ScanState;
KnownWindowsRecord KnownWindows;

static_assert((int)KnownClassChars == (int)StickyClassChars, "a sticky class is matched whole");

enum {
    OffAreaMargin = 32,  // how far a window may stray before it is rescued
    TitleLimit = 34,     // caption read with its NUL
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

// The window's entry, made when it is new; null when there is no room left,
// and the window is then read in full.
static KnownWindowRecord *KnownEntry(HWND window)
{
    KnownWindowsRecord &k = KnownWindows;
    for (int i = 0; i < k.Count; i++) {
        KnownWindowRecord &e = k.Entries[i];
        if (e.Handle == window) {
            e.LastScan = k.Scan;
            return &e;
        }
    }
    if (k.Count >= MaxKnownWindows)
        return nullptr;
    KnownWindowRecord &e = k.Entries[k.Count++];
    e.Handle = window;
    e.LastScan = k.Scan;
    e.TitleKnown = false;
    e.WideKnown = false;
    e.ClassKnown = false;
    return &e;
}

// A window the scan did not meet is forgotten: should its handle come back,
// it may name another window.
static void ForgetUnmetWindows()
{
    KnownWindowsRecord &k = KnownWindows;
    int kept = 0;
    for (int i = 0; i < k.Count; i++) {
        if (k.Entries[i].LastScan != k.Scan)
            continue;
        if (kept != i)
            k.Entries[kept] = k.Entries[i];
        kept++;
    }
    k.Count = kept;
}

// The ANSI caption into `title` (TitleLimit bytes); false when the window has
// none or is gone. Where captions are read in UTF-16, that reading comes
// first, into `wide`, and the ANSI one is taken again only when it differs
// from the one it was taken beside: for a window of another process the
// system converts the same text the same way every time, so the two
// captions that read "??" alike still differ in UTF-16.
static bool ReadCaptions(HWND window, KnownWindowRecord *known, char *title, WCHAR *wide)
{
    const bool wideCaptions = WideCaptionsAvailable();
    wide[0] = 0;
    if (wideCaptions) {
        // No UTF-16 caption, no ANSI one either: a window gone or untitled.
        if (ReadWideCaption(window, wide, KnownWideUnits) == 0)
            return false;
        if (known != nullptr && known->TitleKnown && known->WideKnown &&
            SameWide(wide, known->WideTitle)) {
            lstrcpyA(title, known->Title);
            return true;
        }
    }
    title[0] = '\0';
    const bool read = GetWindowTextA(window, title, TitleLimit) > 0;
    title[TitleLimit - 1] = '\0';
    if (known == nullptr)
        return read;
    // A new caption may be a new window under a handle used again: its class
    // is read again too.
    if (!known->TitleKnown || !read || lstrcmpA(known->Title, title) != 0)
        known->ClassKnown = false;
    known->TitleKnown = read;
    known->WideKnown = read && wideCaptions;
    if (read) {
        lstrcpyA(known->Title, title);
        for (int i = 0; i < KnownWideUnits; i++)
            known->WideTitle[i] = wide[i];
    }
    return read;
}

// The class name, read once for a handle.
static bool ReadClassName(HWND window, KnownWindowRecord *known, char *className)
{
    if (known != nullptr && known->ClassKnown) {
        lstrcpyA(className, known->ClassName);
        return true;
    }
    className[0] = '\0';
    if (GetClassNameA(window, className, KnownClassChars + 1) <= 0)
        return false;
    className[KnownClassChars] = '\0';
    if (known != nullptr) {
        lstrcpyA(known->ClassName, className);
        known->ClassKnown = true;
    }
    return true;
}

// The first units of a caption read longer, cut as ReadWideCaption cuts.
static void CutWideCaption(const WCHAR *wide, WCHAR *Text, int Size)
{
    int length = 0;
    while (length < Size - 1 && wide[length] != 0) {
        Text[length] = wide[length];
        length++;
    }
    if (length > 0 && Text[length - 1] >= 0xD800 && Text[length - 1] <= 0xDBFF)
        length--;
    Text[length] = 0;
}

static BOOL CALLBACK ScanOneWindow(HWND window, LPARAM)
{
    WindowTableRecord &t = WindowTable;
    if (t.Count >= MaxTabledWindows)
        return FALSE;
    if (window == ScanState.SkipWindow)
        return TRUE;
    // One read tells whether it is shown (a top-level window is shown by its
    // own WS_VISIBLE: the desktop always is), minimized or maximized, as the
    // placement's show command would, without a trip to the window's thread.
    const DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    if ((style & WS_VISIBLE) == 0)
        return TRUE;

    // A window that vanishes mid-scan makes these calls fail: skip it then.
    KnownWindowRecord *known = KnownEntry(window);
    char title[36] = {0};
    WCHAR wide[KnownWideUnits] = {0};
    if (!ReadCaptions(window, known, title, wide))
        return TRUE;
    // Never managed: the pager's tick pauses while it is up.
    if (lstrcmpiA(title, "Screen Saver") == 0 || lstrcmpiA(title, "Windows Screen Saver") == 0) {
        ScanState.ScreenSaverTitleSeen = 1;
        return TRUE;
    }
    if (IsExcludedTitle(title))
        return TRUE;
    char className[KnownClassChars + 1];
    if (!ReadClassName(window, known, className))
        return TRUE;
    if (lstrcmpA(className, "ZINC_TASK_MANAGER") == 0)
        return TRUE;

    if ((style & WS_MINIMIZE) != 0)
        return TRUE;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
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
    slot.Kind =
        (maximized && lstrcmpA(className, "tty") != 0) ? WindowKind::Maximized : WindowKind::Normal;
    slot.Rect = rect;
    lstrcpyA(slot.Title, title);
    // The exclusions above compare the ANSI caption, as they always have; the
    // table keeps the caption itself beside it.
    CutWideCaption(wide, slot.WideTitle, TitleLimit);
    slot.Sticky = StickyClasses.Count > 0 && FindStickyClass(className) >= 0;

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

    if (slot.Handle != old.Handle || slot.Kind != old.Kind ||
        lstrcmpA(slot.Title, old.Title) != 0 || !SameWide(slot.WideTitle, old.WideTitle) ||
        !SameRect(slot.Rect, old.Rect) || slot.Sticky != old.Sticky)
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
        ScanState.EmptyReported = t.Count == 0;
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
    KnownWindows.Scan++;
    ComputeVirtualBounds();
    // No wait: the rescue's moves are queued for the windows' threads. One
    // that refuses, or that its program puts outside again, is found outside
    // by a later scan and rescued again, no later than any other.
    ScanState.RescueInScan = Nested ? 0 : 1;
    EnumWindows(ScanOneWindow, 0);
    const bool rescued = ScanState.RescueInScan > 1;
    ScanState.RescueInScan = 0;
    ForgetUnmetWindows();
    // Windows gone from the end of the table change it too.
    if (t.Count != t.PreviousCount)
        ScanState.ScanChanged = true;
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
    // Multiplied back: a 64-bit remainder would be one more library routine.
    return v - FloorDivide(v, size) * size;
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
