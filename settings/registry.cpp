// Loading and saving the settings in the current user's registry.
#include "settings.h"

#include <climits>

#include "../desk/desk.h"

// The longest dwell before a switch and delay before a title, in 100 ms
// ticks, that a stored value may ask for: beyond ten seconds the feature
// would seem broken.
enum { MaxTickCount = 100 };

// A stored number is 4 bytes of any type but text; anything else (missing,
// longer or shorter, a string, a subkey of that name) cannot be read.
static int ReadDword(HKEY key, const char *name, DWORD *value)
{
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key, name, NULL, &type, buffer, &size) != ERROR_SUCCESS)
        return 0;
    if (size != 4 || type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
        return 0;
    *value = (DWORD)buffer[0] | ((DWORD)buffer[1] << 8) | ((DWORD)buffer[2] << 16) |
             ((DWORD)buffer[3] << 24);
    return 1;
}

// Whether the key holds a value of that name, readable or not.
static int HasValue(HKEY key, const char *name)
{
    return RegQueryValueExA(key, name, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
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

// A stored pager that fits on the screen comes back at its size, moved just
// inside the screen if it was partly off; one that cannot be a pager (not
// wholly stored, inverted, too small to grab, larger than the screen) leaves
// the default rectangle in place.
static void ReadPagerRect(HKEY key)
{
    DWORD left = 0, right = 0, top = 0, bottom = 0;
    int complete = ReadDword(key, "xLeftRelativePosition", &left);
    complete &= ReadDword(key, "xRightRelativePosition", &right);
    complete &= ReadDword(key, "yTopRelativePosition", &top);
    complete &= ReadDword(key, "yBottomRelativePosition", &bottom);
    if (!complete)
        return;

    long long x = RelativeToPixelX((int)left), y = RelativeToPixelY((int)top);
    long long w = RelativeToPixelX((int)right) - x, h = RelativeToPixelY((int)bottom) - y;
    long long screenW = DeskGeometry.ScreenW, screenH = DeskGeometry.ScreenH;
    // At least 13 pixels each way, as a pager must be to be grabbed.
    if (w < 13 || h < 13 || w > screenW || h > screenH)
        return;
    if (x < 0)
        x = 0;
    if (x + w > screenW)
        x = screenW - w;
    if (y < 0)
        y = 0;
    if (y + h > screenH)
        y = screenH - h;
    RECT &r = Settings.PagerRect;
    r.left = (LONG)x;
    r.top = (LONG)y;
    r.right = (LONG)(x + w);
    r.bottom = (LONG)(y + h);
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

// What a stored number may be. One below `low` is raised to it when `raise`
// is set (a negative dwell means none, a delay below one tick is one tick);
// any other number out of range, or one that cannot be read, leaves the
// field at its default.
struct NumberRule {
    const char *name;
    int *field;
    int low, high;
    int raise;
};

static void ReadNumbers(HKEY key, const NumberRule *rules, int count)
{
    for (int i = 0; i < count; i++) {
        const NumberRule &v = rules[i];
        DWORD stored;
        if (!ReadDword(key, v.name, &stored))
            continue;
        int value = (int)stored;
        if (value < v.low && v.raise)
            *v.field = v.low;
        else if (value >= v.low && value <= v.high)
            *v.field = value;
    }
}

// Colours are 0x00BBGGRR; a stored value with a high byte is no colour.
static void ReadColour(HKEY key, const char *name, COLORREF *field)
{
    DWORD value;
    if (ReadDword(key, name, &value) && value <= 0xFFFFFF)
        *field = value;
}

static void ReadColours(HKEY key)
{
    static const struct {
        const char *name;
        COLORREF *field;
    } colours[] = {
        {"BackgroundColor", &Settings.BackgroundColor}, {"GridColor", &Settings.GridColor},
        {"BoxColor", &Settings.BoxColor},               {"OutlineColor", &Settings.OutlineColor},
        {"AQBackColor", &Settings.AQBackColor},         {"AQLineColor", &Settings.AQLineColor},
    };
    for (const auto &c : colours)
        ReadColour(key, c.name, c.field);
    // Handed to the pen as its style: solid, dashed or dotted only.
    static const NumberRule lineType[] = {{"AQLineType", &Settings.AQLineType, PS_SOLID, PS_DOT, 0}};
    ReadNumbers(key, lineType, 1);
    char name[16];
    for (int i = 0; i < 16; i++) {
        CustomColourName(i, name);
        ReadColour(key, name, &Settings.CustomColors[i]);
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
    WriteDword(key, "HotkeysOn", (DWORD)Settings.HotkeysOn);
}

static const NumberRule GeneralNumbers[] = {
    {"AQSSensitivity", &Settings.AQSSensitivity, 0, MaxTickCount, 1},
    {"StartSeen", &Settings.StartSeen, 0, 1, 0},
    {"SwitchToActive", &Settings.SwitchToActive, 0, 1, 0},
    {"AlwaysOnTop", &Settings.AlwaysOnTop, 0, 1, 0},
    {"Wrapping", &Settings.Wrapping, 0, 1, 0},
    // Missing from a key of a program without hotkeys: the default stays.
    {"HotkeysOn", &Settings.HotkeysOn, 0, 1, 0},
    {"Version", &Settings.Version, INT_MIN, INT_MAX, 0},
    {"AQSOn", &Settings.AQSOn, 0, 1, 0},
    {"ToolTipsOn", &Settings.ToolTipsOn, 0, 1, 0},
    {"ToolTipDelay", &Settings.ToolTipDelay, 1, MaxTickCount, 1},
    // The grid in force divides the pager and picks the tray pictures.
    {"Rows", &DeskGeometry.Rows, 1, 3, 0},
    {"Columns", &DeskGeometry.Columns, 1, 3, 0},
};

static void ReadGeneralSettings(HKEY key)
{
    ReadNumbers(key, GeneralNumbers, (int)(sizeof(GeneralNumbers) / sizeof(GeneralNumbers[0])));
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
    if (disposition == REG_CREATED_NEW_KEY || !HasValue(key, "Version")) {
        // A key without "Version" was never written by us.
        FirstRun(key);
    } else {
        // Every value starts at its default; each stored one that can be
        // used replaces it, whatever the others hold.
        ApplyAllDefaults();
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
