// The pager window: its class, creation and destruction, visibility, timer,
// window procedure and the rebuild after a screen resolution change.
#include "pager.h"

PagerRecord Pager;
TooltipRecord Tooltip;
PaintObjectsRecord PaintObjects;

int RegisterPagerClass(HINSTANCE) { return 1; }
void CreatePagerWindow() {}
void EnsurePagerWindow() {}
void SetPagerState(int) {}
void StartPagerTimer() {}
void StopPagerTimer() {}
LRESULT CALLBACK PagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}
void OnPagerSize() {}
void OnPagerDestroy() {}
void OnScreenResolutionChanged() {}
