// The settings record, its defaults and the screen-relative pager position.
#include "settings.h"

SettingsRecord Settings;

void ApplyDefaultPagerRect() {}
void ApplyDefaultColours() {}
void ApplyDefaultSettings() {}
int PixelToRelativeX(int) { return 0; }
int PixelToRelativeY(int) { return 0; }
int RelativeToPixelX(int) { return 0; }
int RelativeToPixelY(int) { return 0; }
int SaneGridSize(int n) { return n >= 1 && n <= 3 ? n : 2; }
