#pragma once

#include <time.h>

// CPU seconds of the calling thread: a GL driver that works on threads of its own would
// otherwise add its time to the figure of the code under test.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
