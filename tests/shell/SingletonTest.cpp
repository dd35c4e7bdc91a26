/*
 * Puts one small component per scene-singleton base, and one plain struct, through creation,
 * duplication, destruction and scene loads. Each component's Awake runs its base step first and
 * then, if claimed() is true, adds its name to the shared OwnSteps() list, so a test can tell
 * which copies got past the base step. The typed suite runs the same two tests on the four
 * components; the later fixtures cover where the bases differ, namely whether a copy survives a
 * single load and whether reading Instance() makes a host.
 */
#include <string>
#include <type_traits>
#include <vector>

#include "ShellWorldTest.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/Singleton.h"
#include "shell/utilities/SingletonMonoAutoCreate.h"
#include "shell/utilities/SingletonMonoBehavior.h"
#include "shell/utilities/SingletonPersistent.h"
#include "shell/utilities/SingletonPersistentAutoCreate.h"

using engine::Object;
using engine::Ref;
using engine::World;
using namespace Orvane::Utilities;

namespace {

// Names of the objects whose own creation step ran (after the base step claimed).
std::vector<std::string>& OwnSteps() {
    // Lives for the whole process, so names carry over from one test to the next until a fixture
    // clears them.
    static std::vector<std::string> steps;
    return steps;
}

class TestSoundSystem : public SingletonPersistent<TestSoundSystem> {
    DG_COMPONENT("TestSoundSystem")
public:
    // A compile-time constant, because the typed tests branch on it with if constexpr. False means
    // Instance() is expected to be null once the instance is destroyed.
    static constexpr bool autoCreates = false;
    void Awake() override {
        // The base step decides whether this copy becomes the instance, so claimed() has an answer
        // only after it. Without the check below, a rejected duplicate would do its own set-up
        // too.
        SingletonPersistent::Awake();
        if (claimed()) OwnSteps().push_back(name());
    }
};

// Not carried over a single load: each scene brings its own copy, which takes the place of the
// last one.
class TestSceneService : public SingletonMonoBehavior<TestSceneService> {
    DG_COMPONENT("TestSceneService")
public:
    static constexpr bool autoCreates = false;
    void Awake() override {
        SingletonMonoBehavior::Awake();
        if (claimed()) OwnSteps().push_back(name());
    }
};

// Reading Instance() with no copy present makes a host object in the persistent scene, named after
// the type.
class TestTracker : public SingletonPersistentAutoCreate<TestTracker> {
    DG_COMPONENT("TestTracker")
public:
    static constexpr bool autoCreates = true;
    void Awake() override {
        SingletonPersistentAutoCreate::Awake();
        if (claimed()) OwnSteps().push_back(name());
    }
};

// Also makes its own host, but in the active scene, so a single load takes the host away.
class TestSceneHelper : public SingletonMonoAutoCreate<TestSceneHelper> {
    DG_COMPONENT("TestSceneHelper")
public:
    static constexpr bool autoCreates = true;
    void Awake() override {
        SingletonMonoAutoCreate::Awake();
        if (claimed()) OwnSteps().push_back(name());
    }
};

DG_REGISTER_COMPONENT(TestSoundSystem)
DG_REGISTER_COMPONENT(TestSceneService)
DG_REGISTER_COMPONENT(TestTracker)
DG_REGISTER_COMPONENT(TestSceneHelper)

template <class T>
T* Make(const std::string& objectName) {
    // The name goes in at Create because Awake records it. Callers rely on Awake having run when
    // this returns: they check Instance() and the destroy mark with no Tick in between.
    return Object::Create(objectName)->AddComponent<T>();
}

// ---------------------------------------------------------------- every scene base

template <class T>
class AnySceneSingleton : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Names left by the previous type would break the exact list comparisons in the tests.
        OwnSteps().clear();
    }
};
using SceneSingletons = ::testing::Types<TestSoundSystem, TestSceneService, TestTracker, TestSceneHelper>;
TYPED_TEST_SUITE(AnySceneSingleton, SceneSingletons);

TYPED_TEST(AnySceneSingleton, DuplicateRemovesItsObjectAndSkipsItsOwnStep) {
    using T = TypeParam;
    T* first = Make<T>("first");
    ASSERT_EQ(T::Instance(), first);
    T* second = Make<T>("second");
    // The duplicate is only marked at this point. Its memory lasts until the end of the frame, so
    // second can still be dereferenced here, and the object count is checked after the Tick.
    EXPECT_TRUE(second->gameObject()->IsMarkedDestroyed());
    EXPECT_EQ(T::Instance(), first);
    EXPECT_EQ(OwnSteps(), std::vector<std::string>{"first"}) << "the duplicate's own step must not run";
    this->world->Tick();
    EXPECT_EQ(T::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<T>().size(), 1u);
}

TYPED_TEST(AnySceneSingleton, DestroyedInstanceIsClearedAndANewCopyTakesOver) {
    using T = TypeParam;
    T* first = Make<T>("first");
    ASSERT_EQ(T::Instance(), first);
    Object::Destroy(first->gameObject());
    // For an auto-creating type this read would make a new host, which would claim the instance
    // and turn "next" into a duplicate. The null check is therefore compiled only for the other
    // two types.
    if constexpr (!T::autoCreates) {
        EXPECT_EQ(T::Instance(), nullptr);
    }
    // Same frame: the old component's memory is still there, but it is no longer the instance.
    T* next = Make<T>("next");
    EXPECT_FALSE(next->gameObject()->IsMarkedDestroyed());
    EXPECT_EQ(T::Instance(), next);
    EXPECT_EQ(OwnSteps(), (std::vector<std::string>{"first", "next"}));
    this->world->Tick();
    EXPECT_EQ(T::Instance(), next);
}

