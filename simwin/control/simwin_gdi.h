// Control interface, part 2: what the GDI surfaces hold and how they were
// drawn. For tests only.
#pragma once

#include <windows.h>

#include <string>

namespace simwin {

// A pixel of a window's client area as GetPixel would return it (0x00BBGGRR).
COLORREF WindowPixel(HWND window, int x, int y);
// Writes the client area as a PNG for a person to look at.
bool WriteWindowPng(HWND window, const std::string &path);

// GDI calls made since the last reset, by kind.
struct GdiCallCounts {
    int bitBlt = 0;
    int fillRect = 0;
    int frameRect = 0;
    int moveTo = 0;
    int lineTo = 0;
    int textOut = 0;
    int selectObject = 0;
    int other = 0;  // every other drawing call (SetPixel, Rectangle, ...)
};
GdiCallCounts GdiCalls();
void ResetGdiCalls();

}  // namespace simwin
