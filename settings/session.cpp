// The manager's running state in the "Session" subkey: written as it changes,
// value by value, read once at start.
#include "settings.h"

// Keeps the registry in step with the running state by comparing two records. LoadSession fills
// StoredSession with whatever could be read and notes which parts are known; StoreSession then
// writes the parts of Session that differ or are unknown, and updates StoredSession only after a
// write succeeds. Both walk one table of values, where an entry's position is also its bit in
// KnownValues.
SessionRecord Session;
SessionRecord StoredSession;

// Every Win32 system is little-endian, so a record's memory is its stored form.
static_assert(sizeof(SessionWindowRecord) == 16, "four DWORDs a window, nothing between");

// A member pointer rather than an address, so one entry serves both Session and StoredSession.
struct SessionValue {
    const char *Name;
    DWORD SessionRecord::*Field;
};

// The order fixes the bits: "Running" is 1, "Columns", the fourth, is 8.
static const SessionValue SessionValues[] = {
    {"Running", &SessionRecord::Running},
    {"ActiveColumn", &SessionRecord::ActiveColumn},
    {"ActiveRow", &SessionRecord::ActiveRow},
    {"Columns", &SessionRecord::Columns},
    {"Rows", &SessionRecord::Rows},
    {"ScreenWidth", &SessionRecord::ScreenWidth},
    {"ScreenHeight", &SessionRecord::ScreenHeight},
};

static_assert(sizeof(SessionValues) / sizeof(SessionValues[0]) == 7,
              "SessionValuesAllKnown has a bit for each");

static const char WindowsValue[] = "Windows";

// Creates the subkey if it is missing. The caller closes the key; NULL means it could not be
// opened.
static HKEY OpenSessionKey()
{
    char noClass[1] = "";
    DWORD disposition = 0;
    HKEY key = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SESSION_KEY_PATH, 0, noClass, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, NULL, &key, &disposition) != ERROR_SUCCESS)
        return NULL;
    return key;
}

static bool WriteDword(HKEY key, const char *name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&value, 4) == ERROR_SUCCESS;
}

// Unequal counts end the comparison before the loop, so it only indexes as far as the stored
// count. The same windows in another order count as different.
static bool SameWindows(const SessionRecord &a, const SessionRecord &b)
{
    if (a.WindowCount != b.WindowCount)
        return false;
    for (int i = 0; i < a.WindowCount; i++) {
        const SessionWindowRecord &x = a.Windows[i], &y = b.Windows[i];
        if (x.Handle != y.Handle || x.ProcessId != y.ProcessId || x.Column != y.Column ||
            x.Row != y.Row)
            return false;
    }
    return true;
}

// Keeps reads and copies inside the Windows array: -1 becomes 0, 1500 becomes 1024.
static int BoundedCount(int count)
{
    return count < 0 ? 0 : (count > MaxSessionWindows ? MaxSessionWindows : count);
}

void LoadSession()
{
    SessionRecord &s = StoredSession;
    // Cleared before the key is opened, so after a failed open everything is unknown and the next
    // StoreSession writes it all.
    s.KnownValues = 0;
    s.WindowsKnown = false;
    s.WindowCount = 0;
    for (const SessionValue &v : SessionValues)
        s.*v.Field = 0;
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SESSION_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    unsigned bit = 1;
    for (const SessionValue &v : SessionValues) {
        DWORD value = 0, size = 4, type = REG_NONE;
        if (RegQueryValueExA(key, v.Name, NULL, &type, (BYTE *)&value, &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == 4) {
            s.*v.Field = value;
            s.KnownValues |= bit;
        }
        // Shifts for unreadable values too, or later bits would belong to the wrong entries.
        bit <<= 1;
    }
    // Too long a value does not fit and is not read at all.
    DWORD size = sizeof(s.Windows), type = REG_NONE;
    if (RegQueryValueExA(key, WindowsValue, NULL, &type, (BYTE *)s.Windows, &size) ==
            ERROR_SUCCESS &&
        type == REG_BINARY && size % sizeof(SessionWindowRecord) == 0) {
        // 48 bytes give 3 windows; 0 bytes is a known, empty list.
        s.WindowCount = (int)(size / sizeof(SessionWindowRecord));
        s.WindowsKnown = true;
    }
    RegCloseKey(key);
}

void StoreSession()
{
    const SessionRecord &now = Session;
    SessionRecord &stored = StoredSession;
    unsigned changed = 0, bit = 1;
    for (const SessionValue &v : SessionValues) {
        // An unknown value is written even when both fields are 0.
        if (!(stored.KnownValues & bit) || stored.*v.Field != now.*v.Field)
            changed |= bit;
        bit <<= 1;
    }
    const int count = BoundedCount(now.WindowCount);
    bool windowsChanged = !stored.WindowsKnown || !SameWindows(stored, now);
    // Leaves before the key is opened, so an unchanged state costs no registry call.
    if (changed == 0 && !windowsChanged)
        return;
    HKEY key = OpenSessionKey();
    if (key == NULL)
        return;
    bit = 1;
    for (const SessionValue &v : SessionValues) {
        // What could not be written is tried again at the next change.
        if ((changed & bit) && WriteDword(key, v.Name, now.*v.Field)) {
            stored.*v.Field = now.*v.Field;
            stored.KnownValues |= bit;
        }
        bit <<= 1;
    }
    if (windowsChanged &&
        RegSetValueExA(key, WindowsValue, 0, REG_BINARY, (const BYTE *)now.Windows,
                       (DWORD)(count * sizeof(SessionWindowRecord))) == ERROR_SUCCESS) {
        for (int i = 0; i < count; i++)
            stored.Windows[i] = now.Windows[i];
        // Set only after a successful write; otherwise the list still differs and is retried.
        stored.WindowCount = count;
        stored.WindowsKnown = true;
    }
    RegCloseKey(key);
}

// Uses neither record, so it needs no earlier LoadSession.
void ClearSessionMark()
{
    HKEY key = OpenSessionKey();
    if (key == NULL)
        return;
    WriteDword(key, "Running", 0);
    RegCloseKey(key);
}
