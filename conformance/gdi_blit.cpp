// Rectangles and block transfers: the edges FillRect and FrameRect paint,
// system-colour brushes, BitBlt clipped at the source and at the
// destination, copies from a DC that holds no bitmap of its own, raster
// operations without a source, and colour to monochrome conversions.
#include "gdi_canvas.h"

struct RectCase {
    const char *name;
    bool frame;  // FrameRect, else FillRect
    RECT rect;
    int result;
    const char *pixels;  // the block (0, 0)-(8, 6)
};

static const RectCase Rects[] = {
    {"fill", false, {2, 1, 6, 4}, 1, "........|..####..|..####..|..####..|........|........"},
    {"frame", true, {2, 1, 7, 5}, 1, "........|..#####.|..#...#.|..#...#.|..#####.|........"},
    {"frame 1 x 1", true, {3, 2, 4, 3}, 1, "........|........|...#....|........|........|........"},
    {"frame 2 x 3", true, {3, 2, 5, 5}, 1, "........|........|...##...|...##...|...##...|........"},
    // A reversed rectangle is filled with its edges swapped, so the pixels
    // next to the excluded edge go in and those of the other out; it is
    // never framed.
    {"fill reversed",
     false,
     {5, 1, 3, 3},
     1,
     "........|....##..|....##..|........|........|........"},
    {"fill upside down",
     false,
     {2, 4, 4, 1},
     1,
     "........|........|..##....|..##....|..##....|........"},
    {"frame reversed",
     true,
     {5, 1, 3, 3},
     0,
     "........|........|........|........|........|........"},
    {"frame empty", true, {3, 1, 3, 4}, 0, "........|........|........|........|........|........"},
    {"fill clipped",
     false,
     {-3, -2, 2, 2},
     1,
     "##......|##......|........|........|........|........"},
};

static void TestRects(Canvas *canvas)
{
    HBRUSH ink = CreateSolidBrush(CanvasInk);
    for (const RectCase &c : Rects) {
        ClearCanvas(canvas, CanvasGrey);
        int result =
            c.frame ? FrameRect(canvas->dc, &c.rect, ink) : FillRect(canvas->dc, &c.rect, ink);
        const char *got = BlockOf(canvas->dc, 0, 0, 8, 6);
        CheckAt(__FILE__, __LINE__,
                std::strcmp(c.pixels, got) == 0 && (result != 0) == (c.result != 0),
                "%s: expected %d %s, got %d %s", c.name, c.result, c.pixels, result, got);
    }
    DeleteObject(ink);

    // FrameRect of (0, 0, 10, 10) paints x = 9, not x = 10.
    ClearCanvas(canvas, CanvasGrey);
    RECT ten = {0, 0, 10, 10};
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    FrameRect(canvas->dc, &ten, black);
    CHECK_STR("kkkkkkkkkk.", RowOf(canvas->dc, 9, 0, 11));
    CHECK_STR("k........k.", RowOf(canvas->dc, 5, 0, 11));
    CHECK_STR("...........", RowOf(canvas->dc, 10, 0, 11));

    // A system colour index plus one works as a brush for FillRect only.
    RECT small = {1, 1, 4, 4};
    ClearCanvas(canvas, CanvasGrey);
    CHECK(FillRect(canvas->dc, &small, (HBRUSH)(COLOR_HIGHLIGHT + 1)),
          "FillRect with COLOR_HIGHLIGHT + 1 failed");
    CHECK_EQ(GetSysColor(COLOR_HIGHLIGHT), GetPixel(canvas->dc, 2, 2));
    ClearCanvas(canvas, CanvasGrey);
    CHECK(FillRect(canvas->dc, &small, (HBRUSH)(COLOR_WINDOW + 1)),
          "FillRect with COLOR_WINDOW + 1 failed");
    CHECK_EQ(GetSysColor(COLOR_WINDOW), GetPixel(canvas->dc, 2, 2));
    ClearCanvas(canvas, CanvasGrey);
    CHECK(!FrameRect(canvas->dc, &small, (HBRUSH)(COLOR_HIGHLIGHT + 1)),
          "FrameRect took a system colour");
    CHECK_EQ(CanvasGrey, GetPixel(canvas->dc, 1, 1));
    // The null brush paints nothing and succeeds.
    CHECK(FillRect(canvas->dc, &small, (HBRUSH)GetStockObject(NULL_BRUSH)),
          "FillRect with NULL_BRUSH failed");
    CHECK(FrameRect(canvas->dc, &small, (HBRUSH)GetStockObject(NULL_BRUSH)),
          "FrameRect with NULL_BRUSH failed");
    CHECK_EQ(CanvasGrey, GetPixel(canvas->dc, 1, 1));

    // Rectangle: the pen's outline inside the rectangle, the brush within.
    ClearCanvas(canvas, CanvasGrey);
    CHECK(Rectangle(canvas->dc, 1, 1, 6, 5), "Rectangle failed");
    CHECK_STR("........|.kkkkk..|.kwwwk..|.kwwwk..|.kkkkk..|........",
              BlockOf(canvas->dc, 0, 0, 8, 6));
}

