// The program's own cost over the simulated layer, with 75 managed windows:
// a scan, a switch, a full paint, a tick, and a box drag's mouse move (with
// the GDI calls each move makes).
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
    int others = calls.fillRect + calls.frameRect + calls.moveTo + calls.lineTo + calls.textOut + calls.selectObject +
                 calls.other;
    state.counters["BitBlt_per_move"] = moves ? (double)calls.bitBlt / moves : 0;
    state.counters["other_GDI_per_move"] = moves ? (double)others / moves : 0;
    state.counters["drag_active"] = dragging;
}
BENCHMARK(BM_BoxDragMove);

}  // namespace

BENCHMARK_MAIN();
