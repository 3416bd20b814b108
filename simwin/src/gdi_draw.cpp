// Drawing on pixel surfaces: lines, rectangles, pixels, block transfers, and
// the pictures of windows for tests. The pixel rules follow what Wine draws.
#include "gdi_private.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace simwin {
namespace gdi {

// Yields null for a point off the surface or a target without pixels. Rows follow one another
// without padding, so (2, 3) on a surface 10 wide is element 32. The wide coordinates let callers
// add offsets without wrapping first.
static uint32_t *PixelAt(const Target &target, long long x, long long y)
{
    if (!target.pixels || x < 0 || y < 0 || x >= target.width || y >= target.height)
        return nullptr;
    return target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.width) +
           static_cast<size_t>(x);
}

// A ternary raster operation; its middle byte is the truth table over
// pattern 11110000, source 11001100 and destination 10101010.
static uint32_t Rop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest)
{
    unsigned table = (rop >> 16) & 0xFF;
    // A plain source copy skips the bitwise work and also the final mask, so the source comes back
    // exactly as passed.
    if (table == 0xCC)
        return source;
    uint32_t result = 0;
    // A set bit k adds the minterm whose inputs have the values found at bit k of the three
    // constants. Table 0x5A sets bits 1, 3, 4 and 6: bits 1 and 3 join to ~p & d, bits 4 and 6 to
    // p & ~d, which gives pattern XOR destination.
    for (int k = 0; k < 8; ++k)
        if (table & (1u << k)) {
            uint32_t p = ((0xF0u >> k) & 1) ? pattern : ~pattern;
            uint32_t s = ((0xCCu >> k) & 1) ? source : ~source;
            uint32_t d = ((0xAAu >> k) & 1) ? dest : ~dest;
            result |= p & s & d;
        }
    // The complements above set the top byte, which is no part of a colour, so it is cleared here.
    return result & 0x00FFFFFF;
}

// Table entries k and k + 2, for k = 0, 1, 4 and 5, differ only in the source bit; the source
// matters if some such pair differs. Table 0xF0 gives (0x3C ^ 0xF0) & 0x33 = 0, no source needed;
// 0xCC gives 0x33, source needed.
static bool RopUsesSource(DWORD rop)
{
    unsigned table = (rop >> 16) & 0xFF;
    return (((table >> 2) ^ table) & 0x33) != 0;
}

// Pixels off the surface are dropped silently, so wide pens can stamp across an edge without
// clipping first.
static void PutPixel(const Target &target, long long x, long long y, uint32_t color)
{
    if (uint32_t *pixel = PixelAt(target, x, y)) {
        *pixel = target.mono ? StoredColor(target, color) : color;
    }
}

// Right and bottom are exclusive, and the colour must already be in the target's stored form, as
// it is written unchanged. Clipping before the loops keeps huge rectangles cheap and leaves
// nothing to visit for an empty, reversed or wholly outside one.
static void FillArea(const Target &target, long long left, long long top, long long right,
                     long long bottom, uint32_t color)
{
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(target.width));
    bottom = std::min(bottom, static_cast<long long>(target.height));
    for (long long y = top; y < bottom; ++y)
        for (long long x = left; x < right; ++x)
            *PixelAt(target, x, y) = color;
}

// Dash patterns of cosmetic pens as Wine draws them: lengths of on, off, on, ...
struct DashPattern {
    // Number of lengths in use. It is even in the patterns below, so a cycle ends with a gap and
    // the next one starts with a dash.
    int count;
    int lengths[6];
};

// The result points into static tables, so it stays valid and nobody frees it; null stands for an
// unbroken line.
static const DashPattern *PatternOf(int style)
{
    static const DashPattern dash = {2, {18, 6}};
    static const DashPattern dot = {2, {3, 3}};
    static const DashPattern dashDot = {4, {9, 6, 3, 6}};
    static const DashPattern dashDotDot = {6, {9, 3, 3, 3, 3, 3}};
    switch (style) {
    case PS_DASH:
        return &dash;
    case PS_DOT:
        return &dot;
    case PS_DASHDOT:
        return &dashDot;
    case PS_DASHDOTDOT:
        return &dashDotDot;
    default:
        return nullptr;  // solid, inside-frame and unknown styles
    }
}

