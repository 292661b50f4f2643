// Linux schedules threads of ordinary users with one policy (SCHED_OTHER)
// and weighs them by their nice value, which is per thread. Below normal is
// a higher nice value than the process's, which anyone may set. Normal is
// the process's own nice value. Time critical asks for the round-robin
// real-time policy and, failing that, for a lower nice value; both need
// CAP_SYS_NICE or a raised RLIMIT_RTPRIO / RLIMIT_NICE, so an unprivileged
// game gets false and its thread keeps normal priority.
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int BELOW_NORMAL_STEP = 5;
constexpr int TIME_CRITICAL_STEP = -10;

bool SetNice(int nice) { return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0; }

}  // namespace

bool Platform_SetThreadPriority(int priority) {
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    switch (priority) {
        case 0:
            return SetNice(base + BELOW_NORMAL_STEP);
        case 1:
            return SetNice(base);
        case 2: {
            sched_param param{};
            param.sched_priority = sched_get_priority_max(SCHED_RR);
            if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) return true;
            return SetNice(base + TIME_CRITICAL_STEP);
        }
        default:
            return true;
    }
}
