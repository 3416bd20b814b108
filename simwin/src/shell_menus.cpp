// Menus: items with type, state, id, text and submenu; popup tracking that
// asks the test's responder which item the user picks.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "simwin_desktop.h"
#include "simwin_shell.h"

namespace simwin {
namespace {

const UINT kTypeBits = MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
                       MF_MENUBREAK | MF_RIGHTJUSTIFY;
const UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct Item {
    UINT type = 0;
    UINT state = 0;
    UINT_PTR id = 0;  // a popup item's id is its submenu's handle, as in Win32
    std::string text;
    HMENU submenu = nullptr;
};

struct Menu {
    bool popup = true;
    std::vector<Item> items;
};

std::map<HMENU, Menu> &Menus()
{
    static std::map<HMENU, Menu> menus;
    return menus;
}

std::vector<TrackedMenu> &Tracked()
{
    static std::vector<TrackedMenu> tracked;
    return tracked;
}

std::function<UINT(const TrackedMenu &)> &Responder()
{
    static std::function<UINT(const TrackedMenu &)> responder;
    return responder;
}

bool tracking = false;      // a popup menu is open
bool endRequested = false;  // EndMenu while it is open

const ResetStep resetMenus([] {
    Menus().clear();
    Tracked().clear();
    Responder() = nullptr;
    tracking = false;
    endRequested = false;
});

Menu *MenuOf(HMENU menu)
{
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

// The item a position or command names. By command the submenus are searched
// depth-first in item order, as Win32 does; `owner` receives the menu
// holding the item and `index` its position there.
Item *FindItem(HMENU menu, UINT position, UINT flags, HMENU *owner = nullptr,
               size_t *index = nullptr, int depth = 0)
{
    Menu *m = MenuOf(menu);
    if (!m || depth > 32)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        if (index)
            *index = position;
        return &m->items[position];
    }
    Item *popupMatch = nullptr;
    HMENU popupOwner = nullptr;
    size_t popupIndex = 0;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item &item = m->items[i];
        if (item.type & MF_POPUP) {
            if (Item *found = FindItem(item.submenu, position, flags, owner, index, depth + 1))
                return found;
            if (!popupMatch && UINT(item.id) == position)
                popupMatch = &item, popupOwner = menu, popupIndex = i;
        } else if (UINT(item.id) == position) {
            if (owner)
                *owner = menu;
            if (index)
                *index = i;
            return &item;
        }
    }
    if (popupMatch) {
        if (owner)
            *owner = popupOwner;
        if (index)
            *index = popupIndex;
    }
    return popupMatch;
}

void DestroyTree(HMENU menu, int depth)
{
    Menu *m = MenuOf(menu);
    if (!m || depth > 32)
        return;
    std::vector<Item> items = std::move(m->items);
    Menus().erase(menu);
    for (const Item &item : items)
        if (item.type & MF_POPUP)
            DestroyTree(item.submenu, depth + 1);
}

bool MakeItem(UINT flags, UINT_PTR idNewItem, LPCSTR newItem, Item *out)
{
    out->type = flags & kTypeBits;
    out->state = flags & kStateBits;
    out->id = idNewItem;
    out->submenu = nullptr;
    out->text.clear();
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNewItem);
        if (!MenuOf(sub))
            return false;
        out->submenu = sub;
    }
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && newItem)
        out->text = newItem;
    // A separator reads back as grayed and disabled (GetMenuState 0x803 under Wine).
    if (flags & MF_SEPARATOR)
        out->state |= MF_GRAYED | MF_DISABLED;
    return true;
}

bool Selectable(const Item &item)
{
    return !(item.type & (MF_SEPARATOR | MF_POPUP)) && !(item.state & (MF_GRAYED | MF_DISABLED));
}

