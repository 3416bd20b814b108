// Named mutexes, as a program finds another copy of itself: the first
// CreateMutexA of a name makes the mutex, any later one while a handle to it
// is open (this process's or another's) gives a handle to the same mutex and
// ERROR_ALREADY_EXISTS. Names are compared case-sensitively. Once every
// handle is closed, the name is free again.
// Under Wine the other process is this program started again as a child;
// over the layer it is simwin::HoldNamedMutex.
#include "check.h"

static const char Name[] = "OstrelConformanceMutex";
static const char OtherCase[] = "ostrelconformancemutex";

// Whether CreateMutexA found the name in use; the handle stays open.
static bool Existed(const char *name, HANDLE *handle)
{
    SetLastError(12345);
    *handle = CreateMutexA(NULL, FALSE, name);
    DWORD error = GetLastError();
    CHECK(*handle != NULL, "CreateMutexA(\"%s\") gave a handle", name);
    CHECK(error == ERROR_ALREADY_EXISTS || error == ERROR_SUCCESS || error == 12345,
          "CreateMutexA(\"%s\"): error %lu", name, (unsigned long)error);
    return error == ERROR_ALREADY_EXISTS;
}

#ifdef _WIN32
static const char ReadyEvent[] = "OstrelConformanceMutexReady";
static const char ReleaseEvent[] = "OstrelConformanceMutexRelease";
static PROCESS_INFORMATION Child = {};

static int HoldInChild()
{
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, ReadyEvent);
    HANDLE release = CreateEventA(NULL, TRUE, FALSE, ReleaseEvent);
    HANDLE mutex = CreateMutexA(NULL, FALSE, Name);
    SetEvent(ready);
    WaitForSingleObject(release, 10000);
    CloseHandle(mutex);
    CloseHandle(ready);
    CloseHandle(release);
    return 0;
}

static HANDLE Ready, Release;

static void OtherProcessHolds()
{
    Ready = CreateEventA(NULL, TRUE, FALSE, ReadyEvent);
    Release = CreateEventA(NULL, TRUE, FALSE, ReleaseEvent);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, sizeof path);
    char line[MAX_PATH + 16];
    std::snprintf(line, sizeof line, "\"%s\" hold", path);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    CHECK(CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &Child),
          "the child starts");
    CHECK(WaitForSingleObject(Ready, 10000) == WAIT_OBJECT_0, "the child holds the mutex");
}

static void OtherProcessLetsGo()
{
    SetEvent(Release);
    CHECK(WaitForSingleObject(Child.hProcess, 10000) == WAIT_OBJECT_0, "the child ends");
    CloseHandle(Child.hProcess);
    CloseHandle(Child.hThread);
    CloseHandle(Ready);
    CloseHandle(Release);
}
#else
#include "../simwin/control/simwin_desktop.h"

static void OtherProcessHolds()
{
    simwin::HoldNamedMutex(Name);
}

static void OtherProcessLetsGo()
{
    simwin::ReleaseNamedMutex(Name);
}
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0)
        return HoldInChild();
#else
    (void)argc;
    (void)argv;
#endif
    // In this process: made, then found while the first handle is open.
    HANDLE first = NULL, second = NULL, other = NULL;
    CHECK(!Existed(Name, &first), "the first CreateMutexA makes it");
    CHECK(Existed(Name, &second), "the second finds it");
    CHECK(first != second, "each call has its own handle");
    CHECK(!Existed(OtherCase, &other), "a name in other case is another mutex");
    CHECK(CloseHandle(other), "CloseHandle");
    CHECK(CloseHandle(first), "CloseHandle");
    HANDLE third = NULL;
    CHECK(Existed(Name, &third), "still found while one handle is open");
    CHECK(CloseHandle(second), "CloseHandle");
    CHECK(CloseHandle(third), "CloseHandle");
    HANDLE fresh = NULL;
    CHECK(!Existed(Name, &fresh), "made anew once every handle is closed");
    CHECK(CloseHandle(fresh), "CloseHandle");

    // Held by another process.
    OtherProcessHolds();
    HANDLE mine = NULL;
    CHECK(Existed(Name, &mine), "found while another process holds it");
    CHECK(CloseHandle(mine), "CloseHandle");
    OtherProcessLetsGo();
    CHECK(!Existed(Name, &mine), "free once the other process has let it go");
    CHECK(CloseHandle(mine), "CloseHandle");
    return CheckSummary("kernel_mutex");
}
