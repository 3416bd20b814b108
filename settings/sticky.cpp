// The sticky window classes and their subkey.
#include "settings.h"

StickyClassesRecord StickyClasses;

static int FindIn(char (*names)[StickyClassChars + 1], int count, const char *name)
{
    for (int i = 0; i < count; i++)
        if (lstrcmpiA(names[i], name) == 0)
            return i;
    return -1;
}

int FindStickyClass(const char *name)
{
    return FindIn(StickyClasses.Names, StickyClasses.Count, name);
}

bool AddStickyClass(const char *name)
{
    StickyClassesRecord &s = StickyClasses;
    if (FindStickyClass(name) >= 0)
        return true;
    int length = lstrlenA(name);
    if (length <= 0 || length > StickyClassChars || s.Count >= MaxStickyClasses)
        return false;
    lstrcpyA(s.Names[s.Count++], name);
    return true;
}

void RemoveStickyClass(const char *name)
{
    StickyClassesRecord &s = StickyClasses;
    int i = FindStickyClass(name);
    if (i < 0)
        return;
    s.Count--;
    if (i != s.Count)
        lstrcpyA(s.Names[i], s.Names[s.Count]);
}

// Only a REG_DWORD 1 marks a class; anything else in the subkey (text, other
// numbers, names too long for a class, subkeys) is not ours and is left
// alone. The look is bounded: a subkey filled by someone else costs at most
// MaxStickyValuesExamined reads.
void LoadStickyClasses()
{
    StickyClassesRecord &s = StickyClasses;
    s.Count = 0;
    s.StoredCount = 0;
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, STICKY_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0; index < (DWORD)MaxStickyValuesExamined && s.Count < MaxStickyClasses;
         index++) {
        char name[StickyClassChars + 1] = {0};
        DWORD nameLength = sizeof(name);
        BYTE data[4] = {0, 0, 0, 0};
        DWORD size = sizeof(data);
        DWORD type = REG_NONE;
        LONG result = RegEnumValueA(key, index, name, &nameLength, NULL, &type, data, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // A name too long or data larger than a number: not a class of ours.
        if (result != ERROR_SUCCESS || type != REG_DWORD || size != 4)
            continue;
        name[StickyClassChars] = '\0';
        DWORD value = (DWORD)data[0] | ((DWORD)data[1] << 8) | ((DWORD)data[2] << 16) |
                      ((DWORD)data[3] << 24);
        if (value != 1 || !AddStickyClass(name))
            continue;
        if (FindIn(s.Stored, s.StoredCount, name) < 0)
            lstrcpyA(s.Stored[s.StoredCount++], name);
    }
    RegCloseKey(key);
}

// The subkey holds the sticky classes; a class made normal in this run is
// removed from it.
void SaveStickyClasses(HKEY key)
{
    StickyClassesRecord &s = StickyClasses;
    for (int i = 0; i < s.StoredCount; i++)
        if (FindStickyClass(s.Stored[i]) < 0)
            RegDeleteValueA(key, s.Stored[i]);
    const BYTE one[4] = {1, 0, 0, 0};
    for (int i = 0; i < s.Count; i++) {
        RegSetValueExA(key, s.Names[i], 0, REG_DWORD, one, 4);
        lstrcpyA(s.Stored[i], s.Names[i]);
    }
    s.StoredCount = s.Count;
}
