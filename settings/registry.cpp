// Loading and saving the settings in the current user's registry.
#include "settings.h"

// A stored number is 4 bytes of any type but text; anything else (missing,
// longer or shorter, a string, a subkey of that name) cannot be read.
static bool ReadDword(HKEY key, const char *name, DWORD *value)
{
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key, name, NULL, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    if (size != 4 || type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
        return false;
    *value = (DWORD)buffer[0] | ((DWORD)buffer[1] << 8) | ((DWORD)buffer[2] << 16) |
             ((DWORD)buffer[3] << 24);
    return true;
}

// Whether the key holds a value of that name, readable or not.
static bool HasValue(HKEY key, const char *name)
{
    return RegQueryValueExA(key, name, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
}

static void WriteDword(HKEY key, const char *name, DWORD value)
{
    BYTE data[4] = {(BYTE)(value & 0xFF), (BYTE)((value >> 8) & 0xFF), (BYTE)((value >> 16) & 0xFF),
                    (BYTE)((value >> 24) & 0xFF)};
    RegSetValueExA(key, name, 0, REG_DWORD, data, 4);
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

static int OpenSettingsKey(HKEY *key)
{
    return OpenKey(SETTINGS_KEY_PATH, key);
}

static int OpenStickyKey(HKEY *key)
{
    return OpenKey(STICKY_KEY_PATH, key);
}

// The stored pixel of an edge, relative to the screen.
static int RelativeEdge(const SettingsValue &v)
{
    return v.Kind == StoredAs::EdgeX ? PixelToRelativeX(*v.Edge) : PixelToRelativeY(*v.Edge);
}

static void WriteAll(HKEY key)
{
    for (const SettingsValue &v : SettingsValues) {
        DWORD value;
        if (v.Kind == StoredAs::EdgeX || v.Kind == StoredAs::EdgeY)
            value = (DWORD)RelativeEdge(v);
        else if (v.Kind == StoredAs::Colour)
            value = *v.Colour;
        else
            value = (DWORD)*v.Number;
        WriteDword(key, v.Name, value);
    }
}

// A stored pager that fits on the screen comes back at its size, moved just
// inside the screen if it was partly off; one that cannot be a pager (not
// wholly stored, inverted, too small to grab, larger than the screen) leaves
// the default rectangle in place.
void SetPagerRectInside(long long x, long long y, long long w, long long h, long long screenW,
                        long long screenH)
{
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

static void ReadPagerRect(HKEY key)
{
    DWORD stored[4] = {0, 0, 0, 0};  // left, right, top, bottom
    bool complete = true;
    int n = 0;
    for (const SettingsValue &v : SettingsValues)
        if (v.Group == SettingsGroup::PagerPlace && n < 4)
            complete &= ReadDword(key, v.Name, &stored[n++]);
    if (!complete || n != 4)
        return;

    long long x = RelativeToPixelX((int)stored[0]), y = RelativeToPixelY((int)stored[2]);
    long long w = RelativeToPixelX((int)stored[1]) - x, h = RelativeToPixelY((int)stored[3]) - y;
    long long screenW = SettingsDisplay.ScreenW, screenH = SettingsDisplay.ScreenH;
    // At least 13 pixels each way, as a pager must be to be grabbed.
    if (w < 13 || h < 13 || w > screenW || h > screenH)
        return;
    SetPagerRectInside(x, y, w, h, screenW, screenH);
}

// Each value on its own: one that cannot be read or is out of range leaves
// its field at the default, whatever the others hold.
static void ReadAll(HKEY key)
{
    ReadPagerRect(key);
    for (const SettingsValue &v : SettingsValues) {
        DWORD stored;
        if (v.Kind == StoredAs::EdgeX || v.Kind == StoredAs::EdgeY ||
            !ReadDword(key, v.Name, &stored))
            continue;
        if (v.Kind == StoredAs::Colour) {
            if (stored <= 0xFFFFFF)
                *v.Colour = stored;
            continue;
        }
        int value = (int)stored;
        if (value < v.Low && v.Raise)
            *v.Number = v.Low;
        else if (value >= v.Low && value <= v.High)
            *v.Number = value;
    }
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
    WriteAll(key);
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
        ReadAll(key);
        LoadStickyClasses();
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
    WriteAll(key);
    RegCloseKey(key);
    HKEY sticky;
    OpenStickyKey(&sticky);
    if (sticky) {
        SaveStickyClasses(sticky);
        RegCloseKey(sticky);
    }
}
