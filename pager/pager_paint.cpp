// Painting the pager, its drawing objects and the colour commands.
#include "pager.h"

void CreatePaintObjects() {}
void DeletePaintObjects() {}
void RefreshPager(int) {}
void PaintPager(HWND) {}
void DrawGrid() {}
void DrawBoxes(int) {}
void DrawBox(RECT) {}
COLORREF ChooseColour(COLORREF initial) { return initial; }
void OnBackgroundColor() {}
void OnBoxColor() {}
void OnGridColor() {}
void OnOutlineColor() {}
void OnActiveBackgroundColor() {}
void OnActiveGridlineColor() {}
void SetGridlineStyle(int) {}
