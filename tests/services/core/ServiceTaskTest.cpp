/*
 * Checks a task whose copies share one state. Complete stores the value and at once runs the
 * continuations attached so far, while one attached afterwards waits for the next frame. A
 * default-constructed task has no state to share, so using it throws std::logic_error, except for
 * asking whether it is complete.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "../ServicesFixture.h"
#include "services/core/ServiceTask.h"

namespace quill::test {
namespace {

class ServiceTaskTest : public ServicesFixture {};

TEST_F(ServiceTaskTest, ContinuationsAttachedBeforeRunWhenTheServiceCompletes) {
    auto task = ServiceTask<int>::Pending("probe task");
    int seen = 0;
    task.ContinueWithOnMainThread([&](const int& v) { seen = v; });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::logic_error);
    task.Complete(7);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 7);
    // No frame has run in between, so the continuation was called inside Complete.
    EXPECT_EQ(seen, 7);
    // A task completes once; a second value is refused with an exception.
    EXPECT_THROW(task.Complete(8), std::logic_error);
}

TEST_F(ServiceTaskTest, AContinuationOnACompleteTaskRunsInTheNextFrameOnTheMainThread) {
    auto task = ServiceTask<int>::Pending("probe task");
    task.Complete(3);
    int seen = 0;
    std::thread::id ranOn;
    // The lambda writes to locals by reference, so they have to live until the frame that runs it.
    task.ContinueWithOnMainThread([&](const int& v) {
        seen = v;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(seen, 0) << "never inside the attaching call";
    Frame();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ServiceTaskTest, CopiesShareOneStateAndAThrowingContinuationIsContained) {
    auto task = ServiceTask<int>::Pending("shared task");
    ServiceTask<int> copy = task;
    int later = 0;
    task.ContinueWithOnMainThread([](const int&) { throw std::runtime_error("caller bug"); });
    copy.ContinueWithOnMainThread([&](const int& v) { later = v; });
    // The throwing continuation was attached first and through the other handle. The second one
    // must still get 5, and the exception must end in the log instead of reaching whoever
    // completes the task.
    EXPECT_NO_THROW(copy.Complete(5));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(later, 5);
    EXPECT_TRUE(Logged("caller bug"));
}

TEST_F(ServiceTaskTest, AnEmptyTaskIsNeverCompleteAndRefusesWork) {
    ServiceTask<int> none;
    EXPECT_FALSE(none.IsCompleted());
    EXPECT_THROW(none.Result(), std::logic_error);
    EXPECT_THROW(none.ContinueWithOnMainThread([](const int&) {}), std::logic_error);
    EXPECT_THROW(none.Complete(1), std::logic_error);
}

}  // namespace
}  // namespace quill::test
