// Motion switching: a cursor resting at a screen edge scrolls to the neighbour.
#include "desk.h"

MotionStateRecord MotionState;

void MotionSwitchTick() {}
void MotionSwitchAtEdge() {}
