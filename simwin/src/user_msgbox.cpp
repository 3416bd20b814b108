// MessageBoxA: recorded, answered by the test's responder while it is "open".
// The responder may Advance(), and the nested loop goes on dispatching timer
// ticks and posted messages meanwhile, as under a real message box.
#include "user_private.h"

namespace simwin {

namespace {

std::vector<MessageBoxRecord> &Boxes()
{
    static std::vector<MessageBoxRecord> boxes;
    return boxes;
}
std::function<int(const MessageBoxRecord &)> responder;
const ResetStep resetBoxes([] {
    Boxes().clear();
    responder = nullptr;
});

// Without a responder the box is closed with its default button.
int DefaultButton(UINT type)
{
    static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
    static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
    static const int third[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL};
    UINT kind = type & MB_TYPEMASK;
    if (kind > 5)
        return IDOK;
    switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2:
        return second[kind];
    case MB_DEFBUTTON3:
        return third[kind];
    default:
        return first[kind];
    }
}

}  // namespace

const std::vector<MessageBoxRecord> &MessageBoxes()
{
    return Boxes();
}
void ClearMessageBoxes()
{
    Boxes().clear();
}
void SetMessageBoxResponder(std::function<int(const MessageBoxRecord &)> r)
{
    responder = std::move(r);
}

}  // namespace simwin

using namespace simwin;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) {
        user::SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The active window is told to end its modes first, as when any modal
    // window comes up: its default handling lets go of the mouse.
    if (HWND active = GetActiveWindow())
        SendMessageA(active, WM_CANCELMODE, 0, 0);
    // A null caption is shown as "Error", as Win32 does.
    MessageBoxRecord record = {owner, text ? text : "", caption ? caption : "Error", type, Now()};
    Boxes().push_back(record);
    if (!responder)
        return DefaultButton(type);
    std::function<int(const MessageBoxRecord &)> answer = responder;
    return answer(record);
}
