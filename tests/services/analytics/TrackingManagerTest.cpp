// The analytics tracker against a fake service: batches of 1 to 5 in queue order with the
// token and JSON headers, the 10 s count-down, no sending without a user id or offline,
// failed batches back at the end, the cap, sessions across minimise and restore, the
// queue file across a quit, impressions, and calls from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Object.h"
#include "engine/platform/AppEvents.h"
#include "services/ServiceRig.h"
#include "services/analytics/TrackingManager.h"
#include "services/analytics/TrackingQueueImage.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Utils.h"

namespace {

using Orvane::Utils;
using Orvane::SDK::TrackingManager;

// Two clocks are in play. Count-downs and waits run on the world's frames, which Advance and
// WaitFor drive, while event times and session ages come from now, which moves only when a test
// changes it.
class TrackingManagerTest : public servicestest::ServiceRig {
protected:
    // The base set-up comes first because it provides the server, info, device and world used
    // here. The default answer is 200, so a batch succeeds unless a test installs its own handler.
    void SetUp() override {
        ServiceRig::SetUp();
        engine::AppEvents::Reset();
        server.Reply("/api/tracking/event", 200, "{}", "application/json");
        tracker = Make();
    }
    // Also called after the world is replaced, to fetch the tracker again and give it its
    // settings. The clock function captures the fixture, so later changes to now reach the tracker
    // without another SetNow.
    TrackingManager* Make() {
        TrackingManager* t = TrackingManager::Instance();
        t->Initialize(info);
        t->SetDeviceInfo(&*device);
        t->SetNow([this] { return now; });
        return t;
    }
    // Frames of `seconds` game time (the manual clock's steps), polling the client.
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one: 1.5 s gives 30 frames of 0.05 s.
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) {
            engine::HttpClient::Shared().Poll();
            world->Tick();
        }
    }
    ::testing::AssertionResult WaitFor(const std::function<bool()>& done) {
        // Frames run until the condition holds, so the game time that passes is not fixed. Tests
        // that check a count-down use Advance instead.
        return loopback::PollUntil(engine::HttpClient::Shared(), done, [&] { world->Tick(); });
    }
    // The event names of every batch the service got, batch by batch.
    std::vector<std::vector<std::string>> Batches() const {
        std::vector<std::vector<std::string>> out;
        for (const loopback::Seen& s : server.Requests()) {
            if (s.path != "/api/tracking/event") continue;
            auto j = Orvane::JsonRecord::Parse(s.body);
            std::vector<std::string> names;
            // A body that does not parse still adds an empty batch, so the number of batches stays
            // equal to the number of event requests.
            if (j)
                for (const auto& e : (*j)["subMessages"]) names.push_back(e["eventName"].get<std::string>());
            out.push_back(names);
        }
        return out;
    }
    void Send(int n, const std::string& prefix = "e") {
        for (int i = 0; i < n; ++i) tracker->SendEvent(prefix + std::to_string(i));
    }
    TrackingManager::Clock::time_point now = TrackingManager::Clock::now();
    TrackingManager* tracker = nullptr;
};

TEST_F(TrackingManagerTest, EventsCarryTheSessionConfigurationAndVersion) {
    tracker->SetCFGID("cfg-9");
    tracker->SendEvent("loading_end", "2.5", "3");
    tracker->SendEvent("open");
    const auto& q = tracker->GetQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].eventName, "loading_end");
    EXPECT_EQ(q[0].value, "2.5");
    EXPECT_EQ(q[0].level, "3");
    EXPECT_EQ(q[0].cfgId, "cfg-9");
    EXPECT_EQ(q[0].appVersion, "1.2.0-7");
    EXPECT_EQ(q[0].id, tracker->SessionId());
    EXPECT_EQ(q[0].id.size(), 36u);
    // The exact match is possible because now stands still during the test.
    EXPECT_EQ(q[0].timeInMs,
              std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    // Mirrored to the app events, with a value to sum only when the value is a number.
    auto fb = engine::AppEvents::Events();
    EXPECT_TRUE(fb.empty());  // not initialised yet
    // Mirroring starts here and is not made up for: the two events sent earlier stay out, and only
    // the next two appear.
    tracker->FBAppActive(nullptr);
    tracker->SendEvent("loaded_banner", "4");
    tracker->SendEvent("main_menu", "Alpha");
    fb = engine::AppEvents::Events();
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[0].valueToSum, 4.0);
    EXPECT_FALSE(fb[1].valueToSum);
}

