// Loading and saving the settings in the current user's registry.
#include "settings.h"

#include "../desk/desk.h"

// The layout number of a key that has one but predates the general values.
enum { OlderLayoutVersion = 210 };

static int ReadDword(HKEY key, const char *name, DWORD *value)
{
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD size = sizeof(buffer);
    if (RegQueryValueExA(key, name, NULL, NULL, buffer, &size) != ERROR_SUCCESS)
        return 0;
    // A shorter value leaves the zeroed high bytes in place.
    *value = (DWORD)buffer[0] | ((DWORD)buffer[1] << 8) | ((DWORD)buffer[2] << 16) |
             ((DWORD)buffer[3] << 24);
    return 1;
}

static int ReadInt(HKEY key, const char *name, int *field)
{
    DWORD value;
    if (!ReadDword(key, name, &value))
        return 0;
    *field = (int)value;
    return 1;
}

static void ReadIntOr(HKEY key, const char *name, int *field, int fallback)
{
    if (!ReadInt(key, name, field))
        *field = fallback;
}

static void ReadColourOr(HKEY key, const char *name, COLORREF *field, COLORREF fallback)
{
    if (!ReadDword(key, name, field))
        *field = fallback;
}

static void WriteDword(HKEY key, const char *name, DWORD value)
{
    BYTE data[4] = {(BYTE)(value & 0xFF), (BYTE)((value >> 8) & 0xFF),
                    (BYTE)((value >> 16) & 0xFF), (BYTE)((value >> 24) & 0xFF)};
    RegSetValueExA(key, name, 0, REG_DWORD, data, 4);
}

// "CustomColor0" ... "CustomColor15": the index in decimal, no leading zeros.
static void CustomColourName(int index, char *name)
{
    lstrcpyA(name, "CustomColor");
    char *end = name + lstrlenA(name);
    if (index >= 10)
        *end++ = (char)('0' + index / 10);
    *end++ = (char)('0' + index % 10);
    *end = '\0';
}

static int OpenKey(const char *path, HKEY *key)
{
    char noClass[1] = "";
    DWORD disposition = 0;
    *key = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, noClass, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, NULL, key, &disposition) != ERROR_SUCCESS) {
        *key = NULL;
        return 0;
    }
    return (int)disposition;
}

int OpenSettingsKey(HKEY *key)
{
    return OpenKey(SETTINGS_KEY_PATH, key);
}

int OpenStickyKey(HKEY *key)
{
    return OpenKey(STICKY_KEY_PATH, key);
}

static void WritePagerRect(HKEY key)
{
    const RECT &r = Settings.PagerRect;
    int left = PixelToRelativeX(r.left);
    int right = PixelToRelativeX(r.right);
    int top = PixelToRelativeY(r.top);
    int bottom = PixelToRelativeY(r.bottom);
    WriteDword(key, "xLeftRelativePosition", (DWORD)left);
    WriteDword(key, "xRightRelativePosition", (DWORD)right);
    WriteDword(key, "yTopRelativePosition", (DWORD)top);
    WriteDword(key, "yBottomRelativePosition", (DWORD)bottom);
}

static void ReadPagerRect(HKEY key)
{
    int left = 0, right = 0, top = 0, bottom = 0;
    int complete = ReadInt(key, "xLeftRelativePosition", &left);
    complete &= ReadInt(key, "xRightRelativePosition", &right);
    complete &= ReadInt(key, "yTopRelativePosition", &top);
    complete &= ReadInt(key, "yBottomRelativePosition", &bottom);

    RECT &r = Settings.PagerRect;
    r.left = RelativeToPixelX(left);
    r.right = RelativeToPixelX(right);
    r.top = RelativeToPixelY(top);
    r.bottom = RelativeToPixelY(bottom);
    // A pager too small to grab, or one we only half know, is not worth keeping.
    if (!complete || r.left + 12 >= r.right || r.top + 12 >= r.bottom)
        ApplyDefaultPagerRect();
}

static void WriteColours(HKEY key)
{
    WriteDword(key, "BackgroundColor", Settings.BackgroundColor);
    WriteDword(key, "GridColor", Settings.GridColor);
    WriteDword(key, "BoxColor", Settings.BoxColor);
    WriteDword(key, "OutlineColor", Settings.OutlineColor);
    WriteDword(key, "AQBackColor", Settings.AQBackColor);
    WriteDword(key, "AQLineColor", Settings.AQLineColor);
    WriteDword(key, "AQLineType", (DWORD)Settings.AQLineType);
}

static void WriteCustomColours(HKEY key)
{
    char name[16];
    for (int i = 0; i < 16; i++) {
        CustomColourName(i, name);
        WriteDword(key, name, Settings.CustomColors[i]);
    }
}

