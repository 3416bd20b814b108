// Motion switching: a cursor resting at a screen edge scrolls to the neighbour.
#include "desk.h"

#include "../settings/settings.h"

MotionStateRecord MotionState;

static bool MotionSwitchAtEdge(POINT cursor);

bool MotionSwitchTick(POINT Cursor, POINT PrevCursor)
{
    if (!Settings.AQSOn)
        return false;
    MotionStateRecord &m = MotionState;
    const RECT &inner = DeskGeometry.MotionInnerRect;
    const POINT cursor = Cursor;
    // A negative count would never run down to the evaluation.
    int sensitivity = Settings.AQSSensitivity < 0 ? 0 : Settings.AQSSensitivity;
    if (cursor.x >= inner.left && cursor.x <= inner.right && cursor.y >= inner.top &&
        cursor.y <= inner.bottom) {
        m.MotionDwellCountdown = sensitivity;
        m.MotionMoveCount = 0;
        return false;
    }
    if (m.MotionDwellCountdown <= 0) {
        bool switched = false;
        if (m.MotionMoveCount >= sensitivity)
            switched = MotionSwitchAtEdge(cursor);
        m.MotionDwellCountdown = sensitivity;
        m.MotionMoveCount = 0;
        return switched;
    }
    m.MotionDwellCountdown -= 1;
    if (cursor.x != PrevCursor.x || cursor.y != PrevCursor.y)
        m.MotionMoveCount += 1;
    return false;
}

// One step from `active` along an axis of `count` quadrants. Past the grid's
// border the step wraps to the far side, if wrapping is on and there is one.
// False when there is nowhere to go.
static bool StepAlongAxis(int active, int step, int count, bool wrap, int *target)
{
    int next = active + step;
    if (next < 0 || next >= count) {
        if (!wrap || count <= 1)
            return false;
        next = step < 0 ? count - 1 : 0;
    }
    *target = next;
    return true;
}

bool NeighbourOfActive(int StepColumn, int StepRow, Quadrant *Target)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const bool wrap = Settings.Wrapping != 0;
    Quadrant next = g.ActiveQuadrant;
    if (StepColumn != 0 && !StepAlongAxis(g.ActiveQuadrant.Column, StepColumn,
                                          SaneGridSize(g.Columns), wrap, &next.Column))
        return false;
    if (StepRow != 0 &&
        !StepAlongAxis(g.ActiveQuadrant.Row, StepRow, SaneGridSize(g.Rows), wrap, &next.Row))
        return false;
    *Target = next;
    return true;
}

static bool MotionSwitchAtEdge(POINT cursor)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const int columns = SaneGridSize(g.Columns), rows = SaneGridSize(g.Rows);
    const bool wrap = Settings.Wrapping != 0;
    Quadrant target = g.ActiveQuadrant;
    POINT landing = cursor;
    bool found = false;

    // The first edge that matches decides, even when it leads nowhere.
    if (cursor.x < 2) {
        found = StepAlongAxis(g.ActiveQuadrant.Column, -1, columns, wrap, &target.Column);
        landing.x = g.ScreenW - 2;
    } else if (cursor.x == g.ScreenW - 1) {
        found = StepAlongAxis(g.ActiveQuadrant.Column, +1, columns, wrap, &target.Column);
        landing.x = 1;
    } else if (cursor.y < 2) {
        found = StepAlongAxis(g.ActiveQuadrant.Row, -1, rows, wrap, &target.Row);
        landing.y = g.ScreenH - 2;
    } else if (cursor.y == g.ScreenH - 1) {
        found = StepAlongAxis(g.ActiveQuadrant.Row, +1, rows, wrap, &target.Row);
        landing.y = 1;
    } else {
        return false;
    }
    if (!found)
        return false;

    // Just inside the opposite edge, so the next tick starts a fresh dwell.
    SetCursorPos(landing.x, landing.y);
    SwitchToQuadrant(target);
    return true;
}
