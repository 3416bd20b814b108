// Device contexts and drawing objects: the defaults of a new DC, what
// SelectObject returns and refuses, bitmaps of memory DCs, deleting objects
// that are stock, selected or not objects at all, and the device caps.
#include "gdi_canvas.h"

// One DC is carried through a chain of selections, and each check compares the returned handle
// with what the step before put in. The bitmap slot goes stock, color, mono and back to stock, so
// adding or moving a SelectObject call breaks the checks after it.
static void TestNewMemoryDc()
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    CHECK(dc != NULL, "CreateCompatibleDC failed");
    CHECK_EQ(OBJ_MEMDC, GetObjectType(dc));
    CHECK_EQ(OBJ_DC, GetObjectType(screen));
    CHECK_EQ(OPAQUE, GetBkMode(dc));
    CHECK_EQ(0xFFFFFF, GetBkColor(dc));
    CHECK_EQ(0x000000, GetTextColor(dc));
    CHECK(GetCurrentObject(dc, OBJ_PEN) == GetStockObject(BLACK_PEN),
          "default pen is not BLACK_PEN");
    CHECK(GetCurrentObject(dc, OBJ_BRUSH) == GetStockObject(WHITE_BRUSH),
          "default brush is not WHITE_BRUSH");
    CHECK(GetCurrentObject(dc, OBJ_FONT) == GetStockObject(SYSTEM_FONT),
          "default font is not SYSTEM_FONT");

    // It holds a 1 x 1 monochrome bitmap, and bitmaps made compatible with
    // it are monochrome too.
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP info = {};
    CHECK(GetObjectA(stock, sizeof info, &info) > 0, "GetObjectA of the stock bitmap failed");
    CHECK_EQ(1, info.bmWidth);
    CHECK_EQ(1, info.bmHeight);
    CHECK_EQ(1, info.bmBitsPixel);
    // The only pixel is (0, 0), so x = 1 is already outside and reads as CLR_INVALID.
    CHECK_EQ(CLR_INVALID, GetPixel(dc, 1, 0));
    // For a memory DC the format comes from the bitmap it holds at that moment. This call has to
    // come before color is selected into dc, or the result would have the screen's depth.
    HBITMAP mono = CreateCompatibleBitmap(dc, 10, 10);
    GetObjectA(mono, sizeof info, &info);
    CHECK_EQ(1, info.bmBitsPixel);
    HBITMAP color = CreateCompatibleBitmap(screen, 10, 10);
    GetObjectA(color, sizeof info, &info);
    CHECK_EQ(GetDeviceCaps(screen, BITSPIXEL), info.bmBitsPixel);
    CHECK_EQ(10, info.bmWidth);
    // A zero size gives back the stock bitmap itself.
    CHECK(CreateCompatibleBitmap(screen, 0, 5) == (HBITMAP)stock,
          "zero width did not give the stock bitmap");

    // Selecting returns the previous object of the kind.
    CHECK(SelectObject(dc, color) == stock, "selecting a bitmap did not return the stock bitmap");
    // From here color is in no DC, while mono stays in dc until the stock bitmap is put back. The
    // refusal by a second DC and the delayed deletion below both depend on that.
    CHECK(SelectObject(dc, mono) == (HGDIOBJ)color,
          "selecting a second bitmap did not return the first");
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFF);
    CHECK(SelectObject(dc, pen) == GetStockObject(BLACK_PEN),
          "selecting a pen did not return BLACK_PEN");
    // Swapping in a stock pen also takes the created one out of dc, so the DeleteObject at the end
    // destroys it at once. The brush is handled the same way.
    CHECK(SelectObject(dc, GetStockObject(WHITE_PEN)) == (HGDIOBJ)pen, "did not return the pen");
    HBRUSH brush = CreateSolidBrush(0xFF);
    CHECK(SelectObject(dc, brush) == GetStockObject(WHITE_BRUSH),
          "selecting a brush did not return WHITE_BRUSH");
    CHECK(SelectObject(dc, GetStockObject(BLACK_BRUSH)) == (HGDIOBJ)brush,
          "did not return the brush");
    // A refused selection leaves dc as it was, with mono still in it.
    CHECK(SelectObject(dc, NULL) == NULL, "selecting NULL did not fail");

    // A bitmap is in one DC at a time.
    HDC other = CreateCompatibleDC(screen);
    CHECK(SelectObject(other, mono) == NULL, "a bitmap selected elsewhere was selected again");
    // 16 bits per pixel is neither monochrome nor the 32 bits that TestAttributes expects of the
    // screen, so no DC compatible with the screen can hold it.
    HBITMAP odd = CreateBitmap(4, 4, 1, 16, NULL);
    HDC third = CreateCompatibleDC(screen);
    CHECK(SelectObject(third, odd) == NULL, "a 16-bit bitmap went into a display memory DC");

    // Deleting a selected bitmap waits for its DC to let go; deleting a DC
    // leaves its bitmap alive.
    CHECK(DeleteObject(mono), "DeleteObject of a selected bitmap returned FALSE");
    CHECK_EQ(OBJ_BITMAP, GetObjectType(mono));
    // This takes mono out of the DC that kept it alive, and the deletion asked for earlier is now
    // carried out. The handle has type OBJ_BITMAP before this line and 0 after it.
    SelectObject(dc, stock);
    CHECK_EQ(0, GetObjectType(mono));
    CHECK(DeleteDC(other), "DeleteDC failed");
    CHECK_EQ(OBJ_BITMAP, GetObjectType(color));
    CHECK(DeleteObject(color), "DeleteObject of a bitmap freed by DeleteDC failed");
    CHECK(!DeleteDC(other), "a second DeleteDC succeeded");

    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(odd);
    DeleteDC(third);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
}

