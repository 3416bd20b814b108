// Grid geometry: the screen and the virtual area.
#include "desk.h"

DeskGeometryRecord DeskGeometry;
