// Switching between quadrants and gathering every window onto the screen.
#include "desk.h"

#include "../settings/settings.h"

static void MoveAllWindows();

// Position only; a switch must not pull a window to the front or activate it.
enum { DeskMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE };

DeskHooksRecord DeskHooks;

static void MoveWindowTo(HWND window, long long x, long long y)
{
    MoveDeskWindow(window, x, y, DeskMoveFlags);
}

void SwitchToQuadrant(Quadrant Target)
{
    DeskGeometryRecord &g = DeskGeometry;
    if (Target.Column == g.ActiveQuadrant.Column && Target.Row == g.ActiveQuadrant.Row)
        return;
    if (Target.Column < 0 || Target.Column >= SaneGridSize(g.Columns) || Target.Row < 0 ||
        Target.Row >= SaneGridSize(g.Rows)) {
        MessageBoxA(NULL, "Attempt to switch into Never Never Land", "Error", MB_OK);
        return;
    }
    g.PreviousQuadrant = g.ActiveQuadrant;
    g.ActiveQuadrant = Target;
    MoveAllWindows();
    ScanWindows();
    if (DeskHooks.Switched != nullptr)
        DeskHooks.Switched(g.ActiveQuadrant);
}

static void MoveAllWindows()
{
    const DeskGeometryRecord &g = DeskGeometry;
    long long dx = (long long)(g.PreviousQuadrant.Column - g.ActiveQuadrant.Column) * g.ScreenW;
    long long dy = (long long)(g.PreviousQuadrant.Row - g.ActiveQuadrant.Row) * g.ScreenH;
    // From the rectangles of the latest scan; the scan after the switch catches up.
    for (int i = 0; i < WindowTable.Count; i++) {
        const WindowRecord &r = WindowTable.Records[i];
        // It stays on the screen, whichever quadrant comes in.
        if (r.Sticky)
            continue;
        MoveWindowTo(r.Handle, r.Rect.left + dx, r.Rect.top + dy);
    }
}

void GatherAllWindows()
{
    ScanWindows();
    for (int i = 0; i < WindowTable.Count; i++) {
        const WindowRecord &r = WindowTable.Records[i];
        // On the screen already, where the user keeps it.
        POINT p = r.Sticky ? StickyScreenPosition(r) : VisibleScreenPosition(r);
        if (r.Sticky && p.x == r.Rect.left && p.y == r.Rect.top)
            continue;
        MoveWindowTo(r.Handle, p.x, p.y);
    }
    // One more try, without a wait, for the windows the latest rescue left
    // outside: a gather leaves out of reach nothing that can be moved.
    for (int i = 0; i < UnrescuedList.Count; i++) {
        const WindowRecord &r = UnrescuedList.Entries[i];
        POINT p = VisibleScreenPosition(r);
        MoveWindowTo(r.Handle, p.x, p.y);
    }
}
