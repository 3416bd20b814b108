// The window table and the scan of the desktop's top-level windows.
#include "desk.h"

WindowTableRecord WindowTable;
RescueListRecord RescueList;
ScanStateRecord ScanState;

int ScanWindows(int) { return -1; }
void RescueOffAreaWindows() {}
POINT VisibleScreenPosition(const WindowRecord &) { POINT p = {0, 0}; return p; }
