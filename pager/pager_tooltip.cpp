// The window-title tooltip over the pager's boxes.
#include "pager.h"

int RegisterTooltipClass() { return 1; }
void TooltipHoverTick() {}
void ShowTitleForBoxUnderMouse() {}
void ShowTitleTooltip(HWND) {}
void HideTitleTooltip() {}
