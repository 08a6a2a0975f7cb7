// What --bench says a slow frame ran: counted only while on, taken once, described in order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/FrameTally.h"

namespace quill::test {
namespace {

TEST(FrameTally, CountsWhileOnAndStartsAgainAfterATake) {
    // The tally is static and outlives a test, so whatever earlier code counted is thrown away
    // before anything is measured.
    FrameTally::SetOn(false);
    (void)FrameTally::Take();
    FrameTally::Count(FrameTally::DiskJobs);
    { FrameTally::Timed t(FrameTally::HttpCompletions); }
    EXPECT_FALSE(FrameTally::Take().any());  // off: nothing counted

    FrameTally::SetOn(true);
    FrameTally::Count(FrameTally::DiskJobs, 2);
    FrameTally::Count(FrameTally::JsonTexts);
    // AddTime adds duration without raising the count: the separate Count below supplies the 1,
    // and 250 microseconds read as 0.250 ms.
    FrameTally::AddTime(FrameTally::HttpCompletions, std::chrono::microseconds(250));
    FrameTally::Count(FrameTally::HttpCompletions);
    const FrameTally::Counts c = FrameTally::Take();
    EXPECT_TRUE(c.any());
    // Disk jobs were counted first but are described last, so the order is the tally's own and not
    // that of the calls.
    EXPECT_EQ(c.Describe(), "http answers 1 (0.250 ms), json texts 1, disk jobs 2");
    EXPECT_FALSE(FrameTally::Take().any());
    EXPECT_EQ(FrameTally::Take().Describe(), "nothing counted");

    { FrameTally::Timed t(FrameTally::PrefsWrites); }
    // The Timed scope has closed by now, which is when its count and elapsed time are complete.
    const FrameTally::Counts timed = FrameTally::Take();
    EXPECT_EQ(timed.count[FrameTally::PrefsWrites], 1u);
    EXPECT_GT(timed.nanoseconds[FrameTally::PrefsWrites], 0u);
    FrameTally::SetOn(false);
}

}  // namespace
}  // namespace quill::test
