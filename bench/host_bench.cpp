// The program's own cost over the simulated layer, with 75 managed windows:
// a scan, a switch, a full paint, a tick, a box drag's mouse move (with the
// GDI calls each move makes), a hotkey switch and carry (with the moves each
// makes), and what the registered hotkeys cost while idle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "support/program.h"

namespace {

const int ScreenW = 1024, ScreenH = 768;

// The program running on a 2 x 2 grid with 75 windows spread over it.
void StartWith75Windows()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ResetProgramState();
    simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
    std::mt19937 rng(75);
    std::vector<simwin::WindowSpec> windows;
    for (int i = 0; i < 75; i++) {
        simwin::WindowSpec staged;
        staged.title = "Window number " + std::to_string(i);
        int x = (int)(rng() % (2 * ScreenW - 300)), y = (int)(rng() % (2 * ScreenH - 200));
        staged.rect = {x, y, x + 100 + (int)(rng() % 200), y + 80 + (int)(rng() % 120)};
        windows.push_back(staged);
    }
    UseDesktop(ScreenW, ScreenH, windows);
    simwin::SetTimeLimit(0xFFFFFFFFu);
    StartProgram();
    simwin::Advance(600);
    if (WindowTable.Count != 75)
        std::fprintf(stderr, "expected 75 tabled windows, found %d\n", WindowTable.Count);
}

void BM_Scan(benchmark::State &state)
{
    StartWith75Windows();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanWindows(0));
    state.counters["windows"] = WindowTable.Count;
}
BENCHMARK(BM_Scan);

// The hotkeys come before BM_Switch: it never pumps, and the answers to its
// moves stay queued for the next benchmark that does.

// Ctrl+Alt+Right and Left in turn, as the system delivers them: a switch.
void BM_HotkeySwitch(benchmark::State &state)
{
    StartWith75Windows();
    simwin::ClearWindowMoves();
    long presses = 0;
    for (auto _ : state) {
        simwin::PressHotkey(MOD_CONTROL | MOD_ALT, presses++ % 2 ? VK_LEFT : VK_RIGHT);
        simwin::Pump();
    }
    state.counters["moves_per_press"] =
        presses ? (double)simwin::WindowMoves().size() / presses : 0;
    SwitchToQuadrant(Quadrant{0, 0});
}
BENCHMARK(BM_HotkeySwitch);

// Carrying the foreground window with Ctrl+Alt+Shift+arrows: one on the
// screen (it stays put while the others go), or one that a plain switch has
// just left in another quadrant (it comes along in one move).
void BM_HotkeyCarry(benchmark::State &state)
{
    StartWith75Windows();
    const UINT ctrlAlt = MOD_CONTROL | MOD_ALT;
    const bool fromElsewhere = state.range(0) != 0;
    HWND carried = nullptr;
    for (int i = 0; i < WindowTable.Count && !carried; i++) {
        const RECT &r = WindowTable.Records[i].Rect;
        if (r.left >= 0 && r.left < ScreenW - 32 && r.top >= 0 && r.top < ScreenH - 32)
            carried = WindowTable.Records[i].Handle;
    }
    simwin::SetForeground(carried);
    long presses = 0, moves = 0, carriedMoves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fromElsewhere) {
            simwin::PressHotkey(ctrlAlt, VK_RIGHT);
            simwin::Pump();
        }
        simwin::ClearWindowMoves();
        state.ResumeTiming();
        // From (1,0) back to (0,0), or along between the two.
        simwin::PressHotkey(ctrlAlt | MOD_SHIFT, fromElsewhere || presses % 2 ? VK_LEFT : VK_RIGHT);
        simwin::Pump();
        state.PauseTiming();
        presses++;
        moves += (long)simwin::WindowMoves().size();
        for (const simwin::MoveRecord &m : simwin::WindowMoves())
            carriedMoves += m.window == carried;
        state.ResumeTiming();
    }
    state.counters["moves_per_carry"] = presses ? (double)moves / presses : 0;
    state.counters["carried_window_moves_per_carry"] = presses ? (double)carriedMoves / presses : 0;
    simwin::SetForeground(nullptr);
    SwitchToQuadrant(Quadrant{0, 0});
}
BENCHMARK(BM_HotkeyCarry)->Arg(0)->Arg(1)->Iterations(400);

