// The main of the benchmarks that need a window: without a DISPLAY the
// program runs itself again under xvfb-run (a screen of `screen`, 1280 x
// 720 x 24 unless given), else it starts the global objects and runs its
// benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/Globals.h"

inline int DisplayBench_Main(int argc, char** argv, const char* screen = "1280x720x24") {
    if (!std::getenv("DISPLAY") && !std::getenv("MARROWEN_BENCH_IN_XVFB")) {
        std::string cmd = std::string("MARROWEN_BENCH_IN_XVFB=1 xvfb-run -a -s '-screen 0 ") + screen + "'";
        for (int i = 0; i < argc; ++i) cmd += std::string(" '") + argv[i] + "'";
        int rc = std::system(cmd.c_str());
        if (rc != -1) return rc == 0 ? 0 : 1;
    }
    Globals_StartUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
