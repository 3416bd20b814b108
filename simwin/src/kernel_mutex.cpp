// Named mutexes: what a program uses to find out that another copy of it
// runs. Only the naming is modelled: a name in use, by this process's
// handles or another process's, is found again; ownership and waiting are
// not.
#include "user_private.h"

#include <algorithm>
#include <map>
#include <string>

namespace simwin {

namespace {

struct NamedMutex {
    int handles = 0;       // the program's open handles
    bool foreign = false;  // another process holds it (simwin::HoldNamedMutex)
};

std::map<std::string, NamedMutex> mutexes;  // by name, case-sensitive
std::map<HANDLE, std::string> handles;      // the program's handles
const ResetStep resetMutexes([] {
    mutexes.clear();
    handles.clear();
});

void DropIfUnused(const std::string &name)
{
    if (name.empty())
        return;
    auto it = mutexes.find(name);
    if (it != mutexes.end() && it->second.handles <= 0 && !it->second.foreign)
        mutexes.erase(it);
}

}  // namespace

namespace user {

void ForgetProcessMutexes()
{
    for (const auto &h : handles) {
        if (h.second.empty())
            continue;
        auto it = mutexes.find(h.second);
        if (it != mutexes.end())
            it->second.handles -= 1;
        DropIfUnused(h.second);
    }
    handles.clear();
}

}  // namespace user

void HoldNamedMutex(const std::string &name)
{
    mutexes[name].foreign = true;
}

void ReleaseNamedMutex(const std::string &name)
{
    auto it = mutexes.find(name);
    if (it == mutexes.end())
        return;
    it->second.foreign = false;
    DropIfUnused(name);
}

std::vector<std::string> ProgramMutexes()
{
    std::vector<std::string> names;
    for (const auto &h : handles)
        if (!h.second.empty())
            names.push_back(h.second);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace simwin

using namespace simwin;

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name)
{
    if (ShouldFail(Op::CreateMutexA)) {
        user::SetLastErrorValue(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HANDLE handle = NewHandle<HANDLE>();
    if (!name || !*name) {
        // Unnamed: nobody else can find it.
        handles[handle] = std::string();
        user::SetLastErrorValue(ERROR_SUCCESS);
        return handle;
    }
    auto it = mutexes.find(name);
    bool existed = it != mutexes.end();
    mutexes[name].handles += 1;
    handles[handle] = name;
    user::SetLastErrorValue(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI CloseHandle(HANDLE handle)
{
    auto it = handles.find(handle);
    if (it == handles.end()) {
        user::SetLastErrorValue(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::string name = it->second;
    handles.erase(it);
    auto m = name.empty() ? mutexes.end() : mutexes.find(name);
    if (m != mutexes.end())
        m->second.handles -= 1;
    DropIfUnused(name);
    return TRUE;
}
