#include "platform/StackGuard.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// The report runs the runtime's error report, which wants room.
constexpr size_t HANDLER_STACK_BYTES = 1 << 20;
// A fault this close below (or inside the lowest part of) the stack counts
// as an overflow: the frame that overran may be large.
constexpr uintptr_t MARGIN_BELOW = 1 << 20;
constexpr uintptr_t MARGIN_ABOVE = 1 << 16;

struct Guard {
    bool installed = false;
    uintptr_t stackLow = 0;
    void* handlerStack = nullptr;  // kept for the thread's life
    void (*report)() = nullptr;
    struct sigaction previousSegv = {}, previousBus = {};
};
thread_local Guard t_Guard;

bool IsOverflow(const void* address) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    const uintptr_t low = t_Guard.stackLow;
    return low != 0 && a + MARGIN_BELOW >= low && a < low + MARGIN_ABOVE;
}

void OnFault(int signal, siginfo_t* info, void*) {
    if (t_Guard.installed && IsOverflow(info->si_addr)) {
        if (t_Guard.report) t_Guard.report();
        std::fflush(nullptr);
        _exit(1);
    }
    // Not ours: the previous handler takes the fault when it happens again
    // on return.
    sigaction(signal, signal == SIGBUS ? &t_Guard.previousBus : &t_Guard.previousSegv, nullptr);
}

bool FindStackLow(uintptr_t* low) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* address = nullptr;
    size_t size = 0;
    const bool ok = pthread_attr_getstack(&attr, &address, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) return false;
    *low = reinterpret_cast<uintptr_t>(address);
    return true;
}

}  // namespace

bool Platform_InstallStackOverflowGuard(void (*report)()) {
    t_Guard.report = report;
    if (!t_Guard.installed) {
        uintptr_t low = 0;
        if (!FindStackLow(&low)) return false;
        stack_t alternate = {};
        alternate.ss_sp = std::malloc(HANDLER_STACK_BYTES);
        if (!alternate.ss_sp) return false;
        alternate.ss_size = HANDLER_STACK_BYTES;
        if (sigaltstack(&alternate, nullptr) != 0) {
            std::free(alternate.ss_sp);
            return false;
        }
        t_Guard.handlerStack = alternate.ss_sp;
        t_Guard.stackLow = low;
        t_Guard.installed = true;
    }
    // Installed each time: a handler set since then takes the other faults.
    struct sigaction action = {}, current = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS}) {
        struct sigaction* previous = signal == SIGBUS ? &t_Guard.previousBus : &t_Guard.previousSegv;
        if (sigaction(signal, nullptr, &current) != 0) return false;
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnFault) continue;
        if (sigaction(signal, &action, previous) != 0) return false;
    }
    return true;
}
