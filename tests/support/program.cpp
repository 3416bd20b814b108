#include "support/program.h"

void ResetProgramState()
{
    Settings = SettingsRecord{};
    DeskGeometry = DeskGeometryRecord{};
    WindowTable = WindowTableRecord{};
    RescueList = RescueListRecord{};
    ScanState = ScanStateRecord{};
    MotionState = MotionStateRecord{};
    Pager = PagerRecord{};
    Tooltip = TooltipRecord{};
    PaintObjects = PaintObjectsRecord{};
    App = AppRecord{};
    TrayIconData = NOTIFYICONDATAA{};
    TrayMenus = TrayMenusRecord{};
}

std::vector<HWND> UseDesktop(int width, int height, const std::vector<simwin::WindowSpec> &windows)
{
    simwin::SetScreenSize(width, height);
    std::vector<HWND> handles;
    for (const simwin::WindowSpec &spec : windows)
        handles.push_back(simwin::StageWindow(spec));
    return handles;
}

HWND StartProgram()
{
    App.AppInstance = simwin::ProgramInstance();
    if (!RegisterMainClass(App.AppInstance))
        return nullptr;
    App.MainWindow = CreateMainWindow(App.AppInstance);
    InitDeskManager();
    return App.MainWindow;
}

void StopProgram()
{
    if (App.MainWindow == nullptr)
        return;
    OnCommand(App.MainWindow, CMD_QUIT, 0, 0);
    // Enough for the posted WM_CLOSE and what it sets off; nothing here waits.
    simwin::Advance(1);
}

int RunWinMain(const std::vector<ProgramStep> &steps)
{
    DWORD start = simwin::Now();
    for (const ProgramStep &step : steps)
        simwin::ScheduleAt(start + step.at, step.action);
    return WinMain(simwin::ProgramInstance(), nullptr, (LPSTR) "", SW_SHOWNORMAL);
}

ProgramStep QuitAt(DWORD at)
{
    return {at, [] { OnCommand(App.MainWindow, CMD_QUIT, 0, 0); }};
}

void ChooseTrayCommand(UINT id)
{
    simwin::SetMenuResponder([id](const simwin::TrackedMenu &) { return id; });
    simwin::ClickTrayIcon(TrayIconId, WM_RBUTTONDOWN);
    simwin::Pump();
    simwin::SetMenuResponder([](const simwin::TrackedMenu &) { return 0u; });
}
