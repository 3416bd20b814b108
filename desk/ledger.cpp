// The ledger of the windows the desk has moved, its part of gathering, and
// the session kept in the registry: what a start after a kill or a crash
// takes over, and what a crash gathers.
#include "desk.h"

#include "../settings/settings.h"

WindowLedgerRecord WindowLedger;

static_assert((int)MaxLedgerWindows <= (int)MaxSessionWindows, "the whole ledger is stored");

enum {
    ReferenceOffset = 32,  // the reference point, 32 pixels in from the top-left corner
    // A restore position is put right by calls that wait for the window's
    // thread; that thread is asked first, for at most this long...
    PlacementAnswerMs = 25,
    // ...and no more threads are asked once the gatherings of this moment
    // (Quit gathers three times in a row) have waited this long in all for
    // threads that did not answer,
    PlacementBudgetMs = 150,
    // ...the moment lasting this long.
    PlacementMomentMs = 1000,
};

// The time spent on threads that did not answer, in the gatherings of one
// moment.
struct PlacementTimeRecord {
    bool Started = false;
    DWORD Since = 0;       // when the moment began
    DWORD Unanswered = 0;  // ms waited in vain since
};

static PlacementTimeRecord PlacementTime;

// Position only, like every move of the desk.
enum { LedgerMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE };

static int ClampIndex(long long v, int count)
{
    return v < 0 ? 0 : (v >= count ? count - 1 : (int)v);
}

// The grid's quadrant of a top-left corner in screen coordinates.
static Quadrant QuadrantOfCorner(long long x, long long y)
{
    const DeskGeometryRecord &g = DeskGeometry;
    Quadrant q = g.ActiveQuadrant;
    if (g.ScreenW <= 0 || g.ScreenH <= 0)
        return q;
    q.Column = ClampIndex(g.ActiveQuadrant.Column + FloorDivide(x + ReferenceOffset, g.ScreenW),
                          SaneGridSize(g.Columns));
    q.Row = ClampIndex(g.ActiveQuadrant.Row + FloorDivide(y + ReferenceOffset, g.ScreenH),
                       SaneGridSize(g.Rows));
    return q;
}

int FindLedgerEntry(HWND Window)
{
    const WindowLedgerRecord &l = WindowLedger;
    for (int i = 0; i < l.Count; i++)
        if (l.Entries[i].Handle == Window)
            return i;
    return -1;
}

static void RemoveEntry(int index)
{
    WindowLedgerRecord &l = WindowLedger;
    l.Entries[index] = l.Entries[l.Count - 1];
    l.Count--;
}

// A slot for one more window. Full, a destroyed window's entry goes first,
// then one of a window left on the screen; with neither there is none.
static int FreeSlot()
{
    WindowLedgerRecord &l = WindowLedger;
    if (l.Count < MaxLedgerWindows)
        return l.Count++;
    for (int i = 0; i < l.Count; i++)
        if (!IsWindow(l.Entries[i].Handle))
            return i;
    const Quadrant &active = DeskGeometry.ActiveQuadrant;
    for (int i = 0; i < l.Count; i++)
        if (l.Entries[i].Placed.Column == active.Column && l.Entries[i].Placed.Row == active.Row)
            return i;
    return -1;
}

static void AddEntry(HWND window, DWORD processId, Quadrant placed)
{
    int i = FreeSlot();
    if (i < 0)
        return;
    LedgerEntry &e = WindowLedger.Entries[i];
    e.Handle = window;
    e.ProcessId = processId;
    e.Placed = placed;
    e.Kept = false;
}

void NoteMovedWindow(HWND Window, long long X, long long Y)
{
    if (Window == NULL)
        return;
    const Quadrant placed = QuadrantOfCorner(X, Y);
    int i = FindLedgerEntry(Window);
    if (i >= 0) {
        WindowLedger.Entries[i].Placed = placed;
        return;
    }
    // Asked once, when the window comes in: a switch notes every window.
    DWORD processId = 0;
    GetWindowThreadProcessId(Window, &processId);
    AddEntry(Window, processId, placed);
}

