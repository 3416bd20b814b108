// The system metrics, colours and times the program and the layer's frames
// rely on, in a 640 x 480 desktop, and the cursor kept on the screen.
#include "check.h"

// Under Wine the desktop's process hands the X pointer's moves back as mouse
// input a moment later, so GetCursorPos can still give an earlier warp's
// place for a while; the last warp's comes in last. Reads until the cursor
// is at (x, y), for at most 2 s.
static bool CursorSettlesAt(int x, int y, POINT *p)
{
    for (int i = 0; i < 200; ++i) {
        GetCursorPos(p);
        if (p->x == x && p->y == y)
            return true;
        Sleep(10);
    }
    return false;
}

int main()
{
    struct Metric {
        int index;
        const char *name;
        int value;
    };
    static const Metric metrics[] = {
        {SM_CXSCREEN, "SM_CXSCREEN", 640},
        {SM_CYSCREEN, "SM_CYSCREEN", 480},
        {SM_CXFRAME, "SM_CXFRAME", 4},
        {SM_CYFRAME, "SM_CYFRAME", 4},
        {SM_CXDLGFRAME, "SM_CXDLGFRAME", 3},
        {SM_CYDLGFRAME, "SM_CYDLGFRAME", 3},
        {SM_CXBORDER, "SM_CXBORDER", 1},
        {SM_CYBORDER, "SM_CYBORDER", 1},
        {SM_CYCAPTION, "SM_CYCAPTION", 19},
        {SM_CYSMCAPTION, "SM_CYSMCAPTION", 16},
        {SM_CXEDGE, "SM_CXEDGE", 2},
        {SM_CYEDGE, "SM_CYEDGE", 2},
        {SM_CXDOUBLECLK, "SM_CXDOUBLECLK", 4},
        {SM_CYDOUBLECLK, "SM_CYDOUBLECLK", 4},
        {SM_CXMINTRACK, "SM_CXMINTRACK", 116},
        {SM_CYMINTRACK, "SM_CYMINTRACK", 27},
        {SM_CXMINIMIZED, "SM_CXMINIMIZED", 160},
        {SM_CYMINIMIZED, "SM_CYMINIMIZED", 24},
        {SM_CXICON, "SM_CXICON", 32},
        {SM_CYICON, "SM_CYICON", 32},
        {SM_CXSMICON, "SM_CXSMICON", 16},
        {SM_CYSMICON, "SM_CYSMICON", 16},
        {SM_CXCURSOR, "SM_CXCURSOR", 32},
        {SM_CYMENU, "SM_CYMENU", 19},
        {SM_CXVSCROLL, "SM_CXVSCROLL", 17},
        {SM_CYHSCROLL, "SM_CYHSCROLL", 17},
        {SM_CXDRAG, "SM_CXDRAG", 4},
        {SM_CMOUSEBUTTONS, "SM_CMOUSEBUTTONS", 3},
        {SM_CXVIRTUALSCREEN, "SM_CXVIRTUALSCREEN", 640},
        {SM_CMONITORS, "SM_CMONITORS", 1},
    };
    for (const Metric &m : metrics) {
        int v = GetSystemMetrics(m.index);
        CHECK(v == m.value, "%s = %d, expected %d", m.name, v, m.value);
    }
    CHECK_EQ(500, GetDoubleClickTime());
    CHECK(GetTickCount() != 0, "the tick count does not start at zero");

    // The work area leaves the taskbar out.
    RECT work = {0, 0, 0, 0};
    CHECK(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0), "SPI_GETWORKAREA");
    CHECK(work.left == 0 && work.top == 0 && work.right == 640 && work.bottom == 460,
          "work area (%ld,%ld)-(%ld,%ld)", (long)work.left, (long)work.top, (long)work.right,
          (long)work.bottom);

    // The screen-saver guard of the pager's tick asks this; none runs here.
    BOOL saverRunning = TRUE;
    CHECK(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &saverRunning, 0),
          "SPI_GETSCREENSAVERRUNNING");
    CHECK(saverRunning == FALSE, "no screen saver runs, got %d", (int)saverRunning);

    struct Colour {
        int index;
        const char *name;
        COLORREF value;
    };
    static const Colour colours[] = {
        {COLOR_WINDOW, "COLOR_WINDOW", 0xffffff},
        {COLOR_WINDOWTEXT, "COLOR_WINDOWTEXT", 0x000000},
        {COLOR_BTNFACE, "COLOR_BTNFACE", 0xf5f5f5},
        {COLOR_BTNSHADOW, "COLOR_BTNSHADOW", 0xa6a6a6},
        {COLOR_BTNTEXT, "COLOR_BTNTEXT", 0x000000},
        {COLOR_HIGHLIGHT, "COLOR_HIGHLIGHT", 0xfa9630},
        {COLOR_GRAYTEXT, "COLOR_GRAYTEXT", 0xa6a6a6},
        {COLOR_INFOBK, "COLOR_INFOBK", 0xffffff},
        {COLOR_INFOTEXT, "COLOR_INFOTEXT", 0x000000},
        {COLOR_BACKGROUND, "COLOR_BACKGROUND", 0x956f25},
    };
    for (const Colour &c : colours) {
        COLORREF v = GetSysColor(c.index);
        CHECK(v == c.value, "%s = %06lx, expected %06lx", c.name, (unsigned long)v,
              (unsigned long)c.value);
    }
    CHECK(GetSysColorBrush(COLOR_WINDOW) != NULL, "GetSysColorBrush");
    CHECK(GetSysColorBrush(COLOR_WINDOW) == GetSysColorBrush(COLOR_WINDOW),
          "the same brush every time");

    struct Cursor {
        int x, y, expectX, expectY;
    };
    static const Cursor cursors[] = {
        {100, 120, 100, 120}, {-10, 5000, 0, 479}, {700, -3, 639, 0}, {639, 479, 639, 479}};
    for (const Cursor &c : cursors) {
        POINT p = {-1, -1};
        CHECK(SetCursorPos(c.x, c.y), "SetCursorPos");
        CHECK(CursorSettlesAt(c.expectX, c.expectY, &p),
              "SetCursorPos(%d, %d) put the cursor at (%ld, %ld)", c.x, c.y, (long)p.x, (long)p.y);
    }
    // Back in the middle, so the programs after this one start with a still cursor.
    POINT p;
    SetCursorPos(320, 240);
    CHECK(CursorSettlesAt(320, 240, &p), "the cursor back at (320, 240): (%ld, %ld)", (long)p.x,
          (long)p.y);
    return CheckSummary("user_metrics");
}
