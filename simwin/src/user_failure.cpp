// Failure injection for every part of the layer.
#include "user_private.h"

#include <map>

namespace simwin {

namespace {
std::map<std::string, int> &Pending() {
    static std::map<std::string, int> pending;
    return pending;
}
const ResetStep resetFailures([] { Pending().clear(); });
}  // namespace

void FailNext(const std::string &operation, int count) { Pending()[operation] = count; }

bool ShouldFail(const std::string &operation) {
    auto it = Pending().find(operation);
    if (it == Pending().end() || it->second <= 0) return false;
    if (--it->second == 0) Pending().erase(it);
    return true;
}

}  // namespace simwin
