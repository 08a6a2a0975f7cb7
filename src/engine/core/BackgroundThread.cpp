#include "engine/core/BackgroundThread.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace quill {

void MarkBackgroundThread(const char* name) {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name);  // at most 15 characters; longer names are refused
    sched_param param{};
    param.sched_priority = 0;
    // Refused only by a seccomp policy or the like; the thread then runs as it did.
    (void)sched_setscheduler(0, SCHED_BATCH, &param);
#else
    (void)name;
#endif
}

}  // namespace quill
