// Lines: the pixels of solid and styled pens, the end point LineTo leaves
// out, where a pattern starts, background-coloured gaps, and the choice of
// pixels on slanted lines. Drawn on a memory DC and read back with GetPixel.
#include "gdi_canvas.h"

// "18# 6w 2." -> 18 '#', 6 'w', 2 '.'.
static const char *Runs(const char *pattern)
{
    static char text[512];
    int n = 0;
    while (*pattern) {
        int count = 0;
        while (*pattern >= '0' && *pattern <= '9')
            count = count * 10 + (*pattern++ - '0');
        char c = *pattern ? *pattern++ : 0;
        for (int i = 0; i < count && n < 511; ++i)
            text[n++] = c;
        while (*pattern == ' ')
            ++pattern;
    }
    text[n] = 0;
    return text;
}

struct StraightCase {
    const char *name;
    int style;
    int width;
    int bkMode;
    int length;        // from (0, 0) to (length, 0)
    const char *runs;  // row 0 from x = 0 to length + 2
};

static const StraightCase Straight[] = {
    {"solid", PS_SOLID, 0, OPAQUE, 20, "20# 2."},
    {"solid, one pixel", PS_SOLID, 1, OPAQUE, 1, "1# 2."},
    {"dash", PS_DASH, 1, OPAQUE, 60, "18# 6w 18# 6w 12# 2."},
    {"dash, transparent", PS_DASH, 1, TRANSPARENT, 60, "18# 6. 18# 6. 12# 2."},
    {"dot, width 0", PS_DOT, 0, OPAQUE, 20, "3# 3w 3# 3w 3# 3w 2# 2."},
    {"dot, width 1", PS_DOT, 1, OPAQUE, 8, "3# 3w 2# 2."},
    {"dot, transparent", PS_DOT, 1, TRANSPARENT, 10, "3# 3. 3# 1. 2."},
    {"dash-dot", PS_DASHDOT, 0, OPAQUE, 50, "9# 6w 3# 6w 9# 6w 3# 6w 2# 2."},
    {"dash-dot-dot", PS_DASHDOTDOT, 1, OPAQUE, 50, "9# 3w 3# 3w 3# 3w 9# 3w 3# 3w 3# 3w 2# 2."},
    {"null pen", PS_NULL, 1, OPAQUE, 20, "22."},
    // Wider than one pixel, a styled pen draws solid, end point included.
    {"dash, width 2", PS_DASH, 2, OPAQUE, 20, "21# 1."},
    // Styles CreatePen does not know make solid pens.
    {"style 7", 7, 1, OPAQUE, 20, "20# 2."},
    {"style 100", 100, 0, OPAQUE, 20, "20# 2."},
    {"style -1", -1, 1, OPAQUE, 20, "20# 2."},
    {"geometric dot", 0x10002, 1, OPAQUE, 20, "20# 2."},
};

static void TestStraightLines(Canvas *canvas)
{
    for (const StraightCase &c : Straight) {
        ClearCanvas(canvas, CanvasGrey);
        HPEN pen = CreatePen(c.style, c.width, CanvasInk);
        HGDIOBJ old = SelectObject(canvas->dc, pen);
        SetBkMode(canvas->dc, c.bkMode);
        MoveToEx(canvas->dc, 0, 0, NULL);
        LineTo(canvas->dc, c.length, 0);
        CheckAt(__FILE__, __LINE__,
                std::strcmp(Runs(c.runs), RowOf(canvas->dc, 0, 0, c.length + 2)) == 0,
                "%s: expected %s, got %s", c.name, Runs(c.runs),
                RowOf(canvas->dc, 0, 0, c.length + 2));
        SetBkMode(canvas->dc, OPAQUE);
        SelectObject(canvas->dc, old);
        DeleteObject(pen);
    }
}

