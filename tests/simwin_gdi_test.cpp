// The GDI part of the simulated layer, for what the conformance programs
// cannot show: leak counts, a CS_OWNDC DC over the window's life, the call
// counts, failure injection, colour depth, coordinates far off the surface,
// and the PNG pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "simwin.h"

namespace {

// The window is painted before this returns. Style and background brush belong to the class, so a
// test needs a class name of its own to get the ones it passes; the result of RegisterClassA is
// not looked at.
HWND MakeWindow(const char *className, UINT classStyle, HBRUSH background, int width = 40,
                int height = 30)
{
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    // WS_POPUP without a border or caption makes the client area as large as the window, so width
    // and height are also the size of the surface that WindowPixel reads.
    HWND window = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 10, 10, width, height,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    // Sends the pending WM_PAINT at once. DefWindowProcA answers it with BeginPaint and EndPaint,
    // which erases the client area with the class brush.
    UpdateWindow(window);
    return window;
}

TEST(SimwinGdiLiveCounts, ObjectsCountUntilTrulyDeleted)
{
    // Counts are compared with this starting value, so objects that were alive before the test do
    // not matter.
    int base = simwin::LiveGdiObjectCount();
    GetStockObject(BLACK_PEN);  // stock objects never count
    EXPECT_EQ(base, simwin::LiveGdiObjectCount());

    HPEN pen = CreatePen(PS_DOT, 1, 0);
    HBRUSH brush = CreateSolidBrush(0x123456);
    HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    // Pen, brush, font and bitmap make four. The memory DC is not among them; LiveDcCount keeps
    // that number.
    EXPECT_EQ(base + 4, simwin::LiveGdiObjectCount());

    // Deleted while selected: still alive (and counted) until let go.
    SelectObject(dc, pen);
    // The pen and the bitmap are now held by the DC, while the brush and the font are held by
    // nothing and can go as soon as they are deleted.
    SelectObject(dc, bitmap);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    // Brush and font are gone. The pen is deleted but still selected, and the bitmap has not been
    // deleted yet: two are left.
    EXPECT_EQ(base + 2, simwin::LiveGdiObjectCount());
    // Selecting another pen lets go of the deleted one, which completes its deletion and leaves
    // only the bitmap.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(base + 1, simwin::LiveGdiObjectCount());

    // DeleteDC lets go of its bitmap without deleting it.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(base + 1, simwin::LiveGdiObjectCount());
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(base, simwin::LiveGdiObjectCount());

    // A zero-sized bitmap is the stock one: nothing to leak.
    DeleteObject(CreateCompatibleBitmap(nullptr, 0, 10));
    EXPECT_EQ(base, simwin::LiveGdiObjectCount());
}

TEST(SimwinGdiLiveCounts, DcsCountUntilDeletedOrReleasedButNotOwnDcs)
{
    HWND common = MakeWindow("GdiTestCommon", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HWND own = MakeWindow("GdiTestOwn", CS_OWNDC, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Taken after both windows exist, so a DC made along with the CS_OWNDC window is already part
    // of the base.
    int base = simwin::LiveDcCount();

    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HDC window = GetDC(common);
    HDC ownDc = GetDC(own);
    // Four handles but a rise of three: the memory, screen and common window DCs count, the
    // window's own DC does not.
    EXPECT_EQ(base + 3, simwin::LiveDcCount());

    EXPECT_EQ(0, ReleaseDC(common, memory));  // a memory DC is not released, it is deleted
    EXPECT_EQ(1, ReleaseDC(common, window));
    EXPECT_EQ(1, ReleaseDC(nullptr, screen));
    // Releasing an own DC reports success but does not end it, as the GetObjectType check at the
    // end shows: the handle is still a DC.
    EXPECT_EQ(1, ReleaseDC(own, ownDc));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(base, simwin::LiveDcCount());
    EXPECT_EQ(static_cast<DWORD>(OBJ_DC), GetObjectType(ownDc));
}

// The pager's pattern: pens live in the window's own DC, the window goes
// first and the pens are deleted after; nothing may be left behind.
TEST(SimwinGdiOwnDc, DestroyingTheWindowFreesItsDcAndWhatWasWaitingOnIt)
{
    // Both baselines are taken before the window exists, so its own DC and the two pens must be
    // gone again for the final counts to match.
    int objects = simwin::LiveGdiObjectCount();
    int dcs = simwin::LiveDcCount();
    HWND window =
        MakeWindow("GdiTestPager", CS_OWNDC, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HDC dc = GetDC(window);
    // This pen is never selected, so destroying the window must leave it alone; the DeleteObject
    // at the end has to find it still valid.
    HPEN kept = CreatePen(PS_SOLID, 1, 0);
    HPEN replaced = CreatePen(PS_DOT, 1, 0);
    SelectObject(dc, replaced);
    DeleteObject(replaced);      // deferred: still selected
    HDC leaked = GetDC(window);  // never released
    ASSERT_NE(nullptr, leaked);

    // Ends the own DC, which lets go of the replaced pen, and that completes the deletion that was
    // waiting. GetObjectType gives 0 for a handle that no longer names an object, so the three
    // checks below prove DC and pen gone.
    DestroyWindow(window);
    EXPECT_EQ(0u, GetObjectType(dc));
    EXPECT_EQ(0u, GetObjectType(leaked));
    EXPECT_EQ(0u, GetObjectType(replaced));
    EXPECT_EQ(dcs, simwin::LiveDcCount());
    EXPECT_EQ(nullptr, GetDC(window));  // no DC for a window that is gone
    EXPECT_TRUE(DeleteObject(kept));
    EXPECT_EQ(objects, simwin::LiveGdiObjectCount());
}

// What a paint selects into a CS_OWNDC DC is there at the next paint.
LRESULT CALLBACK OwnDcPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null only until the first paint. That paint sets up the DC, and later ones take the other
    // branch and only check that the setup is still there.
    static HPEN pen;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // With CS_OWNDC, GetDC during a paint gives the same DC as BeginPaint, not a second one.
        EXPECT_EQ(GetDC(window), dc);
        if (!pen) {
            pen = CreatePen(PS_DASH, 1, 0x0000FF);
            SelectObject(dc, pen);
            // In TRANSPARENT mode the gaps of a dashed pen keep what is below. It also differs
            // from the default OPAQUE, so a DC that was reset between paints would be noticed.
            SetBkMode(dc, TRANSPARENT);
        } else {
            EXPECT_EQ(static_cast<HGDIOBJ>(pen), GetCurrentObject(dc, OBJ_PEN));
            EXPECT_EQ(TRANSPARENT, GetBkMode(dc));
        }
        // The current position is kept in the DC too, and after the first paint it stands at (30,
        // 1). Without this move the second line would start and end there and draw nothing.
        MoveToEx(dc, 0, 1, nullptr);
        LineTo(dc, 30, 1);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SimwinGdiOwnDc, KeepsItsSelectionAndModeFromPaintToPaint)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = OwnDcPaintProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "GdiTestPaint";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(0, "GdiTestPaint", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 10,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(window);
    // TRUE asks for an erase, which wipes the first line. The red pixels checked below can
    // therefore only come from the second paint, drawn with the pen kept from the first.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(0x0000FFu, simwin::WindowPixel(window, 0, 1));
    EXPECT_EQ(0xFFFFFFu, simwin::WindowPixel(window, 20, 1));  // a gap, left white
    EXPECT_EQ(0x0000FFu, simwin::WindowPixel(window, 24, 1));
}

TEST(SimwinGdiCalls, CountsEachDrawingCallByKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 20, 20);
    SelectObject(dc, bitmap);
    RECT r = {0, 0, 5, 5};
    SIZE size;
    // Reset after the setup, so that selecting the bitmap is not counted and selectObject comes to
    // exactly 1.
    simwin::ResetGdiCalls();
    BitBlt(dc, 0, 0, 5, 5, dc, 5, 5, SRCCOPY);
    BitBlt(dc, 0, 0, 5, 5, nullptr, 0, 0, SRCCOPY);  // even a failing one
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 3);
    TextOutA(dc, 0, 0, "Hi", 2);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SetPixel(dc, 1, 1, 0);
    Rectangle(dc, 0, 0, 4, 4);
    PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
    // Reading and measuring draw nothing.
    GetPixel(dc, 1, 1);
    GetTextExtentPoint32A(dc, "Hi", 2, &size);
    SetBkMode(dc, TRANSPARENT);

    // A copy of the counters, taken before the checks and before the next reset.
    simwin::GdiCallCounts calls = simwin::GdiCalls();
    EXPECT_EQ(2, calls.bitBlt);
    EXPECT_EQ(1, calls.fillRect);
    EXPECT_EQ(1, calls.frameRect);
    EXPECT_EQ(1, calls.moveTo);
    EXPECT_EQ(1, calls.lineTo);
    EXPECT_EQ(1, calls.textOut);
    EXPECT_EQ(1, calls.selectObject);
    // SetPixel, Rectangle and PatBlt have no counter of their own and share this one. If the three
    // calls after them were counted as well, it would be 6.
    EXPECT_EQ(3, calls.other);

    simwin::ResetGdiCalls();
    calls = simwin::GdiCalls();
    // Counts do not go below zero, so a sum of 0 means that each of the eight is 0.
    EXPECT_EQ(0, calls.bitBlt + calls.fillRect + calls.frameRect + calls.moveTo + calls.lineTo +
                     calls.textOut + calls.selectObject + calls.other);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The DC goes first because the bitmap is still selected into it; after that the bitmap can be
    // deleted at once.
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// The window's background erase goes through FillRect and is counted too.
TEST(SimwinGdiCalls, TheClassBrushEraseIsAFillRect)
{
    HWND window = MakeWindow("GdiTestErase", 0, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // MakeWindow has already caused one erase; the reset leaves only the one forced below.
    simwin::ResetGdiCalls();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(1, simwin::GdiCalls().fillRect);
    EXPECT_EQ(0x808080u, simwin::WindowPixel(window, 0, 0));
}

TEST(SimwinGdiFailures, SelectObjectFailsOnceWhenTold)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    // A new memory DC starts with the stock bitmap. It is kept to tell whether a failed
    // SelectObject changed anything, and to be put back at the end.
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_BITMAP);
    // Arms a single failure: the next SelectObject returns null and leaves the selection as it
    // was, and the one after it works and returns the stock bitmap as the previous one.
    simwin::FailNext(simwin::Op::SelectObject);
    EXPECT_EQ(nullptr, SelectObject(dc, bitmap));
    EXPECT_EQ(stock, GetCurrentObject(dc, OBJ_BITMAP));
    EXPECT_EQ(stock, SelectObject(dc, bitmap));
    SelectObject(dc, stock);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(SimwinGdiDepth, BitsPerPixelFollowTheDisplay)
{
    // The same screen DC is used for the whole test, so the depth and the size must be looked up
    // when asked for, not fixed when the DC is made.
    HDC screen = GetDC(nullptr);
    for (int depth : {8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        simwin::SetColorDepth(depth);
        EXPECT_EQ(depth, GetDeviceCaps(screen, BITSPIXEL));
        // A bitmap compatible with the screen takes the depth of the display at this moment, which
        // bmBitsPixel must show.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
        BITMAP info = {};
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(depth, info.bmBitsPixel);
        HDC dc = CreateCompatibleDC(screen);
        EXPECT_NE(nullptr, SelectObject(dc, bitmap));  // the program's box drag needs this
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    simwin::SetColorDepth(32);
    simwin::SetScreenSize(800, 600);
    EXPECT_EQ(800, GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(600, GetDeviceCaps(screen, VERTRES));
    ReleaseDC(nullptr, screen);
}

// A colour to paint on a display of the given depth, and what GetPixel then returns. COLORREF is
// 0x00BBGGRR, so the red channel is the lowest byte.
struct DepthColor {
    int depth;
    COLORREF color, readBack;
};

// Measured under Wine on Xvfb displays of those depths.
const DepthColor DepthColors[] = {
    {32, 0xF5D773, 0xF5D773}, {24, 0x123456, 0x123456}, {16, 0xF5D773, 0xF7D673},
    {16, 0xC0C0C0, 0xC6C6C6}, {16, 0x123456, 0x103152}, {16, 0xFFFF00, 0xFFFF00},
};

// At 16 bits the table's values keep the top five bits of a channel and fill the low three with
// its own top bits. In 0xF5D773, F5 is 11110 101 and becomes 11110 110 plus a carry-free refill of
// 111, that is F7; D7 is 11010 111 and becomes 11010 110, that is D6. Green is treated like the
// others: with six bits kept it would still be D7.
TEST(SimwinGdiDepth, A16BitDisplayKeepsFiveBitsAChannel)
{
    for (const DepthColor &c : DepthColors) {
        SCOPED_TRACE(c.depth);
        SCOPED_TRACE(c.color);
        simwin::SetColorDepth(c.depth);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
        SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(c.color);
        RECT r = {0, 0, 2, 2};
        FillRect(dc, &r, brush);
        EXPECT_EQ(c.readBack, GetPixel(dc, 1, 1));
        // SetPixel returns the colour really stored, not the one asked for, so it must agree with
        // what FillRect left.
        EXPECT_EQ(c.readBack, SetPixel(dc, 0, 0, c.color));
        DeleteObject(brush);
        DeleteDC(dc);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
    // The last table entry uses 16 bits, so the display has to be set back.
    simwin::SetColorDepth(32);
}

// One line and the row it should leave: '#' is the pen colour, '.' anything else. In the first
// case the distance from INT_MIN to INT_MAX is 4294967295, which does not fit an int, so the
// drawing code needs wider arithmetic there.
struct FarLine {
    const char *name;
    int style;
    int x0, y0, x1, y1;
    const char *row1;  // pixels (0..11, 1) of a 12 x 3 surface
};

// Lines from far outside the surface: only the visible part is walked, with
// the pattern phase it would have had.
const FarLine FarLines[] = {
    {"solid across all of int", PS_SOLID, INT_MIN, 1, INT_MAX, 1, "############"},
    {"dotted from far left", PS_DOT, -1000000, 1, 20, 1, "..###...###."},  // 1000000 % 6 == 4
    {"dotted from far right", PS_DOT, 1000005, 1, 0, 1, ".###...###.."},   // x = 0 is the end point
    {"steep line crossing row 1", PS_SOLID, 5, -1000000, 5, 1000000, ".....#......"},
};

// A dotted pen is three pixels on and three off, counted from the start point. Coming from x =
// -1000000, x = 0 has phase 4 and x = 1 phase 5, both in a gap; phase 0 falls on x = 2, so 2 to 4
// are drawn, then 8 to 10. Drawing from the right counts the same way towards smaller x.
TEST(SimwinGdiLines, FarCoordinatesDrawOnlyTheVisiblePart)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 12, 3);
    SelectObject(dc, bitmap);
    for (const FarLine &c : FarLines) {
        SCOPED_TRACE(c.name);
        RECT all = {0, 0, 12, 3};
        // Wipes the line of the previous case, since the cases share one bitmap.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        HPEN pen = CreatePen(c.style, 1, 0x0000FF);
        HGDIOBJ old = SelectObject(dc, pen);
        SetBkMode(dc, TRANSPARENT);
        MoveToEx(dc, c.x0, c.y0, nullptr);
        LineTo(dc, c.x1, c.y1);
        std::string row;
        for (int x = 0; x < 12; ++x)
            row += GetPixel(dc, x, 1) == 0x0000FF ? '#' : '.';
        EXPECT_EQ(c.row1, row);
        // The pen has to leave the DC before it is deleted, otherwise the deletion would only be
        // deferred.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(SimwinGdiPixels, WindowPixelIsInvalidOutsideAndAfterDestruction)
{
    HWND window =
        MakeWindow("GdiTestPixel", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 20, 10);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(0u, simwin::WindowPixel(window, 0, 0));
    // right and bottom are exclusive, so this is the last pixel inside. Black reads as 0, a valid
    // colour that cannot be confused with CLR_INVALID.
    EXPECT_EQ(0u, simwin::WindowPixel(window, client.right - 1, client.bottom - 1));
    EXPECT_EQ(CLR_INVALID, simwin::WindowPixel(window, client.right, 0));
    EXPECT_EQ(CLR_INVALID, simwin::WindowPixel(window, 0, -1));
    DestroyWindow(window);
    EXPECT_EQ(CLR_INVALID, simwin::WindowPixel(window, 0, 0));
}

// --- PNG: read back with a reader of our own ------------------------------------

uint32_t Big32(const std::string &s, size_t at)
{
    // PNG stores numbers with the high byte first. The step through uint8_t matters where char is
    // signed: 0xFF would otherwise widen to 0xFFFFFFFF and spoil the higher bytes. The caller must
    // make sure that at + 3 is inside the string.
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

uint32_t BitwiseCrc(const std::string &data)
{
    // CRC-32 as PNG uses it: start with all ones, take the bits lowest first, invert at the end.
    // It is done bit by bit without a table, so it stays independent of the writer it checks.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        // 0u - (crc & 1) is a mask: all ones when the lowest bit is set, so the polynomial is
        // applied, and zero when it is not.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

struct Png {
    uint32_t width = 0, height = 0;
    std::string pixels;  // filter byte and RGB per row
};

// Checks the signature, every chunk's CRC, the zlib header, stored blocks
// and the Adler-32, and returns the picture.
Png ReadPng(const std::string &file)
{
    Png png;
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), file.substr(0, 8));
    // One zlib stream may be split over several IDAT chunks, so their data is joined before it is
    // unpacked.
    std::string idat;
    size_t at = 8;
    bool ended = false;
    // 12 bytes are the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= file.size()) {
        uint32_t length = Big32(file, at);
        std::string type = file.substr(at + 4, 4);
        // The CRC covers the type and the data but not the length field, so the body starts at the
        // type.
        std::string body = file.substr(at + 4, 4 + length);
        EXPECT_EQ(BitwiseCrc(body), Big32(file, at + 8 + length)) << "chunk " << type;
        if (type == "IHDR") {
            png.width = Big32(file, at + 8);
            png.height = Big32(file, at + 12);
            EXPECT_EQ(8, file[at + 16]);  // bit depth
            EXPECT_EQ(2, file[at + 17]);  // truecolour
        } else if (type == "IDAT") {
            idat += file.substr(at + 8, length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    // Fails when bytes are left over behind the last chunk, or when a chunk claims more data than
    // the file has.
    EXPECT_EQ(file.size(), at);
    EXPECT_EQ(0, ((uint8_t(idat[0]) << 8) | uint8_t(idat[1])) % 31);  // zlib header check
    size_t p = 2;
    bool last = false;
    // A stored block has five bytes before its data: one with the last-block bit and the type,
    // then the length and its complement, two bytes each. These are low byte first, unlike the
    // numbers of PNG itself.
    while (!last && p + 5 <= idat.size()) {
        last = idat[p] & 1;
        EXPECT_EQ(0, (idat[p] >> 1) & 3) << "not a stored block";
        unsigned len = uint8_t(idat[p + 1]) | (uint8_t(idat[p + 2]) << 8);
        unsigned nlen = uint8_t(idat[p + 3]) | (uint8_t(idat[p + 4]) << 8);
        EXPECT_EQ(0xFFFFu, len ^ nlen);
        png.pixels += idat.substr(p + 5, len);
        p += 5 + len;
    }
    EXPECT_TRUE(last);
    // Adler-32 over the unpacked bytes: a is 1 plus their sum, b the sum of the values a goes
    // through, both modulo 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : png.pixels) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // After the last block p stands at the four checksum bytes that end the zlib stream, stored
    // high byte first.
    EXPECT_EQ((b << 16) | a, Big32(idat, p));
    return png;
}

// The picture has 120 rows of 1 + 3 * 200 = 601 bytes, 72120 in all, which a single stored block
// cannot hold.
TEST(SimwinGdiPng, WritesAValidPictureOfTheClientArea)
{
    // Big enough for more than one stored block (65535 bytes each).
    HWND window =
        MakeWindow("GdiTestPng", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), 200, 120);
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // Three different channel values, in opposite corners: swapped red and blue, or a picture
    // written upside down, would show in the byte checks below.
    SetPixel(dc, 0, 0, RGB(0x11, 0x22, 0x33));
    SetPixel(dc, client.right - 1, client.bottom - 1, RGB(0xAA, 0xBB, 0xCC));
    ReleaseDC(window, dc);

    std::string path = ::testing::TempDir() + "simwin_gdi_test.png";
    ASSERT_TRUE(simwin::WriteWindowPng(window, path));
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failing one leaves no file behind.
    std::remove(path.c_str());

    Png png = ReadPng(file);
    ASSERT_EQ(uint32_t(client.right), png.width);
    ASSERT_EQ(uint32_t(client.bottom), png.height);
    size_t stride = 1 + 3 * png.width;
    ASSERT_EQ(stride * png.height, png.pixels.size());
    // The length is given because the text starts with a zero byte, the filter type of the first
    // row. After it come the pixel that was set and a white one.
    EXPECT_EQ(std::string("\0\x11\x22\x33\xff\xff\xff", 7), png.pixels.substr(0, 7));
    EXPECT_EQ(std::string("\xff\xff\xff\xaa\xbb\xcc", 6), png.pixels.substr(png.pixels.size() - 6));

    EXPECT_FALSE(simwin::WriteWindowPng(window, "/nonexistent-directory/x.png"));
    DestroyWindow(window);
    EXPECT_FALSE(simwin::WriteWindowPng(window, path));
}

}  // namespace
