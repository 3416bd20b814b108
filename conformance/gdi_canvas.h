// A memory DC to draw on and read back, shared by the GDI conformance
// programs. Pixels are read as strings: '#' the ink colour, 'w' white,
// 'k' black, '.' the grey the canvas was cleared to, '!' CLR_INVALID and
// '?' anything else, so a failure prints the picture.
#pragma once

#include "check.h"

static const COLORREF CanvasGrey = 0x808080;
static const COLORREF CanvasInk = 0x0000FF;

struct Canvas {
    HDC screen;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    int width;
    int height;
};

static inline void OpenCanvas(Canvas *canvas, int width, int height)
{
    canvas->screen = GetDC(NULL);
    canvas->dc = CreateCompatibleDC(canvas->screen);
    canvas->bitmap = CreateCompatibleBitmap(canvas->screen, width, height);
    canvas->oldBitmap = SelectObject(canvas->dc, canvas->bitmap);
    canvas->width = width;
    canvas->height = height;
}

static inline void CloseCanvas(Canvas *canvas)
{
    SelectObject(canvas->dc, canvas->oldBitmap);
    DeleteObject(canvas->bitmap);
    DeleteDC(canvas->dc);
    ReleaseDC(NULL, canvas->screen);
}

static inline void ClearCanvas(Canvas *canvas, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all = {0, 0, canvas->width, canvas->height};
    FillRect(canvas->dc, &all, brush);
    DeleteObject(brush);
}

static inline char PixelChar(COLORREF color)
{
    if (color == CanvasInk)
        return '#';
    if (color == CanvasGrey)
        return '.';
    if (color == 0xFFFFFF)
        return 'w';
    if (color == 0x000000)
        return 'k';
    if (color == CLR_INVALID)
        return '!';
    return '?';
}

// Pixels (x0..x1-1, y) of a DC.
static inline const char *RowOf(HDC dc, int y, int x0, int x1)
{
    static char text[512];
    int n = 0;
    for (int x = x0; x < x1 && n < 511; ++x)
        text[n++] = PixelChar(GetPixel(dc, x, y));
    text[n] = 0;
    return text;
}

// Pixels (x, y0..y1-1) of a DC.
static inline const char *ColumnOf(HDC dc, int x, int y0, int y1)
{
    static char text[512];
    int n = 0;
    for (int y = y0; y < y1 && n < 511; ++y)
        text[n++] = PixelChar(GetPixel(dc, x, y));
    text[n] = 0;
    return text;
}

// A block of pixels, rows joined by '|'.
static inline const char *BlockOf(HDC dc, int x0, int y0, int x1, int y1)
{
    static char text[2048];
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1 && n < 2040; ++x)
            text[n++] = PixelChar(GetPixel(dc, x, y));
        if (y + 1 < y1)
            text[n++] = '|';
    }
    text[n] = 0;
    return text;
}
