// The main of every host test program. Each test starts from a fresh
// desktop and fresh program records, as it does in a process of its own
// under ctest, so a test program passes just the same when run directly.
#include <gtest/gtest.h>

#include "support/program.h"

namespace {

class FreshDesktop : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        simwin::ResetDesktop();
        ResetProgramState();
    }
};

}  // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDesktop);
    return RUN_ALL_TESTS();
}
