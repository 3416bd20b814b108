// Check helpers shared by the host tests; each reports the caller's line.
//
//   EXPECT_RECT(rect, left, top, right, bottom)
//   EXPECT_AT(window, x, y)   the window's outer top-left corner on the screen
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "simwin.h"

inline void ExpectRect(const RECT &actual, RECT expected, const char *file, int line)
{
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}
#define EXPECT_RECT(actual, ...) ExpectRect(actual, RECT{__VA_ARGS__}, __FILE__, __LINE__)

inline void ExpectAt(HWND window, int x, int y, const char *file, int line)
{
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    RECT r = simwin::WindowRectOf(window);
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
}
#define EXPECT_AT(window, x, y) ExpectAt(window, x, y, __FILE__, __LINE__)
