// Start-up, the hidden main window and shutdown.
#include "app.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void ShutdownDeskManager();
static int RunInstance(HINSTANCE instance);
static void OnPagerLost();
static void OnShowPagerRequest();

AppRecord App;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (FindRunningInstance())
        return 1;
    int code = RunInstance(instance);
    if (App.InstanceMutex != nullptr)
        CloseHandle(App.InstanceMutex);
    App.InstanceMutex = nullptr;
    return code;
}

bool FindRunningInstance()
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE, INSTANCE_MUTEX_NAME);
    bool exists = mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex != nullptr && !exists) {
        App.InstanceMutex = mutex;
        return false;
    }
    if (mutex != nullptr)
        CloseHandle(mutex);
    // The running copy may not have its main window yet: then there is no
    // pager to show. Without a mutex (the name taken by an object of another
    // kind) only a main window tells that a copy runs.
    HWND running = FindWindowA(MAIN_CLASS_NAME, nullptr);
    if (running != nullptr)
        PostMessageA(running, ShowPagerRequestMessage, 0, 0);
    return exists || running != nullptr;
}

static int RunInstance(HINSTANCE instance)
{
    App.AppInstance = instance;
    App.MainWindow = nullptr;
    App.StartFailed = false;
    InstallDeskHooks();
    if (!RegisterMainClass(App.AppInstance))
        return 0;
    App.MainWindow = CreateMainWindow(App.AppInstance);
    InitDeskManager();
    if (App.MainWindow == nullptr)
        return 0;
    if (App.StartFailed) {
        // Half started: there is no screen size, no settings and no pager to
        // shut down from. Leave at once (WM_DESTROY takes the tray icon and
        // the menus away) without saving anything over the stored settings.
        DestroyWindow(App.MainWindow);
        return 1;
    }

    // GetMessage's -1 (an error) ends the loop too rather than spinning on it.
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Before anything else is taken: a kill right after a switch finds
        // its windows in the session.
        StoreSwitchedSession();
    }
    return (int)message.wParam;
}

bool RegisterMainClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APPLICATION_ICON));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = MAIN_CLASS_NAME;
    return RegisterClassA(&windowClass) != 0;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    HWND window = CreateWindowExA(0, MAIN_CLASS_NAME, MAIN_CLASS_NAME, WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, instance, nullptr);
    if (window != nullptr)
        ShowWindow(window, SW_HIDE);
    return window;
}

static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // MainWindow is not set until CreateWindowExA returns. Registered
        // before the icon is added, so no taskbar made anew after it is missed.
        App.TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
        AddTrayIcon(window);
        BuildTrayMenus();
        break;
    case WM_CLOSE:
        // Quit: the pager's end that follows is the program's own, not a loss.
        Pager.OwnerEnding = true;
        break;
    case PagerLostMessage:
        OnPagerLost();
        return 0;
    case ShowPagerRequestMessage:
        OnShowPagerRequest();
        return 0;
    case TrayPictureDueMessage:
        OnTrayPictureDue();
        return 0;
    case WM_DESTROY:
        // A half-started program leaves from WinMain, outside the loop, and
        // saves nothing.
        if (App.StartFailed) {
            DestroyTrayMenus();
            RemoveTrayIcon();
            return 0;
        }
        ShutdownDeskManager();
        DestroyTrayMenus();
        RemoveTrayIcon();
        PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION:
        if (!App.StartFailed) {
            // How the pager comes back once the manager runs again; a second
            // query finds no pager and keeps what the first one saw.
            if (!App.SessionShutDown)
                App.SessionPagerState =
                    TrayMenus.Enabled ? Pager.PagerState : TrayMenus.SavedPagerState;
            ShutdownDeskManager();
            App.SessionShutDown = true;
        }
        break;
    case WM_ENDSESSION:
        // Another program cancelled the end of the session: carry on.
        if (!wParam && App.SessionShutDown)
            ResumeDeskManager();
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), lParam, HIWORD(wParam));
        return 0;
    case WM_HOTKEY:
        OnHotkey((int)wParam);
        return 0;
    case TrayNotifyMessage:
        OnTrayNotify(window, wParam, lParam);
        return 1;
    default:
        // A registered message has no constant; 0 means it could not be registered.
        if (message != 0 && message == App.TaskbarCreatedMessage) {
            ReAddTrayIcon();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The pager's window was destroyed by something else: every window was
// gathered and (0,0) is active. It comes back at once as it was, with its
// timer; a pager made again meanwhile (a click on the tray icon) or a
// manager turned off meanwhile needs nothing.
static void OnPagerLost()
{
    if (!TrayMenus.Enabled || App.SessionShutDown)
        return;
    if (Pager.PagerWindow == nullptr && Pager.PagerState != PagerNone)
        RestorePager(Pager.PagerState);
}

// A second start asks for the pager: shown when it is hidden, while the
// manager runs.
static void OnShowPagerRequest()
{
    if (TrayMenus.Enabled && !App.SessionShutDown && Pager.PagerState == PagerHidden)
        SetPagerState(PagerShown);
}

// The pager class erases with the configured background brush.
static void SetPagerBackground()
{
    if (Pager.PagerWindow != nullptr)
        SetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND,
                      (LONG)(LONG_PTR)PaintObjects.BackgroundBrush);
}

