// What the captions in UTF-16 rely on: GetVersion tells the NT family,
// GetWindowTextW counts in UTF-16 units and cuts at nMaxCount - 1 units, also
// between the halves of a surrogate pair, the ANSI calls read a question mark
// for each unit outside the code page, and SYSTEM_FONT measures and inks a
// character it lacks (CJK, either half of a pair) as one 7-pixel box.
#include "gdi_canvas.h"

// U+4E2D U+6587 'a' U+1F600 (a surrogate pair) 'b'.
static const WCHAR Caption[] = {0x4E2D, 0x6587, 'a', 0xD83D, 0xDE00, 'b', 0};

static bool SameUnits(const WCHAR *a, const WCHAR *b, int n)
{
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

static void TestVersion()
{
    // The high bit is clear on the NT family, set on Windows 95.
    CHECK((GetVersion() & 0x80000000u) == 0, "GetVersion 0x%08lx: not the NT family",
          (unsigned long)GetVersion());
}

struct CountCase {
    int maxCount;
    int returned;  // units copied before the NUL
};

static const CountCase Counts[] = {
    {1, 0}, {2, 1}, {3, 2}, {4, 3},  {5, 4},  // the first half of the pair, alone
    {6, 5}, {7, 6}, {8, 6}, {50, 6},
};

static void TestGetWindowTextW()
{
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "wideCaptionConformance";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 10, 10, 100, 80,
                                  NULL, NULL, wc.hInstance, NULL);
    CHECK(window != NULL, "CreateWindowExA failed");
    CHECK(SetWindowTextW(window, Caption), "SetWindowTextW failed");

    for (const CountCase &c : Counts) {
        WCHAR buffer[64];
        for (WCHAR &u : buffer)
            u = 0xFFFF;
        int n = GetWindowTextW(window, buffer, c.maxCount);
        CheckAt(
            __FILE__, __LINE__,
            n == c.returned && SameUnits(buffer, Caption, n) && buffer[n] == 0 &&
                buffer[n + 1] == 0xFFFF,
            "nMaxCount %d: expected %d units and the NUL, got %d (units 0x%04x 0x%04x 0x%04x ...)",
            c.maxCount, c.returned, n, buffer[0], buffer[n > 0 ? n - 1 : 0], buffer[n]);
    }
    // No room at all: nothing written.
    WCHAR untouched[2] = {0xFFFF, 0xFFFF};
    CHECK_EQ(0, GetWindowTextW(window, untouched, 0));
    CHECK_EQ(0xFFFF, untouched[0]);

    // The ANSI reading: a question mark for each unit, so two for the pair.
    char ansi[32];
    CHECK_EQ(6, GetWindowTextA(window, ansi, sizeof ansi));
    CHECK_STR("??a??b", ansi);

    // A plain ANSI caption reads the same through the wide call.
    SetWindowTextA(window, "Editor");
    WCHAR wide[16];
    const WCHAR editor[] = {'E', 'd', 'i', 't', 'o', 'r', 0};
    CHECK_EQ(6, GetWindowTextW(window, wide, 16));
    CHECK(SameUnits(wide, editor, 7), "\"Editor\" read wide differs");

    DestroyWindow(window);
    // A window that is gone reads nothing.
    wide[0] = 'x';
    CHECK_EQ(0, GetWindowTextW(window, wide, 16));
    CHECK_EQ(0, wide[0]);
}

struct WideExtentCase {
    WCHAR text[4];
    int length;
    int cx;
};

static const WideExtentCase WideExtents[] = {
    {{'A'}, 1, 10},
    {{'H', 'i'}, 2, 16},
    {{0x00E9}, 1, 9},  // e acute, in the code page
    {{0x20AC}, 1, 9},  // the euro sign, byte 0x80
    {{0x4E2D}, 1, 7},  // CJK: the box
    {{0x4E2D, 0x6587}, 2, 14},
    {{0xD83D, 0xDE00}, 2, 14},  // a pair: a box for each half
    {{0xD83D}, 1, 7},
};