// Ten idle seconds with the 26 hotkeys registered: the messages the program
// gets (its pager's 100 ticks) and none to the main window, which holds the
// hotkeys.
void BM_IdleWithHotkeys(benchmark::State &state)
{
    StartWith75Windows();
    simwin::SetCursorPosition(ScreenW / 2, ScreenH / 2);
    size_t messages = 0, timers = 0, toMain = 0;
    long rounds = 0;
    for (auto _ : state) {
        simwin::StartMessageLog();
        simwin::Advance(10000);
        simwin::StopMessageLog();
        for (const simwin::LoggedMessage &m : simwin::MessageLog()) {
            messages++;
            timers += m.message == WM_TIMER;
            toMain += m.window == App.MainWindow;
        }
        rounds++;
    }
    state.counters["hotkeys_registered"] = (double)simwin::ProgramHotkeys().size();
    state.counters["messages_per_10s"] = rounds ? (double)messages / rounds : 0;
    state.counters["WM_TIMER_per_10s"] = rounds ? (double)timers / rounds : 0;
    state.counters["main_window_messages_per_10s"] = rounds ? (double)toMain / rounds : 0;
}
BENCHMARK(BM_IdleWithHotkeys)->Iterations(3);

// Right press on another cell: the switch's moves, rescan and tray picture.
void BM_Switch(benchmark::State &state)
{
    StartWith75Windows();
    int n = 0;
    for (auto _ : state) {
        Quadrant target = {(n++ % 2) ? 0 : 1, 0};
        SwitchToQuadrant(target);
    }
    SwitchToQuadrant(Quadrant{0, 0});
}
BENCHMARK(BM_Switch);

void BM_FullPaint(benchmark::State &state)
{
    StartWith75Windows();
    for (auto _ : state) {
        InvalidateRect(Pager.PagerWindow, nullptr, TRUE);
        UpdateWindow(Pager.PagerWindow);
    }
}
BENCHMARK(BM_FullPaint);

// Five ticks: four plain ones and one with the periodic scan.
void BM_FiveTicks(benchmark::State &state)
{
    StartWith75Windows();
    simwin::SetCursorPosition(ScreenW / 2, ScreenH / 2);
    for (auto _ : state)
        for (int i = 0; i < 5; i++)
            OnPagerTimer(Pager.PagerWindow, PagerTimerId);
}
BENCHMARK(BM_FiveTicks);

// One mouse move of a box drag; the counters are GDI calls per move.
void BM_BoxDragMove(benchmark::State &state)
{
    StartWith75Windows();
    const WindowRecord &rec = WindowTable.Records[0];
    int x = (int)(((rec.Rect.left + rec.Rect.right) / 2) * Pager.ScaleX);
    int y = (int)(((rec.Rect.top + rec.Rect.bottom) / 2) * Pager.ScaleY);
    OnPagerLButtonDown(x, y);
    simwin::ResetGdiCalls();
    long moves = 0;
    int step = 1;
    for (auto _ : state) {
        x += step;
        step = -step;
        OnPagerMouseMove(x, y);
        moves++;
    }
    simwin::GdiCallCounts calls = simwin::GdiCalls();
    int dragging = Pager.BoxDragActive;
    OnPagerLButtonUp(x, y);
    int others = calls.fillRect + calls.frameRect + calls.moveTo + calls.lineTo + calls.textOut +
                 calls.selectObject + calls.other;
    state.counters["BitBlt_per_move"] = moves ? (double)calls.bitBlt / moves : 0;
    state.counters["other_GDI_per_move"] = moves ? (double)others / moves : 0;
    state.counters["drag_active"] = dragging;
}
BENCHMARK(BM_BoxDragMove);

}  // namespace

BENCHMARK_MAIN();