// Reduces the step to one cycle, then subtracts runs until it falls inside one; even-numbered runs
// are on. For PS_DASHDOT a cycle is 24 long: step 40 becomes 16, less 9 and 6 leaves 1, inside run
// 2, so the pixel is on. The step must not be negative.
static bool PatternOn(const DashPattern *pattern, long long step)
{
    if (!pattern)
        return true;
    int total = 0;
    for (int k = 0; k < pattern->count; ++k)
        total += pattern->lengths[k];
    long long at = step % total;
    for (int k = 0; k < pattern->count; ++k) {
        if (at < pattern->lengths[k])
            return (k % 2) == 0;
        at -= pattern->lengths[k];
    }
    return true;
}

// Integer division truncates toward zero, which is already the ceiling for negative values; only
// the others need b - 1 added. So 7 / 4 gives 2 and -7 / 4 gives -1.
static long long CeilDiv(__int128 a, __int128 b)
{  // b > 0; a may pass 64 bits
    return static_cast<long long>(a >= 0 ? (a + b - 1) / b : -((-a) / b));
}

// The pixels of a line, end point excluded unless asked. Under Wine the
// minor coordinate is the exact one rounded to nearest, halves going to the
// smaller value, whatever the direction of the line.
template <typename Plot>
static void WalkLine(const Target &target, long long x0, long long y0, long long x1, long long y1,
                     bool withEnd, int margin, Plot plot)
{
    long long dx = x1 - x0, dy = y1 - y0;
    // The major axis is the one with the longer distance, x on a tie, so the walk plots one point
    // per major step and leaves no holes.
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    long long n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    long long m0 = xMajor ? y0 : x0, dm = xMajor ? dy : dx;
    long long major0 = xMajor ? x0 : y0;
    int step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    long long last = withEnd ? n : n - 1;
    // Only the steps whose major coordinate can touch the surface.
    long long size = xMajor ? target.width : target.height;
    // Clipping moves the range of i but never renumbers it, so a dash pattern keeps its phase when
    // the line starts off the surface. From x = -100 to 50 on a surface 40 wide with no margin, i
    // runs from 100 to 139.
    long long first = 0;
    if (step > 0) {
        first = std::max(first, -margin - major0);
        last = std::min(last, size - 1 + margin - major0);
    } else {
        // The same limits for a line running backwards, where major is major0 - i: the far edge
        // now bounds the first step and the near edge the last.
        first = std::max(first, major0 - (size - 1) - margin);
        last = std::min(last, major0 + margin);
    }
    for (long long i = first; i <= last; ++i) {
        long long major = major0 + i * step;
        // Computes ceil(exact - 1/2) in integers, which sends halves downward. From (0, 0) to (4,
        // 2), step 1 is exactly 0.5 and gives 0 / 8 = 0; step 3 is 1.5 and gives 8 / 8 = 1. A line
        // of length zero has no slope, so its start is used and no division by zero occurs.
        long long minor =
            n == 0
                ? m0
                : CeilDiv(2 * (static_cast<__int128>(m0) * n + static_cast<__int128>(i) * dm) - n,
                          static_cast<__int128>(2) * n);
        if (xMajor)
            plot(major, minor, i);
        else
            plot(minor, major, i);
    }
}