// The user id is set first, so only the batch size and the count-down can hold events back. Three
// events are still waiting after 9 s and go once 10.5 s have passed, on either side of the 10 s
// limit.
TEST_F(TrackingManagerTest, BatchesOfFiveGoAtOnceAndTheRestAfterTheCountDown) {
    tracker->SetOVUID("u1");
    Send(4);
    Advance(5);
    EXPECT_TRUE(Batches().empty());  // four wait for the count-down
    tracker->SendEvent("e4");        // the fifth sends at once
    // Waiting for the sending to end as well means the next three events meet an idle tracker.
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 1 && !tracker->IsSendingEvent(); }));
    EXPECT_EQ(Batches()[0], (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"}));
    Send(3, "f");
    Advance(9);
    EXPECT_EQ(Batches().size(), 1u);
    Advance(1.5);
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 2; }));
    EXPECT_EQ(Batches()[1], (std::vector<std::string>{"f0", "f1", "f2"}));
    loopback::Seen s = server.Last();
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.Header("Orvane-Token"), "T0KEN-secret");
    EXPECT_EQ(s.Header("Content-Type"), "application/json");
    // Searching backwards from position 0 matches only at the start of the body, so this fixes the
    // first fields and their order. The country's value is left open.
    EXPECT_EQ(s.body.rfind(R"({"bundleId":"com.orvane.drivegame","country":")", 0), 0u) << s.body;
    EXPECT_NE(
        s.body.find(R"("ovSdkVersion":"0.1.4","subMessages":[{"eventName":"f0","value":"","timeInMs":)"),
        std::string::npos)
        << s.body;
}

// Twelve seconds outlast the count-down, so the missing user id alone keeps the events. Setting it
// is enough to start the sending, with no new event needed: 12 events go as 5, 5 and 2.
TEST_F(TrackingManagerTest, NothingGoesWithoutAUserIdThenEverythingInBatchesOfFive) {
    Send(12);
    Advance(12);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(tracker->GetQueue().size(), 12u);
    tracker->SetOVUID("u1");
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 3 && !tracker->IsSendingEvent(); }));
    auto b = Batches();
    EXPECT_EQ(b[0].size(), 5u);
    EXPECT_EQ(b[1].size(), 5u);
    EXPECT_EQ(b[2], (std::vector<std::string>{"e10", "e11"}));
    EXPECT_TRUE(tracker->GetQueue().empty());
}

TEST_F(TrackingManagerTest, OfflineNothingGoesAndTheEventsStay) {
    engine::DeviceFacts::SetInternetProbe("127.0.0.1", 1);  // nothing listens there
    tracker->SetOVUID("u1");
    // Six events are more than a full batch, so with a user id set they would go at once if the
    // device were online.
    Send(6);
    Advance(2);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(tracker->GetQueue().size(), 6u);
}

TEST_F(TrackingManagerTest, AFailedBatchComesBackBehindNewerEventsAnotherStatusDropsIt) {
    int calls = 0;
    server.On("/api/tracking/event", [&](const httplib::Request&, httplib::Response& res) {
        // The counter rises with each request: the first gets 503, the second 200 and any later
        // one 302.
        res.status = ++calls == 1 ? 503 : (calls == 2 ? 200 : 302);
        res.set_content("{}", "application/json");
    });
    tracker->SetOVUID("u1");
    Send(5, "a");
    // A batch leaves the queue when it is sent, so five queued events after one call mean that the
    // failed batch has been put back. Only then is the next event added, which places it behind a0
    // to a4 and in a batch of its own.
    ASSERT_TRUE(WaitFor([&] { return calls == 1 && tracker->GetQueue().size() == 5; }));
    tracker->SendEvent("late");  // queued while the routine waits its second
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 2; }));
    EXPECT_EQ(Batches()[1], (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 3 && !tracker->IsSendingEvent(); }));
    EXPECT_EQ(Batches()[2], (std::vector<std::string>{"late"}));
    EXPECT_TRUE(tracker->GetQueue().empty());  // the 302 dropped it
}

TEST_F(TrackingManagerTest, TheQueueKeepsTheNewest3000) {
    // No user id is set, so nothing is sent and only the cap can remove events. With 3001 added,
    // the oldest, n0, is dropped.
    for (int i = 0; i < 3001; ++i) tracker->SendEvent("n" + std::to_string(i));
    const auto& q = tracker->GetQueue();
    EXPECT_EQ(q.size(), TrackingManager::MAX_QUEUE);
    EXPECT_EQ(q.front().eventName, "n1");
    EXPECT_EQ(q.back().eventName, "n3000");
}

TEST_F(TrackingManagerTest, ASessionOutlivesShortMinimisesOnly) {
    struct Case {
        int seconds;
        bool newSession;
    };
    // The limit is inclusive: 60 s away keeps the session and 61 s starts a new one. The passes
    // share one tracker, so the id is read afresh before each pause.
    for (Case c : {Case{59, false}, Case{60, false}, Case{61, true}}) {
        const std::string before = tracker->SessionId();
        world->SendApplicationPause(true);
        // The clock must move between the two calls, as the time away is measured from pause to
        // return.
        now += std::chrono::seconds(c.seconds);
        world->SendApplicationPause(false);
        EXPECT_EQ(tracker->SessionId() != before, c.newSession) << c.seconds;
        tracker->SendEvent("after");
        EXPECT_EQ(tracker->GetQueue().back().id, tracker->SessionId());
    }
}

