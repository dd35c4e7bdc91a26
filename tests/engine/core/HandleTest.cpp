/*
 * Tests that references and callbacks bound to an object stop reaching it as soon as it is
 * destroyed, and that a Multicast calls only entries it already held when Invoke began.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Multicast.h"

using namespace engine;
using coretest::Recorder;

namespace {
using Handles = coretest::WorldTest;

TEST_F(Handles, RefReadsNullAfterDestroyAndSlotReuseDoesNotRevive) {
    Object* a = Object::Create("a");
    Ref<Object> ra(a);
    EXPECT_EQ(ra.Get(), a);
    Object::Destroy(a);
    EXPECT_FALSE(ra);
    // The reference must be null even before this tick, which ends the frame in which the object
    // was destroyed.
    world->Tick();
    Object* b = Object::Create("b");  // likely reuses the slot
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<Object>(b).Get(), b);
}

TEST_F(Handles, MulticastSkipsRemovedAndDeadTargetsAndCallsSnapshot) {
    Multicast<int> m;
    std::vector<std::string> got;
    int tb = 0;
    m.Add([&](int) { got.push_back("a"); });
    tb = m.Add([&](int) { got.push_back("b"); });
    m.Add([&](int) {
        got.push_back("c");
        m.Add([&](int) { got.push_back("late"); });
    });
    // "a" removes "b" before its turn: b must not be called.
    m.Remove(tb);
    tb = m.Add([&](int) { got.push_back("b2"); });
    int ta = 0;
    ta = m.Add([&](int) {
        got.push_back("remover");
        m.Remove(tb);
    });
    (void)ta;
    // The entry c adds late during this call, so late first runs in the second one. The remover
    // comes after b2, which therefore still runs here and is gone from the next list.
    m.Invoke(1);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c", "b2", "remover"}));
    got.clear();
    m.Invoke(1);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c", "remover", "late"}));

    struct Target : Recorder {
        int hits = 0;
        void Hit(int) { hits++; }
    };
    Object* o = Object::Create("t");
    auto* t = o->AddComponent<Target>();
    Multicast<int> bound;
    bound.Add(static_cast<Target*>(t), &Target::Hit);
    bound.Invoke(0);
    EXPECT_EQ(t->hits, 1);
    Object::Destroy(o);
    bound.Invoke(0);  // target dead: skipped, memory still there until the frame ends
    EXPECT_EQ(t->hits, 1);
    // Remove by equality takes the last equal entry.
    Multicast<> keyed;
    int n = 0;
    // Both entries share k, so the sum tells which one went: 1 means the second was removed, while
    // removing the first would give 10.
    CallbackKey k{&n, {1, 0}};
    keyed.Add([&] { n += 1; }, k);
    keyed.Add([&] { n += 10; }, k);
    keyed.Remove(k);
    keyed.Invoke();
    EXPECT_EQ(n, 1);
}

}  // namespace
