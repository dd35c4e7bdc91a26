/*
 * Runs a world frame by frame with Tick() and checks which component hooks fire, in what order and
 * in which frame. Recorder components append entries such as "a.Update" to one list reached
 * through Calls(), and the tests compare that list, or the part of it that Only() picks out, with
 * the expected order. Since the list is shared, a test clears it just before the step it measures.
 * The later tests turn to fixed steps, exceptions in hooks, search order, reparenting and lookup
 * by type or interface.
 */
#include "CoreTestSupport.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Calls;
using coretest::Recorder;

namespace {
using Lifecycle = coretest::WorldTest;

// Awake and OnEnable run inside AddComponent, while the label still has its default, so their
// entries are cleared before the label is set. The whole list is cleared, so a second Make also
// drops what the first object logged in between. Start has not run yet when this returns; it comes
// with a later Tick.
Recorder* Make(const std::string& name, const std::string& label, Object* parent = nullptr) {
    Object* o = parent ? Object::Create(name, parent) : Object::Create(name);
    auto* r = o->AddComponent<Recorder>();
    Calls().clear();
    r->label = label;
    return r;
}

TEST_F(Lifecycle, AddComponentAwakesAtOnceAndStartsBeforeFirstUpdate) {
    Object* o = Object::Create("a");
    auto* r = o->AddComponent<Recorder>();
    // The prefix is the default label "r", because both hooks ran before the caller had a pointer
    // through which to set another.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Calls().clear();
    r->label = "a";
    world->Tick();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringFrameFirstUpdatesNextFrame) {
    auto* a = Make("a", "a");
    world->Tick();
    Recorder* spawned = nullptr;
    // Runs in each later frame too, so the check on spawned keeps a from creating a second b in
    // the last Tick, which would add entries to the lists compared there.
    a->onUpdate = [&](Recorder*) {
        if (!spawned) {
            spawned = Object::Create("b")->AddComponent<Recorder>();
            spawned->label = "b";
        }
    };
    Calls().clear();
    world->Tick();
    EXPECT_EQ(Only(".Update"), std::vector<std::string>{"a.Update"});
    EXPECT_TRUE(Only("b.Start").empty());
    Calls().clear();
    world->Tick();
    EXPECT_EQ(Only(".Start"), std::vector<std::string>{"b.Start"});
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(Lifecycle, DestroyDuringWalkStopsCallsAndRunsHooksAtEndOfFrame) {
    auto* a = Make("a", "a");
    auto* b = Make("b", "b");
    world->Tick();
    // The raw pointer b dangles once the frame has ended, but the callback runs again in the next
    // frame. The Ref reads null by then, so the second call skips Destroy.
    Ref<Recorder> bref(b);
    a->onUpdate = [&](Recorder*) {
        if (bref) Object::Destroy(bref->gameObject());
        EXPECT_FALSE(bref) << "a Ref reads null from the moment of the mark";
    };
    Calls().clear();
    world->Tick();
    // a was created first and is walked first. b is marked during a.Update, before its own turn,
    // so it gets neither Update nor LateUpdate, and its closing hooks wait until a.LateUpdate has
    // run.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    Calls().clear();
    world->Tick();
    EXPECT_EQ(Only(".Update"), std::vector<std::string>{"a.Update"});
}

TEST_F(Lifecycle, DestroyingParentTakesChildrenAndDisablesBeforeDestroy) {
    auto* p = Make("p", "p");
    auto* c = Make("c", "c", p->gameObject());
    Ref<Recorder> cref(c);
    // Called between frames, so the mark must reach the child at once as well: cref is checked
    // before any Tick.
    Object::Destroy(p->gameObject());
    EXPECT_FALSE(cref);
    world->Tick();
    // Neither object has started, and the Tick must not start them now: no Start or Update shows
    // up. A component's two hooks stay together, and the parent's pair comes before the child's.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(world->activeScene()->roots().size(), 0u);
}

TEST_F(Lifecycle, DeactivateCallsOnDisableAndReactivateOnlyOnEnable) {
    auto* p = Make("p", "p");
    auto* c = Make("c", "c", p->gameObject());
    world->Tick();
    Calls().clear();
    p->gameObject()->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // The child's own flags were not touched; it counts as inactive because its parent is.
    EXPECT_FALSE(c->isActiveAndEnabled());
    Calls().clear();
    world->Tick();
    EXPECT_TRUE(Calls().empty()) << "inactive objects are out of every walk";
    p->gameObject()->SetActive(true);
    // Awake is not repeated: it belongs to the first activation, which AddComponent already
    // brought about in Make.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, InactiveAtCreationAwakesOnFirstActivation) {
    Object* o = Object::Create("a");
    // Must come before AddComponent, which on an active object would run Awake at once.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    EXPECT_TRUE(Calls().empty());
    r->label = "a";
    o->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// Hides its own object in its Awake, as a panel does that waits to be shown.
class HidesInAwake : public Component {
    DG_COMPONENT("HidesInAwake")
public:
    // Empty because the component has no fields to offer a visitor; the descriptions below give
    // nothing but its type.
    template <class V>
    void Fields(V&) {}
    void Awake() override {
        Calls().push_back("h.Awake");
        // Runs while the activation that called Awake is still under way, so that activation has
        // to look at the object's state again before it goes on to OnEnable.
        gameObject()->SetActive(false);
    }
    void OnEnable() override { Calls().push_back("h.OnEnable"); }
    void OnDisable() override { Calls().push_back("h.OnDisable"); }
};
// Two of the cases below create the component from JSON by this name. EnablesTheRest is added from
// code alone and is not registered.
DG_REGISTER_COMPONENT(HidesInAwake)

// Enables the components listed after it, from its Awake.
class EnablesTheRest : public Component {
    DG_COMPONENT("EnablesTheRest")
public:
    void Awake() override {
        bool after = false;
        for (auto& c : gameObject()->components()) {
            if (after) c->SetEnabled(true);
            // Updated after the test above, so this component does not enable itself. With the
            // list [EnablesTheRest, HidesInAwake], the first pass just sets the flag and the
            // second enables HidesInAwake.
            after = after || c.get() == this;
        }
    }
};

TEST_F(Lifecycle, AnAwakeThatHidesItsObjectGetsOnEnableOnlyWhenShown) {
    const std::string desc = R"({"objects": [{"name": "o", "components": [{"type": "HidesInAwake"}]}]})";
    // Each case is another route by which a component can come to its first Awake. All must leave
    // the same state: the object hidden, with h.Awake as the sole call.
    struct Case {
        const char* name;
        std::function<Object*(engine::World&)> make;
    };
    const Case cases[] = {
        {"added to an active object",
         [](engine::World&) {
             Object* o = Object::Create("o");
             o->AddComponent<HidesInAwake>();
             return o;
         }},
        {"instantiated from a template",
         [&](engine::World& w) { return w.Instantiate(*Template::FromText(desc, "hides.json")); }},
        {"loaded with a scene",
         [&](engine::World& w) { return w.LoadSceneFromText(desc, "Hides")->GetRootObjects().front(); }},
        {"its object activated",
         [](engine::World&) {
             Object* o = Object::Create("o");
             o->SetActive(false);
             o->AddComponent<HidesInAwake>();
             o->SetActive(true);
             return o;
         }},
        {"enabled from a sibling's Awake",
         [](engine::World&) {
             Object* o = Object::Create("o");
             o->SetActive(false);
             // Has to be added before HidesInAwake, since it enables just the components listed
             // after it.
             o->AddComponent<EnablesTheRest>();
             // Disabled while the object is inactive, so no hook has run yet. The sibling's Awake
             // then switches it on in the middle of the activation below.
             o->AddComponent<HidesInAwake>()->SetEnabled(false);
             o->SetActive(true);
             return o;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        Object* o = c.make(*world);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->activeSelf());
        // OnDisable must be absent too: a component that was not told it is enabled gets no call
        // that it is disabled.
        EXPECT_EQ(Calls(), std::vector<std::string>{"h.Awake"}) << "no OnEnable while hidden";
        o->SetActive(true);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
        o->SetActive(false);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.OnDisable"}));
        // Takes the object out of the world before the next case builds another with the same
        // component.
        Object::Destroy(o);
        world->Tick();
    }
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdates) {
    auto* a = Make("a", "a");
    a->SetEnabled(false);
    EXPECT_EQ(Calls(), std::vector<std::string>{"a.OnDisable"});
    Calls().clear();
    world->Tick();
    EXPECT_TRUE(Calls().empty());
    a->SetEnabled(true);
    world->Tick();
    // Start was held back while the component was disabled and comes once, in the first frame that
    // finds it enabled.
    EXPECT_EQ(Only(".Start").size(), 1u);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    Make("a", "a");
    clock->SetStep(0.05);
    world->Tick();  // first frame has no elapsed time
    Calls().clear();
    world->Tick();  // 0.05 s: two 0.02 s steps
    // 0.05 / 0.02 is 2.5, and just the whole steps run.
    EXPECT_EQ(Only(".FixedUpdate").size(), 2u);
    // Scale 0 stops scaled time, and with it the fixed steps, while frames go on: two Ticks still
    // give two Updates, and the unscaled delta stays above zero.
    Time::SetTimeScale(0);
    Calls().clear();
    world->Tick();
    world->Tick();
    EXPECT_EQ(Only(".FixedUpdate").size(), 0u);
    EXPECT_EQ(Only(".Update").size(), 2u);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(Lifecycle, ExceptionInComponentIsLoggedAndFrameGoesOn) {
    // Object name and label differ on purpose of the check below: the logged text starts with the
    // object's name, then the component type and the hook.
    auto* a = Make("thrower", "a");
    auto* b = Make("b", "b");
    (void)b;
    a->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    LogCapture log;
    world->Tick();
    EXPECT_TRUE(log.Contains("thrower:Recorder.Update: boom"));
    // b is walked after the thrower, so its Update shows that the walk went on past the exception.
    EXPECT_EQ(Only("b.Update").size(), 1u);
}

TEST_F(Lifecycle, FindObjectsOfTypeUsesWalkOrder) {
    auto* a = Make("a", "a");
    auto* a1 = Make("a1", "a1", a->gameObject());
    auto* b = Make("b", "b");
    auto* a0 = Make("a0", "a0", a->gameObject());
    // Moves a0, created last, ahead of a1. The walk goes depth first, parent before children and
    // siblings in their order, which gives a, a0, a1, b instead of the creation order a, a1, b,
    // a0.
    a0->transform().SetAsFirstSibling();
    auto all = world->FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], a0);
    EXPECT_EQ(all[2], a1);
    EXPECT_EQ(all[3], b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(world->FindObjectsOfType<Recorder>().size(), 3u);
    // The argument true brings inactive objects into the result, so b counts again.
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(true).size(), 4u);
}

TEST_F(Lifecycle, ReparentKeepsWorldPose) {
    Object* p = Object::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    Object* c = Object::Create("c");
    c->transform().SetPosition({10, 0, 5});
    // The world pose stays and the local one is worked out anew. The child lies (0, 0, 5) from the
    // parent in world axes; yaw 90 turns local -X to world +Z, so that offset becomes local (-5,
    // 0, 0).
    c->transform().SetParent(&p->transform());
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    // +Z of a parent turned 90 degrees about Y is world +X
    EXPECT_NEAR(c->transform().localPosition().x, -5, 1e-4);
    p->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4) << "child follows the parent's move";
}

// Type answers are remembered (per world structure, per object, per pair of types): they
// must follow every change, and an interface found through a component must be the right
// part of it whatever the component's layout.
struct Valued {
    // Not a Component, so a lookup by this type has to get from the component to another base of
    // the same object, and the returned pointer can differ from the component's own address.
    virtual ~Valued() = default;
    virtual int Value() const = 0;
};
class ValuedFirst : public Component, public Valued {
    DG_COMPONENT("ValuedFirst")
public:
    int Value() const override { return 1; }
};
// Its data pushes the Valued part of ValuedAfterPadding further back than in ValuedFirst. An
// offset remembered for one class and used for the other would give a wrong pointer.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {0, 0, 0};
};
class ValuedAfterPadding : public Component, public Padding, public Valued {
    DG_COMPONENT("ValuedAfterPadding")
public:
    int Value() const override { return 2; }
};

TEST_F(Lifecycle, TypeQueriesFollowChangesAndFindInterfacesAtTheirPlace) {
    Object* o = Object::Create("o");
    // Asked before the component exists, so that a remembered "none" is there to be replaced when
    // AddComponent changes the object. The world query below does the same.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(world->FindObjectsOfType<Recorder>().empty());
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponent<Recorder>(), r);
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(), std::vector<Recorder*>{r});

    auto* first = o->AddComponent<ValuedFirst>();
    Object* p = Object::Create("p");
    auto* padded = p->AddComponent<ValuedAfterPadding>();
    auto* second = o->AddComponent<ValuedAfterPadding>();
    // Gives pairs of the component and its interface part, in the order in which the components
    // were added to the object.
    const auto valued = o->GetComponentsAs<Valued>();
    ASSERT_EQ(valued.size(), 2u);
    EXPECT_EQ(valued[0].first, first);
    EXPECT_EQ(valued[0].second->Value(), 1);
    EXPECT_EQ(valued[1].first, second);
    EXPECT_EQ(valued[1].second, static_cast<Valued*>(second));
    EXPECT_EQ(p->GetComponent<Valued>(), static_cast<Valued*>(padded));
    EXPECT_EQ(p->GetComponent<Valued>()->Value(), 2);
    EXPECT_EQ(o->GetComponent<Padding>(), static_cast<Padding*>(second));

    // Gone at the end of the frame: no longer found, by the object or the world.
    Object::Destroy(r);
    // Ends the frame in which r was marked, which removes it; the answers remembered above must go
    // with it.
    world->Tick();
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(world->FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(world->FindObjectsOfType<ValuedAfterPadding>().size(), 2u);
    p->SetActive(false);
    EXPECT_EQ(world->FindObjectsOfType<ValuedAfterPadding>(), std::vector<ValuedAfterPadding*>{second});
    // o is walked before p, and with r gone ValuedFirst is its first component.
    EXPECT_EQ(world->FindObjectOfType<Valued>(), static_cast<Valued*>(first));
}

}  // namespace
