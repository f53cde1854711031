#include "engine/core/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {

void LowerThisThreadPriority() {
#if defined(__linux__)
    // Linux keeps a nice value per thread. A thread already lower stays so: going back up is
    // not ours to ask.
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (errno == 0 && current >= kBackgroundNice) return;
    setpriority(PRIO_PROCESS, self, kBackgroundNice);
#endif
}

}  // namespace engine