// Without a responder the menu reads the keys already queued for the thread:
// Up and Down move the highlight over the items, Enter picks, Escape cancels.
UINT ReadQueuedKeys(HMENU menu, HWND owner)
{
    Menu *m = MenuOf(menu);
    if (!m)
        return 0;
    int highlight = -1;
    MSG msg;
    while (!endRequested && PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (msg.message != WM_KEYDOWN)
            continue;
        int count = int(m->items.size());
        if (msg.wParam == VK_DOWN || msg.wParam == VK_UP) {
            int step = msg.wParam == VK_DOWN ? 1 : -1;
            for (int tries = 0; tries < count; ++tries) {
                highlight =
                    highlight < 0 ? (step > 0 ? 0 : count - 1) : (highlight + step + count) % count;
                if (!(m->items[highlight].type & MF_SEPARATOR))
                    break;
            }
            const Item &item = m->items[highlight];
            UINT bits = (item.type | item.state) & 0xFFFF;
            SendMessageA(owner, WM_MENUSELECT,
                         MAKEWPARAM((item.type & MF_POPUP) ? highlight : item.id, bits | MF_HILITE),
                         LPARAM(menu));
        } else if (msg.wParam == VK_RETURN) {
            if (highlight >= 0 && Selectable(m->items[highlight]))
                return UINT(m->items[highlight].id);
            if (highlight >= 0)
                continue;
            return 0;
        } else if (msg.wParam == VK_ESCAPE) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

std::vector<MenuItem> MenuItems(HMENU menu)
{
    std::vector<MenuItem> out;
    Menu *m = MenuOf(menu);
    if (!m)
        return out;
    for (const Item &item : m->items) {
        MenuItem mi;
        mi.id = (item.type & MF_POPUP) ? 0 : UINT(item.id);
        mi.text = item.text;
        mi.separator = (item.type & MF_SEPARATOR) != 0;
        mi.checked = (item.state & MF_CHECKED) != 0;
        mi.grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
        mi.submenu = item.submenu;
        out.push_back(mi);
    }
    return out;
}

bool IsLiveMenu(HMENU menu)
{
    return MenuOf(menu) != nullptr;
}
int LiveMenuCount()
{
    return int(Menus().size());
}
void SetMenuResponder(std::function<UINT(const TrackedMenu &)> responder)
{
    Responder() = std::move(responder);
}
const std::vector<TrackedMenu> &TrackedMenus()
{
    return Tracked();
}

}  // namespace simwin

using namespace simwin;

HMENU WINAPI CreatePopupMenu(void)
{
    HMENU menu = NewHandle<HMENU>();
    Menus()[menu].popup = true;
    return menu;
}

BOOL WINAPI IsMenu(HMENU menu)
{
    return MenuOf(menu) ? TRUE : FALSE;
}

// Destroys the submenus attached to it as well.
BOOL WINAPI DestroyMenu(HMENU menu)
{
    if (!MenuOf(menu))
        return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    Menu *m = MenuOf(menu);
    Item item;
    if (!m || !MakeItem(flags, idNewItem, newItem, &item))
        return FALSE;
    m->items.push_back(item);
    return TRUE;
}

// Replaces the item whole; a submenu it opened and no longer opens is destroyed.
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    Item *item = FindItem(menu, position, flags);
    Item replacement;
    if (!item || !MakeItem(flags, idNewItem, newItem, &replacement))
        return FALSE;
    HMENU old = (item->type & MF_POPUP) ? item->submenu : nullptr;
    *item = replacement;
    if (old && old != replacement.submenu)
        DestroyTree(old, 0);
    return TRUE;
}

// The previous check state, or -1 when there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check)
{
    Item *item = FindItem(menu, idCheckItem, check);
    if (!item)
        return DWORD(-1);
    DWORD previous = item->state & MF_CHECKED;
    if (check & MF_CHECKED)
        item->state |= MF_CHECKED;
    else
        item->state &= ~UINT(MF_CHECKED);
    return previous;
}