static void TestExtentsW(HDC dc)
{
    for (const WideExtentCase &c : WideExtents) {
        SIZE size = {-1, -1};
        BOOL ok = GetTextExtentPoint32W(dc, c.text, c.length, &size);
        CheckAt(__FILE__, __LINE__, ok && size.cx == c.cx && size.cy == 16,
                "U+%04X (%d units): expected %d x 16, got %d x %d", c.text[0], c.length, c.cx,
                (int)size.cx, (int)size.cy);
    }
    SIZE none = {-1, -1};
    GetTextExtentPoint32W(dc, WideExtents[0].text, 0, &none);
    CHECK_EQ(0, none.cx);
    CHECK_EQ(0, none.cy);
}

// 'x' for each row of the block with ink (any pixel not the canvas grey: Wine
// smooths the edges), '.' for a row without.
static const char *InkRows(HDC dc, int x0, int x1, int y0, int y1)
{
    static char text[64];
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        bool ink = false;
        for (int x = x0; x < x1; ++x)
            ink = ink || GetPixel(dc, x, y) != CanvasGrey;
        text[n++] = ink ? 'x' : '.';
    }
    text[n] = 0;
    return text;
}

static const char *InkColumns(HDC dc, int x0, int x1, int y0, int y1)
{
    static char text[64];
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1; ++y)
            ink = ink || GetPixel(dc, x, y) != CanvasGrey;
        text[n++] = ink ? 'x' : '.';
    }
    text[n] = 0;
    return text;
}

static void TestTextOutW(Canvas *canvas)
{
    HDC dc = canvas->dc;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CanvasInk);

    // Two CJK characters: a box each, inked in rows 3 to 14 of the cell and
    // in every one of its 14 columns.
    const WCHAR cjk[] = {0x4E2D, 0x6587};
    ClearCanvas(canvas, CanvasGrey);
    CHECK(TextOutW(dc, 2, 0, cjk, 2), "TextOutW failed");
    CHECK_STR("...xxxxxxxxxxxx.", InkRows(dc, 0, 30, 0, 16));
    CHECK_STR("..xxxxxxxxxxxxxx..", InkColumns(dc, 0, 18, 0, 16));

    // Their ANSI reading, two question marks, has no ink below row 12.
    ClearCanvas(canvas, CanvasGrey);
    TextOutA(dc, 2, 0, "??", 2);
    CHECK_STR("...", InkRows(dc, 0, 30, 13, 16));

    // A surrogate pair: two boxes too.
    const WCHAR pair[] = {0xD83D, 0xDE00};
    ClearCanvas(canvas, CanvasGrey);
    TextOutW(dc, 2, 0, pair, 2);
    CHECK_STR("...xxxxxxxxxxxx.", InkRows(dc, 0, 30, 0, 16));
    CHECK_STR("..xxxxxxxxxxxxxx..", InkColumns(dc, 0, 18, 0, 16));

    // Text of the code page draws as its ANSI form does.
    const WCHAR hello[] = {'H', 'e', 'l', 'l', 'o'};
    ClearCanvas(canvas, CanvasGrey);
    TextOutA(dc, 2, 0, "Hello", 5);
    char rowsA[64], columnsA[64];
    std::strcpy(rowsA, InkRows(dc, 0, 60, 0, 16));
    std::strcpy(columnsA, InkColumns(dc, 0, 60, 0, 16));
    ClearCanvas(canvas, CanvasGrey);
    TextOutW(dc, 2, 0, hello, 5);
    CHECK_STR(rowsA, InkRows(dc, 0, 60, 0, 16));
    CHECK_STR(columnsA, InkColumns(dc, 0, 60, 0, 16));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, 0x000000);
}

int main()
{
    TestVersion();
    TestGetWindowTextW();
    Canvas canvas;
    OpenCanvas(&canvas, 80, 20);
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    TestExtentsW(canvas.dc);
    TestTextOutW(&canvas);
    SelectObject(canvas.dc, old);
    CloseCanvas(&canvas);
    return CheckSummary("user_wide_captions");
}
