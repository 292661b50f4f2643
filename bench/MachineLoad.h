// How busy the machine was with other work while a benchmark ran: the
// processors' busy time from /proc/stat over a span, less the time this
// process and the children it waited for (the peer programs) spent, per
// second of wall time. Figures near a side-by-side threshold move with it,
// so the benchmarks print it beside their results.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace bench {

class MachineLoad {
public:
    MachineLoad() { Mark(); }

    // Starts a new span.
    void Mark() {
        busy0 = BusySeconds();
        own0 = OwnSeconds();
        wall0 = std::chrono::steady_clock::now();
    }

    // Processors kept busy by other processes since the mark (0 .. nproc).
    double OthersBusy() const {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        if (wall <= 0) return 0;
        const double others = (BusySeconds() - busy0) - (OwnSeconds() - own0);
        return others > 0 ? others / wall : 0;
    }

    // The kernel's one-minute load average.
    static double LoadAverage() {
        double one = 0;
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &one) != 1) one = 0;
            std::fclose(f);
        }
        return one;
    }

private:
    static double BusySeconds() {
        unsigned long long v[8] = {};
        if (FILE* f = std::fopen("/proc/stat", "r")) {
            if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4],
                            &v[5], &v[6], &v[7]) != 8)
                v[0] = 0;
            std::fclose(f);
        }
        // user, nice, system, irq, softirq, steal: not idle, not iowait.
        const unsigned long long busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
        return static_cast<double>(busy) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    static double OwnSeconds() {
        auto seconds = [](const rusage& r) {
            return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        return seconds(self) + seconds(children);
    }

    double busy0 = 0, own0 = 0;
    std::chrono::steady_clock::time_point wall0;
};

}  // namespace bench