// Where the pattern starts: afresh at every LineTo, counted from its start
// point, in whatever direction the line runs.
static void TestPatternPhase(Canvas *canvas)
{
    HPEN dot = CreatePen(PS_DOT, 1, CanvasInk);
    HPEN dash = CreatePen(PS_DASH, 1, CanvasInk);
    HGDIOBJ old = SelectObject(canvas->dc, dot);

    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 0, 2, NULL);
    LineTo(canvas->dc, 7, 2);
    LineTo(canvas->dc, 20, 2);
    LineTo(canvas->dc, 33, 2);
    LineTo(canvas->dc, 70, 2);
    CHECK_STR(
        Runs("3# 3w 1#  3# 3w 3# 3w 1#  3# 3w 3# 3w 1#  3# 3w 3# 3w 3# 3w 3# 3w 3# 3w 3# 3w 1# 2."),
        RowOf(canvas->dc, 2, 0, 72));

    SelectObject(canvas->dc, dash);
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 0, 2, NULL);
    LineTo(canvas->dc, 7, 2);
    LineTo(canvas->dc, 20, 2);
    LineTo(canvas->dc, 33, 2);
    LineTo(canvas->dc, 70, 2);
    CHECK_STR(Runs("51# 6w 13# 2."), RowOf(canvas->dc, 2, 0, 72));

    SelectObject(canvas->dc, dot);
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 20, 3, NULL);
    LineTo(canvas->dc, 0, 3);
    CHECK_STR(".##www###www###www###.", RowOf(canvas->dc, 3, 0, 22));

    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 5, 10, NULL);
    LineTo(canvas->dc, 5, 30);
    CHECK_STR(Runs("2. 3# 3w 3# 3w 3# 3w 2# 2."), ColumnOf(canvas->dc, 5, 8, 32));

    // Down, then right from the corner: the corner pixel belongs to the
    // second line, whose pattern starts there.
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 60, 10, NULL);
    LineTo(canvas->dc, 60, 20);
    LineTo(canvas->dc, 80, 20);
    CHECK_STR(Runs("1. 3# 3w 3# 1w 1#"), ColumnOf(canvas->dc, 60, 9, 21));
    CHECK_STR(Runs("1. 3# 3w 3# 3w 3# 3w 2# 1."), RowOf(canvas->dc, 20, 59, 81));

    SelectObject(canvas->dc, old);
    DeleteObject(dot);
    DeleteObject(dash);
}

struct SlantCase {
    int x0, y0, x1, y1;
    int width, height;  // the block read from (0, 0)
    const char *pixels;
};

// Halfway cases go to the smaller coordinate, whichever way the line runs.
static const SlantCase Slants[] = {
    {0, 0, 10, 3, 12, 4, "##..........|..####......|......###...|.........#.."},
    {0, 3, 10, 0, 12, 4, ".........#..|.....####...|..###.......|##.........."},
    {0, 0, 10, 5, 12, 5, "##..........|..##........|....##......|......##....|........##.."},
    {10, 5, 0, 0, 12, 6,
     ".#..........|..##........|....##......|......##....|........##..|..........#."},
    {3, 10, 0, 0, 4, 11, "....|#...|.#..|.#..|.#..|.#..|..#.|..#.|..#.|...#|...#"},
    {0, 0, 7, 7, 8, 8, "#.......|.#......|..#.....|...#....|....#...|.....#..|......#.|........"},
};

static void TestSlantedLines(Canvas *canvas)
{
    HPEN pen = CreatePen(PS_SOLID, 1, CanvasInk);
    HGDIOBJ old = SelectObject(canvas->dc, pen);
    for (const SlantCase &c : Slants) {
        ClearCanvas(canvas, CanvasGrey);
        MoveToEx(canvas->dc, c.x0, c.y0, NULL);
        LineTo(canvas->dc, c.x1, c.y1);
        const char *got = BlockOf(canvas->dc, 0, 0, c.width, c.height);
        CheckAt(__FILE__, __LINE__, std::strcmp(c.pixels, got) == 0,
                "(%d,%d)-(%d,%d): expected %s, got %s", c.x0, c.y0, c.x1, c.y1, c.pixels, got);
    }
    SelectObject(canvas->dc, old);
    DeleteObject(pen);

    // A dotted slant steps its pattern once per pixel of the longer axis.
    HPEN dot = CreatePen(PS_DOT, 1, CanvasInk);
    old = SelectObject(canvas->dc, dot);
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 0, 0, NULL);
    LineTo(canvas->dc, 14, 5);
    CHECK_STR("##..............|..#ww...........|.....w##........|........#w......|..........ww#..."
              "|.............#..",
              BlockOf(canvas->dc, 0, 0, 16, 6));
    SelectObject(canvas->dc, old);
    DeleteObject(dot);

    // A width-3 pen: a solid band with rounded ends, styles ignored.
    HPEN wide = CreatePen(PS_DASH, 3, CanvasInk);
    old = SelectObject(canvas->dc, wide);
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 2, 4, NULL);
    LineTo(canvas->dc, 12, 4);
    CHECK_STR("..###########...|.#############..|..###########...",
              BlockOf(canvas->dc, 0, 3, 16, 6));
    SelectObject(canvas->dc, old);
    DeleteObject(wide);
    // A negative width draws as its size.
    wide = CreatePen(PS_SOLID, -3, CanvasInk);
    old = SelectObject(canvas->dc, wide);
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 2, 4, NULL);
    LineTo(canvas->dc, 12, 4);
    CHECK_STR("..###########...|.#############..|..###########...",
              BlockOf(canvas->dc, 0, 3, 16, 6));
    SelectObject(canvas->dc, old);
    DeleteObject(wide);
}

