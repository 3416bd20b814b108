// GDI objects and device contexts: creation, selection, deletion, attributes.
// Every rule here that is not plain documentation was measured under Wine.
#include "gdi_private.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

namespace simwin {
namespace gdi {

// Keeps simulated GDI objects and device contexts in tables keyed by handle and answers the GDI
// calls that make, select, query and delete them. A creation call fills an Object and stores it
// through AddObject. SelectObject puts its handle in a DC's state and keeps the selection count,
// which DeleteObject reads to free the object now or at its last deselection. TargetOf and
// StoredColor turn a DC and a colour into pixels to write. Stock objects are made on first need,
// carry no counts and outlive a reset.
static std::map<HGDIOBJ, Object> Objects;
static std::map<HDC, Dc> Dcs;
// The one lasting DC of each CS_OWNDC window. GetDC fills it; FreeDc removes the entry together
// with the DC.
static std::map<HWND, HDC> OwnDcs;
// Indexed by stock id, with DC_PEN as the highest. An id that MakeStockObjects doesn't fill stays
// null.
static HGDIOBJ StockObjects[DC_PEN + 1];
static HGDIOBJ StockBitmap;  // the 1 x 1 monochrome bitmap of every new memory DC
// Stays true across a reset, because the stock objects stay in the table and their handles remain
// good.
static bool StockMade = false;

// The system font as LOGFONTA reports it: "System", 16 high, 7 wide, bold.
static LOGFONTA SystemLogFont()
{
    LOGFONTA font = {};
    font.lfHeight = 16;
    font.lfWidth = 7;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // The target is zeroed and holds LF_FACESIZE characters, so the short name fits with its
    // terminator.
    std::strcpy(font.lfFaceName, "System");
    return font;
}

// Stores a copy under a new handle. Map nodes don't move, so Object pointers held by callers
// survive this insertion; only erasing that object ends them.
static HGDIOBJ AddObject(const Object &object)
{
    HGDIOBJ handle = NewHandle<HGDIOBJ>();
    Objects[handle] = object;
    return handle;
}

// Takes the object by value so it can set the flag that Hold, Deselect, DeleteObject and the reset
// test before they touch an object.
static HGDIOBJ AddStock(Object object)
{
    object.stock = true;
    return AddObject(object);
}

static Object MakePen(int style, int width, COLORREF color)
{
    Object pen;
    pen.kind = ObjectKind::Pen;
    pen.style = style;
    pen.width = width;
    pen.color = color;
    return pen;
}

static Object MakeBrush(int style, COLORREF color)
{
    Object brush;
    brush.kind = ObjectKind::Brush;
    brush.style = style;
    brush.color = color;
    return brush;
}

// Every pixel takes one uint32_t whatever bitsPixel says; the depth is only recorded. Callers must
// pass positive sizes already checked against the pixel limit, since the product is allocated as
// it stands.
static Object MakeBitmap(int width, int height, int bitsPixel)
{
    Object bitmap;
    bitmap.kind = ObjectKind::Bitmap;
    bitmap.bitmapWidth = width;
    bitmap.bitmapHeight = height;
    bitmap.bitsPixel = bitsPixel;
    // New bitmaps are black under Wine.
    bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return bitmap;
}

// Must run before StockObjects or StockBitmap is read. AddDc, GetStockObject and the zero-size
// bitmap paths call it themselves, and repeat calls return at once.
static void MakeStockObjects()
{
    if (StockMade)
        return;
    StockMade = true;
    StockObjects[WHITE_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0xFFFFFF));
    StockObjects[LTGRAY_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0xC0C0C0));
    StockObjects[GRAY_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0x808080));
    StockObjects[DKGRAY_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0x404040));
    StockObjects[BLACK_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0x000000));
    StockObjects[NULL_BRUSH] = AddStock(MakeBrush(BS_NULL, 0));
    StockObjects[WHITE_PEN] = AddStock(MakePen(PS_SOLID, 0, 0xFFFFFF));
    StockObjects[BLACK_PEN] = AddStock(MakePen(PS_SOLID, 0, 0x000000));
    StockObjects[NULL_PEN] = AddStock(MakePen(PS_NULL, 0, 0));
    // Each font id gets an object and handle of its own, though all seven describe the same system
    // font.
    for (int id : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                   SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
        Object font;
        font.kind = ObjectKind::Font;
        font.logFont = SystemLogFont();
        StockObjects[id] = AddStock(font);
    }
    Object palette;
    palette.kind = ObjectKind::Palette;
    StockObjects[DEFAULT_PALETTE] = AddStock(palette);
    StockObjects[DC_BRUSH] = AddStock(MakeBrush(BS_SOLID, 0xFFFFFF));
    StockObjects[DC_PEN] = AddStock(MakePen(PS_SOLID, 0, 0x000000));
    // Kept outside StockObjects, so GetStockObject can't return it. Programs meet it as the bitmap
    // of a new memory DC or as the result of a zero-size bitmap request.
    StockBitmap = AddStock(MakeBitmap(1, 1, 1));
}