// A 6 x 6 source: red in the top-left 2 x 2, green elsewhere.
static void MakeSource(HDC *dc, HBITMAP *bitmap, HGDIOBJ *old)
{
    *dc = CreateCompatibleDC(NULL);
    HDC screen = GetDC(NULL);
    *bitmap = CreateCompatibleBitmap(screen, 6, 6);
    ReleaseDC(NULL, screen);
    *old = SelectObject(*dc, *bitmap);
    HBRUSH green = CreateSolidBrush(0x00FF00);
    HBRUSH red = CreateSolidBrush(CanvasInk);
    RECT all = {0, 0, 6, 6}, corner = {0, 0, 2, 2};
    FillRect(*dc, &all, green);
    FillRect(*dc, &corner, red);
    DeleteObject(green);
    DeleteObject(red);
}

struct BlitCase {
    const char *name;
    int x, y, width, height, sourceX, sourceY;
    const char *pixels;  // the destination block (0, 0)-(8, 8)
};

// '?' is the source's green.
static const BlitCase Blits[] = {
    {"inside", 1, 1, 3, 3, 0, 0,
     "........|.##?....|.##?....|.???....|........|........|........|........"},
    {"source past its right and bottom", 3, 2, 6, 6, 2, 2,
     "........|........|...????.|...????.|...????.|...????.|........|........"},
    {"source before its left and top", 2, 2, 4, 4, -2, -1,
     "........|........|........|....##..|....##..|....??..|........|........"},
    {"destination before its left and top", -1, -1, 6, 6, 0, 0,
     "#????...|?????...|?????...|?????...|?????...|........|........|........"},
    {"destination past its right", 6, 0, 6, 1, 0, 0,
     "......##|........|........|........|........|........|........|........"},
    {"zero width", 1, 1, 0, 3, 0, 0,
     "........|........|........|........|........|........|........|........"},
};

static void TestBitBlt()
{
    HDC source;
    HBITMAP sourceBitmap;
    HGDIOBJ sourceOld;
    MakeSource(&source, &sourceBitmap, &sourceOld);
    Canvas canvas;
    OpenCanvas(&canvas, 8, 8);
    for (const BlitCase &c : Blits) {
        ClearCanvas(&canvas, CanvasGrey);
        BOOL ok =
            BitBlt(canvas.dc, c.x, c.y, c.width, c.height, source, c.sourceX, c.sourceY, SRCCOPY);
        const char *got = BlockOf(canvas.dc, 0, 0, 8, 8);
        CheckAt(__FILE__, __LINE__, ok && std::strcmp(c.pixels, got) == 0,
                "%s: expected %s, got %d %s", c.name, c.pixels, ok, got);
    }

    // Copying into the source's own surface, overlapping.
    ClearCanvas(&canvas, CanvasGrey);
    BitBlt(source, 1, 1, 5, 5, source, 0, 0, SRCCOPY);
    BitBlt(canvas.dc, 0, 0, 6, 6, source, 0, 0, SRCCOPY);
    CHECK_STR("##????..|###???..|?##???..|??????..", BlockOf(canvas.dc, 0, 0, 8, 4));

    // A memory DC that has no bitmap of its own holds the 1 x 1 monochrome
    // one: one black pixel is all it gives.
    HDC empty = CreateCompatibleDC(NULL);
    ClearCanvas(&canvas, CanvasGrey);
    CHECK(BitBlt(canvas.dc, 2, 2, 4, 4, empty, 0, 0, SRCCOPY),
          "BitBlt from an empty memory DC failed");
    CHECK_STR("........|..k.....|........", BlockOf(canvas.dc, 0, 1, 8, 4));
    CHECK(BitBlt(empty, 0, 0, 4, 4, canvas.dc, 0, 0, SRCCOPY),
          "BitBlt into an empty memory DC failed");
    CHECK(!BitBlt(canvas.dc, 0, 0, 2, 2, NULL, 0, 0, SRCCOPY),
          "SRCCOPY without a source succeeded");
    DeleteDC(empty);

    // Operations without a source.
    ClearCanvas(&canvas, CanvasGrey);
    CHECK(BitBlt(canvas.dc, 0, 0, 2, 1, NULL, 0, 0, BLACKNESS), "BLACKNESS failed");
    CHECK(BitBlt(canvas.dc, 2, 0, 2, 1, NULL, 0, 0, WHITENESS), "WHITENESS failed");
    HBRUSH red = CreateSolidBrush(CanvasInk);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    CHECK(BitBlt(canvas.dc, 4, 0, 2, 1, NULL, 0, 0, PATCOPY), "PATCOPY failed");
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(red);
    CHECK_STR("kkww##..", RowOf(canvas.dc, 0, 0, 8));

    CloseCanvas(&canvas);
    SelectObject(source, sourceOld);
    DeleteObject(sourceBitmap);
    DeleteDC(source);
}