// Across a quit: seven waiting events are written and the next run sends them; an empty
// queue deletes the file.
TEST_F(TrackingManagerTest, TheQueueFileKeepsEventsAcrossAQuit) {
    // Without a user id all seven stay queued, although they are enough for a batch.
    Send(7);
    world->SendApplicationQuit();
    ASSERT_TRUE(Utils::IsSaveFileExist("tracking.bin"));
    auto saved = Orvane::SDK::TrackingQueueImage::FromImage(*Utils::LoadFile("tracking.bin"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 7u);

    // The next run.
    world.reset();
    world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.05));
    tracker = Make();
    // This tracker was sent nothing, so its seven events can only come from the file. They then go
    // as 5 and 2.
    EXPECT_EQ(tracker->GetQueue().size(), 7u);
    tracker->SetOVUID("u1");
    ASSERT_TRUE(WaitFor([&] { return Batches().size() == 2 && !tracker->IsSendingEvent(); }));
    EXPECT_EQ(Batches()[1], (std::vector<std::string>{"e5", "e6"}));
    // A pause writes the queue state just as a quit does, and the queue is empty by now.
    world->SendApplicationPause(true);
    EXPECT_FALSE(Utils::IsSaveFileExist("tracking.bin"));
}

// A batch whose answer has not come when the app closes is saved with the queue.
TEST_F(TrackingManagerTest, ABatchOnItsWayIsSavedAtQuit) {
    loopback::SilentPort silent;
    // The address is held in Base64, so the new one is encoded too, and Initialize runs again to
    // point the tracker at it.
    info.apiURL = engine::Base64::Encode(silent.Url("/api/"));
    tracker->Initialize(info);
    tracker->SetOVUID("u1");
    Send(6);
    EXPECT_TRUE(tracker->IsSendingEvent());
    // Five of the six events are in the unanswered batch and one waits. The saved file must hold
    // all six, with the batch in front, so that e0 comes first and e5 last.
    EXPECT_EQ(tracker->GetQueue().size(), 1u);
    world->SendApplicationQuit();
    auto saved = Orvane::SDK::TrackingQueueImage::FromImage(*Utils::LoadFile("tracking.bin"));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 6u);
    EXPECT_EQ(saved->front().eventName, "e0");
    EXPECT_EQ(saved->back().eventName, "e5");
}

TEST_F(TrackingManagerTest, AnUnreadableQueueFileIsLoggedAndReplaced) {
    // The tracker already exists at this point, yet the damaged file is noticed: the saved queue
    // is read on first use, not in Initialize. The log capture must therefore start before the
    // first event.
    ASSERT_TRUE(Utils::SaveString("damaged", "tracking.bin"));
    engine::LogCapture log;
    tracker->SendEvent("one");
    EXPECT_EQ(tracker->GetQueue().size(), 1u);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    world->SendApplicationPause(true);
    auto saved = Orvane::SDK::TrackingQueueImage::FromImage(*Utils::LoadFile("tracking.bin"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 1u);
}

TEST_F(TrackingManagerTest, AnImpressionIsTriedAtMostThreeTimes) {
    struct Case {
        int failures;
        size_t attempts;
    };
    // The attempts are the failures plus one, up to three: no failure takes 1, two failures take
    // 3, and five stop at 3 without success.
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{5, 3}}) {
        // A new server for each case starts its request count at zero, and the tracker is
        // initialised again with its address.
        loopback::Server s;
        int n = 0;
        s.On("/api/tracking/impression", [&](const httplib::Request&, httplib::Response& res) {
            res.status = n++ < c.failures ? 500 : 200;
        });
        Orvane::GameInfo gi = info;
        gi.apiURL = engine::Base64::Encode(s.Url("/api/"));
        tracker->Initialize(gi);
        Orvane::SDK::TrackingImpressionEvent imp;
        imp.adUnitId = "unit";
        tracker->SendImpressionData(imp);
        ASSERT_TRUE(WaitFor([&] { return s.Count("/api/tracking/impression") == c.attempts; }));
        // The extra second gives an unwanted further attempt time to show up before the count is
        // checked again.
        Advance(1);
        EXPECT_EQ(s.Count("/api/tracking/impression"), c.attempts) << c.failures;
        EXPECT_EQ(s.Last().Header("Orvane-Token"), "T0KEN-secret");
    }
}

// The ad SDK reports from its own thread: the calls land on the main thread, whole.
TEST_F(TrackingManagerTest, CallsFromAnotherThreadLandOnTheMainThread) {
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) {
            tracker->SendEvent("bg" + std::to_string(i));
            TrackingManager::SendEventFromAnyThread("any" + std::to_string(i));
        }
    });
    // The thread has finished before the queue is read, and no frame has run, so the 100 calls are
    // still waiting to be handed over. A single frame takes them all, in the order they were made.
    other.join();
    EXPECT_TRUE(tracker->GetQueue().empty());  // not yet: the next frame takes them
    world->Tick();
    const auto& q = tracker->GetQueue();
    ASSERT_EQ(q.size(), 100u);
    EXPECT_EQ(q.front().eventName, "bg0");
    EXPECT_EQ(q.back().eventName, "any49");
}

}  // namespace
