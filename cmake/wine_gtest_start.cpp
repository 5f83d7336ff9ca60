// Compiled into every Windows test program (AerolaneWindowsTesting.cmake).
//
// GoogleTest on Windows gives each thread that first uses SCOPED_TRACE, or
// first reports a failure, a watcher thread. When that happens near the end
// of a short program, the watcher may still be starting inside Wine as the
// process exits, and Wine kills the process with SIGSEGV after every test
// passed. So the main thread's watcher is started before any test runs, and
// the program goes on only once that thread is running our code.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Zero until dynamic initialisation, so early thread attaches are ignored.
HANDLE threadAttached = CreateEventW(nullptr, TRUE, FALSE, nullptr);

void NTAPI OnThreadEvent(PVOID /*module*/, DWORD reason, PVOID /*reserved*/) {
    // Set once the loader runs a new thread's attach callbacks: it is past
    // Wine's own start-up of the thread.
    if (reason == DLL_THREAD_ATTACH && threadAttached != nullptr) {
        SetEvent(threadAttached);
    }
}

struct MainThreadWatcher {
    MainThreadWatcher() {
        { const ::testing::ScopedTrace trace(__FILE__, __LINE__, ""); }
        if (threadAttached != nullptr) {
            WaitForSingleObject(threadAttached, 10000);
        }
    }
};

const MainThreadWatcher kMainThreadWatcher;

}  // namespace

// The image's TLS callbacks run for every new thread (the CRT's own sit in
// .CRT$XLC..XLF; the linker orders them by name).
extern "C" __attribute__((section(".CRT$XLY"), used))
const PIMAGE_TLS_CALLBACK kAerolaneOnThreadEvent = OnThreadEvent;
