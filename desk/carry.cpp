// Switching by number and carrying a window along to another quadrant.
#include "desk.h"

#include "../settings/settings.h"

// Position only, like the moves of a switch: the window keeps its size, its
// place in the z-order and the activation.
enum { CarryMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE };

// The one test of whether a managed window goes along with the switch.
static bool MayCarryWindow(const WindowRecord &Record)
{
    // A sticky window stays on the screen whichever quadrant comes in.
    return !Record.Sticky;
}

bool NumberedQuadrant(int Number, Quadrant *Target)
{
    const int columns = SaneGridSize(DeskGeometry.Columns), rows = SaneGridSize(DeskGeometry.Rows);
    if (Number < 1 || Number > columns * rows)
        return false;
    Target->Column = (Number - 1) % columns;
    Target->Row = (Number - 1) / columns;
    return true;
}

bool CarryWindowToQuadrant(HWND Window, Quadrant Target)
{
    const DeskGeometryRecord &g = DeskGeometry;
    if (Target.Column < 0 || Target.Column >= SaneGridSize(g.Columns) || Target.Row < 0 ||
        Target.Row >= SaneGridSize(g.Rows))
        return false;
    int index = Window != NULL ? FindTabledWindow(Window) : -1;
    // Made since the latest scan.
    if (index < 0 && Window != NULL) {
        ScanWindows();
        index = FindTabledWindow(Window);
    }
    if (index < 0 || !MayCarryWindow(WindowTable.Records[index])) {
        SwitchToQuadrant(Target);
        return false;
    }

    // Where it stands now, not at the latest scan: a window the user has
    // just moved is carried from there.
    WindowRecord record = WindowTable.Records[index];
    RECT now;
    if (GetWindowRect(Window, &now)) {
        AtOutstandingTarget(Window, &now);
        record.Rect = now;
    }
    // Its place within its own quadrant, which is the place on the screen
    // once Target is the active quadrant.
    POINT place = VisibleScreenPosition(record);
    const bool moves = place.x != record.Rect.left || place.y != record.Rect.top;
    const bool switches =
        Target.Column != g.ActiveQuadrant.Column || Target.Row != g.ActiveQuadrant.Row;
    // The switch moves every window the table holds but the sticky ones: for
    // the switch its record counts as sticky, and after it the record has
    // the place it was sent to, since the switch rescans only at the next
    // tick and a switch before that must move it too. One on the screen
    // already stands there and is not moved at all. (Taking the record out
    // and back in would shift the table twice, which the compiler makes a
    // call of the C runtime's memmove.)
    if (switches)
        WindowTable.Records[index].Sticky = true;
    if (moves)
        MoveDeskWindow(Window, place.x, place.y, CarryMoveFlags);
    if (switches) {
        SwitchToQuadrant(Target);
        WindowRecord &placed = WindowTable.Records[index];
        placed = record;
        OffsetRect(&placed.Rect, place.x - record.Rect.left, place.y - record.Rect.top);
    } else if (moves) {
        ScanWindows();
    }
    return true;
}
