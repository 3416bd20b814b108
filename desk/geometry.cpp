// Grid geometry: the screen and the virtual area.
#include "desk.h"

#include "../settings/settings.h"

// Holds the one geometry record; ReadScreenSize and UseGridSize each recompute the virtual area
// from screen and grid, so either may run first.
DeskGeometryRecord DeskGeometry;

SIZE CurrentScreenSize()
{
    SIZE s = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return s;
}

bool ScreenSizeChanged()
{
    return CurrentScreenSize().cx != DeskGeometry.ScreenW;
}

void ReadScreenSize()
{
    DeskGeometryRecord &g = DeskGeometry;
    SIZE s = CurrentScreenSize();
    g.ScreenW = s.cx;
    g.ScreenH = s.cy;
    g.MotionInnerRect.left = 1;
    g.MotionInnerRect.top = 1;
    // An 800x600 screen gives right 798 and bottom 598.
    g.MotionInnerRect.right = g.ScreenW - 2;
    g.MotionInnerRect.bottom = g.ScreenH - 2;
    g.VirtualW = g.ScreenW * g.Columns;
    g.VirtualH = g.ScreenH * g.Rows;
    SettingsDisplay.ScreenW = g.ScreenW;
    SettingsDisplay.ScreenH = g.ScreenH;
}

void UseGridSize(int Columns, int Rows)
{
    DeskGeometryRecord &g = DeskGeometry;
    g.Columns = Columns;
    g.Rows = Rows;
    // Zero until ReadScreenSize has run; with 800x600 in force, 3 columns and 2 rows make
    // 2400x1200.
    g.VirtualW = g.ScreenW * g.Columns;
    g.VirtualH = g.ScreenH * g.Rows;
}