// DeleteObject says TRUE for a stock object, for an immediate deletion and for a postponed one, so
// its result can't tell them apart. GetObjectType is asked each time instead: it gives 0 once a
// handle no longer names an object.
static void TestDeleteObject()
{
    // Stock objects survive DeleteObject, which still says TRUE.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    CHECK(DeleteObject(white), "DeleteObject of a stock brush returned FALSE");
    CHECK_EQ(OBJ_BRUSH, GetObjectType(white));
    CHECK(!DeleteObject(NULL), "DeleteObject(NULL) succeeded");
    HBRUSH brush = CreateSolidBrush(0x123456);
    CHECK(DeleteObject(brush), "DeleteObject of a brush failed");
    CHECK_EQ(0, GetObjectType(brush));
    CHECK(!DeleteObject(brush), "DeleteObject of a deleted brush succeeded");

    // A selected brush is deleted when deselected.
    HDC dc = CreateCompatibleDC(NULL);
    brush = CreateSolidBrush(0x123456);
    HGDIOBJ old = SelectObject(dc, brush);
    CHECK(DeleteObject(brush), "DeleteObject of a selected brush returned FALSE");
    CHECK_EQ(OBJ_BRUSH, GetObjectType(brush));
    SelectObject(dc, old);
    CHECK_EQ(0, GetObjectType(brush));
    // So is a pen whose DC is deleted.
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    // The pen is left selected on purpose. Deleting the DC is then the only thing that can release
    // it, which the final type check relies on.
    SelectObject(dc, pen);
    DeleteObject(pen);
    DeleteDC(dc);
    CHECK_EQ(0, GetObjectType(pen));
}

struct StockCase {
    int id;
    // 0 means the id has no stock object: GetStockObject(9) gives NULL, and GetObjectType of that
    // is 0.
    DWORD type;
};

static const StockCase Stock[] = {
    {WHITE_BRUSH, OBJ_BRUSH},
    {LTGRAY_BRUSH, OBJ_BRUSH},
    {GRAY_BRUSH, OBJ_BRUSH},
    {DKGRAY_BRUSH, OBJ_BRUSH},
    {BLACK_BRUSH, OBJ_BRUSH},
    {NULL_BRUSH, OBJ_BRUSH},
    {WHITE_PEN, OBJ_PEN},
    {BLACK_PEN, OBJ_PEN},
    {NULL_PEN, OBJ_PEN},
    {9, 0},
    {OEM_FIXED_FONT, OBJ_FONT},
    {ANSI_FIXED_FONT, OBJ_FONT},
    {ANSI_VAR_FONT, OBJ_FONT},
    {SYSTEM_FONT, OBJ_FONT},
    {DEVICE_DEFAULT_FONT, OBJ_FONT},
    {DEFAULT_PALETTE, OBJ_PAL},
    {SYSTEM_FIXED_FONT, OBJ_FONT},
    {DEFAULT_GUI_FONT, OBJ_FONT},
};

static void TestStockObjects()
{
    for (const StockCase &c : Stock)
        CheckAt(__FILE__, __LINE__, GetObjectType(GetStockObject(c.id)) == c.type,
                "stock object %d: type %lu, expected %lu", c.id,
                (unsigned long)GetObjectType(GetStockObject(c.id)), (unsigned long)c.type);
    // The stock brushes' colours.
    Canvas canvas;
    OpenCanvas(&canvas, 4, 1);
    // NULL_BRUSH is left out because it paints nothing, so no pixel could show its colour. All
    // five values have equal red, green and blue, so byte order plays no part.
    static const struct {
        int id;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, 0xFFFFFF},
                   {LTGRAY_BRUSH, 0xC0C0C0},
                   {GRAY_BRUSH, 0x808080},
                   {DKGRAY_BRUSH, 0x404040},
                   {BLACK_BRUSH, 0x000000}};
    // The canvas isn't cleared between brushes. Neighbouring entries differ in colour, so a fill
    // that did nothing would leave the previous brush's colour and fail the comparison.
    for (const auto &b : brushes) {
        RECT r = {0, 0, 4, 1};
        FillRect(canvas.dc, &r, (HBRUSH)GetStockObject(b.id));
        CheckAt(__FILE__, __LINE__, GetPixel(canvas.dc, 2, 0) == b.color, "stock brush %d: 0x%06lx",
                b.id, (unsigned long)GetPixel(canvas.dc, 2, 0));
    }
    CloseCanvas(&canvas);
}