// ---------------------------------------------------------------- persistent

class Persistent : public shelltest::WorldTest {};

TEST_F(Persistent, SecondCopyInALaterSceneIsRemovedAndTheFirstStays) {
    ASSERT_NE(world->LoadSceneFromText(
                  R"({"objects":[{"name":"Services","children":[
                      {"name":"Sound","components":[{"type":"TestSoundSystem"}]}]}]})",
                  "Boot"),
              nullptr);
    Ref<TestSoundSystem> first(TestSoundSystem::Instance());
    ASSERT_TRUE(first);
    // In the scene text Sound is a child of Services, so a null parent shows that claiming the
    // instance moved it out.
    EXPECT_EQ(first->gameObject()->parent(), nullptr) << "detached to the scene root";
    EXPECT_EQ(first->gameObject()->scene(), world->persistentScene());

    engine::Scene* menu = world->LoadSceneFromText(
        R"({"objects":[{"name":"Sound","components":[{"type":"TestSoundSystem"}]}]})", "Menu",
        World::LoadMode::Single);
    ASSERT_NE(menu, nullptr);
    // The second copy's object leaves the scene at the end of the frame, so roots() is looked at
    // only after this.
    world->Tick();
    EXPECT_TRUE(first) << "kept across a single load";
    EXPECT_EQ(TestSoundSystem::Instance(), first.Get());
    EXPECT_TRUE(menu->roots().empty()) << "the second copy's object is gone";
    EXPECT_EQ(engine::FindObjectsOfType<TestSoundSystem>().size(), 1u);
}

// ---------------------------------------------------------------- scene (not kept)

class SceneSingleton : public shelltest::WorldTest {};

TEST_F(SceneSingleton, NextScenesCopyTakesOverAfterASingleLoad) {
    const char* scene = R"({"objects":[{"name":"Service","components":[{"type":"TestSceneService"}]}]})";
    world->LoadSceneFromText(scene, "A");
    Ref<TestSceneService> a(TestSceneService::Instance());
    ASSERT_TRUE(a);
    EXPECT_NE(a->gameObject()->scene(), world->persistentScene());
    // Both scenes carry a copy of the same type. A's copy has to let go of the instance before B's
    // claims it, or B's would be removed as a duplicate and the new scene would have none.
    world->LoadSceneFromText(scene, "B", World::LoadMode::Single);
    EXPECT_FALSE(a) << "not kept across scene loads";
    ASSERT_NE(TestSceneService::Instance(), nullptr);
    EXPECT_EQ(TestSceneService::Instance()->gameObject()->scene(), world->GetSceneByName("B"));
}

// ---------------------------------------------------------------- auto-create

class AutoCreate : public shelltest::WorldTest {};

TEST_F(AutoCreate, ReadingWithNoneMakesAHostNamedAfterTheTypeThatSurvivesASingleLoad) {
    // Nothing in this world holds the component yet, so the read itself makes the host.
    TestTracker* t = TestTracker::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "TestTracker");
    EXPECT_EQ(t->gameObject()->scene(), world->persistentScene());
    EXPECT_TRUE(t->isActiveAndEnabled());
    Ref<TestTracker> kept(t);
    world->LoadSceneFromText(R"({"objects":[{"name":"Level"}]})", "Level", World::LoadMode::Single);
    world->Tick();
    EXPECT_TRUE(kept);
    EXPECT_EQ(TestTracker::Instance(), t) << "no second host";
    EXPECT_EQ(engine::FindObjectsOfType<TestTracker>().size(), 1u);
}

TEST_F(AutoCreate, SeveralInTheScenesLogAnErrorAndTheFirstIsKept) {
    world->LoadSceneFromText(R"({"objects":[
        {"name":"One","components":[{"type":"TestTracker"}]},
        {"name":"Two","components":[{"type":"TestTracker"}]}]})",
                             "Boot");
    // Opened after the load, so the one error counted below comes from reading Instance() and not
    // from loading the scene.
    engine::LogCapture log;
    TestTracker* t = TestTracker::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "One");
    EXPECT_EQ(t->gameObject()->scene(), world->persistentScene());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("[Orvane]There is more than one TestTracker in the scene."));
}

TEST_F(AutoCreate, SceneBoundHostIsNotKeptAndTheNextReadMakesAnother) {
    TestSceneHelper* h = TestSceneHelper::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->name(), "TestSceneHelper");
    EXPECT_EQ(h->gameObject()->scene(), world->activeScene());
    Ref<TestSceneHelper> old(h);
    world->LoadSceneFromText(R"({"objects":[{"name":"Level"}]})", "Level", World::LoadMode::Single);
    EXPECT_FALSE(old);
    // By now Level is the active scene, so the host made by this read belongs to it.
    TestSceneHelper* again = TestSceneHelper::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, old.Get());
    EXPECT_EQ(again->gameObject()->scene(), world->GetSceneByName("Level"));
}

// ---------------------------------------------------------------- plain

struct Counted : Singleton<Counted> {
    // Counts constructor runs and is not reset anywhere, so a value of 1 means one construction in
    // the whole process.
    static inline int made = 0;
    Counted() { made++; }
};

TEST(PlainSingleton, MadeOnceAndKept) {
    Counted* c = Counted::Instance();
    EXPECT_EQ(Counted::Instance(), c);
    EXPECT_EQ(Counted::made, 1);
}

}  // namespace