void RestorePager(int state)
{
    if (state != PagerShown && state != PagerHidden)
        return;
    // Made hidden first: the class may still hold a brush that a shutdown
    // deleted, and nothing may be erased with it.
    if (Pager.PagerWindow == nullptr)
        Settings.StartSeen = 0;
    SetPagerState(PagerHidden);
    SetPagerBackground();
    if (state == PagerShown)
        SetPagerState(PagerShown);
}

// An exception that nothing handled, on any thread: another program may
// start one in this process. The windows the manager moved go back onto the
// screen by moves queued for their own threads, the tray icon goes, the
// running mark is cleared and the process ends at once, with the exception's
// code. Nothing here waits for another thread or needs the main thread's
// records to be whole.
// A fault in the filter comes back to it: then the process only ends.
static bool HandlingCrash = false;

static LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS *exception)
{
    if (!HandlingCrash) {
        HandlingCrash = true;
        GatherAfterCrash();
        if (TrayIconData.hWnd != nullptr)
            Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
        ClearSessionMark();
    }
    UINT code = 1;
    if (exception != nullptr && exception->ExceptionRecord != nullptr)
        code = (UINT)exception->ExceptionRecord->ExceptionCode;
    TerminateProcess(GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

static void ReportFailedStart(const char *text)
{
    // Marked first: the end of the session may come while the box is up.
    App.StartFailed = true;
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

void InitDeskManager()
{
    Pager.Owner = App.MainWindow;
    if (!RegisterPagerClass(App.AppInstance)) {
        ReportFailedStart("Could not register VOVClass");
        return;
    }
    if (!RegisterTooltipClass()) {
        ReportFailedStart("Could not register Tool Tip Window.");
        return;
    }
    WindowTable.Count = 0;
    DeskGeometry.ActiveQuadrant = Quadrant{0, 0};
    ReadScreenSize();
    LoadSettings();
    // The grid loaded divides the pager and picks the tray pictures.
    UseGridSize(Settings.Columns, Settings.Rows);
    // After a kill or a crash, the quadrant the windows are still laid out
    // for; the moved windows that are left, to be gathered at the end.
    TakeOverDeskSession();
    // A program without its main window ends right here and never ends
    // cleanly: it leaves no mark.
    if (App.MainWindow != nullptr) {
        SetDeskSessionRunning(true);
        HandlingCrash = false;
        SetUnhandledExceptionFilter(OnUnhandledException);
    }
    CreatePaintObjects();
    RecomputePagerGeometry();
    UpdateActiveCell();
    SetPagerState(Settings.StartSeen ? PagerShown : PagerHidden);
    SetPagerBackground();
    UpdateTrayIcon(DeskGeometry.ActiveQuadrant);
    RegisterDeskHotkeys();
}

static void ShutdownDeskManager()
{
    UnregisterDeskHotkeys();
    StopPagerTimer();
    int startSeen = Settings.StartSeen;
    SetPagerState(PagerNone);
    Settings.StartSeen = startSeen;
    DeletePaintObjects();
    GatherAllWindows();
    SaveSettings();
    // A clean end: the next start begins as on a fresh desktop.
    SetDeskSessionRunning(false);
}

void ResumeDeskManager()
{
    App.SessionShutDown = false;
    SetDeskSessionRunning(true);
    // Whatever a command made meanwhile goes; the colours are those in force.
    DeletePaintObjects();
    CreatePaintObjects();
    if (!TrayMenus.Enabled)
        return;  // turned off before or meanwhile: it stays off until Turn On
    // The shutdown gathered every window onto the visible screen.
    ResetActiveQuadrant();
    UpdateActiveCell();
    RestorePager(App.SessionPagerState);
    UpdateTrayIcon(DeskGeometry.ActiveQuadrant);
    RegisterDeskHotkeys();
}