// Gives null for a null, unknown or already freed handle, so callers can pass a DC's empty slot
// without a test. The pointer goes into the table and dies when the object is erased, which
// Deselect may do.
Object *FindObject(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    auto found = Objects.find(handle);
    return found == Objects.end() ? nullptr : &found->second;
}

// The same contract as FindObject: null for an unknown handle, and a pointer that is good until
// FreeDc or a reset erases the DC.
Dc *FindDc(HDC handle)
{
    if (!handle)
        return nullptr;
    auto found = Dcs.find(handle);
    return found == Dcs.end() ? nullptr : &found->second;
}

// The pointer goes into the surface's or bitmap's own vector, so it must be fetched again after
// anything that could resize or free that storage. A screen DC matches neither branch and gets no
// pixels.
Target TargetOf(const Dc &dc)
{
    Target target;
    if (dc.kind == DcKind::Window) {
        if (Surface *surface = WindowSurface(dc.window)) {
            // Pixels are handed out only if the buffer covers the whole width by height, so a
            // caller that stays within those bounds stays inside the vector.
            if (surface->width > 0 && surface->height > 0 &&
                surface->pixels.size() >=
                    static_cast<size_t>(surface->width) * static_cast<size_t>(surface->height))
                target.pixels = surface->pixels.data();
            target.width = surface->width;
            target.height = surface->height;
        }
    } else if (dc.kind == DcKind::Memory) {
        if (Object *bitmap = FindObject(dc.state.bitmap)) {
            if (!bitmap->pixels.empty())
                target.pixels = bitmap->pixels.data();
            target.width = bitmap->bitmapWidth;
            target.height = bitmap->bitmapHeight;
            target.mono = bitmap->bitsPixel == 1;
        }
    }
    // No pixels also means no area: a loop bounded by width and height then never runs and never
    // reaches the null pointer.
    if (!target.pixels)
        target.width = target.height = 0;
    return target;
}

// What a COLORREF paints. Measured under Wine: with bit 24 set it is an
// index (low word) into the 20-colour default palette, black past its end
// (0xFF123456 paints black); any other high byte is ignored.
static uint32_t ResolveColor(COLORREF color)
{
    static const uint32_t DefaultPalette[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                                0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
                                                0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00,
                                                0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    if (color & 0x01000000) {
        // For example 0x01000002 has index 2 and gives 0x008000, while 0xFF123456 has index
        // 0x3456, far past 19, and gives black.
        unsigned index = color & 0xFFFF;
        return index < 20 ? DefaultPalette[index] : 0;
    }
    return color & 0x00FFFFFF;
}

// A 15- or 16-bit display keeps five bits a channel; Wine reads them back
// with the top bits repeated below (0xF5D773 comes back as 0xF7D673).
static uint32_t FiveBitsEach(uint32_t rgb)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Worked for the byte 0xD7: the top five bits are 26, 26 << 3 is 0xD0, 26 >> 2 is 6, and
        // together they make 0xD6. Repeating the top bits lets 0xFF stay 0xFF and 0 stay 0.
        uint32_t top = (rgb >> (shift + 3)) & 0x1F;
        result |= ((top << 3) | (top >> 2)) << shift;
    }
    return result;
}

