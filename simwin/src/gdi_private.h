// State shared by the GDI sources of the layer (gdi_*.cpp): the object and
// device-context tables and the pixel targets drawing goes to.
#pragma once

#include "internal.h"
#include "simwin_desktop.h"
#include "simwin_gdi.h"

#include <cstdint>
#include <vector>

namespace simwin {
namespace gdi {

enum class ObjectKind { Pen, Brush, Bitmap, Font, Palette };

struct Object {
    ObjectKind kind = ObjectKind::Pen;
    bool stock = false;
    bool deletePending = false;  // DeleteObject while selected: freed on the last deselection
    int selections = 0;          // DCs that have it selected
    // Pens and brushes.
    int style = 0;  // PS_* for pens, BS_* for brushes
    int width = 0;
    COLORREF color = 0;
    // Bitmaps: pixels as COLORREF; a monochrome bitmap holds only 0 and 0xFFFFFF.
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    int bitsPixel = 0;
    bool selectable = true;  // a format a display DC can hold
    std::vector<uint32_t> pixels;
    HDC selectedIn = nullptr;
    // Fonts: what was asked for; every font draws with the system font.
    LOGFONTA logFont = {};
};

enum class DcKind { Window, Screen, Memory };

struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory DCs only
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0x000000;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position = {0, 0};
};

struct Dc {
    DcKind kind = DcKind::Memory;
    HWND window = nullptr;
    bool own = false;  // the CS_OWNDC DC of its window
    DcState state;
};

Object *FindObject(HGDIOBJ handle);
Dc *FindDc(HDC handle);

// Where a DC's pixels are; null pixels when it has none (a screen DC).
struct Target {
    uint32_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    bool mono = false;
};
Target TargetOf(const Dc &dc);

// What a colour becomes in a target: the layer keeps 24-bit colour exactly;
// a monochrome target takes the nearer of black and white.
uint32_t StoredColor(const Target &target, COLORREF color);

void CountCall(int GdiCallCounts::*kind);

}  // namespace gdi
}  // namespace simwin
