#pragma once
// The probes report their peak as the game does ("Peak resident memory: N
// MB" on stderr), from their own high-water mark.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

inline void LogPeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            std::fprintf(stderr, "Peak resident memory: %f MB\n",
                         std::strtod(line.c_str() + 6, nullptr) / 1024.0);
}