// Each setter returns the value it replaces, so a line here checks the default or the line before
// it, and the order matters.
static void TestAttributes()
{
    HDC dc = CreateCompatibleDC(NULL);
    CHECK_EQ(OPAQUE, SetBkMode(dc, TRANSPARENT));
    CHECK_EQ(TRANSPARENT, SetBkMode(dc, OPAQUE));
    // The valid modes are TRANSPARENT (1) and OPAQUE (2), so 0 and 3 are the nearest values on
    // either side. The result 0 reports failure, not an earlier mode.
    CHECK_EQ(0, SetBkMode(dc, 0));  // not a mode: refused, nothing changes
    CHECK_EQ(0, SetBkMode(dc, 3));
    CHECK_EQ(OPAQUE, GetBkMode(dc));
    CHECK_EQ(0xFFFFFF, SetBkColor(dc, 0x112233));
    CHECK_EQ(0x112233, GetBkColor(dc));
    CHECK_EQ(0x000000, SetTextColor(dc, 0x445566));
    CHECK_EQ(0x445566, GetTextColor(dc));
    DeleteDC(dc);

    HDC screen = GetDC(NULL);
    CHECK_EQ(GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(screen, HORZRES));
    CHECK_EQ(GetSystemMetrics(SM_CYSCREEN), GetDeviceCaps(screen, VERTRES));
    // These fixed numbers hold for a 32-bit display seen at 96 DPI; on another setup the checks
    // fail. NUMCOLORS is -1 for devices deeper than 8 bits per pixel.
    CHECK_EQ(32, GetDeviceCaps(screen, BITSPIXEL));
    CHECK_EQ(1, GetDeviceCaps(screen, PLANES));
    CHECK_EQ(96, GetDeviceCaps(screen, LOGPIXELSX));
    CHECK_EQ(96, GetDeviceCaps(screen, LOGPIXELSY));
    CHECK_EQ(-1, GetDeviceCaps(screen, NUMCOLORS));
    ReleaseDC(NULL, screen);
}

static void TestPixels()
{
    Canvas canvas;
    OpenCanvas(&canvas, 8, 4);
    // A COLORREF keeps red in its low byte, so RGB(0x11, 0x22, 0x33) is 0x00332211. Three
    // different bytes would reveal swapped channels.
    CHECK_EQ(0x00332211, SetPixel(canvas.dc, 1, 1, RGB(0x11, 0x22, 0x33)));
    CHECK_EQ(0x00332211, GetPixel(canvas.dc, 1, 1));
    // On an 8 x 4 canvas x runs from 0 to 7 and y from 0 to 3, so these reads are each one step
    // outside.
    CHECK_EQ(CLR_INVALID, GetPixel(canvas.dc, 8, 0));
    CHECK_EQ(CLR_INVALID, GetPixel(canvas.dc, -1, 0));
    CHECK_EQ(CLR_INVALID, GetPixel(canvas.dc, 0, 4));
    CHECK_EQ(0x0000FF, SetPixel(canvas.dc, -1, 0, 0xFF));  // outside: the colour, nothing drawn
    CloseCanvas(&canvas);

    // A monochrome bitmap takes the nearer of black and white.
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, NULL);
    HGDIOBJ old = SelectObject(dc, mono);
    // SetPixel returns the colour really stored, not the one asked for. 0x80 is 128 from black and
    // 127 from white, so it turns white; 0x7F is the reverse. Pure red differs from black in one
    // channel and from white in two, so it turns black.
    CHECK_EQ(0xFFFFFF, SetPixel(dc, 0, 0, 0x808080));
    CHECK_EQ(0x000000, SetPixel(dc, 1, 0, 0x7F7F7F));
    CHECK_EQ(0x000000, SetPixel(dc, 2, 0, 0x0000FF));
    CHECK_EQ(0xFFFFFF, GetPixel(dc, 0, 0));
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

// Each test creates and releases its own DCs and objects, so none needs another to have run first.
int main()
{
    TestNewMemoryDc();
    TestDeleteObject();
    TestStockObjects();
    TestAttributes();
    TestPixels();
    return CheckSummary("gdi_objects");
}
