// Switching between quadrants and gathering every window onto the screen.
#include "desk.h"

#include "../settings/settings.h"

static void MoveAllWindows();

// Position only; a switch must not pull a window to the front or activate it.
enum { DeskMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE };

DeskHooksRecord DeskHooks;

// The message about a target outside the grid is up: asking again while it
// is (a tick of its own loop) shows no second one.
static bool NeverNeverLandShown = false;

static void MoveWindowTo(HWND window, long long x, long long y)
{
    MoveDeskWindow(window, x, y, DeskMoveFlags);
}

static LONG Offset(LONG v, long long d)
{
    return (LONG)((long long)v + d);
}

void SwitchToQuadrant(Quadrant Target)
{
    DeskGeometryRecord &g = DeskGeometry;
    if (Target.Column == g.ActiveQuadrant.Column && Target.Row == g.ActiveQuadrant.Row)
        return;
    if (Target.Column < 0 || Target.Column >= SaneGridSize(g.Columns) || Target.Row < 0 ||
        Target.Row >= SaneGridSize(g.Rows)) {
        if (!NeverNeverLandShown) {
            NeverNeverLandShown = true;
            MessageBoxA(NULL, "Attempt to switch into Never Never Land", "Error", MB_OK);
            NeverNeverLandShown = false;
        }
        return;
    }
    g.PreviousQuadrant = g.ActiveQuadrant;
    g.ActiveQuadrant = Target;
    MoveAllWindows();
    // The table already has every window where it was sent, and the pager
    // draws from it: the next tick rescans.
    ScanState.RescanDue = true;
    // The hook writes the session once the switch is over, with the tray
    // picture; without one it is written now.
    if (DeskHooks.Switched != nullptr)
        DeskHooks.Switched(g.ActiveQuadrant);
    else
        StoreDeskSession();
}

void ResetActiveQuadrant()
{
    DeskGeometry.ActiveQuadrant = Quadrant{0, 0};
    StoreDeskSession();
}

static void MoveAllWindows()
{
    const DeskGeometryRecord &g = DeskGeometry;
    long long dx = (long long)(g.PreviousQuadrant.Column - g.ActiveQuadrant.Column) * g.ScreenW;
    long long dy = (long long)(g.PreviousQuadrant.Row - g.ActiveQuadrant.Row) * g.ScreenH;
    // From the rectangles of the latest scan, which then follow the windows;
    // the scan at the next tick catches up.
    for (int i = 0; i < WindowTable.Count; i++) {
        WindowRecord &r = WindowTable.Records[i];
        // It stays on the screen, whichever quadrant comes in.
        if (r.Sticky)
            continue;
        QueueDeskWindowMove(r.Handle, r.Rect, r.Rect.left + dx, r.Rect.top + dy, DeskMoveFlags);
        r.Rect.left = Offset(r.Rect.left, dx);
        r.Rect.top = Offset(r.Rect.top, dy);
        r.Rect.right = Offset(r.Rect.right, dx);
        r.Rect.bottom = Offset(r.Rect.bottom, dy);
    }
}

void GatherAllWindows()
{
    ScanWindows();
    // Before the frames are moved: putting a maximized window's restore
    // position in place may move its frame too.
    PlaceLedgerRestorePositions();
    for (int i = 0; i < WindowTable.Count; i++) {
        const WindowRecord &r = WindowTable.Records[i];
        // On the screen already, where the user keeps it.
        POINT p = r.Sticky ? StickyScreenPosition(r) : VisibleScreenPosition(r);
        if (r.Sticky && p.x == r.Rect.left && p.y == r.Rect.top)
            continue;
        MoveWindowTo(r.Handle, p.x, p.y);
    }
    // The moved windows the table does not hold: hidden, minimized, renamed,
    // of an excluded class, below the 75th.
    GatherLedgerWindows();
    // Nothing may scan after this (Quit, turned off): every answer is asked for now.
    ProbeOutstandingMoves();
    ForgetGatheredWindows();
    StoreDeskSession();
}
