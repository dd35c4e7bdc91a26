// Tasks end on the main thread at the next frame, from whichever thread ended them, and the
// hand-off's test hooks hold or slow that down.
#include <atomic>
#include <thread>
#include <vector>

#include "OnlineTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace onlinetest {
namespace {

using TaskTest = OnlineTest;

// How a table case ends its task. Each value leads to one TaskSource call in End.
enum class EndBy { Result, Error, Cancel };

// The 7 and the "disk on fire" are what the table test expects back from Result() and Error(), so
// both places have to change together.
void End(const TaskSource<int>& s, EndBy how) {
    switch (how) {
        case EndBy::Result:
            s.SetResult(7);
            break;
        case EndBy::Error:
            s.SetError("disk on fire");
            break;
        case EndBy::Cancel:
            s.SetCanceled();
            break;
    }
}

TEST_F(TaskTest, ContinuationsRunAtTheNextFrameOnTheMainThreadWhoeverEndsTheTask) {
    struct Case {
        const char* name;
        EndBy how;
        bool onWorker;
        TaskStatus status;
    };
    const Case cases[] = {
        {"completed on the main thread", EndBy::Result, false, TaskStatus::Completed},
        {"faulted on the main thread", EndBy::Error, false, TaskStatus::Faulted},
        {"cancelled on the main thread", EndBy::Cancel, false, TaskStatus::Cancelled},
        {"completed on a worker", EndBy::Result, true, TaskStatus::Completed},
        {"faulted on a worker", EndBy::Error, true, TaskStatus::Faulted},
        {"cancelled on a worker", EndBy::Cancel, true, TaskStatus::Cancelled},
    };
    const std::thread::id main = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSource<int> source;
        Task<int> task = source.GetTask();
        int runs = 0;
        std::thread::id ranOn;
        int64_t ranAt = -1;
        TaskStatus seen = TaskStatus::Running;
        // The callback writes to locals of this loop round through references, so it has to run
        // before the round ends. The Tick after the end sees to that.
        task.ContinueWith([&](const Task<int>& t) {
            runs++;
            ranOn = std::this_thread::get_id();
            ranAt = Time::frameCount();
            seen = t.Status();
        });
        // A whole frame passes with the task still running, so a continuation that did not wait
        // for the end would already have counted in runs. The end is then posted during frame
        // endedAt.
        world->Tick();
        const int64_t endedAt = Time::frameCount();
        if (c.onWorker)
            std::thread([&] { End(source, c.how); }).join();
        else
            End(source, c.how);
        // Nothing of the end shows before the main thread's next frame.
        EXPECT_EQ(runs, 0);
        // The task keeps its running state too, not only its continuations: a caller polling
        // IsDone sees the end no earlier than a continuation does. The worker was joined first, so
        // this check is no race.
        EXPECT_FALSE(task.IsDone());
        world->Tick();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ranOn, main);
        // The frame count has already moved on when continuations run: an end in frame 12 shows 13
        // here.
        EXPECT_EQ(ranAt, endedAt + 1);
        EXPECT_EQ(seen, c.status);
        EXPECT_EQ(task.Status(), c.status);
        // Error() is empty text for a completed and for a cancelled task alike, so cancelling
        // cannot be told from success by the error alone.
        EXPECT_EQ(task.Error(), c.how == EndBy::Error ? "disk on fire" : "");
        if (c.status == TaskStatus::Completed) {
            EXPECT_EQ(task.Result(), 7);
        }
        world->Tick();
        EXPECT_EQ(runs, 1) << "a continuation runs once";
    }
}