// Palette indexes are resolved first, so the depth and monochrome rules work on a plain 24-bit
// colour. Objects and DC attributes keep the COLORREF as it was given.
uint32_t StoredColor(const Target &target, COLORREF color)
{
    uint32_t rgb = ResolveColor(color);
    if (!target.mono) {
        int depth = ColorDepth();
        return depth == 15 || depth == 16 ? FiveBitsEach(rgb) : rgb;
    }
    // The nearer of black and white, by squared distance (0x808080 is white,
    // 0x7F7F7F and pure red are black under Wine).
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    // The squares cancel, so the test comes down to whether r + g + b is at least 383. 0x808080
    // sums to 384 and is white, 0x7F7F7F sums to 381 and is black. The sum that would tie is
    // 382.5, so no colour does.
    int toBlack = r * r + g * g + b * b;
    int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite <= toBlack ? 0xFFFFFF : 0x000000;
}

// Call counts since the last reset, raised through CountCall and read through GdiCalls.
static GdiCallCounts Calls;

// Stock objects (the system colours' brushes among them) stay, as the
// system's own do; they keep no selection counts, so nothing of them changes.
static const ResetStep resetGdi([] {
    // erase returns the next iterator; stepping from an erased one would be invalid.
    for (auto it = Objects.begin(); it != Objects.end();)
        it = it->second.stock ? std::next(it) : Objects.erase(it);
    // The DCs can be dropped without FreeDc, because every object that carries a selection count
    // has just been erased.
    Dcs.clear();
    OwnDcs.clear();
    Calls = GdiCallCounts();
});

// The caller names the counter by member pointer, so one function serves every field of
// GdiCallCounts.
void CountCall(int GdiCallCounts::*kind)
{
    ++(Calls.*kind);
}

// Drops one selection of an object; a deletion waiting for it happens now.
static void Deselect(HGDIOBJ handle, HDC dc)
{
    // A null or unknown handle ends here, which lets FreeDc pass the empty bitmap slot of a window
    // or screen DC.
    Object *object = FindObject(handle);
    if (!object || object->stock)
        return;
    if (object->selections > 0)
        --object->selections;
    // Frees the bitmap for selection into another DC. SelectObject refuses it for as long as
    // selectedIn names a different DC.
    if (object->kind == ObjectKind::Bitmap && object->selections == 0 && object->selectedIn == dc)
        object->selectedIn = nullptr;
    // The object pointer is dead after this, and so is every copy of the handle.
    if (object->deletePending && object->selections == 0)
        Objects.erase(handle);
}

// The counterpart of Deselect: each selection of a non-stock object must be matched by one
// Deselect, or a deleted object would never be freed or would go while still in use.
static void Hold(HGDIOBJ handle, HDC dc)
{
    Object *object = FindObject(handle);
    if (!object || object->stock)
        return;
    ++object->selections;
    if (object->kind == ObjectKind::Bitmap)
        object->selectedIn = dc;
}

// The starting selections are written straight into the state without Hold. That balances, because
// they are all stock objects and Deselect ignores those too.
static HDC AddDc(DcKind kind, HWND window, bool own)
{
    MakeStockObjects();
    HDC handle = NewHandle<HDC>();
    Dc dc;
    dc.kind = kind;
    dc.window = window;
    dc.own = own;
    dc.state.pen = StockObjects[BLACK_PEN];
    dc.state.brush = StockObjects[WHITE_BRUSH];
    dc.state.font = StockObjects[SYSTEM_FONT];
    if (kind == DcKind::Memory)
        dc.state.bitmap = StockBitmap;
    Dcs[handle] = dc;
    return handle;
}

// Ends a DC and gives back its selections, which also frees objects whose deletion was waiting on
// this DC. It doesn't spare a CS_OWNDC DC; ReleaseDC and DeleteDC test for that before calling.
static void FreeDc(HDC handle)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return;
    // Copied because erasing the DC destroys the state that the loop below still needs.
    DcState state = dc->state;
    Dcs.erase(handle);
    for (HGDIOBJ object : {state.pen, state.brush, state.font, state.bitmap})
        Deselect(object, handle);
    // The map is keyed by window, so the DC has to be searched for by value. The loop must stop
    // after the erase, which invalidates the iterator.
    for (auto it = OwnDcs.begin(); it != OwnDcs.end(); ++it)
        if (it->second == handle) {
            OwnDcs.erase(it);
            break;
        }
}