static void TestCurrentPosition(Canvas *canvas)
{
    POINT previous = {-1, -1};
    MoveToEx(canvas->dc, 0, 0, NULL);
    LineTo(canvas->dc, 20, 7);
    MoveToEx(canvas->dc, 3, 4, &previous);
    CHECK_EQ(20, previous.x);
    CHECK_EQ(7, previous.y);
    POINT now = {-1, -1};
    CHECK(GetCurrentPositionEx(canvas->dc, &now), "GetCurrentPositionEx failed");
    CHECK_EQ(3, now.x);
    CHECK_EQ(4, now.y);
    // A null pen draws nothing but still moves the position.
    HGDIOBJ old = SelectObject(canvas->dc, GetStockObject(NULL_PEN));
    LineTo(canvas->dc, 9, 9);
    GetCurrentPositionEx(canvas->dc, &now);
    CHECK_EQ(9, now.x);
    SelectObject(canvas->dc, old);
}

// A pen deleted while selected: TRUE at once, it goes on drawing, and it is
// gone when deselected.
// A style CreatePen does not know is stored as PS_SOLID.
static void TestPenStyleStored()
{
    LOGPEN pen;
    HPEN odd = CreatePen(100, 1, 0x123456);
    CHECK(GetObjectA(odd, sizeof pen, &pen) > 0, "GetObjectA of a pen failed");
    CHECK_EQ(PS_SOLID, pen.lopnStyle);
    CHECK_EQ(0x123456, pen.lopnColor);
    DeleteObject(odd);
    HPEN dot = CreatePen(PS_DOT, 0, 0);
    GetObjectA(dot, sizeof pen, &pen);
    CHECK_EQ(PS_DOT, pen.lopnStyle);
    DeleteObject(dot);
}

static void TestDeleteSelectedPen(Canvas *canvas)
{
    HPEN pen = CreatePen(PS_SOLID, 1, CanvasInk);
    HGDIOBJ old = SelectObject(canvas->dc, pen);
    CHECK(DeleteObject(pen), "DeleteObject of a selected pen returned FALSE");
    CHECK_EQ(OBJ_PEN, GetObjectType(pen));
    ClearCanvas(canvas, CanvasGrey);
    MoveToEx(canvas->dc, 0, 0, NULL);
    LineTo(canvas->dc, 5, 0);
    CHECK_STR("#####.", RowOf(canvas->dc, 0, 0, 6));
    CHECK(SelectObject(canvas->dc, old) == (HGDIOBJ)pen, "deselecting did not return the pen");
    CHECK_EQ(0, GetObjectType(pen));
    CHECK(!DeleteObject(pen), "a second DeleteObject succeeded");
}

int main()
{
    Canvas canvas;
    OpenCanvas(&canvas, 100, 40);
    TestStraightLines(&canvas);
    TestPatternPhase(&canvas);
    TestSlantedLines(&canvas);
    TestCurrentPosition(&canvas);
    TestPenStyleStored();
    TestDeleteSelectedPen(&canvas);
    CloseCanvas(&canvas);
    return CheckSummary("gdi_lines");
}
