// The helper threads' scheduling: named, and batch threads that never preempt the game thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <string>
#include <thread>

#include "engine/core/BackgroundThread.h"
#include "engine/core/DiskWriter.h"

namespace quill::test {
namespace {

struct Seen {
    int policy = -1;
    std::string name;
};

Seen OfThisThread() {
    Seen s;
    s.policy = sched_getscheduler(0);
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    s.name = name;
    return s;
}

TEST(BackgroundThread, HelpersAreNamedBatchThreadsAndTheCallerIsUntouched) {
    const int callerPolicy = sched_getscheduler(0);
    Seen marked;
    std::thread([&] {
        MarkBackgroundThread("helper");
        marked = OfThisThread();
    }).join();
    EXPECT_EQ(marked.policy, SCHED_BATCH);
    EXPECT_EQ(marked.name, "helper");
    EXPECT_EQ(sched_getscheduler(0), callerPolicy);  // the game thread keeps its class

    Seen writer;
    DiskWriter w;
    w.Post([&] { writer = OfThisThread(); });
    w.Flush();
    EXPECT_EQ(writer.policy, SCHED_BATCH);
    EXPECT_EQ(writer.name, "disk writer");
}

}  // namespace
}  // namespace quill::test