// Depth for CreateCompatibleBitmap. A fresh memory DC holds the 1 x 1 monochrome bitmap, so asking
// with it before selecting a colour bitmap gives a monochrome one. A null handle gives the display
// depth.
static int BitmapBitsPixel(HDC handle)
{
    // A memory DC holding a monochrome bitmap makes monochrome bitmaps.
    if (Dc *dc = FindDc(handle))
        if (dc->kind == DcKind::Memory)
            if (Object *bitmap = FindObject(dc->state.bitmap))
                if (bitmap->bitsPixel == 1)
                    return 1;
    return ColorDepth();
}

GdiCallCounts CallCounts()
{
    return Calls;
}
void ResetCallCounts()
{
    Calls = GdiCallCounts();
}

}  // namespace gdi

using namespace gdi;

// An object deleted while selected still counts until its last deselection takes it out of the
// table.
int LiveGdiObjectCount()
{
    int count = 0;
    for (const auto &entry : Objects)
        if (!entry.second.stock)
            ++count;
    return count;
}

// DCs of CS_OWNDC windows are left out, since ReleaseDC doesn't end them and they would look like
// unreleased ones.
int LiveDcCount()
{
    int count = 0;
    for (const auto &entry : Dcs)
        if (!entry.second.own)
            ++count;
    return count;
}

// Frees every DC of the window, the CS_OWNDC one included; apart from a reset, this is how that
// one ends.
void ReleaseWindowDCs(HWND window)
{
    // Gathered first because FreeDc erases from Dcs, which would invalidate the iterator of a loop
    // running over it.
    std::vector<HDC> doomed;
    for (const auto &entry : Dcs)
        if (entry.second.kind == DcKind::Window && entry.second.window == window)
            doomed.push_back(entry.first);
    for (HDC dc : doomed)
        FreeDc(dc);
    OwnDcs.erase(window);
}

GdiCallCounts GdiCalls()
{
    return gdi::CallCounts();
}
void ResetGdiCalls()
{
    gdi::ResetCallCounts();
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::gdi;

// --- Device contexts -------------------------------------------------------------

HDC WINAPI GetDC(HWND window)
{
    // A null window means the whole screen. Such a DC has attributes and selections but no pixels,
    // so TargetOf gives it an empty target.
    if (!window)
        return AddDc(DcKind::Screen, nullptr, false);
    if (!IsLiveWindow(window))
        return nullptr;
    if (WindowClassStyle(window) & CS_OWNDC) {
        // One DC for the window's life, keeping its objects and attributes.
        auto found = OwnDcs.find(window);
        if (found != OwnDcs.end() && FindDc(found->second))
            return found->second;
        HDC dc = AddDc(DcKind::Window, window, true);
        OwnDcs[window] = dc;
        return dc;
    }
    // Each call makes a separate DC with default attributes, so settings made on one don't carry
    // over to the next GetDC.
    return AddDc(DcKind::Window, window, false);
}

// The window argument is ignored; the DC handle alone decides. Memory DCs are refused here and end
// through DeleteDC.
int WINAPI ReleaseDC(HWND, HDC handle)
{
    Dc *dc = FindDc(handle);
    if (!dc || dc->kind == DcKind::Memory)
        return 0;
    if (dc->own)
        return 1;  // nothing to give back; it keeps its state
    FreeDc(handle);
    return 1;
}

// The source DC is only checked for existence, and null is accepted. None of its selections or
// attributes are copied: the new DC starts with the stock defaults.
HDC WINAPI CreateCompatibleDC(HDC handle)
{
    if (handle && !FindDc(handle))
        return nullptr;
    return AddDc(DcKind::Memory, nullptr, false);
}

BOOL WINAPI DeleteDC(HDC handle)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return FALSE;
    if (dc->own)
        return TRUE;  // Wine: TRUE, and the DC lives on
    // Its bitmap survives (deselected); a pen or brush deleted while
    // selected goes with it.
    FreeDc(handle);
    return TRUE;
}

// --- Objects ---------------------------------------------------------------------

HGDIOBJ WINAPI GetStockObject(int id)
{
    MakeStockObjects();
    // The upper bound is the last slot of StockObjects, so no id can index outside the array.
    if (id < 0 || id > DC_PEN)
        return nullptr;
    return StockObjects[id];  // null for 9, which has no object
}

