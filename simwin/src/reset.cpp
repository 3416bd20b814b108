// simwin::ResetDesktop: every source's ResetStep, so that a test program can
// run all its tests in one process and each starts from a fresh desktop.
#include "internal.h"
#include "simwin_desktop.h"

#include <vector>

namespace simwin {

namespace {
std::vector<void (*)()> &Steps()
{
    static std::vector<void (*)()> steps;
    return steps;
}
}  // namespace

ResetStep::ResetStep(void (*reset)())
{
    Steps().push_back(reset);
}

void ResetDesktop()
{
    for (void (*step)() : Steps())
        step();
}

}  // namespace simwin