static void DrawLine(Dc &dc, long long x0, long long y0, long long x1, long long y1)
{
    // A missing or null pen ends the drawing only; LineTo has already moved the position by then.
    Object *pen = FindObject(dc.state.pen);
    if (!pen || pen->style == PS_NULL)
        return;
    Target target = TargetOf(dc);
    if (!target.pixels)
        return;
    uint32_t color = StoredColor(target, pen->color);
    if (pen->width > 1) {
        // A geometric pen: solid, round, its end point drawn (Wine draws a
        // width-3 dashed line as a solid band with rounded ends).
        // Wider than this draws no differently in any test, and a huge width
        // from outside input must not stall the layer.
        int width = std::min(pen->width, 64);
        // Offsets of the stamp around a point on the line. Width 3 covers -1 to 1; an even width
        // has no centre pixel and leans to the upper left, so 4 covers -2 to 1.
        int low = -(width / 2), high = (width - 1) / 2;
        // Odd widths stamp a disc: width 3 has a squared radius of 1, a plus of five pixels. The
        // -1 for even widths turns the test off, so the full square is stamped.
        long long radius2 = (width % 2) ? static_cast<long long>(high) * high : -1;
        // The pen width is passed as margin because a centre just outside the surface can still
        // have stamp pixels inside it. With the end point included, a line of length zero still
        // leaves one stamp.
        WalkLine(target, x0, y0, x1, y1, true, width, [&](long long x, long long y, long long) {
            for (int oy = low; oy <= high; ++oy)
                for (int ox = low; ox <= high; ++ox)
                    if (radius2 < 0 || ox * ox + oy * oy <= radius2)
                        PutPixel(target, x + ox, y + oy, color);
        });
        return;
    }
    // Cosmetic pens: the pattern starts afresh at every LineTo and steps once
    // per pixel along the major axis; OPAQUE fills the gaps in the
    // background colour, TRANSPARENT leaves them.
    const DashPattern *pattern = PatternOf(pen->style);
    bool opaque = dc.state.bkMode == OPAQUE;
    uint32_t gap = StoredColor(target, dc.state.bkColor);
    WalkLine(target, x0, y0, x1, y1, false, 0, [&](long long x, long long y, long long i) {
        if (PatternOn(pattern, i))
            PutPixel(target, x, y, color);
        else if (opaque)
            PutPixel(target, x, y, gap);
    });
}

// A brush argument of FillRect: a brush, or a system colour index plus one.
static bool BrushColor(Dc &dc, HBRUSH brush, bool allowSystemColor, bool *draw, COLORREF *color)
{
    // False means an unusable brush. A null-style brush instead returns true with *draw cleared,
    // so callers can report success without painting.
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    *draw = true;
    if (value == 0)
        brush = static_cast<HBRUSH>(dc.state.brush);  // Wine fills with the DC's brush
    else if (value <= 31) {
        // Small values are never looked up as handles: 6 means system colour 5, and a caller that
        // disallows such values gets a failure.
        if (!allowSystemColor)
            return false;
        *color = GetSysColor(static_cast<int>(value - 1));
        return true;
    }
    Object *object = FindObject(brush);
    // The lookup also finds other kinds of objects, such as pens, so the kind must be checked
    // before the style is read as a brush style.
    if (!object || object->kind != ObjectKind::Brush)
        return false;
    if (object->style == BS_NULL)
        *draw = false;
    *color = object->color;
    return true;
}

}  // namespace gdi

using namespace gdi;

// CLR_INVALID reports a missing surface, a point outside it or a pixel buffer smaller than its
// dimensions. Masking the top byte keeps a real pixel from ever equalling that value.
COLORREF WindowPixel(HWND window, int x, int y)
{
    Surface *surface = WindowSurface(window);
    if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height ||
        surface->pixels.size() <
            static_cast<size_t>(surface->width) * static_cast<size_t>(surface->height))
        return CLR_INVALID;
    return surface->pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->width) +
                           static_cast<size_t>(x)] &
           0x00FFFFFF;
}

// --- PNG: stored deflate blocks, so no compressor is needed -------------------------

