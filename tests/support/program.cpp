/*
 * Puts the program and the simulated desktop into a known state, drives a run, and reads back what
 * it left behind. The helpers share the program's process-wide records and the simulated screen,
 * tray and registry, so a reset has to come before a start, not during a run. Staged windows and
 * settings go in before StartProgram or RunWinMain; the session readers look only at the registry,
 * so they still work after KillProgram has cleared the records.
 */
#include "support/program.h"

// Results of the unregister calls are ignored, since a call simply fails when its class was never
// registered.
void ResetProgramState()
{
    // A real restart is a new process, whose classes are not registered yet.
    // Windows still alive keep their class registered; so do a test's own.
    UnregisterClassA(MAIN_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(PAGER_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(TOOLTIP_CLASS_NAME, simwin::ProgramInstance());
    Settings = SettingsRecord{};
    SettingsDisplay = SettingsDisplayRecord{};
    StickyClasses = StickyClassesRecord{};
    DeskGeometry = DeskGeometryRecord{};
    WindowTable = WindowTableRecord{};
    RescueList = RescueListRecord{};
    WindowLedger = WindowLedgerRecord{};
    Session = SessionRecord{};
    StoredSession = SessionRecord{};
    OutstandingMoves = OutstandingMovesRecord{};
    // Must be cleared before InstallDeskHooks below; clearing it afterwards would wipe out what
    // was just installed.
    DeskHooks = DeskHooksRecord{};
    // As the program's start-up does.
    InstallDeskHooks();
    ScanState = ScanStateRecord{};
    KnownWindows = KnownWindowsRecord{};
    MotionState = MotionStateRecord{};
    Pager = PagerRecord{};
    Tooltip = TooltipRecord{};
    Wheel = WheelRecord{};
    PaintObjects = PaintObjectsRecord{};
    App = AppRecord{};
    TrayIconData = NOTIFYICONDATAA{};
    TrayMenus = TrayMenusRecord{};
    Dialogs = DialogsRecord{};
    Hotkeys = HotkeysRecord{};
}

// Handles come back in the order of the specs, so handles[i] belongs to windows[i]. The program's
// records are left alone.
std::vector<HWND> UseDesktop(int width, int height, const std::vector<simwin::WindowSpec> &windows)
{
    simwin::SetScreenSize(width, height);
    std::vector<HWND> handles;
    for (const simwin::WindowSpec &staged : windows)
        handles.push_back(simwin::StageWindow(staged));
    return handles;
}

void UseDeskGeometry(int screenW, int screenH, int columns, int rows, Quadrant active)
{
    ResetProgramState();
    simwin::SetScreenSize(screenW, screenH);
    DeskGeometryRecord &g = DeskGeometry;
    g.ScreenW = screenW;
    g.ScreenH = screenH;
    // Inset from the screen's edges: 1024 x 768 gives {1, 1, 1022, 766}.
    g.MotionInnerRect = RECT{1, 1, screenW - 2, screenH - 2};
    g.Columns = columns;
    g.Rows = rows;
    // With 1024 x 768 and a 2 x 2 grid the virtual desk is 2048 x 1536; a 0 x 0 grid makes it 0 x
    // 0.
    g.VirtualW = screenW * columns;
    g.VirtualH = screenH * rows;
    g.ActiveQuadrant = active;
    SettingsDisplay.ScreenW = screenW;
    SettingsDisplay.ScreenH = screenH;
}

HWND StartProgram()
{
    // Set first, because class registration and window creation both take it.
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
    // No WinMain loop took the WM_QUIT; a later run must not end on it.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

int RunWinMain(const std::vector<ProgramStep> &steps)
{
    // Read once, so that all steps count from the same moment. They are scheduled before WinMain,
    // which returns only when the program ends.
    DWORD start = simwin::Now();
    for (const ProgramStep &step : steps)
        simwin::ScheduleAt(start + step.at, step.action);
    return WinMain(simwin::ProgramInstance(), nullptr, (LPSTR) "", SW_SHOWNORMAL);
}

ProgramStep QuitAt(DWORD at)
{
    // App.MainWindow is read when the step runs; when QuitAt is called the window usually does not
    // exist yet.
    return {at, [] { OnCommand(App.MainWindow, CMD_QUIT, 0, 0); }};
}

void ChooseTrayCommand(UINT id)
{
    // The answer must be in place before the click is pumped. Afterwards the responder goes back
    // to 0, so a later menu is cancelled instead of repeating this choice.
    simwin::SetMenuResponder([id](const simwin::TrackedMenu &) { return id; });
    simwin::ClickTrayIcon(TrayIconId, WM_RBUTTONDOWN);
    simwin::Pump();
    simwin::SetMenuResponder([](const simwin::TrackedMenu &) { return 0u; });
}

int TrayPictureId()
{
    std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
    return icons.size() == 1 ? simwin::IconResourceId(icons[0].icon) : -1;
}

void StageStoredSettings(const std::vector<std::pair<std::string, DWORD>> &overrides)
{
    std::vector<std::pair<std::string, DWORD>> values = {
        {"xLeftRelativePosition", 1868},
        {"yTopRelativePosition", 53},
        {"xRightRelativePosition", 2028},
        {"yBottomRelativePosition", 224},
        {"BackgroundColor", 0xF5D773},
        {"GridColor", 0},
        {"BoxColor", 0xFFFFFF},
        {"OutlineColor", 0},
        {"AQBackColor", 0xC0C0C0},
        {"AQLineColor", 0},
        {"AQLineType", 2},
        {"Version", 250},
        {"AQSSensitivity", 2},
        {"AQSOn", 1},
        {"ToolTipsOn", 1},
        {"ToolTipDelay", 8},
        {"Rows", 2},
        {"Columns", 2},
        {"StartSeen", 1},
        {"SwitchToActive", 1},
        {"AlwaysOnTop", 1},
        {"Wrapping", 1},
    };
    // Greys darken by 0x101010 a step, from 0xFFFFFF at 0 to 0x1F1F1F at 14; entry 15 repeats
    // BackgroundColor.
    for (int i = 0; i < 16; i++)
        values.push_back(
            {"CustomColor" + std::to_string(i), i == 15 ? 0xF5D773u : 0xFFFFFFu - i * 0x101010u});
    // Names must match exactly. An unknown name is added as an extra value, and if a name is given
    // twice the later one wins.
    for (const auto &o : overrides) {
        bool replaced = false;
        for (auto &v : values)
            if (v.first == o.first) {
                v.second = o.second;
                replaced = true;
            }
        if (!replaced)
            values.push_back(o);
    }
    for (const auto &v : values)
        simwin::RegStageDword(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, v.first, v.second);
}

void KillProgram()
{
    // Comes before the reset, because a window class cannot be unregistered while one of its
    // windows exists.
    simwin::EndProcess();
    ResetProgramState();
}

DWORD SessionDword(const std::string &name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, name, &type, &data) ||
        data.size() != 4)
        return 0xDEADBEEF;
    // Little-endian: bytes 01 02 00 00 give 0x201. The top byte is cast first so that its shift is
    // unsigned.
    return data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
}

std::vector<SessionWindowRecord> SessionWindows()
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    std::vector<SessionWindowRecord> records;
    if (!simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Windows", &type, &data))
        return records;
    auto word = [&](size_t at) {
        return (DWORD)data[at] | (DWORD)data[at + 1] << 8 | (DWORD)data[at + 2] << 16 |
               (DWORD)data[at + 3] << 24;
    };
    // Each record is four little-endian DWORDs, 16 bytes. The bound keeps word() inside the data
    // and drops an incomplete tail: 40 bytes give two records.
    for (size_t at = 0; at + 16 <= data.size(); at += 16)
        records.push_back({word(at), word(at + 4), word(at + 8), word(at + 12)});
    return records;
}