// The colour is kept unresolved, so GetObjectA reports exactly what was passed, palette index
// included.
HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(AddObject(MakeBrush(BS_SOLID, color)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    // Wine makes any style but the seven a solid pen, and a negative width
    // draws as its absolute value.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    // -3 becomes 3. INT_MIN has no positive counterpart in an int and negating it would overflow,
    // so it becomes INT_MAX.
    if (width < 0)
        width = width == INT_MIN ? INT_MAX : -width;
    return static_cast<HPEN>(AddObject(MakePen(style, width, color)));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *font)
{
    if (!font)
        return nullptr;
    Object object;
    object.kind = ObjectKind::Font;
    // A copy, so the caller's structure need not outlive the call.
    object.logFont = *font;
    return static_cast<HFONT>(AddObject(object));
}

// Packs its arguments into a LOGFONTA and leaves the rest to CreateFontIndirectA, so both calls
// make the same kind of object. A null face name leaves the name empty.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) {
        // Copies one character less than the field holds, so a longer name is cut and still ends
        // in a zero.
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return CreateFontIndirectA(&font);
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void *bits)
{
    if (width <= 0 || height <= 0) {
        // Zero wins over negative: 0 by -5 gives the stock bitmap, while -5 by 3 falls through to
        // null.
        if (width == 0 || height == 0) {
            MakeStockObjects();
            return static_cast<HBITMAP>(StockBitmap);
        }
        return nullptr;
    }
    // The product is formed in 64 bits because two large ints would overflow. The limit is 2^24
    // pixels at four bytes each, so 4096 x 4096 is still accepted.
    if (static_cast<long long>(width) * height > (1LL << 24))
        return nullptr;  // 64 MB of pixels at most
    // Planes are folded into the depth: 4 planes of 1 bit count as 4 bits per pixel. GetObjectA
    // accordingly reports one plane.
    UINT bpp = planes * bitsPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    // A depth the display can't hold still makes a bitmap; it is marked here and only SelectObject
    // refuses it. On a 32-bit display a 16-bit bitmap is created but can't be selected.
    Object bitmap = MakeBitmap(width, height, static_cast<int>(bpp));
    // Under Wine a 32-bit display DC takes 1- and 32-bit bitmaps only.
    bitmap.selectable =
        bpp == 1 || static_cast<int>(bpp) == ColorDepth() || (bpp == 32 && ColorDepth() > 8);
    if (bits && bpp == 1) {
        // Rows are padded to 16 bits; a set bit is white.
        const unsigned char *bytes = static_cast<const unsigned char *>(bits);
        // A width of 17 gives 32 / 16 * 2 = 4 bytes a row. The leftmost pixel is the top bit of
        // its byte, hence the mask 0x80 >> (x % 8).
        int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (bytes[y * stride + x / 8] & (0x80 >> (x % 8)))
                    bitmap.pixels[static_cast<size_t>(y) * width + x] = 0xFFFFFF;
    } else if (bits && bpp == 32) {
        const unsigned char *bytes = static_cast<const unsigned char *>(bits);
        // The source bytes run blue, green, red and one unused, while a COLORREF has red lowest,
        // so bytes 2, 1 and 0 are taken in that order.
        for (size_t i = 0; i < bitmap.pixels.size(); ++i)
            bitmap.pixels[i] = RGB(bytes[i * 4 + 2], bytes[i * 4 + 1], bytes[i * 4]);
    }
    return static_cast<HBITMAP>(AddObject(bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height)
{
    if (handle && !FindDc(handle))
        return nullptr;
    // Wine: a zero size gives the stock 1 x 1 monochrome bitmap, a negative
    // size its absolute value.
    if (width == 0 || height == 0) {
        MakeStockObjects();
        return static_cast<HBITMAP>(StockBitmap);
    }
    // Widened before taking the absolute value, since that of INT_MIN doesn't fit an int. The
    // limit check then guarantees that both sizes fit when they are cast back.
    long long w = std::llabs(static_cast<long long>(width));
    long long h = std::llabs(static_cast<long long>(height));
    if (w * h > (1LL << 24))
        return nullptr;  // 64 MB of pixels at most
    int bpp = BitmapBitsPixel(handle);
    Object bitmap = MakeBitmap(static_cast<int>(w), static_cast<int>(h), bpp);
    // The depth is either 1 or the display's own, and a memory DC takes both.
    bitmap.selectable = true;
    return static_cast<HBITMAP>(AddObject(bitmap));
}

// Swaps one object into the slot for its kind and returns the handle that was there. On every
// failure it returns null and leaves the DC and all counts as they were.
HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ objectHandle)
{
    // Counted before anything can fail, so refused calls are in the total too.
    CountCall(&GdiCallCounts::selectObject);
    if (ShouldFail(Op::SelectObject))
        return nullptr;
    Dc *dc = FindDc(handle);
    Object *object = FindObject(objectHandle);
    if (!dc || !object)
        return nullptr;
    HGDIOBJ *slot = nullptr;
    switch (object->kind) {
    case ObjectKind::Pen:
        slot = &dc->state.pen;
        break;
    case ObjectKind::Brush:
        slot = &dc->state.brush;
        break;
    case ObjectKind::Font:
        slot = &dc->state.font;
        break;
    case ObjectKind::Palette:
        return nullptr;  // SelectPalette's business
    case ObjectKind::Bitmap:
        // Window and screen DCs have no bitmap slot to fill; their bitmap stays null.
        if (dc->kind != DcKind::Memory)
            return nullptr;
        // Selecting the bitmap already held succeeds without a change, ahead of the tests below.
        if (dc->state.bitmap == objectHandle)
            return objectHandle;
        // One DC at a time; the stock bitmap is in every new memory DC.
        if (!object->stock && object->selectedIn && object->selectedIn != handle)
            return nullptr;
        // Set by CreateBitmap from the depth of the bitmap and of the display.
        if (!object->selectable)
            return nullptr;
        slot = &dc->state.bitmap;
        break;
    }
    HGDIOBJ previous = *slot;
    // Reselecting the same object must not reach Hold and Deselect, as nothing about its selection
    // changes.
    if (previous == objectHandle)
        return previous;
    *slot = objectHandle;
    Hold(objectHandle, handle);
    // If the previous object was waiting for deletion and this was its last selection, it is freed
    // here, and the handle returned below no longer finds anything.
    Deselect(previous, handle);
    return previous;
}

HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        // Null for window and screen DCs, which draw without a selected bitmap.
        return dc->kind == DcKind::Memory ? dc->state.bitmap : nullptr;
    case OBJ_PAL:
        // DcState has no palette slot, so every DC answers with the default palette.
        return GetStockObject(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    Object *object = FindObject(handle);
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;  // never deleted, and Wine says TRUE
    // For example a pen selected in one DC has a count of 1 and is only marked. Selecting another
    // pen there brings the count to 0 and Deselect erases it. Until then its handle still works.
    if (object->selections > 0) {
        // Wine: TRUE at once, the object lives until its last deselection.
        object->deletePending = true;
        return TRUE;
    }
    Objects.erase(handle);
    return TRUE;
}

// Objects and DCs live in separate tables, so both are tried. A handle found in neither gives 0.
DWORD WINAPI GetObjectType(HGDIOBJ handle)
{
    if (Object *object = FindObject(handle)) {
        switch (object->kind) {
        case ObjectKind::Pen:
            return OBJ_PEN;
        case ObjectKind::Brush:
            return OBJ_BRUSH;
        case ObjectKind::Bitmap:
            return OBJ_BITMAP;
        case ObjectKind::Font:
            return OBJ_FONT;
        case ObjectKind::Palette:
            return OBJ_PAL;
        }
    }
    if (Dc *dc = FindDc(static_cast<HDC>(handle)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

// Follows GetObject's convention: a null buffer asks for the size needed, and bufferSize is then
// ignored. A short buffer gets a cut copy and its own length back: a 16-byte structure into 4
// bytes copies and returns 4. Zero or negative sizes copy nothing.
static int CopyOut(const void *data, int size, int bufferSize, LPVOID buffer)
{
    if (!buffer)
        return size;
    int count = bufferSize < size ? bufferSize : size;
    if (count <= 0)
        return 0;
    std::memcpy(buffer, data, static_cast<size_t>(count));
    return count;
}

// Builds the public structure for the object's kind in a zeroed local and lets CopyOut apply the
// size rules. Fields not set here read as zero.
int WINAPI GetObjectA(HANDLE handle, int size, LPVOID buffer)
{
    Object *object = FindObject(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case ObjectKind::Pen: {
        LOGPEN pen = {};
        pen.lopnStyle = static_cast<UINT>(object->style);
        pen.lopnWidth.x = object->width;
        pen.lopnColor = object->color;
        return CopyOut(&pen, sizeof pen, size, buffer);
    }
    case ObjectKind::Brush: {
        LOGBRUSH brush = {};
        brush.lbStyle = static_cast<UINT>(object->style);
        brush.lbColor = object->color;
        return CopyOut(&brush, sizeof brush, size, buffer);
    }
    case ObjectKind::Bitmap: {
        BITMAP bitmap = {};
        bitmap.bmWidth = object->bitmapWidth;
        bitmap.bmHeight = object->bitmapHeight;
        // Rows are reported padded to 16 bits: width 17 at 1 bit gives 4 bytes, width 5 at 24 bits
        // gives (120 + 15) / 16 * 2 = 16. This describes the nominal format, not the uint32_t
        // storage behind it.
        bitmap.bmWidthBytes = ((object->bitmapWidth * object->bitsPixel + 15) / 16) * 2;
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = static_cast<WORD>(object->bitsPixel);
        return CopyOut(&bitmap, sizeof bitmap, size, buffer);
    }
    case ObjectKind::Font:
        return CopyOut(&object->logFont, sizeof object->logFont, size, buffer);
    case ObjectKind::Palette: {
        // The length of the default palette that ResolveColor indexes.
        WORD entries = 20;
        return CopyOut(&entries, sizeof entries, size, buffer);
    }
    }
    return 0;
}

// --- Attributes ------------------------------------------------------------------

int WINAPI SetBkMode(HDC handle, int mode)
{
    Dc *dc = FindDc(handle);
    // Wine: a mode other than the two gives 0 and changes nothing.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    // Neither valid mode is 0, so a 0 result can only mean failure.
    int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC handle)
{
    Dc *dc = FindDc(handle);
    return dc ? dc->state.bkMode : 0;
}

// Stores the colour unresolved, so GetBkColor returns the very value set. An unknown DC gives
// CLR_INVALID, as 0 would be an ordinary black.
COLORREF WINAPI SetBkColor(HDC handle, COLORREF color)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->state.bkColor;
    dc->state.bkColor = color;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC handle)
{
    Dc *dc = FindDc(handle);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

COLORREF WINAPI SetTextColor(HDC handle, COLORREF color)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->state.textColor;
    dc->state.textColor = color;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC handle)
{
    Dc *dc = FindDc(handle);
    return dc ? dc->state.textColor : CLR_INVALID;
}

// The flags are stored without checking. Failure is GDI_ERROR because 0 is a real previous value,
// the default TA_LEFT | TA_TOP.
UINT WINAPI SetTextAlign(HDC handle, UINT align)
{
    Dc *dc = FindDc(handle);
    if (!dc)
        return GDI_ERROR;
    UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}

// The handle only has to exist: window, screen and memory DCs all get the same answers, drawn from
// the display's depth and screen size.
int WINAPI GetDeviceCaps(HDC handle, int index)
{
    if (!FindDc(handle))
        return 0;
    int depth = ColorDepth();
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // 25.4 mm an inch over 96 dots an inch, scaled by ten to stay in integers: 1920 pixels
        // give 508 mm. The division rounds down.
        return width * 254 / 960;  // millimetres at 96 dpi
    case VERTSIZE:
        return height * 254 / 960;
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return depth;
    case PLANES:
        return 1;
    case NUMBRUSHES:
        return -1;
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    // As Wine reports them at 32, 16 and 8 bits: NUMCOLORS -1 at every depth,
    // a palette (RC_PALETTE, 256 entries, 18-bit colour) at 8 bits.
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        // At 8 bits or less the palette flag is added, making 0xbf99.
        return depth > 8 ? 0xbe99 : 0xbe99 | 0x0100;
    case LOGPIXELSX:
        return 96;
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        // 8 bits give 1 << 8 = 256 entries; deeper displays have no palette and report 0.
        return depth > 8 ? 0 : (1 << depth);
    case COLORRES:
        // A 32-bit display gives 24, a 16-bit one 16 and an 8-bit one 18, the last being the
        // palette's colour resolution and not the pixel depth.
        return depth > 16 ? 24 : depth > 8 ? 16 : 18;
    default:
        return 0;
    }
}
