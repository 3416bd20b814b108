// The notification area: icons kept per (window, id) with picture and tip.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "internal.h"
#include "simwin_desktop.h"
#include "simwin_shell.h"

namespace simwin {
namespace {

std::vector<TrayIcon> &Tray()
{
    static std::vector<TrayIcon> icons;
    return icons;
}
const ResetStep resetTray([] { Tray().clear(); });

// Calls by message; NIM_ADD to NIM_SETVERSION are 0 to 4, others share a slot.
enum { CountedMessages = 6 };
int TrayCalls[CountedMessages];
const ResetStep resetTrayCalls([] { memset(TrayCalls, 0, sizeof TrayCalls); });

int CountSlot(DWORD message)
{
    return message < CountedMessages - 1 ? int(message) : CountedMessages - 1;
}

TrayIcon *FindIcon(HWND window, UINT id)
{
    for (TrayIcon &icon : Tray())
        if (icon.window == window && icon.id == id)
            return &icon;
    return nullptr;
}

// Only the fields that uFlags names change.
void Apply(TrayIcon *icon, const NOTIFYICONDATAA *data)
{
    if (data->uFlags & NIF_MESSAGE)
        icon->callbackMessage = data->uCallbackMessage;
    if (data->uFlags & NIF_ICON)
        icon->icon = data->hIcon;
    if (data->uFlags & NIF_TIP)
        icon->tip.assign(data->szTip, strnlen(data->szTip, sizeof data->szTip - 1));
}

}  // namespace

void ForgetDeadWindowsTrayIcons()
{
    std::vector<TrayIcon> &icons = Tray();
    for (size_t i = icons.size(); i-- > 0;)
        if (!IsLiveWindow(icons[i].window))
            icons.erase(icons.begin() + long(i));
}

std::vector<TrayIcon> TrayIcons()
{
    return Tray();
}

void ClickTrayIcon(UINT id, UINT mouseMessage)
{
    for (const TrayIcon &icon : Tray()) {
        if (icon.id != id)
            continue;
        // The shell delivers the mouse message in lParam and the icon id in
        // wParam; sent from the caller's context so its effect is there on return.
        if (icon.callbackMessage && IsLiveWindow(icon.window))
            SendMessageA(icon.window, icon.callbackMessage, WPARAM(icon.id), LPARAM(mouseMessage));
        return;
    }
}

int TrayCallCount(DWORD message)
{
    return TrayCalls[CountSlot(message)];
}

void RestartTaskbar()
{
    Tray().clear();
    // The shell's own broadcast: every top-level window hears it, hidden ones too.
    SendMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

}  // namespace simwin

using namespace simwin;

BOOL WINAPI Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData)
{
    TrayCalls[CountSlot(dwMessage)]++;
    if (!lpData || lpData->cbSize < NOTIFYICONDATAA_V1_SIZE)
        return FALSE;
    if (ShouldFail(Op::Shell_NotifyIconA))
        return FALSE;
    TrayIcon *icon = FindIcon(lpData->hWnd, lpData->uID);
    switch (dwMessage) {
    case NIM_ADD: {
        if (icon)
            return FALSE;
        TrayIcon added{lpData->hWnd, lpData->uID, 0, nullptr, std::string()};
        Apply(&added, lpData);
        Tray().push_back(added);
        return TRUE;
    }
    case NIM_MODIFY:
        if (!icon)
            return FALSE;
        Apply(icon, lpData);
        return TRUE;
    case NIM_DELETE:
        if (!icon)
            return FALSE;
        Tray().erase(Tray().begin() + (icon - Tray().data()));
        return TRUE;
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
        return icon ? TRUE : FALSE;
    default:
        return FALSE;
    }
}
