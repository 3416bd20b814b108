// Grid geometry: screen, virtual area and the pager's miniature of it.
#include "desk.h"

DeskGeometryRecord DeskGeometry;

void RecomputePagerGeometry() {}
void UpdateActiveCell() {}
Quadrant PagerPointToQuadrant(int, int) { return Quadrant{0, 0}; }
POINT PagerPointToScreenOffset(int, int) { POINT p = {0, 0}; return p; }
