/*
 * Checks typed event channels from both ends: listeners that register with a channel when enabled,
 * and dispatchers that raise it. The first group builds a channel in memory and records who
 * answers in a shared list, which shows the order of calls and what happens when listeners leave
 * or are destroyed during a raise. The second group writes channel files to a temporary assets
 * folder and loads them through scenes and by path. There a field in a listener and one in a
 * dispatcher must end up at the same channel object, and a file of the wrong kind must give null
 * and one error.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShellWorldTest.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "shell/events/EventChannels.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Object;
using engine::Resources;

namespace {

// `heard` gathers the answers of all listeners in call order, the name followed by "+" for true or
// "-" for false. It is not cleared between raises, so later expectations include the earlier
// entries.
class EventChannelTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        channel = std::make_shared<BoolEvent>();
        Resources::Add("Events/Test", channel);
    }

    // A listener on channel whose response records its name; built switched off so
    // that it registers when switched on, as a scene's would.
    BoolEventListener* Listen(const std::string& n, std::function<void()> also = nullptr) {
        Object* o = Object::Create(n);
        o->SetActive(false);
        auto* l = o->AddComponent<BoolEventListener>();
        l->Event = channel;
        // The name is recorded before `also` runs, so a listener that switches itself off in
        // `also` still appears in `heard`.
        l->Response.Add([this, n, also](bool v) {
            heard.push_back(n + (v ? "+" : "-"));
            if (also) also();
        });
        // Enabling is what registers the listener with its channel, so Event must be set before
        // this line.
        o->SetActive(true);
        return l;
    }

    std::shared_ptr<BoolEvent> channel;
    std::vector<std::string> heard;
};

TEST_F(EventChannelTest, ListenersHearTheLastRegisteredFirst) {
    Listen("A");
    Listen("B");
    Listen("C");
    channel->Raise(true);
    // Registration order is A, B, C and the call order is the reverse.
    EXPECT_EQ(heard, (std::vector<std::string>{"C+", "B+", "A+"}));
}

TEST_F(EventChannelTest, RegisteringTwiceKeepsOneAndUnregisteringAStrangerDoesNothing) {
    BoolEventListener* a = Listen("A");
    BoolEventListener* b = Listen("B");
    // A is already listed from being switched on, so the count stays at 2 and A is later heard
    // once, not twice.
    channel->RegisterListener(a);
    EXPECT_EQ(channel->eventListeners.size(), 2u);
    b->SetEnabled(false);
    // Disabling B has already taken it off the list; this second removal must leave A alone.
    channel->UnregisterListener(b);
    EXPECT_EQ(channel->eventListeners.size(), 1u);
    channel->Raise(false);
    EXPECT_EQ(heard, std::vector<std::string>{"A-"});
    b->SetEnabled(true);
    channel->Raise(true);
    // Enabling B again puts it after A in the list, so it is called before A.
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "B+", "A+"}));
}

TEST_F(EventChannelTest, UnregisteringDuringARaiseCallsNoneTwiceAndNoneThatLeft) {
    // Who leaves while C (the first called) answers, and who is heard.
    struct Case {
        const char* name;
        std::vector<std::string> leave;
        // The list is A, B, C and is walked from the end. If C removes A and B, nobody is left to
        // call, hence "C+" alone. If C removes itself and B, the list shrinks to A, which must
        // still be heard, and once.
        std::vector<std::string> heard;
    } cases[] = {
        {"itself", {"C"}, {"C+", "B+", "A+"}},
        {"an earlier one", {"A"}, {"C+", "B+"}},
        {"two earlier ones", {"A", "B"}, {"C+"}},
        {"itself and the next", {"C", "B"}, {"C+", "A+"}},
    };
    for (auto& k : cases) {
        channel->eventListeners.clear();
        heard.clear();
        std::map<std::string, BoolEventListener*> byName;
        byName["A"] = Listen("A");
        byName["B"] = Listen("B");
        // The response looks names up in `byName` by reference. It runs only during the raise,
        // when all three entries are filled in, including the one for C that this assignment
        // makes.
        byName["C"] = Listen("C", [&] {
            for (auto& n : k.leave) byName[n]->SetEnabled(false);
        });
        channel->Raise(true);
        EXPECT_EQ(heard, k.heard) << k.name;
        // The objects outlive this round, but C's response refers to the round's own `byName` and
        // `k`. Switching the listeners off keeps a later raise from reaching it.
        for (auto& [n, l] : byName) l->SetEnabled(false);
    }
}

TEST_F(EventChannelTest, DestroyedListenerIsNeverCalled) {
    Listen("A");
    BoolEventListener* b = Listen("B");
    Object::Destroy(b->gameObject());
    channel->Raise(true);  // before the end of the frame, while B is still listed
    EXPECT_EQ(heard, std::vector<std::string>{"A+"});
    // The frame finishes the destruction, and only then does B leave the list: 2 entries become 1.
    world->Tick();
    EXPECT_EQ(channel->eventListeners.size(), 1u) << "unregistered as it went";
    channel->Raise(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-"}));
}

TEST_F(EventChannelTest, DispatcherRaisesItsChannelAndIgnoresTriggersWithoutOne) {
    Listen("A");
    auto* d = Object::Create("Toggle")->AddComponent<BoolEventDispatcher>();
    d->OnTriggerEvent(true);  // no channel
    EXPECT_TRUE(heard.empty());
    d->RaiseEvent = channel;
    d->OnTriggerEvent(false);
    EXPECT_EQ(heard, std::vector<std::string>{"A-"});

    // The payload-free member.
    auto basic = std::make_shared<BasicEvent>();
    Object* o = Object::Create("Basic");
    // Switched off for the same reason as in Listen: the channel has to be in place before the
    // listener is enabled.
    o->SetActive(false);
    auto* l = o->AddComponent<BasicEventListener>();
    l->Event = basic;
    int calls = 0;
    l->Response.Add([&] { calls++; });
    o->SetActive(true);
    auto* bd = Object::Create("Fire")->AddComponent<BasicEventDispatcher>();
    bd->OnTriggerEvent();
    bd->RaiseEvent = basic;
    bd->OnTriggerEvent();
    // The dispatcher was triggered twice, but the first time it had no channel, so one call
    // arrives.
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- channel files

class EventChannelFiles : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        saved = Resources::AssetsRoot();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("dg_events_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Resources" / "Events");
        // The first two files are valid channels of different types. The other three are each
        // wrong in one way: an unknown key, cut-off JSON, and an array where an object is
        // expected.
        Write("OnLoading", R"({"type": "BoolEvent"})");
        Write("OnVolume", R"({"type": "FloatEvent"})");
        Write("Extra", R"({"type": "BoolEvent", "listeners": []})");
        Write("Broken", R"({"type": )");
        Write("Untyped", R"(["BoolEvent"])");
        Resources::SetAssetsRoot(dir.string());
    }
    // The world goes first, then the old assets root returns, and the folder is deleted last, so
    // the root never names a folder that is gone.
    void TearDown() override {
        WorldTest::TearDown();
        Resources::SetAssetsRoot(saved);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads the file.
        std::ofstream(dir / "Resources" / "Events" / (name + ".json")) << text;
    }
    std::string saved;
    std::filesystem::path dir;
};

TEST_F(EventChannelFiles, SceneFieldsNameOneSharedChannelAsset) {
    ASSERT_NE(world->LoadSceneFromText(R"({"objects":[
        {"name":"Cover","components":[{"type":"BoolEventListener","Event":{"asset":"Events/OnLoading"}}]},
        {"name":"Ads","components":[{"type":"BoolEventDispatcher","RaiseEvent":{"asset":"Events/OnLoading"}}]}]})",
                                       "Menu"),
              nullptr);
    auto* listener = world->Find("Cover")->GetComponent<BoolEventListener>();
    auto* dispatcher = world->Find("Ads")->GetComponent<BoolEventDispatcher>();
    ASSERT_TRUE(listener->Event);
    // These are shared pointers, so equality means the same object and not just the same type. A
    // raise through the dispatcher reaches the listener only if that holds.
    EXPECT_EQ(listener->Event, dispatcher->RaiseEvent);
    EXPECT_EQ(listener->Event, Resources::Load<BoolEvent>("Events/OnLoading"));
    EXPECT_EQ(listener->Event->eventListeners.size(), 1u) << "registered when enabled by the load";
    std::vector<bool> got;
    listener->Response.Add([&](bool v) { got.push_back(v); });
    dispatcher->OnTriggerEvent(true);
    EXPECT_EQ(got, std::vector<bool>{true});
}

TEST_F(EventChannelFiles, FilesThatAreNotTheChannelTypeAreRefused) {
    struct Case {
        const char* path;
        // A part of the error line that tells this refusal from the others.
        const char* logged;
    } cases[] = {
        {"Events/OnVolume", "a FloatEvent is not a BoolEvent"},
        {"Events/Extra", "unknown key \"listeners\""},
        {"Events/Broken", "Broken.json"},
        {"Events/Untyped", "expected {\"type\": \"BoolEvent\"}"},
        {"Events/Missing", "no BoolEvent at \"Events/Missing\""},
    };
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Resources::Load<BoolEvent>(c.path), nullptr) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << c.path;
        EXPECT_TRUE(log.Contains("[EventChannel]")) << c.path;
    }
    // The file refused as a BoolEvent above is still good when asked for by its own type.
    EXPECT_NE(Resources::Load<FloatEvent>("Events/OnVolume"), nullptr);
}

}  // namespace