static void ReadColours(HKEY key)
{
    // A failed read leaves the field as it was.
    ReadDword(key, "BackgroundColor", &Settings.BackgroundColor);
    ReadDword(key, "GridColor", &Settings.GridColor);
    ReadDword(key, "BoxColor", &Settings.BoxColor);
    ReadColourOr(key, "OutlineColor", &Settings.OutlineColor, 0x000000);
    ReadColourOr(key, "AQBackColor", &Settings.AQBackColor, 0xC0C0C0);
    ReadColourOr(key, "AQLineColor", &Settings.AQLineColor, 0x000000);
    ReadIntOr(key, "AQLineType", &Settings.AQLineType, PS_DOT);
    char name[16];
    for (int i = 0; i < 16; i++) {
        CustomColourName(i, name);
        ReadDword(key, name, &Settings.CustomColors[i]);
    }
}

static void WriteGeneralSettings(HKEY key)
{
    WriteDword(key, "Version", (DWORD)Settings.Version);
    WriteDword(key, "AQSSensitivity", (DWORD)Settings.AQSSensitivity);
    WriteDword(key, "AQSOn", (DWORD)Settings.AQSOn);
    WriteDword(key, "ToolTipsOn", (DWORD)Settings.ToolTipsOn);
    WriteDword(key, "ToolTipDelay", (DWORD)Settings.ToolTipDelay);
    WriteDword(key, "Rows", (DWORD)Settings.Rows);
    WriteDword(key, "Columns", (DWORD)Settings.Columns);
    WriteDword(key, "StartSeen", (DWORD)Settings.StartSeen);
    WriteDword(key, "SwitchToActive", (DWORD)Settings.SwitchToActive);
    WriteDword(key, "AlwaysOnTop", (DWORD)Settings.AlwaysOnTop);
    WriteDword(key, "Wrapping", (DWORD)Settings.Wrapping);
}

// The grid in force divides the pager and picks the tray pictures: a stored
// size it cannot use gives the default dimension instead.
static void ReadGridSize(HKEY key, const char *name, int *inForce)
{
    int value = 0;
    *inForce = ReadInt(key, name, &value) ? SaneGridSize(value) : 2;
}

static void ReadGeneralSettings(HKEY key)
{
    if (!ReadInt(key, "AQSSensitivity", &Settings.AQSSensitivity)) {
        DeskGeometry.Rows = Settings.Rows = 2;
        DeskGeometry.Columns = Settings.Columns = 2;
        return;
    }
    if (Settings.AQSSensitivity < 0)
        Settings.AQSSensitivity = 0;
    ReadIntOr(key, "StartSeen", &Settings.StartSeen, 1);
    ReadIntOr(key, "SwitchToActive", &Settings.SwitchToActive, 1);
    ReadIntOr(key, "AlwaysOnTop", &Settings.AlwaysOnTop, 1);
    ReadIntOr(key, "Wrapping", &Settings.Wrapping, 1);
    ReadInt(key, "Version", &Settings.Version);
    ReadInt(key, "AQSOn", &Settings.AQSOn);
    ReadInt(key, "ToolTipsOn", &Settings.ToolTipsOn);
    if (ReadInt(key, "ToolTipDelay", &Settings.ToolTipDelay) && Settings.ToolTipDelay < 1)
        Settings.ToolTipDelay = 1;
    ReadGridSize(key, "Rows", &DeskGeometry.Rows);
    ReadGridSize(key, "Columns", &DeskGeometry.Columns);
    Settings.Rows = DeskGeometry.Rows;
    Settings.Columns = DeskGeometry.Columns;
}

static void ApplyAllDefaults()
{
    ApplyDefaultPagerRect();
    ApplyDefaultColours();
    ApplyDefaultSettings();
}

static void FirstRun(HKEY key)
{
    ApplyAllDefaults();
    Settings.CustomColors[15] = Settings.BackgroundColor;
    // The whole set at once, so the key is complete from the first start on.
    WritePagerRect(key);
    WriteColours(key);
    WriteCustomColours(key);
    WriteGeneralSettings(key);
}

void LoadSettings()
{
    HKEY key;
    int disposition = OpenSettingsKey(&key);
    if (!key) {
        // No store to read or write: run on the defaults.
        ApplyAllDefaults();
        return;
    }
    DWORD version;
    if (disposition == REG_CREATED_NEW_KEY) {
        FirstRun(key);
    } else if (!ReadDword(key, "Version", &version)) {
        // A key without "Version" was never written by us.
        FirstRun(key);
    } else {
        // Put back by the general reads when the key has them.
        Settings.Version = OlderLayoutVersion;
        ReadPagerRect(key);
        ReadColours(key);
        ReadGeneralSettings(key);
    }
    RegCloseKey(key);
}

void SaveSettings()
{
    HKEY key;
    OpenSettingsKey(&key);
    // Without our key there is nowhere to put the subkey either.
    if (!key)
        return;
    WritePagerRect(key);
    WriteColours(key);
    WriteCustomColours(key);
    WriteGeneralSettings(key);
    RegCloseKey(key);
    HKEY sticky;
    OpenStickyKey(&sticky);
    if (sticky)
        RegCloseKey(sticky);
}
