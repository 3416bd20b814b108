// Text in SYSTEM_FONT: its metrics, the extents of strings, and where
// TextOutA puts its pixels: which rows and columns get ink, the background
// cell of OPAQUE mode, TRANSPARENT mode, clipping and TA_UPDATECP.
#include "gdi_canvas.h"

struct ExtentCase {
    const char *text;
    int cx, cy;
};

static const ExtentCase Extents[] = {
    {"Hello", 39, 16},
    {"Ostrel Virtual Window Manager", 233, 16},
    {"W", 14, 16},
    {"iiii", 20, 16},
    {"AV", 20, 16},
    {"Hello World", 88, 16},
    {"", 0, 0},  // no height either
    {" !\"#$%&'()*+,-./"
     "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
     812, 16},
};

static void TestExtents(HDC dc)
{
    for (const ExtentCase &c : Extents) {
        SIZE size = {-1, -1}, old = {-1, -1};
        BOOL ok = GetTextExtentPoint32A(dc, c.text, lstrlenA(c.text), &size);
        GetTextExtentPointA(dc, c.text, lstrlenA(c.text), &old);
        CheckAt(__FILE__, __LINE__,
                ok && size.cx == c.cx && size.cy == c.cy && old.cx == c.cx && old.cy == c.cy,
                "\"%s\": expected %d x %d, got %d x %d (and %d x %d)", c.text, c.cx, c.cy,
                (int)size.cx, (int)size.cy, (int)old.cx, (int)old.cy);
    }
    // Only the given count is measured.
    SIZE part = {0, 0};
    GetTextExtentPoint32A(dc, "Hello", 2, &part);
    CHECK_EQ(11 + 9, part.cx);
}

static void TestMetrics(HDC dc)
{
    TEXTMETRICA tm;
    std::memset(&tm, 0, sizeof tm);
    CHECK(GetTextMetricsA(dc, &tm), "GetTextMetricsA failed");
    CHECK_EQ(16, tm.tmHeight);
    CHECK_EQ(13, tm.tmAscent);
    CHECK_EQ(3, tm.tmDescent);
    CHECK_EQ(2, tm.tmInternalLeading);
    CHECK_EQ(0, tm.tmExternalLeading);
    CHECK_EQ(7, tm.tmAveCharWidth);
    CHECK_EQ(FW_BOLD, tm.tmWeight);
    CHECK_EQ(ANSI_CHARSET, tm.tmCharSet);
}

// 'x' for each row (or column) of the block that has a pixel unlike `blank`.
static const char *InkedRows(HDC dc, int x0, int y0, int x1, int y1, COLORREF blank)
{
    static char text[128];
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        bool ink = false;
        for (int x = x0; x < x1; ++x)
            ink = ink || GetPixel(dc, x, y) != blank;
        text[n++] = ink ? 'x' : '.';
    }
    text[n] = 0;
    return text;
}

static const char *InkedColumns(HDC dc, int x0, int y0, int x1, int y1, COLORREF blank)
{
    static char text[128];
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1; ++y)
            ink = ink || GetPixel(dc, x, y) != blank;
        text[n++] = ink ? 'x' : '.';
    }
    text[n] = 0;
    return text;
}

static bool AnyPixel(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (GetPixel(dc, x, y) == color)
                return true;
    return false;
}

// "Hello" at (2, 3): ink in rows 5 to 15 and in these columns of the 39
// pixels of its cell (H, e, l, l, o).
static const char HelloRows[] = "..xxxxxxxxxxx...";                            // y = 3 ... 18
static const char HelloColumns[] = ".xxxxxxxxx.xxxxxxxx..xxx..xxx.xxxxxxxx.";  // x = 2 ... 40

static void TestTextOut(Canvas *canvas)
{
    HDC dc = canvas->dc;
    // TRANSPARENT: only ink is drawn, in the text colour.
    ClearCanvas(canvas, CanvasGrey);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CanvasInk);
    CHECK(TextOutA(dc, 2, 3, "Hello", 5), "TextOutA failed");
    CHECK_STR(HelloRows, InkedRows(dc, 0, 3, 60, 19, CanvasGrey));
    CHECK_STR(HelloColumns, InkedColumns(dc, 2, 0, 41, 30, CanvasGrey));
    CHECK_STR("..", InkedRows(dc, 0, 1, 60, 3, CanvasGrey));
    CHECK_STR("..", InkedRows(dc, 0, 19, 60, 21, CanvasGrey));
    CHECK_STR("..", InkedColumns(dc, 0, 0, 2, 30, CanvasGrey));
    CHECK(AnyPixel(dc, 2, 3, 41, 19, CanvasInk), "no pixel in the text colour");
    SetTextColor(dc, 0x000000);

    // OPAQUE (the default): the whole cell, 39 x 16, in the background colour.
    ClearCanvas(canvas, CanvasGrey);
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, 2, 3, "Hello", 5);
    CHECK_STR("..wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..", RowOf(dc, 3, 0, 43));
    CHECK_STR("..wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..", RowOf(dc, 18, 0, 43));
    CHECK_STR(".......................................", RowOf(dc, 19, 2, 41));
    CHECK_STR("..wwwwwwwwwwwwwwww..", ColumnOf(dc, 2, 1, 21));
    CHECK_STR("..wwwwwwwwwwwwwwww..", ColumnOf(dc, 40, 1, 21));
    CHECK_STR(HelloRows, InkedRows(dc, 2, 3, 41, 19, 0xFFFFFF));
    CHECK_STR(HelloColumns, InkedColumns(dc, 2, 3, 41, 19, 0xFFFFFF));

    // Clipped at the surface's edges.
    ClearCanvas(canvas, CanvasGrey);
    SetBkColor(dc, 0x000000);
    TextOutA(dc, -3, -5, "Hi", 2);  // a cell of 16 x 16
    CHECK_STR(".", RowOf(dc, 0, 13, 14));
    CHECK_STR("...", RowOf(dc, 11, 0, 3));
    CHECK(GetPixel(dc, 12, 10) != CanvasGrey, "the cell's last pixel was not drawn");
    SetBkColor(dc, 0xFFFFFF);

    // An empty string draws nothing.
    ClearCanvas(canvas, CanvasGrey);
    CHECK(TextOutA(dc, 2, 3, "", 0), "TextOutA of nothing failed");
    CHECK_EQ(CanvasGrey, GetPixel(dc, 2, 3));

    // TA_UPDATECP: drawn at the current position, which moves on by the extent.
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 5, 5, NULL);
    TextOutA(dc, 0, 0, "Hello", 5);
    POINT now = {0, 0};
    GetCurrentPositionEx(dc, &now);
    CHECK_EQ(44, now.x);
    CHECK_EQ(5, now.y);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

int main()
{
    Canvas canvas;
    OpenCanvas(&canvas, 80, 32);
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    TestExtents(canvas.dc);
    TestMetrics(canvas.dc);
    TestTextOut(&canvas);
    SelectObject(canvas.dc, old);
    CloseCanvas(&canvas);
    return CheckSummary("gdi_text");
}
