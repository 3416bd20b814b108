// Switching by keyboard: the Ctrl+Alt hotkeys, registered on the hidden main
// window while the manager runs and "Activate Hotkeys" is on.
#include "app.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

HotkeysRecord Hotkeys;

// Per shift state, the four arrows then the digits 1 to 9.
enum { KeysPerShift = 13 };

static UINT HotkeyModifiers(int index)
{
    return MOD_CONTROL | MOD_ALT | (index >= KeysPerShift ? MOD_SHIFT : 0);
}

static UINT HotkeyVirtualKey(int index)
{
    static const UINT Arrows[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    int key = index % KeysPerShift;
    return key < 4 ? Arrows[key] : (UINT)('1' + key - 4);
}

void HotkeyName(int index, char *name)
{
    static const char *const Arrows[4] = {"Left", "Right", "Up", "Down"};
    int key = index % KeysPerShift;
    const char *shift = index >= KeysPerShift ? "Shift+" : "";
    if (key < 4)
        wsprintfA(name, "Ctrl+Alt+%s%s", shift, Arrows[key]);
    else
        wsprintfA(name, "Ctrl+Alt+%s%d", shift, key - 3);
}

// What the tip says of the combinations other programs hold: the first one
// and how many more, so that it fits in the tip.
bool HotkeyTakenNote(char *note)
{
    if (Hotkeys.TakenCount <= 0)
        return false;
    char name[24];
    HotkeyName(Hotkeys.FirstTaken, name);
    if (Hotkeys.TakenCount == 1)
        wsprintfA(note, "%s taken", name);
    else
        wsprintfA(note, "%s +%d taken", name, Hotkeys.TakenCount - 1);
    return true;
}

static void NoteTaken(int count, int first)
{
    if (count == Hotkeys.TakenCount && (count == 0 || first == Hotkeys.FirstTaken))
        return;
    Hotkeys.TakenCount = count;
    Hotkeys.FirstTaken = first;
    RefreshTrayTip();
}

void RegisterDeskHotkeys()
{
    if (!Settings.HotkeysOn || !TrayMenus.Enabled || App.SessionShutDown ||
        App.MainWindow == nullptr)
        return;
    int taken = 0, first = 0;
    for (int i = 0; i < HotkeyCount; i++) {
        if (Hotkeys.Registered[i])
            continue;
        // One another program holds stays its own; the rest work.
        if (RegisterHotKey(App.MainWindow, HotkeyIdFirst + i, HotkeyModifiers(i),
                           HotkeyVirtualKey(i))) {
            Hotkeys.Registered[i] = true;
        } else if (taken++ == 0) {
            first = i;
        }
    }
    NoteTaken(taken, first);
}

void UnregisterDeskHotkeys()
{
    for (int i = 0; i < HotkeyCount; i++) {
        if (Hotkeys.Registered[i])
            UnregisterHotKey(App.MainWindow, HotkeyIdFirst + i);
        Hotkeys.Registered[i] = false;
    }
    NoteTaken(0, 0);
}

void OnHotkey(int id)
{
    int index = id - HotkeyIdFirst;
    if (index < 0 || index >= HotkeyCount || !Hotkeys.Registered[index])
        return;
    // Pressed just before Turn Off or the end of the session, read after it.
    if (!TrayMenus.Enabled || App.SessionShutDown || Pager.PagerWindow == nullptr)
        return;
    // A switch would move and rescan the windows under the drag.
    if (Pager.BoxDragActive)
        return;
    static const int Steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int key = index % KeysPerShift;
    Quadrant target;
    bool found = key < 4 ? NeighbourOfActive(Steps[key][0], Steps[key][1], &target)
                         : NumberedQuadrant(key - 3, &target);
    if (!found)
        return;
    if (index >= KeysPerShift) {
        HWND foreground = GetForegroundWindow();
        // It stays the foreground window where it went: the follow step has
        // nothing to switch to for it.
        if (CarryWindowToQuadrant(foreground, target))
            Pager.LastForeground = foreground;
    } else {
        SwitchToQuadrant(target);
    }
    RefreshPager(false);
}