static uint32_t Crc32(const unsigned char *data, size_t size, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool made = false;
    // The table is built on the first call and holds the CRC of each single byte value, so the
    // loop below handles a byte at a time.
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    // The value is inverted on entry and again on return, so the result of one call can be passed
    // as crc to continue over more data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum require: 258 becomes 00 00 01 02.
// Deflate block lengths use the opposite order and are written by hand.
static void PutBig32(std::string &out, uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The length counts the data alone while the CRC covers type and data together, so an empty chunk
// still has a CRC over its four type letters.
static void PutChunk(std::string &out, const char *type, const std::string &data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, Crc32(reinterpret_cast<const unsigned char *>(body.data()), body.size()));
}

bool WriteWindowPng(HWND window, const std::string &path)
{
    Surface *surface = WindowSurface(window);
    if (!surface || surface->width <= 0 || surface->height <= 0)
        return false;
    std::string raw;
    // A row takes three bytes per pixel plus its filter byte, so a 2 by 2 window gives 14 bytes.
    raw.reserve(static_cast<size_t>(surface->height) *
                (static_cast<size_t>(surface->width) * 3 + 1));
    for (int y = 0; y < surface->height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < surface->width; ++x) {
            COLORREF c = WindowPixel(window, x, y);
            // An unreadable pixel becomes black rather than being skipped, because every row must
            // keep its full length.
            if (c == CLR_INVALID)
                c = 0;
            raw.push_back(static_cast<char>(GetRValue(c)));
            raw.push_back(static_cast<char>(GetGValue(c)));
            raw.push_back(static_cast<char>(GetBValue(c)));
        }
    }
    std::string zlib = "\x78\x01";
    size_t at = 0;
    // A stored block has a 16-bit length, so longer data is split: 70000 bytes make blocks of
    // 65535 and 4465.
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        bool final = at + length == raw.size();
        // The lowest bit marks the last block and the zero type bits mean stored. Length and its
        // complement follow, low byte first: 14 bytes as a single block start 01 0E 00 F1 FF.
        zlib.push_back(final ? 1 : 0);
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, not over the blocks with their headers. Reading them
    // as unsigned char keeps values above 127 from being added as negatives.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(zlib, (b << 16) | a);

    std::string header;
    PutBig32(header, static_cast<uint32_t>(surface->width));
    PutBig32(header, static_cast<uint32_t>(surface->height));
    // The explicit length is needed because the zero bytes would otherwise end the string after
    // two characters.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");

    // Binary mode, since a text mode that translates line ends would damage the signature and the
    // data.
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first in the expression so that it happens even after a short write; buffered
    // data may also fail to reach the disk only at this point.
    return std::fclose(file) == 0 && ok;
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::gdi;

BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT previous)
{
    CountCall(&GdiCallCounts::moveTo);
    Dc *dc = FindDc(handle);
    if (!dc)
        return FALSE;
    // The old position must be handed out before it is overwritten below; a null pointer just
    // means the caller does not want it.
    if (previous)
        *previous = dc->state.position;
    dc->state.position.x = x;
    dc->state.position.y = y;
    return TRUE;
}

BOOL WINAPI LineTo(HDC handle, int x, int y)
{
    CountCall(&GdiCallCounts::lineTo);
    Dc *dc = FindDc(handle);
    if (!dc)
        return FALSE;
    // The old position is the start of the line and the new one is kept whether or not anything
    // gets drawn. With a thin pen, a line from (0, 0) to (3, 0) paints x = 0 to 2, and the next
    // LineTo begins with the pixel at 3.
    POINT from = dc->state.position;
    dc->state.position.x = x;
    dc->state.position.y = y;
    DrawLine(*dc, from.x, from.y, x, y);
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC handle, LPPOINT position)
{
    Dc *dc = FindDc(handle);
    if (!dc || !position)
        return FALSE;
    *position = dc->state.position;
    return TRUE;
}

int WINAPI FillRect(HDC handle, const RECT *rect, HBRUSH brush)
{
    CountCall(&GdiCallCounts::fillRect);
    Dc *dc = FindDc(handle);
    if (!dc || !rect)
        return 0;
    bool draw;
    COLORREF color;
    if (!BrushColor(*dc, brush, true, &draw, &color))
        return 0;
    // A null-style brush counts as success with nothing painted, unlike a bad brush, which returns
    // 0.
    if (!draw)
        return 1;
    Target target = TargetOf(*dc);
    // Right and bottom exclusive. Wine fills a reversed rectangle with its
    // edges swapped: (5, 1, 3, 3) paints x = 4 and 5.
    long long left = rect->left, right = rect->right, top = rect->top, bottom = rect->bottom;
    // The original left edge stays inclusive and the original right edge exclusive, hence the
    // shift by one after the swap. Equal edges are not touched and stay empty.
    if (left > right) {
        std::swap(left, right);
        ++left;
        ++right;
    }
    if (top > bottom) {
        std::swap(top, bottom);
        ++top;
        ++bottom;
    }
    FillArea(target, left, top, right, bottom, StoredColor(target, color));
    return 1;
}

