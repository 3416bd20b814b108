// Failure injection for every part of the layer.
#include "user_private.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace simwin {

namespace {
// Keyed by operation and class name ("" for every class).
std::map<std::pair<Op, std::string>, int> &Pending()
{
    static std::map<std::pair<Op, std::string>, int> pending;
    return pending;
}
// Calls of each window read, failed or not, since the last clear.
std::map<Op, int> &Reads()
{
    static std::map<Op, int> reads;
    return reads;
}
const ResetStep resetFailures([] {
    Pending().clear();
    Reads().clear();
});

struct OpName {
    Op operation;
    const char *name;
};
// FailNextNamed knows just the operations listed here, so a new one needs a row before it can be
// named.
const OpName OpNames[] = {
    {Op::RegisterClassA, "RegisterClassA"},
    {Op::CreateWindowExA, "CreateWindowExA"},
    {Op::SelectObject, "SelectObject"},
    {Op::RegCreateKeyExA, "RegCreateKeyExA"},
    {Op::RegOpenKeyExA, "RegOpenKeyExA"},
    {Op::RegSetValueExA, "RegSetValueExA"},
    {Op::Shell_NotifyIconA, "Shell_NotifyIconA"},
    {Op::ChooseColorA, "ChooseColorA"},
    {Op::DialogBoxParamA, "DialogBoxParamA"},
    {Op::TrackPopupMenu, "TrackPopupMenu"},
    {Op::GetWindowTextA, "GetWindowTextA"},
    {Op::GetClassNameA, "GetClassNameA"},
    {Op::GetWindowPlacement, "GetWindowPlacement"},
    {Op::GetWindowRect, "GetWindowRect"},
    {Op::IsWindowVisible, "IsWindowVisible"},
    {Op::GetWindowLongA, "GetWindowLongA"},
    {Op::GetWindowTextW, "GetWindowTextW"},
    {Op::CreateMutexA, "CreateMutexA"},
};

// Uses up one planned failure. With a count of 2, the first call leaves 1, the second erases the
// entry and the third returns false.
bool Take(Op operation, const std::string &className)
{
    auto it = Pending().find({operation, className});
    if (it == Pending().end() || it->second <= 0)
        return false;
    if (--it->second == 0)
        Pending().erase(it);
    return true;
}
}  // namespace

void FailNext(Op operation, int count)
{
    // The count replaces what was pending and is not added to it; 0 cancels the plan.
    Pending()[{operation, std::string()}] = count;
}

void FailNext(Op operation, const std::string &className, int count)
{
    Pending()[{operation, className}] = count;
}

void FailNextNamed(const std::string &name, int count)
{
    // "CreateWindowExA:Main" fails that operation for class Main; without a colon, substr takes
    // the whole text as the operation and the failure holds for every class.
    size_t colon = name.find(':');
    std::string op = name.substr(0, colon);
    for (const OpName &known : OpNames) {
        if (op != known.name)
            continue;
        if (colon == std::string::npos)
            FailNext(known.operation, count);
        else
            FailNext(known.operation, name.substr(colon + 1), count);
        return;
    }
    std::fprintf(stderr, "simwin::FailNextNamed: no operation \"%s\"\n", name.c_str());
    // A misspelled name stops the run, since otherwise the test would go on with no failure
    // planned.
    std::abort();
}

void CountRead(Op operation)
{
    Reads()[operation]++;
}

int ReadCount(Op operation)
{
    // Looked up with find, because operator[] would add an entry for an operation never counted.
    auto it = Reads().find(operation);
    return it == Reads().end() ? 0 : it->second;
}

void ClearReadCounts()
{
    Reads().clear();
}

// Sees only failures planned without a class name.
bool ShouldFail(Op operation)
{
    return Take(operation, std::string());
}

bool ShouldFail(Op operation, const std::string &className)
{
    // The class's own entry goes first and the general one is tried only if that fails, so one
    // call uses up at most one failure. With one of each pending, the first call for the class
    // takes its own and the second takes the general one.
    return (!className.empty() && Take(operation, className)) || Take(operation, std::string());
}

}  // namespace simwin
