// The pager's layout: its client rectangle, scale and cells, and the
// virtual place under a pager point.
#include "pager.h"

#include "../settings/settings.h"

// Turns the pager's client size and the desk's grid into scales, cell size and the active cell's
// rectangle, and maps pager points back to quadrants and screen offsets. The results stay in the
// shared Pager record, which painting and dragging read, so they go stale until recomputed after a
// size or grid change. When just the active quadrant changes, UpdateActiveCell is enough, as it
// reuses the stored cell size.
void RecomputePagerGeometry()
{
    const DeskGeometryRecord &g = DeskGeometry;
    PagerRecord &p = Pager;
    RECT client = {0, 0, 0, 0};
    // With no window, or on failure, the previous rectangle stays and is measured again.
    if (p.PagerWindow && GetClientRect(p.PagerWindow, &client))
        p.PagerClientRect = client;
    p.PagerClientW = p.PagerClientRect.right - p.PagerClientRect.left;
    p.PagerClientH = p.PagerClientRect.bottom - p.PagerClientRect.top;
    p.ScaleX = g.VirtualW != 0 ? (float)p.PagerClientW / (float)g.VirtualW : 0.0f;
    p.ScaleY = g.VirtualH != 0 ? (float)p.PagerClientH / (float)g.VirtualH : 0.0f;
    p.CellW = p.PagerClientW / SaneGridSize(g.Columns);
    p.CellH = p.PagerClientH / SaneGridSize(g.Rows);
    UpdateActiveCell();
}

void UpdateActiveCell()
{
    const DeskGeometryRecord &g = DeskGeometry;
    PagerRecord &p = Pager;
    p.ActiveCellRect.left = g.ActiveQuadrant.Column * p.CellW;
    p.ActiveCellRect.top = g.ActiveQuadrant.Row * p.CellH;
    p.ActiveCellRect.right = p.ActiveCellRect.left + p.CellW;
    p.ActiveCellRect.bottom = p.ActiveCellRect.top + p.CellH;
}

static int Clamp(int v, int count)
{
    if (v < 0)
        return 0;
    if (v >= count)
        return count - 1;
    return v;
}

Quadrant PagerPointToQuadrant(int X, int Y)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const PagerRecord &p = Pager;
    Quadrant q = {0, 0};
    // A pager shrunk below one pixel per cell has no cells to hit.
    if (p.CellW == 0 || p.CellH == 0)
        return q;
    // Division drops leftover pixels: 130 pixels over 4 columns give cells of 32, so X = 129
    // yields 4 and is clamped to 3.
    q.Column = Clamp(X / p.CellW, SaneGridSize(g.Columns));
    q.Row = Clamp(Y / p.CellH, SaneGridSize(g.Rows));
    return q;
}

POINT PagerPointToScreenOffset(int X, int Y)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const PagerRecord &pager = Pager;
    POINT p = {0, 0};
    if (pager.PagerClientW == 0 || pager.PagerClientH == 0)
        return p;
    long long columns = SaneGridSize(g.Columns), rows = SaneGridSize(g.Rows);
    // Multiply first, divide once: the scale floats would lose pixels here.
    long long vx = (long long)X * g.ScreenW * columns / pager.PagerClientW;
    long long vy = (long long)Y * g.ScreenH * rows / pager.PagerClientH;
    // Made relative to the active quadrant, like the window rectangles HitTestBox compares: vx
    // 1500 with ScreenW 1000 and column 1 gives 500.
    p.x = (LONG)(vx - (long long)g.ScreenW * g.ActiveQuadrant.Column);
    p.y = (LONG)(vy - (long long)g.ScreenH * g.ActiveQuadrant.Row);
    return p;
}
