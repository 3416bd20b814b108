// The control side of the windows for tests: staged foreign windows, the
// program's process ending, leak counts, the moves made and the enumeration
// hook.
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

// Empty unless a test sets one, and calling an empty std::function throws, so it must be tested
// before each call.
std::function<void(int, HWND)> enumerationHook;

namespace {
std::vector<MoveRecord> moves;

const ResetStep resetControl([] {
    enumerationHook = nullptr;
    moves.clear();
});
}  // namespace

void Record(HWND h, int x, int y, UINT flags)
{
    moves.push_back({h, x, y, flags});
}

}  // namespace user

using namespace user;

int LiveWindowCount()
{
    int n = 0;
    // Dead windows can still be in the list, hence the test of alive.
    for (auto &w : AllWindows())
        if (w->alive && w->counted)
            ++n;
    return n;
}

void EndProcess()
{
    // The windows must go before the tray icons: ForgetDeadWindowsTrayIcons drops just the icons
    // whose window is no longer live.
    ForgetProcessWindows();
    ForgetProcessQueue();
    ForgetCallbacks();
    ForgetInputWindow(nullptr);
    // With true, the null window stands for all the program's hotkeys; those held by other
    // programs stay.
    ForgetHotkeys(nullptr, true);
    ForgetProcessMutexes();
    ForgetProcessFilter();
    ForgetDeadWindowsTrayIcons();
}

// Sets the variable alone: unlike Activate, it sends no messages and moves no focus.
void SetForeground(HWND window)
{
    activeWindow = window;
}

HWND StageWindow(const WindowSpec &wanted)
{
    auto w = std::make_unique<Window>();
    w->staged = true;
    w->className = wanted.className;
    w->title = wanted.title;
    if (!wanted.wideTitle.empty()) {
        w->wideCaption = true;
        w->wideTitle = wanted.wideTitle;
        // The narrow title is derived from the wide one, so both forms describe the same caption.
        w->title = NarrowToAnsiText(wanted.wideTitle);
    }
    const bool visible = wanted.visible && wanted.showCmd != SW_HIDE;
    w->style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
    w->stagedShowCmd = wanted.showCmd;
    // These commands add the minimized style without touching WS_VISIBLE, so a minimized window
    // can still count as visible.
    if (wanted.showCmd == SW_SHOWMINIMIZED || wanted.showCmd == SW_MINIMIZE ||
        wanted.showCmd == SW_SHOWMINNOACTIVE || wanted.showCmd == SW_FORCEMINIMIZE)
        w->style |= WS_MINIMIZE;
    if (wanted.showCmd == SW_SHOWMAXIMIZED)
        w->style |= WS_MAXIMIZE;
    w->rect = wanted.rect;
    w->normal = wanted.rect;
    w->processId = wanted.processId != 0 ? wanted.processId : NewStagedProcessId();
    // Derived from the process id, so process 1000 gets thread 1004 and windows staged with the
    // same process id share a thread.
    w->threadId = w->processId + 4;
    // Ownership passes on here, so every field must be filled in before.
    HWND h = NewWindow(std::move(w), wanted.handle);
    ZInsertTop(h);
    return h;
}

void DestroyStagedWindow(HWND window)
{
    Window *w = Live(window);
    // The program's own windows are left alone.
    if (!w || !w->staged)
        return;
    w->alive = false;
    ForgetHungWindow(window);
    ZRemove(window);
    // Nobody inherits the foreground here, unlike in ActivateNext.
    if (activeWindow == window)
        activeWindow = nullptr;
}

void SetCaptionBytes(HWND window, const std::vector<char> &bytes)
{
    Window *w = Live(window);
    if (!w)
        return;
    // The text ends at the first NUL, or with the bytes.
    auto end = std::find(bytes.begin(), bytes.end(), '\0');
    w->title.assign(bytes.begin(), end);
    w->wideCaption = false;
}

void SetCaptionWide(HWND window, const std::u16string &caption)
{
    Window *w = Live(window);
    if (!w)
        return;
    w->wideCaption = true;
    w->wideTitle = caption;
    w->title = NarrowToAnsiText(caption);
}

RECT WindowRectOf(HWND window)
{
    Window *w = Live(window);
    return w ? ScreenRectOf(*w) : RECT{0, 0, 0, 0};
}

RECT NormalRectOf(HWND window)
{
    Window *w = Live(window);
    if (!w)
        return RECT{0, 0, 0, 0};
    // A minimized or maximized window answers with its stored normal rectangle, any other with its
    // present one.
    return (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : ScreenRectOf(*w);
}

std::vector<HWND> TopLevelWindows()
{
    return ZOrder();
}

void SetEnumerationHook(std::function<void(int index, HWND window)> hook)
{
    enumerationHook = std::move(hook);
}

// The reference shows later moves and clearing too; copy it to keep a snapshot.
const std::vector<MoveRecord> &WindowMoves()
{
    return moves;
}
void ClearWindowMoves()
{
    moves.clear();
}

}  // namespace simwin
