// Loading and saving the settings in the current user's registry.
#include "settings.h"

void LoadSettings() {}
void SaveSettings() {}
int OpenSettingsKey(HKEY *key) { *key = NULL; return 0; }
int OpenStickyKey(HKEY *key) { *key = NULL; return 0; }