void ForgetDestroyedWindows()
{
    WindowLedgerRecord &l = WindowLedger;
    // A tabled window was met alive by the scan just made: only the others
    // are asked.
    for (int i = l.Count - 1; i >= 0; i--)
        if (FindTabledWindow(l.Entries[i].Handle) < 0 && !IsWindow(l.Entries[i].Handle))
            RemoveEntry(i);
}

// The entry's window is still the one that was moved.
static bool StillTheWindow(const LedgerEntry &e)
{
    DWORD processId = 0;
    return GetWindowThreadProcessId(e.Handle, &processId) != 0 && processId == e.ProcessId;
}

// As the scan tells them: console windows report maximized but keep an
// ordinary frame.
static WindowKind KindOf(HWND window, bool zoomed)
{
    if (!zoomed)
        return WindowKind::Normal;
    char className[8] = {0};
    GetClassNameA(window, className, sizeof(className));
    return lstrcmpA(className, "tty") == 0 ? WindowKind::Normal : WindowKind::Maximized;
}

// Where gathering puts a window whose rectangle (or restore position) is
// `rect`: the rules of the table's windows.
static POINT GatheredPosition(HWND window, const RECT &rect, WindowKind kind, bool sticky)
{
    WindowRecord r = {};
    r.Handle = window;
    r.Kind = kind;
    r.Rect = rect;
    return sticky ? StickyScreenPosition(r) : VisibleScreenPosition(r);
}

// The window's thread answers now, so a call that waits for it will not
// wait long; a thread of this program always does. Once the gathering has
// spent its time on threads that do not, none is asked any more.
static bool AnswersNow(HWND window)
{
    if (GetWindowThreadProcessId(window, NULL) == GetCurrentThreadId())
        return true;
    if (PlacementTime.Unanswered >= (DWORD)PlacementBudgetMs)
        return false;
    DWORD_PTR result = 0;
    const DWORD asked = GetTickCount();
    if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, PlacementAnswerMs,
                            &result) != 0)
        return true;
    PlacementTime.Unanswered += GetTickCount() - asked;
    return false;
}

static bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Its restore position read by restoring it: back in its normal state
// without activation, hidden while it is moved, then minimized again (and
// hidden again if it was), activating nothing. Each call waits for the
// window's thread, which has just answered.
static void RestoreMoveMinimize(HWND window, bool sticky)
{
    const bool hidden = !IsWindowVisible(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ShowWindow(window, SW_HIDE);
    RECT rect;
    if (GetWindowRect(window, &rect)) {
        POINT at = GatheredPosition(window, rect, WindowKind::Normal, sticky);
        if (at.x != rect.left || at.y != rect.top)
            MoveDeskWindow(window, at.x, at.y, LedgerMoveFlags);
    }
    ShowWindow(window, SW_SHOWMINNOACTIVE);
    if (hidden)
        ShowWindow(window, SW_HIDE);
}

// A minimized or maximized window restores to its normal rectangle, which
// the moves of the desk do not move: it is put onto the screen by itself,
// the window keeping its state and activating nothing. False when its
// thread did not answer and it is left for a later gathering.
//
// Windows reads and sets another program's restore position with
// GetWindowPlacement and SetWindowPlacement. Wine 8 reports the present
// rectangle instead and sets nothing (conformance/user_restore_place): a
// minimized window is then restored, moved and minimized again; a maximized
// one cannot be without activating it, but its frame is gathered.
static bool PlaceRestorePosition(const LedgerEntry &entry)
{
    const HWND window = entry.Handle;
    WINDOWPLACEMENT p = {};
    p.length = sizeof(p);
    RECT present;
    if (!GetWindowPlacement(window, &p) || !GetWindowRect(window, &present))
        return true;
    const bool minimized = p.showCmd == SW_SHOWMINIMIZED || IsIconic(window);
    const bool maximized = !minimized && (p.showCmd == SW_SHOWMAXIMIZED || IsZoomed(window));
    if (!minimized && !maximized)
        return true;
    const bool sticky = IsStickyWindow(window);
    const RECT normal = p.rcNormalPosition;
    const bool readable = !SameRect(normal, present);
    if (readable) {
        POINT at = GatheredPosition(window, normal, WindowKind::Normal, sticky);
        if (at.x == normal.left && at.y == normal.top)
            return true;
        if (!AnswersNow(window))
            return false;
        OffsetRect(&p.rcNormalPosition, (int)((long long)at.x - normal.left),
                   (int)((long long)at.y - normal.top));
        // Each keeps its state and activates nothing.
        if (!IsWindowVisible(window))
            p.showCmd = SW_HIDE;
        else
            p.showCmd = minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNA;
        p.flags = (p.flags & WPF_RESTORETOMAXIMIZED) | WPF_ASYNCWINDOWPLACEMENT;
        if (SetWindowPlacement(window, &p))
            return true;
    }
    // One that restores maximized lands on the screen whatever its normal
    // rectangle; one last put on the screen by the desk is there still.
    const Quadrant &active = DeskGeometry.ActiveQuadrant;
    if (!minimized || (p.flags & WPF_RESTORETOMAXIMIZED) ||
        (!readable && entry.Placed.Column == active.Column && entry.Placed.Row == active.Row))
        return true;
    if (!readable && !AnswersNow(window))
        return false;
    RestoreMoveMinimize(window, sticky);
    return true;
}

void PlaceLedgerRestorePositions()
{
    const DWORD now = GetTickCount();
    if (!PlacementTime.Started || now - PlacementTime.Since >= (DWORD)PlacementMomentMs) {
        PlacementTime.Started = true;
        PlacementTime.Since = now;
        PlacementTime.Unanswered = 0;
    }
    WindowLedgerRecord &l = WindowLedger;
    for (int i = l.Count - 1; i >= 0; i--) {
        LedgerEntry &e = l.Entries[i];
        e.Kept = false;
        if (!IsWindow(e.Handle) || !StillTheWindow(e)) {
            RemoveEntry(i);
            continue;
        }
        e.Kept = !PlaceRestorePosition(e);
    }
}

// The windows the table no longer holds (hidden, renamed, below the 75th):
// their frames, as the table's are moved. A hidden one stays hidden; a
// minimized one has only its restore position.
void GatherLedgerWindows()
{
    WindowLedgerRecord &l = WindowLedger;
    for (int i = l.Count - 1; i >= 0; i--) {
        const HWND window = l.Entries[i].Handle;
        if (FindTabledWindow(window) >= 0 || IsIconic(window))
            continue;
        RECT rect;
        if (!GetWindowRect(window, &rect))
            continue;
        AtOutstandingTarget(window, &rect);
        const bool sticky = IsStickyWindow(window);
        POINT at = GatheredPosition(window, rect, KindOf(window, IsZoomed(window) != 0), sticky);
        if (at.x != rect.left || at.y != rect.top)
            MoveDeskWindow(window, at.x, at.y, LedgerMoveFlags);
    }
}

void ForgetGatheredWindows()
{
    WindowLedgerRecord &l = WindowLedger;
    for (int i = l.Count - 1; i >= 0; i--)
        if (!l.Entries[i].Kept)
            RemoveEntry(i);
}

// --- The session ---------------------------------------------------------------

static void FillSession()
{
    const DeskGeometryRecord &g = DeskGeometry;
    SessionRecord &s = Session;
    s.ActiveColumn = (DWORD)g.ActiveQuadrant.Column;
    s.ActiveRow = (DWORD)g.ActiveQuadrant.Row;
    s.Columns = (DWORD)SaneGridSize(g.Columns);
    s.Rows = (DWORD)SaneGridSize(g.Rows);
    s.ScreenWidth = (DWORD)g.ScreenW;
    s.ScreenHeight = (DWORD)g.ScreenH;
    const WindowLedgerRecord &l = WindowLedger;
    s.WindowCount = l.Count;
    for (int i = 0; i < l.Count; i++) {
        const LedgerEntry &e = l.Entries[i];
        SessionWindowRecord &w = s.Windows[i];
        w.Handle = (DWORD)(UINT_PTR)e.Handle;
        w.ProcessId = e.ProcessId;
        w.Column = (DWORD)e.Placed.Column;
        w.Row = (DWORD)e.Placed.Row;
    }
}

void StoreDeskSession()
{
    // Nothing is kept before start-up or after a clean end.
    if (Session.Running == 0)
        return;
    FillSession();
    StoreSession();
}

void SetDeskSessionRunning(bool Running)
{
    Session.Running = Running ? 1 : 0;
    FillSession();
    StoreSession();
}

bool TakeOverDeskSession()
{
    LoadSession();
    const SessionRecord &s = StoredSession;
    DeskGeometryRecord &g = DeskGeometry;
    const DWORD columns = (DWORD)SaneGridSize(g.Columns), rows = (DWORD)SaneGridSize(g.Rows);
    // Unsigned: a stored negative number is a huge one, outside every grid.
    const bool resume = s.KnownValues == (unsigned)SessionValuesAllKnown && s.Running == 1 &&
                        s.Columns == columns && s.Rows == rows &&
                        s.ScreenWidth == (DWORD)g.ScreenW && s.ScreenHeight == (DWORD)g.ScreenH &&
                        g.ScreenW > 0 && g.ScreenH > 0 && s.ActiveColumn < columns &&
                        s.ActiveRow < rows;
    if (resume) {
        g.ActiveQuadrant = Quadrant{(int)s.ActiveColumn, (int)s.ActiveRow};
        g.PreviousQuadrant = g.ActiveQuadrant;
    }
    WindowLedger.Count = 0;
    const int count = s.WindowCount < 0 ? 0 : s.WindowCount;
    for (int i = 0; i < count && i < MaxSessionWindows; i++) {
        const SessionWindowRecord &w = s.Windows[i];
        HWND window = (HWND)(UINT_PTR)w.Handle;
        if (w.Column >= columns || w.Row >= rows || window == NULL ||
            FindLedgerEntry(window) >= 0 || !IsWindow(window))
            continue;
        LedgerEntry e = {window, w.ProcessId, Quadrant{(int)w.Column, (int)w.Row}, false};
        if (StillTheWindow(e))
            AddEntry(window, w.ProcessId, e.Placed);
    }
    return resume;
}

// --- After a crash ------------------------------------------------------------

// The window onto the screen by a move left queued for its own thread, from
// where its moves still on their way end.
static void QueueOntoScreen(HWND window, WindowKind kind, bool sticky)
{
    if (window == NULL || IsIconic(window))
        return;
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return;
    POINT target;
    if (OutstandingTarget(window, &target))
        OffsetRect(&rect, (int)((long long)target.x - rect.left),
                   (int)((long long)target.y - rect.top));
    POINT at = GatheredPosition(window, rect, kind, sticky);
    if (at.x != rect.left || at.y != rect.top)
        SetWindowPos(window, NULL, at.x, at.y, 0, 0, LedgerMoveFlags | SWP_ASYNCWINDOWPOS);
}

void GatherAfterCrash()
{
    // The main thread may be changing the records meanwhile: every count is
    // held within its array, and each record is copied before it is read.
    int tabled = WindowTable.Count;
    tabled = tabled < 0 ? 0 : (tabled > MaxTabledWindows ? MaxTabledWindows : tabled);
    for (int i = 0; i < tabled; i++) {
        const WindowRecord r = WindowTable.Records[i];
        QueueOntoScreen(r.Handle, r.Kind, r.Sticky);
    }
    int listed = WindowLedger.Count;
    listed = listed < 0 ? 0 : (listed > MaxLedgerWindows ? MaxLedgerWindows : listed);
    for (int i = 0; i < listed; i++) {
        const LedgerEntry e = WindowLedger.Entries[i];
        bool tabledToo = false;
        for (int k = 0; k < tabled && !tabledToo; k++)
            tabledToo = WindowTable.Records[k].Handle == e.Handle;
        if (tabledToo || !IsWindow(e.Handle) || !StillTheWindow(e))
            continue;
        QueueOntoScreen(e.Handle, KindOf(e.Handle, IsZoomed(e.Handle) != 0),
                        IsStickyWindow(e.Handle));
    }
}