TEST_F(TaskTest, AContinuationAddedAfterTheEndStillWaitsForTheNextFrame) {
    // The Tick comes before ContinueWith so that the task is seen as ended when the continuation
    // is added. Without it this would only repeat the case of a continuation waiting for its task.
    Task<int> task = TaskSource<int>::Completed(3);
    world->Tick();
    ASSERT_TRUE(task.IsCompleted());
    std::vector<std::string> calls;
    task.ContinueWith([&](const Task<int>&) { calls.push_back("late"); });
    EXPECT_TRUE(calls.empty()) << "never inside ContinueWith";
    world->Tick();
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

// A service that goes before answering drops its source: the task, its continuations and
// what they hold are freed, not kept alive by the continuation's own hold on the task.
TEST_F(TaskTest, ATaskNobodyEndsIsFreedWithWhatItsContinuationsHold) {
    // The callback below holds a copy of this pointer. Once held is reset that copy is the last
    // owner, so watch shows whether the callback itself still exists.
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    {
        TaskSource<int> source;
        // The Task returned here is a temporary that dies with the statement, which leaves source
        // as the only handle this test keeps.
        source.GetTask().ContinueWith([held](const Task<int>&) {});
        held.reset();
        EXPECT_FALSE(watch.expired());
    }
    // No frame runs between the end of the scope and this check, so the memory has to go with the
    // source itself and not at a later Tick.
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskTest, TheFirstEndWinsAndContinuationsRunInTheOrderAdded) {
    TaskSource<int> source;
    std::vector<int> order;
    // The index is captured by value because the callbacks run after the loop is over. By
    // reference they would read a variable that no longer exists.
    for (int i = 0; i < 3; i++)
        source.GetTask().ContinueWith([&order, i](const Task<int>&) { order.push_back(i); });
    // The setters tell at once whether they were the one to end the task. The later two are
    // refused although the first end has not been delivered by a Tick yet, so the winner is
    // settled at the call and not at the hand-off.
    EXPECT_TRUE(source.SetResult(1));
    EXPECT_FALSE(source.SetError("too late"));
    EXPECT_FALSE(source.SetCanceled());
    world->Tick();
    EXPECT_TRUE(source.GetTask().IsCompleted());
    EXPECT_EQ(source.GetTask().Result(), 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(TaskTest, AContinuationThatThrowsIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    TaskSource<int> source;
    bool second = false;
    // The exception must stop at its own continuation: if it left the Tick, the test would fail
    // there and the second callback would never set its flag.
    source.GetTask().ContinueWith([](const Task<int>&) { throw std::runtime_error("bad reader"); });
    source.GetTask().ContinueWith([&](const Task<int>&) { second = true; });
    source.SetResult(1);
    world->Tick();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("bad reader"));
}

TEST_F(TaskTest, ALatencyInFramesDelaysEveryHandOff) {
    for (int latency : {0, 1, 4}) {
        SCOPED_TRACE(latency);
        // The latency is a static setting of HandOff and not of one source, so each round sets its
        // own before it ends a task.
        HandOff::SetLatencyFrames(latency);
        TaskSource<int> source;
        int64_t ranAt = -1;
        source.GetTask().ContinueWith([&](const Task<int>&) { ranAt = Time::frameCount(); });
        world->Tick();
        const int64_t endedAt = Time::frameCount();
        source.SetResult(1);
        // With a latency of 4 and an end in frame 10, the continuation is due in frame 15. Seven
        // ticks reach frame 17, so a late run is recorded with its real frame number, while a
        // ranAt of -1 means it did not run.
        for (int i = 0; i < latency + 3; i++) world->Tick();
        // The end itself is handed over late, and the continuation is part of that hand-off.
        EXPECT_EQ(ranAt, endedAt + 1 + latency);
    }
}

TEST_F(TaskTest, HeldHandOffsWaitForTheReleaseAndThenComeInOrder) {
    HandOff::Hold();
    TaskSource<int> first, second;
    std::vector<std::string> order;
    first.GetTask().ContinueWith([&](const Task<int>&) { order.push_back("first"); });
    second.GetTask().ContinueWith([&](const Task<int>&) { order.push_back("second"); });
    // The join makes sure that the first end is posted before the second, so the expected order is
    // fixed even though the two ends come from different threads.
    std::thread([&] { first.SetResult(1); }).join();
    second.SetError("refused");
    for (int i = 0; i < 10; i++) world->Tick();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(first.GetTask().IsDone());
    // One entry is held for each ended task. The continuations travel inside those entries and are
    // not counted on their own.
    EXPECT_EQ(HandOff::HeldCount(), 2u);
    EXPECT_EQ(HandOff::Release(), 2u);
    EXPECT_TRUE(order.empty()) << "released into the next frame, not at once";
    world->Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(second.GetTask().IsFaulted());
}

// Many threads post at once while frames run: every step runs, once, on the main thread.
TEST_F(TaskTest, DeferredStepsPostedFromManyThreadsAllRunOnTheMainThread) {
    constexpr int kThreads = 8, kEach = 500;
    const std::thread::id main = std::this_thread::get_id();
    // The workers add to this counter, so it is atomic. The two below are plain ints because only
    // the deferred steps change them, and those are expected on the main thread alone.
    std::atomic<int> posted{0};
    int ran = 0, offMain = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; i++) {
                // The steps refer to locals of this test, so they must all have run before it
                // returns.
                Resources::Defer([&] {
                    ran++;
                    if (std::this_thread::get_id() != main) offMain++;
                });
                posted++;
            }
        });
    // A step can run before its poster has reached posted++, so neither counter alone shows that
    // posting and running are both over. The target is 8 * 500 = 4000.
    EXPECT_TRUE(
        RunUntil(*world, nullptr, [&] { return posted == kThreads * kEach && ran == kThreads * kEach; }));
    for (auto& t : threads) t.join();
    // One more frame gives a step that was queued twice the chance to run again and push ran above
    // 4000.
    world->Tick();
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_EQ(offMain, 0);
}

}  // namespace
}  // namespace onlinetest