// Colour to monochrome: the source's background colour becomes white, all
// else black. Monochrome to colour: black takes the destination's text
// colour, white its background colour.
static void TestMonochrome()
{
    Canvas canvas;
    OpenCanvas(&canvas, 4, 2);
    ClearCanvas(&canvas, CanvasGrey);
    SetPixel(canvas.dc, 0, 0, 0xFFFFFF);
    SetPixel(canvas.dc, 1, 0, 0x000000);
    SetPixel(canvas.dc, 2, 0, 0x808080);
    SetPixel(canvas.dc, 3, 0, 0x00FF00);
    HDC mono = CreateCompatibleDC(NULL);
    HBITMAP bits = CreateBitmap(4, 1, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mono, bits);
    SetBkColor(canvas.dc, 0x00FF00);
    BitBlt(mono, 0, 0, 4, 1, canvas.dc, 0, 0, SRCCOPY);
    CHECK_STR("kkkw", RowOf(mono, 0, 0, 4));
    SetTextColor(canvas.dc, CanvasInk);
    SetBkColor(canvas.dc, 0xFFFFFF);
    SetPixel(mono, 0, 0, 0xFFFFFF);
    BitBlt(canvas.dc, 0, 1, 4, 1, mono, 0, 0, SRCCOPY);
    CHECK_STR("w##w", RowOf(canvas.dc, 1, 0, 4));
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
    CloseCanvas(&canvas);
}

struct ColorCase {
    COLORREF color;
    COLORREF painted;
};

// What a COLORREF with a high byte paints, brush and pen alike: bit 24 makes
// it an index into the 20-colour default palette, black past its end; other
// high bytes are ignored.
static const ColorCase Colors[] = {
    {0x00123456, 0x123456}, {0x02123456, 0x123456}, {0x04123456, 0x123456}, {0x10123456, 0x123456},
    {0x01000000, 0x000000}, {0x01000003, 0x008080}, {0x0100000F, 0x00FFFF}, {0x01000010, 0xFF0000},
    {0x03123456, 0x000000}, {0xFF123456, 0x000000}, {0xFFFFFFFF, 0x000000},
};

static void TestColorValues()
{
    Canvas canvas;
    OpenCanvas(&canvas, 4, 4);
    for (const ColorCase &c : Colors) {
        ClearCanvas(&canvas, CanvasGrey);
        HBRUSH brush = CreateSolidBrush(c.color);
        RECT r = {0, 0, 2, 2};
        FillRect(canvas.dc, &r, brush);
        DeleteObject(brush);
        HPEN pen = CreatePen(PS_SOLID, 1, c.color);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        MoveToEx(canvas.dc, 0, 3, NULL);
        LineTo(canvas.dc, 3, 3);
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
        CheckAt(__FILE__, __LINE__,
                GetPixel(canvas.dc, 1, 1) == c.painted && GetPixel(canvas.dc, 1, 3) == c.painted,
                "0x%08lx: expected 0x%06lx, brush 0x%06lx, pen 0x%06lx", (unsigned long)c.color,
                (unsigned long)c.painted, (unsigned long)GetPixel(canvas.dc, 1, 1),
                (unsigned long)GetPixel(canvas.dc, 1, 3));
    }
    CloseCanvas(&canvas);
}

int main()
{
    Canvas canvas;
    OpenCanvas(&canvas, 16, 12);
    TestRects(&canvas);
    CloseCanvas(&canvas);
    TestBitBlt();
    TestMonochrome();
    TestColorValues();
    return CheckSummary("gdi_blit");
}
