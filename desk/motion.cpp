// Motion switching: a cursor resting at a screen edge scrolls to the neighbour.
#include "desk.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

MotionStateRecord MotionState;

void MotionSwitchTick()
{
    if (!Settings.AQSOn)
        return;
    MotionStateRecord &m = MotionState;
    const RECT &inner = DeskGeometry.MotionInnerRect;
    const POINT cursor = Pager.CursorPos;
    // A negative count would never run down to the evaluation.
    int sensitivity = Settings.AQSSensitivity < 0 ? 0 : Settings.AQSSensitivity;
    if (cursor.x >= inner.left && cursor.x <= inner.right && cursor.y >= inner.top &&
        cursor.y <= inner.bottom) {
        m.MotionDwellCountdown = sensitivity;
        m.MotionMoveCount = 0;
        return;
    }
    if (m.MotionDwellCountdown <= 0) {
        if (m.MotionMoveCount >= sensitivity)
            MotionSwitchAtEdge();
        m.MotionDwellCountdown = sensitivity;
        m.MotionMoveCount = 0;
        return;
    }
    m.MotionDwellCountdown -= 1;
    if (cursor.x != Pager.PrevCursorPos.x || cursor.y != Pager.PrevCursorPos.y)
        m.MotionMoveCount += 1;
}

// One step from `active` along an axis of `count` quadrants. Past the grid's
// border the step wraps to the far side, if wrapping is on and there is one.
// Returns 0 when there is nowhere to go.
static int StepAlongAxis(int active, int step, int count, int wrap, int *target)
{
    int next = active + step;
    if (next < 0 || next >= count) {
        if (!wrap || count <= 1)
            return 0;
        next = step < 0 ? count - 1 : 0;
    }
    *target = next;
    return 1;
}

int NeighbourOfActive(int StepColumn, int StepRow, Quadrant *Target)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const int wrap = Settings.Wrapping != 0;
    Quadrant next = g.ActiveQuadrant;
    if (StepColumn != 0 &&
        !StepAlongAxis(g.ActiveQuadrant.Column, StepColumn, SaneGridSize(g.Columns), wrap, &next.Column))
        return 0;
    if (StepRow != 0 && !StepAlongAxis(g.ActiveQuadrant.Row, StepRow, SaneGridSize(g.Rows), wrap, &next.Row))
        return 0;
    *Target = next;
    return 1;
}

void MotionSwitchAtEdge()
{
    const DeskGeometryRecord &g = DeskGeometry;
    const int columns = SaneGridSize(g.Columns), rows = SaneGridSize(g.Rows);
    const int wrap = Settings.Wrapping != 0;
    const POINT cursor = Pager.CursorPos;
    Quadrant target = g.ActiveQuadrant;
    POINT landing = cursor;
    int found = 0;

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
        return;
    }
    if (!found)
        return;

    // Just inside the opposite edge, so the next tick starts a fresh dwell.
    SetCursorPos(landing.x, landing.y);
    SwitchToQuadrant(target);
    RefreshPager(1);
}