int WINAPI FrameRect(HDC handle, const RECT *rect, HBRUSH brush)
{
    CountCall(&GdiCallCounts::frameRect);
    Dc *dc = FindDc(handle);
    if (!dc || !rect)
        return 0;
    bool draw;
    COLORREF color;
    // Wine: no system colour values here, and nothing for an empty or
    // reversed rectangle.
    if (!BrushColor(*dc, brush, false, &draw, &color))
        return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 0;
    if (!draw)
        return 1;
    Target target = TargetOf(*dc);
    uint32_t stored = StoredColor(target, color);
    long long l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Four strips one pixel thick, lying inside the rectangle. Corners are painted twice in the
    // same colour, and in a rectangle one pixel wide the side strips coincide.
    FillArea(target, l, t, r, t + 1, stored);
    FillArea(target, l, b - 1, r, b, stored);
    FillArea(target, l, t, l + 1, b, stored);
    FillArea(target, r - 1, t, r, b, stored);
    return 1;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    CountCall(&GdiCallCounts::other);
    Dc *dc = FindDc(handle);
    if (!dc)
        return FALSE;
    // Swapped edges are not shifted here, unlike in FillRect: left 5 and right 3 cover x = 3 and
    // 4.
    long long l = std::min(left, right), r = std::max(left, right);
    long long t = std::min(top, bottom), b = std::max(top, bottom);
    Target target = TargetOf(*dc);
    Object *pen = FindObject(dc->state.pen);
    Object *brush = FindObject(dc->state.brush);
    bool outline = pen && pen->style != PS_NULL;
    if (brush && brush->style != BS_NULL) {
        // With an outline the fill stays one pixel inside it; without one the brush covers the
        // whole rectangle.
        long long inset = outline ? 1 : 0;
        FillArea(target, l + inset, t + inset, r - inset, b - inset,
                 StoredColor(target, brush->color));
    }
    // An empty rectangle needs this test, because the strips are built from one edge plus or minus
    // one and would otherwise paint a row or column.
    if (outline && r > l && b > t) {
        uint32_t color = StoredColor(target, pen->color);
        FillArea(target, l, t, r, t + 1, color);
        FillArea(target, l, b - 1, r, b, color);
        FillArea(target, l, t, l + 1, b, color);
        FillArea(target, r - 1, t, r, b, color);
    }
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color)
{
    CountCall(&GdiCallCounts::other);
    Dc *dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    Target target = TargetOf(*dc);
    uint32_t *pixel = PixelAt(target, x, y);
    if (!pixel)
        return StoredColor(target, color);  // Wine: the colour, though nothing is drawn
    *pixel = StoredColor(target, color);
    // Returns what was stored, which on a monochrome target can differ from the colour asked for.
    return *pixel;
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    uint32_t *pixel = PixelAt(TargetOf(*dc), x, y);
    return pixel ? (*pixel & 0x00FFFFFF) : CLR_INVALID;
}

// A brush counts as one flat colour; without a usable one the pattern operand is 0.
static COLORREF PatternColor(const Dc &dc, const Target &target)
{
    Object *brush = FindObject(dc.state.brush);
    if (!brush || brush->style == BS_NULL)
        return 0;
    return StoredColor(target, brush->color);
}

