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

void MotionSwitchAtEdge()
{
    const DeskGeometryRecord &g = DeskGeometry;
    const int columns = SaneGridSize(g.Columns), rows = SaneGridSize(g.Rows);
    const int wrap = Settings.Wrapping != 0;
    const POINT cursor = Pager.CursorPos;
    Quadrant target = g.ActiveQuadrant;
    POINT landing = cursor;

    // The first edge that matches decides, even when it leads nowhere.
    if (cursor.x < 2) {
        if (g.ActiveQuadrant.Column == 0) {
            if (!wrap || columns <= 1)
                return;
            target.Column = columns - 1;
        } else {
            target.Column = g.ActiveQuadrant.Column - 1;
        }
        landing.x = g.ScreenW - 2;
    } else if (cursor.x == g.ScreenW - 1) {
        if (g.ActiveQuadrant.Column == columns - 1) {
            if (!wrap || columns <= 1)
                return;
            target.Column = 0;
        } else {
            target.Column = g.ActiveQuadrant.Column + 1;
        }
        landing.x = 1;
    } else if (cursor.y < 2) {
        if (g.ActiveQuadrant.Row == 0) {
            if (!wrap || rows <= 1)
                return;
            target.Row = rows - 1;
        } else {
            target.Row = g.ActiveQuadrant.Row - 1;
        }
        landing.y = g.ScreenH - 2;
    } else if (cursor.y == g.ScreenH - 1) {
        if (g.ActiveQuadrant.Row == rows - 1) {
            if (!wrap || rows <= 1)
                return;
            target.Row = 0;
        } else {
            target.Row = g.ActiveQuadrant.Row + 1;
        }
        landing.y = 1;
    } else {
        return;
    }

    // Just inside the opposite edge, so the next tick starts a fresh dwell.
    SetCursorPos(landing.x, landing.y);
    SwitchToQuadrant(target);
    RefreshPager(1);
}
