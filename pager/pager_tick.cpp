// The pager's 100 ms tick.
#include "pager.h"

void OnPagerTimer(HWND, UINT_PTR) {}