BOOL WINAPI BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                   int sourceX, int sourceY, DWORD rop)
{
    CountCall(&GdiCallCounts::bitBlt);
    Dc *dest = FindDc(destHandle);
    if (!dest)
        return FALSE;
    // The source handle is looked up only if the operation reads it, so a call with PATCOPY may
    // pass null there.
    bool usesSource = RopUsesSource(rop);
    Dc *source = usesSource ? FindDc(sourceHandle) : nullptr;
    if (usesSource && !source)
        return FALSE;
    if (width <= 0 || height <= 0)
        return TRUE;
    Target to = TargetOf(*dest);
    Target from = source ? TargetOf(*source) : Target();
    // Clipped at both surfaces: only pixels inside both are copied.
    long long i0 = std::max(0LL, -static_cast<long long>(x));
    // i and j are offsets inside the block, shared by both surfaces. With x = -5, width 20 and a
    // target 10 wide, i runs from 5 up to 15; a source 20 wide read from sourceX = 8 lowers that
    // end to 12.
    long long j0 = std::max(0LL, -static_cast<long long>(y));
    long long i1 = std::min(static_cast<long long>(width), static_cast<long long>(to.width) - x);
    long long j1 = std::min(static_cast<long long>(height), static_cast<long long>(to.height) - y);
    if (usesSource) {
        i0 = std::max(i0, -static_cast<long long>(sourceX));
        j0 = std::max(j0, -static_cast<long long>(sourceY));
        i1 = std::min(i1, static_cast<long long>(from.width) - sourceX);
        j1 = std::min(j1, static_cast<long long>(from.height) - sourceY);
    }
    // Besides ending early, this keeps the sizes below positive before they are multiplied and
    // cast for the reserve.
    if (i0 >= i1 || j0 >= j1)
        return TRUE;
    std::vector<uint32_t> copy;
    if (usesSource) {
        // Through a copy, so overlapping blocks of one surface come out right.
        copy.reserve(static_cast<size_t>((i1 - i0) * (j1 - j0)));
        for (long long j = j0; j < j1; ++j)
            for (long long i = i0; i < i1; ++i) {
                // Colours are converted while copying, before the raster operation. From
                // monochrome to colour, zero pixels take the destination's text colour and others
                // its background colour; from colour to monochrome, pixels equal to the source's
                // background colour become white and others black.
                uint32_t s = *PixelAt(from, sourceX + i, sourceY + j) & 0x00FFFFFF;
                if (from.mono && !to.mono)
                    s = s ? StoredColor(to, dest->state.bkColor)
                          : StoredColor(to, dest->state.textColor);
                else if (!from.mono && to.mono)
                    s = s == StoredColor(from, source->state.bkColor) ? 0xFFFFFF : 0x000000;
                copy.push_back(s);
            }
    }
    uint32_t pattern = PatternColor(*dest, to);
    size_t k = 0;
    for (long long j = j0; j < j1; ++j)
        for (long long i = i0; i < i1; ++i) {
            uint32_t *pixel = PixelAt(to, x + i, y + j);
            // The copy is read by a running index, so these loops must visit the pixels in the
            // same order as the ones that filled it.
            uint32_t s = usesSource ? copy[k++] : 0;
            uint32_t value = Rop3(rop, pattern, s, *pixel);
            *pixel = to.mono ? StoredColor(to, value) : value;
        }
    return TRUE;
}

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    CountCall(&GdiCallCounts::other);
    Dc *dc = FindDc(handle);
    // There is no source surface here, so an operation that depends on one is refused.
    if (!dc || RopUsesSource(rop))
        return FALSE;
    long long l = x, t = y, r = static_cast<long long>(x) + width,
              b = static_cast<long long>(y) + height;
    // A negative size extends the block the other way: x = 5 with width -2 covers x = 3 and 4.
    // BitBlt instead draws nothing for such sizes.
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    Target target = TargetOf(*dc);
    uint32_t pattern = PatternColor(*dc, target);
    for (long long py = std::max(t, 0LL); py < std::min(b, static_cast<long long>(target.height));
         ++py)
        for (long long px = std::max(l, 0LL);
             px < std::min(r, static_cast<long long>(target.width)); ++px) {
            uint32_t *pixel = PixelAt(target, px, py);
            // The 0 passed as source cannot affect the result, since operations that read a source
            // were refused above.
            uint32_t value = Rop3(rop, pattern, 0, *pixel);
            *pixel = target.mono ? StoredColor(target, value) : value;
        }
    return TRUE;
}
