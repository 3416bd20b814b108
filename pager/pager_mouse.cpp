// The pager's mouse handlers and box dragging.
#include "pager.h"

void OnPagerLButtonDown(int, int) {}
void OnPagerLButtonDblClk(int, int) {}
void OnPagerRButtonDown(int, int) {}
void OnPagerMouseMove(int, int) {}
void OnPagerLButtonUp(int, int) {}
int HitTestBox(POINT) { return -1; }
void BeginBoxDrag(int, int, int) {}
void ContinueBoxDrag(int, int) {}
void EndBoxDrag(int, int) {}