// The previous MF_GRAYED and MF_DISABLED bits, or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable)
{
    Item *item = FindItem(menu, idEnableItem, enable);
    if (!item)
        return -1;
    UINT previous = item->state & (MF_GRAYED | MF_DISABLED);
    item->state =
        (item->state & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    Menu *m = MenuOf(menu);
    return m ? int(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    Menu *m = MenuOf(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return UINT(-1);
    const Item &item = m->items[position];
    return (item.type & MF_POPUP) ? UINT(-1) : UINT(item.id);
}

int WINAPI GetMenuStringA(HMENU menu, UINT idItem, LPSTR text, int maxCount, UINT flags)
{
    Item *item = FindItem(menu, idItem, flags);
    if (!item)
        return 0;
    if (item->type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) {
        if (text && maxCount > 0)
            text[0] = 0;
        return 0;
    }
    int length = int(item->text.size());
    if (!text || maxCount <= 0)
        return length;
    // Measured under Wine: a text that does not fit fills all maxCount bytes,
    // with no terminating zero, and maxCount - 1 is returned.
    if (length < maxCount) {
        std::memcpy(text, item->text.c_str(), size_t(length) + 1);
        return length;
    }
    std::memcpy(text, item->text.data(), size_t(maxCount));
    return maxCount - 1;
}

// Type and state bits; for a submenu item the low byte holds them and the
// high byte the submenu's item count.
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags)
{
    Item *item = FindItem(menu, id, flags);
    if (!item)
        return UINT(-1);
    UINT bits = item->type | item->state;
    if (item->type & MF_POPUP) {
        Menu *sub = MenuOf(item->submenu);
        UINT count = sub ? UINT(sub->items.size()) : 0;
        return (count << 8) | (bits & 0xFF);
    }
    return bits;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    Menu *m = MenuOf(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return nullptr;
    const Item &item = m->items[position];
    return (item.type & MF_POPUP) ? item.submenu : nullptr;
}

BOOL WINAPI EndMenu(void)
{
    if (tracking)
        endRequested = true;
    return TRUE;
}

// Modal: the responder (or, without one, the keys already queued) picks an
// item while the menu is open. The owner hears of the tracking as under Wine:
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, then at the close
// WM_UNINITMENUPOPUP, WM_MENUSELECT (0, 0xFFFF) and WM_EXITMENULOOP. A picked
// command reaches the owner as a posted WM_COMMAND; with TPM_RETURNCMD it is
// returned instead. Without TPM_RETURNCMD the result is TRUE also when the
// menu was cancelled (measured under Wine).
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                           const RECT *rect)
{
    (void)reserved, (void)rect;
    if (!MenuOf(menu) || !IsLiveWindow(owner))
        return FALSE;
    if (tracking && !(flags & TPM_RECURSE))
        return FALSE;
    if (ShouldFail(Op::TrackPopupMenu))
        return FALSE;
    TrackedMenu record{menu, flags, x, y, owner};
    Tracked().push_back(record);
    bool outer = tracking;
    tracking = true;
    endRequested = false;
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, WPARAM(menu), 0);
    SendMessageA(owner, WM_INITMENUPOPUP, WPARAM(menu), 0);
    UINT chosen = Responder() ? Responder()(record) : ReadQueuedKeys(menu, owner);
    bool ended = endRequested;
    tracking = outer;
    endRequested = false;
    if (ended || !MenuOf(menu))
        chosen = 0;
    if (chosen) {
        Item *item = FindItem(menu, chosen, MF_BYCOMMAND);
        if (!item || !Selectable(*item)) {
            std::fprintf(stderr,
                         "simwin: the menu responder chose %u, which is not a selectable item\n",
                         chosen);
            chosen = 0;
        }
    }
    if (IsLiveWindow(owner)) {
        SendMessageA(owner, WM_UNINITMENUPOPUP, WPARAM(menu), 0);
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen && IsLiveWindow(owner))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(LOWORD(chosen), 0), 0);
    return TRUE;
}
