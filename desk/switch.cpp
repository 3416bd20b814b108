// Switching between quadrants and gathering every window onto the screen.
#include "desk.h"

void SwitchToQuadrant(Quadrant) {}
void MoveAllWindows() {}
void GatherAllWindows() {}
