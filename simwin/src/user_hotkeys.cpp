// Registered hotkeys and synthesized keyboard input. A combination (the
// modifiers and one virtual key) belongs to one registration at a time, the
// program's or another program's; pressing it posts WM_HOTKEY to the
// registering window (wParam the id, lParam the modifiers and the key) in
// place of the key press.
#include "user_private.h"

#include <algorithm>

namespace simwin {
namespace user {

namespace {

constexpr UINT CombinationModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct Registration {
    HWND window;  // null: posted to the thread
    int id;
    UINT modifiers;  // CombinationModifiers only
    UINT virtualKey;
    bool foreign;  // held by another program
};
std::vector<Registration> registrations;
bool keyDown[256] = {};

const ResetStep resetHotkeys([] {
    registrations.clear();
    std::fill(std::begin(keyDown), std::end(keyDown), false);
});

std::vector<Registration>::iterator Holder(UINT modifiers, UINT virtualKey)
{
    return std::find_if(registrations.begin(), registrations.end(), [&](const Registration &r) {
        return r.modifiers == (modifiers & CombinationModifiers) && r.virtualKey == virtualKey;
    });
}

std::vector<Registration>::iterator Own(HWND window, int id)
{
    return std::find_if(registrations.begin(), registrations.end(), [&](const Registration &r) {
        return !r.foreign && r.window == window && r.id == id;
    });
}

bool Down(int a, int b, int c)
{
    return keyDown[a] || keyDown[b] || keyDown[c];
}

UINT HeldModifiers()
{
    UINT m = 0;
    if (Down(VK_MENU, VK_LMENU, VK_RMENU))
        m |= MOD_ALT;
    if (Down(VK_CONTROL, VK_LCONTROL, VK_RCONTROL))
        m |= MOD_CONTROL;
    if (Down(VK_SHIFT, VK_LSHIFT, VK_RSHIFT))
        m |= MOD_SHIFT;
    if (keyDown[VK_LWIN] || keyDown[VK_RWIN])
        m |= MOD_WIN;
    return m;
}

bool IsModifierKey(UINT vk)
{
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// The program's registration of the combination gets WM_HOTKEY; true when
// the press was a registered combination, the program's or another's.
bool DeliverHotkey(UINT modifiers, UINT virtualKey, bool *toProgram)
{
    auto it = Holder(modifiers, virtualKey);
    *toProgram = false;
    if (it == registrations.end())
        return false;
    if (it->foreign)
        return true;
    if (it->window && !Live(it->window))
        return true;
    *toProgram = true;
    PostInput(it->window, WM_HOTKEY, WPARAM(it->id), MAKELPARAM(it->modifiers, it->virtualKey));
    return true;
}

// A key that no hotkey takes goes to the focus window, as the system sends it.
void DeliverKey(const KEYBDINPUT &k, bool up)
{
    HWND focus = Focus();
    if (!Live(focus))
        return;
    bool alt = (HeldModifiers() & MOD_ALT) != 0;
    bool sys = alt && !(HeldModifiers() & MOD_CONTROL);
    UINT message = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    DWORD l = 1u | (DWORD(k.wScan & 0xFF) << 16);
    if (k.dwFlags & KEYEVENTF_EXTENDEDKEY)
        l |= 1u << 24;
    if (alt)
        l |= 1u << 29;
    if (up)
        l |= 3u << 30;
    PostInput(focus, message, WPARAM(k.wVk), LPARAM(l));
}

}  // namespace

// A destroyed window's combinations are free again; null frees every one of
// the program's (the end of its process).
void ForgetHotkeys(HWND window, bool everyOne)
{
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [&](const Registration &r) {
                                           return !r.foreign && (everyOne || r.window == window);
                                       }),
                        registrations.end());
}

}  // namespace user

using namespace user;

std::vector<HotkeyRecord> ProgramHotkeys()
{
    std::vector<HotkeyRecord> out;
    for (const Registration &r : registrations)
        if (!r.foreign)
            out.push_back({r.window, r.id, r.modifiers, r.virtualKey});
    return out;
}

bool PressHotkey(UINT modifiers, UINT virtualKey)
{
    bool toProgram = false;
    DeliverHotkey(modifiers, virtualKey, &toProgram);
    return toProgram;
}

void HoldHotkey(UINT modifiers, UINT virtualKey)
{
    if (Holder(modifiers, virtualKey) != registrations.end())
        return;
    registrations.push_back({nullptr, 0, modifiers & CombinationModifiers, virtualKey, true});
}

void ReleaseHeldHotkey(UINT modifiers, UINT virtualKey)
{
    auto it = Holder(modifiers, virtualKey);
    if (it != registrations.end() && it->foreign)
        registrations.erase(it);
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

BOOL WINAPI RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey)
{
    if (window) {
        Window *w = Live(window);
        if (!w) {
            SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->staged) {
            SetLastErrorValue(ERROR_WINDOW_OF_OTHER_THREAD);
            return FALSE;
        }
    }
    auto held = Holder(modifiers, virtualKey);
    auto own = Own(window, id);
    if (held != registrations.end() && held != own) {
        SetLastErrorValue(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    }
    // The same window and id again: the new combination takes the old one's place.
    if (own != registrations.end()) {
        own->modifiers = modifiers & CombinationModifiers;
        own->virtualKey = virtualKey;
        return TRUE;
    }
    registrations.push_back({window, id, modifiers & CombinationModifiers, virtualKey, false});
    return TRUE;
}

BOOL WINAPI UnregisterHotKey(HWND window, int id)
{
    auto own = Own(window, id);
    if (own == registrations.end()) {
        SetLastErrorValue(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    registrations.erase(own);
    return TRUE;
}

// Keyboard input only; a mouse or hardware event here is a test's mistake.
UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size)
{
    if (size != int(sizeof(INPUT)) || (!inputs && count)) {
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (UINT i = 0; i < count; ++i) {
        const INPUT &in = inputs[i];
        if (in.type != INPUT_KEYBOARD || (in.ki.dwFlags & (KEYEVENTF_UNICODE | KEYEVENTF_SCANCODE)))
            Fatal("SendInput: the layer makes keyboard input by virtual key only");
        UINT vk = in.ki.wVk & 0xFF;
        bool up = (in.ki.dwFlags & KEYEVENTF_KEYUP) != 0;
        if (!up && !IsModifierKey(vk)) {
            bool toProgram = false;
            if (DeliverHotkey(HeldModifiers(), vk, &toProgram)) {
                keyDown[vk] = true;
                continue;
            }
        }
        DeliverKey(in.ki, up);
        keyDown[vk] = !up;
    }
    return count;
}
