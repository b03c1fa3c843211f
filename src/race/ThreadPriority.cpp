#include "ThreadPriority.h"

#include <QtGlobal>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>

// On Linux the nice value belongs to the thread: PRIO_PROCESS with 0 names
// the calling thread alone.
int RaiseThreadPriority(int wantedNice) {
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno != 0 || now <= wantedNice)
        return errno != 0 ? 0 : now;
    if (setpriority(PRIO_PROCESS, 0, wantedNice) == 0)
        return wantedNice;
    // Without the privilege the floor is 20 - RLIMIT_NICE.
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return now;
    const int floor =
        limit.rlim_cur == RLIM_INFINITY ? -20 : 20 - int(std::min<rlim_t>(limit.rlim_cur, 40));
    const int allowed = std::max(wantedNice, floor);
    if (allowed < now && setpriority(PRIO_PROCESS, 0, allowed) == 0)
        return allowed;
    return now;
}
#else
int RaiseThreadPriority(int) {
    return 0;
}
#endif
