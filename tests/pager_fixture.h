// A small fixture for the pager's host tests: fresh records, a 640 x 480
// screen, and a pager started the way start-up starts it, with a chosen client
// size, grid and active quadrant.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "desk/desk.h"
#include "pager/pager.h"
#include "settings/settings.h"
#include "simwin.h"
#include "support/program.h"

namespace pagertest {

// Colours that differ from each other, from white (the DC's default
// background) and from black (its default text colour).
constexpr COLORREF Background = 0x00203040;
constexpr COLORREF ActiveBack = 0x00607080;
constexpr COLORREF BoxFill = 0x00A0B0C0;
constexpr COLORREF Outline = 0x000000C0;
constexpr COLORREF Grid = 0x0000C000;
constexpr COLORREF ActiveLine = 0x00C00000;
constexpr COLORREF DcBackground = 0x00FFFFFF;

struct PagerSetup {
    int rows = 2, columns = 2;
    int clientW = 160, clientH = 120;
    Quadrant active = {0, 0};
    int startSeen = 1;
    POINT at = {100, 100};  // top-left corner of the pager's outer rectangle
    int lineType = PS_SOLID;
    RECT outer = {0, 0, 0, 0};  // when set, the outer rectangle instead of `at` and the client
};

// The outer rectangle whose client area is w x h, given the pager's sizing frame.
inline RECT OuterRectFor(POINT at, int w, int h)
{
    RECT r = {at.x, at.y, at.x + w, at.y + h};
    AdjustWindowRectEx(&r, WS_POPUP | WS_THICKFRAME, FALSE, WS_EX_TOPMOST);
    OffsetRect(&r, at.x - r.left, at.y - r.top);
    return r;
}

class PagerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Cases share one process when run together: end what an earlier case
        // left, as the end of the program's process would, and its desktop.
        simwin::EndProcess();
        for (HWND staged : simwin::TopLevelWindows())
            simwin::DestroyStagedWindow(staged);
        simwin::SetForeground(nullptr);
        simwin::SetEnumerationHook(nullptr);
        simwin::SetMessageBoxResponder(nullptr);
        simwin::SetColorResponder(nullptr);
        simwin::ClearMessageBoxes();
        simwin::ClearWindowMoves();
        simwin::ResetGdiCalls();
        colorDialogsBefore = simwin::ColorDialogCount();
        ResetProgramState();
        simwin::SetScreenSize(640, 480);
        simwin::SetCursorPosition(320, 240);
    }

    // Colour dialogs shown since the case began.
    int ColorDialogs() const { return simwin::ColorDialogCount() - colorDialogsBefore; }
    int colorDialogsBefore = 0;

    void TearDown() override
    {
        if (HasFailure() && Pager.PagerWindow != nullptr && IsWindow(Pager.PagerWindow)) {
            const ::testing::TestInfo *info =
                ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char &c : name)
                if (c == '/' || c == ' ')
                    c = '_';
            simwin::WriteWindowPng(Pager.PagerWindow, name + ".png");
        }
    }

    // What start-up does for the pager, in its order, without the tray.
    void StartPager(const PagerSetup &setup = PagerSetup())
    {
        App.AppInstance = simwin::ProgramInstance();
        ASSERT_TRUE(RegisterPagerClass(App.AppInstance));
        ASSERT_TRUE(RegisterTooltipClass());
        DeskGeometry.ScreenW = GetSystemMetrics(SM_CXSCREEN);
        DeskGeometry.ScreenH = GetSystemMetrics(SM_CYSCREEN);
        DeskGeometry.MotionInnerRect = {1, 1, DeskGeometry.ScreenW - 2, DeskGeometry.ScreenH - 2};
        Settings.Rows = DeskGeometry.Rows = setup.rows;
        Settings.Columns = DeskGeometry.Columns = setup.columns;
        DeskGeometry.VirtualW = DeskGeometry.ScreenW * setup.columns;
        DeskGeometry.VirtualH = DeskGeometry.ScreenH * setup.rows;
        DeskGeometry.ActiveQuadrant = setup.active;
        Settings.BackgroundColor = Background;
        Settings.AQBackColor = ActiveBack;
        Settings.BoxColor = BoxFill;
        Settings.OutlineColor = Outline;
        Settings.GridColor = Grid;
        Settings.AQLineColor = ActiveLine;
        Settings.AQLineType = setup.lineType;
        Settings.AQSSensitivity = 2;
        bool explicitOuter = setup.outer.right != setup.outer.left;
        Settings.PagerRect =
            explicitOuter ? setup.outer : OuterRectFor(setup.at, setup.clientW, setup.clientH);
        Settings.StartSeen = setup.startSeen;
        CreatePaintObjects();
        RecomputePagerGeometry();
        UpdateActiveCell();
        SetPagerState(setup.startSeen ? PagerShown : PagerHidden);
        ASSERT_NE(Pager.PagerWindow, nullptr);
        SetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND,
                      (LONG)(LONG_PTR)PaintObjects.BackgroundBrush);
        if (!explicitOuter) {
            ASSERT_EQ(Pager.PagerClientW, setup.clientW);
            ASSERT_EQ(Pager.PagerClientH, setup.clientH);
        }
    }

    // One tick straight into the handler; the virtual clock does not move.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++)
            OnPagerTimer(Pager.PagerWindow, PagerTimerId);
    }

    static HWND Stage(const std::string &title, RECT rect, int showCmd = SW_SHOWNORMAL)
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.rect = rect;
        staged.showCmd = showCmd;
        return simwin::StageWindow(staged);
    }

    // Paints whatever is invalid, through the message loop.
    static void Paint()
    {
        simwin::Pump();
        UpdateWindow(Pager.PagerWindow);
    }

    // Counts the scans from now on: every scan enumerates the staged windows.
    void CountScans()
    {
        scans = 0;
        simwin::SetEnumerationHook([this](int index, HWND) {
            if (index == 0)
                scans++;
        });
    }
    int scans = 0;

    // Screen point of a pager client point.
    static POINT ScreenOf(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(Pager.PagerWindow, &p);
        return p;
    }
};

// Pixel check that names the caller's line.
#define EXPECT_PIXEL(x, y, colour)                                                                 \
    EXPECT_EQ(simwin::WindowPixel(Pager.PagerWindow, (x), (y)), (COLORREF)(colour))                \
        << "pixel (" << (x) << ", " << (y) << ")"

}  // namespace pagertest
