// Grid geometry: screen, virtual area and the pager's miniature of it.
#include "desk.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

DeskGeometryRecord DeskGeometry;

void RecomputePagerGeometry()
{
    DeskGeometryRecord &g = DeskGeometry;
    RECT client = {0, 0, 0, 0};
    if (Pager.PagerWindow && GetClientRect(Pager.PagerWindow, &client))
        g.PagerClientRect = client;
    g.PagerClientW = g.PagerClientRect.right - g.PagerClientRect.left;
    g.PagerClientH = g.PagerClientRect.bottom - g.PagerClientRect.top;
    g.ScaleX = g.VirtualW != 0 ? (float)g.PagerClientW / (float)g.VirtualW : 0.0f;
    g.ScaleY = g.VirtualH != 0 ? (float)g.PagerClientH / (float)g.VirtualH : 0.0f;
    g.CellW = g.PagerClientW / SaneGridSize(g.Columns);
    g.CellH = g.PagerClientH / SaneGridSize(g.Rows);
    UpdateActiveCell();
}

void UpdateActiveCell()
{
    DeskGeometryRecord &g = DeskGeometry;
    g.ActiveCellRect.left = g.ActiveQuadrant.Column * g.CellW;
    g.ActiveCellRect.top = g.ActiveQuadrant.Row * g.CellH;
    g.ActiveCellRect.right = g.ActiveCellRect.left + g.CellW;
    g.ActiveCellRect.bottom = g.ActiveCellRect.top + g.CellH;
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
    Quadrant q = {0, 0};
    // A pager shrunk below one pixel per cell has no cells to hit.
    if (g.CellW == 0 || g.CellH == 0)
        return q;
    q.Column = Clamp(X / g.CellW, SaneGridSize(g.Columns));
    q.Row = Clamp(Y / g.CellH, SaneGridSize(g.Rows));
    return q;
}

POINT PagerPointToScreenOffset(int X, int Y)
{
    const DeskGeometryRecord &g = DeskGeometry;
    POINT p = {0, 0};
    if (g.PagerClientW == 0 || g.PagerClientH == 0)
        return p;
    long long columns = SaneGridSize(g.Columns), rows = SaneGridSize(g.Rows);
    // Multiply first, divide once: the scale floats would lose pixels here.
    long long vx = (long long)X * g.ScreenW * columns / g.PagerClientW;
    long long vy = (long long)Y * g.ScreenH * rows / g.PagerClientH;
    p.x = (LONG)(vx - (long long)g.ScreenW * g.ActiveQuadrant.Column);
    p.y = (LONG)(vy - (long long)g.ScreenH * g.ActiveQuadrant.Row);
    return p;
}
