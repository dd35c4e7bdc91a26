/*
 * Exercises Context::SetContextBinds and the notifying leaves it puts in the tree, from plain
 * updates to changes of the subscriber list during a notification. Binding walks a template's
 * markers, swaps each leaf they read for a bound twin and keeps the subscriptions in the
 * subscriber's ContextBinds; a SetData that really changes the value then calls UpdateBind.
 * Recorder serves the cases about order and counts. TextBinder adds a subscriber that lets go when
 * disposed, and BoundComponent one whose memory outlasts its destruction until the frame ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BindingTest.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/ShellWorldTest.h"
#include "shell/binding/ContextBindable.h"
#include "shell/binding/ContextBoundAny.h"
#include "shell/binding/ContextBoundFloat.h"
#include "shell/binding/ContextBoundInt.h"
#include "shell/binding/ContextBoundString.h"
#include "shell/binding/ContextInt.h"

namespace {

using bindingtest::Recorder;
using bindingtest::TreeTest;
using engine::LogCapture;
using engine::LogLevel;

using Log = std::vector<std::string>;

std::shared_ptr<ContextBoundInt> BoundInt(const std::string& path) {
    // Gives null when the path holds no bound integer, for instance a leaf nobody has subscribed
    // to, so tests call it only after a bind.
    return std::dynamic_pointer_cast<ContextBoundInt>(Context::Root->GetDataNode(path));
}

TEST_F(TreeTest, BindingReplacesTheLeafByItsBoundTwinAndOnlyChangesNotify) {
    struct Case {
        const char* path;
        ContextObject first, second;
        bool (*isBound)(const std::shared_ptr<ContextBase>&);
    };
    // Int, float and string each have a twin of their own, while bool and double share
    // ContextBoundAny. The literal suffix matters: 1.5f is stored as a float and 0.5 as a double.
    const Case cases[] = {
        {"/game.coin", 5, 6, [](auto& n) { return !!std::dynamic_pointer_cast<ContextBoundInt>(n); }},
        {"/f", 1.5f, 2.5f, [](auto& n) { return !!std::dynamic_pointer_cast<ContextBoundFloat>(n); }},
        {"/s.TITLE", "Title", "Titre",
         [](auto& n) { return !!std::dynamic_pointer_cast<ContextBoundString>(n); }},
        {"/flag", true, false, [](auto& n) { return !!std::dynamic_pointer_cast<ContextBoundAny>(n); }},
        {"/d", 0.5, 0.75, [](auto& n) { return !!std::dynamic_pointer_cast<ContextBoundAny>(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        root()->SetData(c.path, c.first);
        Recorder r;
        r.Bind(std::string("[") + c.path + "]");
        EXPECT_EQ(r.binds.size(), 1u);
        EXPECT_TRUE(c.isBound(root()->GetDataNode(c.path)));
        EXPECT_EQ(root()->GetData(c.path), c.first);

        // Writing an equal value is silent. For the coin, 5 over 5 leaves the count at 0, 6 raises
        // it to 1, and 6 again leaves it at 1.
        root()->SetData(c.path, c.first);
        EXPECT_EQ(r.updates, 0);
        root()->SetData(c.path, c.second);
        EXPECT_EQ(r.updates, 1);
        root()->SetData(c.path, c.second);
        EXPECT_EQ(r.updates, 1);
        EXPECT_EQ(root()->GetData(c.path), c.second);
        r.Unbind();
        root()->SetData(c.path, c.first);
        EXPECT_EQ(r.updates, 1);
        // The twin stays in the tree after its last subscriber left.
        EXPECT_TRUE(c.isBound(root()->GetDataNode(c.path)));
    }
}

TEST_F(TreeTest, SubscribersAreUpdatedInSubscriptionOrder) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    // Bound in the order C, A, B, which is neither the alphabetical order nor that of declaration,
    // so the log can only match the order of subscription.
    c.Bind("[/game.coin]");
    a.Bind("[/game.coin]");
    b.Bind("Coins: [/game.coin:,]");
    root()->SetData("/game.coin", 1);
    EXPECT_EQ(log, (Log{"C", "A", "B"}));
}

TEST_F(TreeTest, UnsubscribingDuringANotificationTakesEffectAfterIt) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    a.Bind("[/game.coin]");
    b.Bind("[/game.coin]");
    c.Bind("[/game.coin]");
    a.onUpdate = [&] {
        a.Unbind();
        // C's turn has not come yet when A removes it, and it is still called in this round:
        // removals wait until the running notification ends. The next write then reaches B alone.
        c.Unbind();
    };
    root()->SetData("/game.coin", 1);
    EXPECT_EQ(log, (Log{"A", "B", "C"}));
    log.clear();
    root()->SetData("/game.coin", 2);
    EXPECT_EQ(log, (Log{"B"}));
    EXPECT_EQ(BoundInt("/game.coin")->SubscriberCount(), 1u);
}

TEST_F(TreeTest, ASubscriberAddedDuringANotificationIsUpdatedAtOnce) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    a.Bind("[/game.coin]");
    b.Bind("[/game.coin]");
    a.onUpdate = [&] {
        // The check keeps the second write from binding C again.
        if (c.binds.empty()) c.Bind("[/game.coin]");
    };
    root()->SetData("/game.coin", 1);
    // C is called from within A's callback, ahead of B, and only once: the round does not reach it
    // again at the end of the list. From the next write on it comes last, in its place by
    // subscription.
    EXPECT_EQ(log, (Log{"A", "C", "B"}));
    log.clear();
    root()->SetData("/game.coin", 2);
    EXPECT_EQ(log, (Log{"A", "B", "C"}));
}

TEST_F(TreeTest, ASubscriberThatRebindsInsideItsUpdateStaysSubscribed) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log);
    a.Bind("[/game.coin]");
    b.Bind("[/game.coin]");
    a.onUpdate = [&] { a.Bind("[/game.coin]"); };  // ends its subscriptions, then subscribes again
    root()->SetData("/game.coin", 1);
    root()->SetData("/game.coin", 2);
    // The removal waiting for the end of the round must not take the fresh subscription with it. A
    // is still called once for each write and keeps its place before B.
    EXPECT_EQ(log, (Log{"A", "B", "A", "B"}));
}

TEST_F(TreeTest, ARebindAskedForDuringANotificationRunsAfterIt) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log);
    a.Bind("[/game.coin]");
    b.Bind("[/game.coin]");
    // Looked up after the binds, since the leaf becomes a ContextBoundInt only when somebody
    // subscribes.
    auto leaf = BoundInt("/game.coin");
    a.onUpdate = [&] { leaf->TriggerRebind(); };
    root()->SetData("/game.coin", 1);
    // Run at once, the re-bind would have put its entries before B's update; it waits until both
    // have been updated.
    EXPECT_EQ(log, (Log{"A", "B", "rebind:A", "rebind:B"}));
    // The re-bind detached both; these recorders do not bind again.
    log.clear();
    root()->SetData("/game.coin", 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(TreeTest, AThrowingSubscriberDoesNotWedgeTheLeaf) {
    root()->SetData("/game.coin", 0);
    Log log;
    Recorder a("A", &log), b("B", &log);
    a.Bind("[/game.coin]");
    b.Bind("[/game.coin]");
    a.onUpdate = [&] { throw std::runtime_error("render failed"); };
    // The exception passes out through SetData and cuts the round short. The leaf has to leave its
    // notifying state on the way out, because the next write must reach both subscribers again, in
    // order.
    EXPECT_THROW(root()->SetData("/game.coin", 1), std::runtime_error);
    a.onUpdate = nullptr;
    log.clear();
    root()->SetData("/game.coin", 2);
    EXPECT_EQ(log, (Log{"A", "B"}));
}

TEST_F(TreeTest, WhatATemplateSubscribesTo) {
    root()->SetData("/a.x", 5);
    root()->SetData("/b", "x");
    root()->SetData("/shop.item.price", 100);
    root()->SetData("/shop.item.name", "Wheel");
    root()->SetData("/name", "Bob");
    root()->SetData("/greet", "Hello [/name]");

    Recorder nested;
    // With /b holding "x" the whole marker reads /a.x, but only /b is subscribed to. /a.x stays a
    // plain ContextInt, so changing it would not notify.
    nested.Bind("[/a.[/b]]");  // only the innermost marker
    EXPECT_EQ(nested.binds.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextBoundString>(root()->GetDataNode("/b")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ContextInt>(root()->GetDataNode("/a.x")));
    EXPECT_FALSE(std::dynamic_pointer_cast<IContextBind>(root()->GetDataNode("/a.x")));

    Recorder at;
    // The form price@/shop.item reads price inside /shop.item, so this template depends on two
    // leaves and the two writes below give two updates.
    at.Bind("[price@/shop.item:,] [/shop.item.name]");
    EXPECT_EQ(at.binds.size(), 2u);
    root()->SetData("/shop.item.price", 200);
    root()->SetData("/shop.item.name", "Hat");
    EXPECT_EQ(at.updates, 2);

    Recorder value;  // a value that is a template subscribes to what it reads
    value.Bind("[/greet]");
    // One subscription is for /greet and the other for /name, which the stored text "Hello
    // [/name]" reads in turn.
    EXPECT_EQ(value.binds.size(), 2u);
    root()->SetData("/name", "Ann");
    EXPECT_EQ(value.updates, 1);

    Recorder relative;
    // The base path comes as its own argument, so [price] resolves to /shop.item.price. The
    // recorder named at reads the same leaf, hence its third update below.
    Context::SetContextBinds(relative.binds, &relative, root(), "shop.item", "[price]");
    root()->SetData("/shop.item.price", 300);
    EXPECT_EQ(relative.updates, 1);
    EXPECT_EQ(at.updates, 3);

    Recorder later;  // a value that does not exist yet is not watched
    later.Bind("[/later]");
    // With no leaf there is nothing to attach to, and creating the value later does not make up
    // for it; only another bind would.
    EXPECT_TRUE(later.binds.empty());
    root()->SetData("/later", 1);
    EXPECT_EQ(later.updates, 0);
}

TEST_F(TreeTest, StrayClosingBracketsAreTextToTheBindingWalk) {
    root()->SetData("/name", "Bob");
    root()->SetData("/coin", 3);
    struct Case {
        const char* tmpl;
        size_t binds;
    };
    // A "]" before the first marker would make a walk that searched the close from
    // the last one read the content backwards; each of these binds what it shows.
    const Case cases[] = {
        {"] [/name]", 1}, {"]]] [/name] ] [/coin]", 2}, {"a]b[/name", 0}, {"[/name]]]", 1}, {"]", 0},
        {"][", 0},
    };
    // Only markers that are closed count: "]]] [/name] ] [/coin]" holds two, while "a]b[/name" and
    // "][" open one that never ends and bind nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        Recorder r;
        r.Bind(c.tmpl);
        EXPECT_EQ(r.binds.size(), c.binds);
        r.Unbind();
    }
}

TEST_F(TreeTest, ASelfReferenceEndsTheBindingWalkAtDepthTen) {
    // The text names its own leaf, so walking the value leads back to the same value, one level
    // deeper each time.
    root()->SetData("loop", "[/loop]");
    LogCapture log;
    Recorder r;
    r.Bind("[/loop]");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "SetContextBinds has recursed too many times, current string: [/loop], path: ");
    auto leaf = std::dynamic_pointer_cast<ContextBoundString>(root()->GetDataNode("loop"));
    ASSERT_TRUE(leaf);
    // The walk met this leaf again and again but left one subscription, so the write below gives
    // one update and not ten.
    EXPECT_EQ(leaf->SubscriberCount(), 1u);
    root()->SetData("loop", "done");
    EXPECT_EQ(r.updates, 1);
}

TEST_F(TreeTest, ATextThatNamesItselfManyTimesBindsWithinABound) {
    // Eight references to itself on each level: a depth limit of ten alone would allow about 8 to
    // the power of 10, over a billion visits. The number of markers walked therefore needs a cap
    // of its own.
    root()->SetData("boom", "[/boom][/boom][/boom][/boom][/boom][/boom][/boom][/boom]");
    LogCapture log;
    Recorder r;
    r.Bind("[/boom]");
    EXPECT_TRUE(log.Contains("SetContextBinds has walked too many markers"));
    // A branch that reaches the depth limit logs an error, so the count stays this low only
    // because the walk is cut short.
    EXPECT_LT(log.Count(LogLevel::Error), 5000u);
    root()->SetData("boom", "calm");
    EXPECT_EQ(r.updates, 1);
}

TEST_F(TreeTest, ADestroyedSubscriberIsSkippedAndDropped) {
    root()->SetData("/game.coin", 0);
    auto dead = std::make_unique<Recorder>();
    Recorder live;
    dead->Bind("[/game.coin]");
    live.Bind("[/game.coin]");
    dead.reset();  // gone without unsubscribing
    root()->SetData("/game.coin", 1);
    EXPECT_EQ(live.updates, 1);
    // The round that finds the dead entry also removes it, taking the count from 2 to 1.
    EXPECT_EQ(BoundInt("/game.coin")->SubscriberCount(), 1u);
}

TEST_F(TreeTest, ANodeRemovedOrReplacedWhileHeldStaysValidAndStopsNotifying) {
    root()->SetData("/game.coin", 5);
    root()->SetData("/lvl_id", 1);
    Recorder r;
    r.Bind("[/game.coin] [/lvl_id]");
    ASSERT_EQ(r.binds.size(), 2u);
    auto coin = BoundInt("/game.coin");

    root()->ClearData("/game.coin");
    // The second way for a bound leaf to leave the tree: coin was cleared, this one is replaced by
    // a new plain node. The writes below reach only the new leaves, so r hears nothing.
    root()->AddNodeValue("lvl_id", std::make_shared<ContextInt>(1));
    root()->SetData("/game.coin", 9);  // a new plain leaf
    root()->SetData("/lvl_id", 2);
    EXPECT_EQ(r.updates, 0);

    // Whoever holds the old leaf can still read and write it.
    EXPECT_EQ(coin->GetValue(), ContextObject(5));
    coin->SetValue(6);
    // The detached leaf still has r in its list, so a direct write notifies it. Leaving the tree
    // does not end a subscription; Unbind does.
    EXPECT_EQ(r.updates, 1);
    r.Unbind();
    coin->SetValue(7);
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(coin->SubscriberCount(), 0u);
}

// Shows its template, rendered in the root, whenever a value it reads changes.
struct TextBinder : ContextBindable {
    // The template must be in place before RecreateBinds, which asks for it through GetBindString.
    // A virtual call in a constructor runs this struct's own version, so this first bind is
    // counted in rebinds as well.
    explicit TextBinder(std::string t) : tmpl(std::move(t)) { RecreateBinds(); }
    std::string GetBindString() const override { return tmpl; }
    void UpdateBind() override { shown = ContextBindRoot()->Process(tmpl); }
    void RecreateBinds() override {
        rebinds++;
        ContextBindable::RecreateBinds();
    }
    std::string tmpl;
    std::string shown;
    int rebinds = 0;
};

TEST_F(TreeTest, ABindableFollowsTheLanguageAndLetsGoWhenDisposed) {
    root()->SetData("/s.TITLE", "Title");
    root()->SetData("/lang", "EN");
    auto binder = std::make_unique<TextBinder>("[/s.TITLE] ([/lang])");
    EXPECT_EQ(binder->NumBinds(), 2u);

    root()->SetData("/s.TITLE", "Titre");
    EXPECT_EQ(binder->shown, "Titre (EN)");
    root()->SetData("/lang", "FR");
    EXPECT_EQ(binder->shown, "Titre (FR)");

    // A re-bind of the whole tree: every subscriber binds again and keeps following.
    root()->TriggerRebind();
    EXPECT_EQ(binder->rebinds, 3);  // once when made, once for each of its two leaves
    EXPECT_EQ(binder->NumBinds(), 2u);
    root()->SetData("/s.TITLE", "Titel");
    EXPECT_EQ(binder->shown, "Titel (FR)");

    binder->Dispose();
    EXPECT_EQ(binder->NumBinds(), 0u);
    // A re-bind that comes after Dispose must not bring the binder back: it ends with no
    // subscriptions, and shown keeps its last text.
    binder->RecreateBinds();
    EXPECT_EQ(binder->NumBinds(), 0u);
    root()->SetData("/s.TITLE", "Title");
    EXPECT_EQ(binder->shown, "Titel (FR)");

    auto other = std::make_unique<TextBinder>("[/lang]");
    auto lang = std::dynamic_pointer_cast<ContextBoundString>(root()->GetDataNode("/lang"));
    // The disposed binder read /lang too, so a count of 1 shows that Dispose took it off this
    // leaf.
    EXPECT_EQ(lang->SubscriberCount(), 1u);
    other.reset();  // destroying unsubscribes
    EXPECT_EQ(lang->SubscriberCount(), 0u);
}

// A component subscriber: memory outlives the destroy mark until the end of the frame.
class BoundComponent : public engine::Component, public IContextBindable {
public:
    // The counter lives outside the component, so a test can still read it once the component is
    // freed. The pointer has to be set before the first notification, as it starts out null.
    void UpdateBind() override { (*updates)++; }
    void RecreateBinds() override {}
    // Tells the leaf to skip this component between the destroy mark and the end of the frame,
    // while the object can still be reached.
    bool IsBindAlive() const override { return !IsMarkedDestroyed(); }
    int* updates = nullptr;
    ContextBinds binds;
};

class ComponentBindTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Context::Init();
        Context::Root->SetData("/game.coin", 0);
    }
    void TearDown() override {
        // The world fixture does not touch the binding tree, so the container has to be cleared
        // here, along with its leaf and any subscriptions.
        Context::Root->ClearData("game");
        WorldTest::TearDown();
    }
};

TEST_F(ComponentBindTest, AComponentMarkedDestroyedIsNeverCalled) {
    int updates = 0;
    engine::Object* obj = engine::Object::Create("Coins");
    auto* c = obj->AddComponent<BoundComponent>();
    c->updates = &updates;
    Context::SetContextBinds(c->binds, c, nullptr, "", "[/game.coin]");
    Context::Root->SetData("/game.coin", 1);
    EXPECT_EQ(updates, 1);

    engine::Object::Destroy(obj);
    // The object is marked but not yet freed, so the subscription is still reachable and only the
    // alive check holds the call back.
    Context::Root->SetData("/game.coin", 2);
    EXPECT_EQ(updates, 1);
    world->Tick();  // the memory goes
    Context::Root->SetData("/game.coin", 3);
    EXPECT_EQ(updates, 1);
    // After the memory has gone, no entry for it may stay on the leaf.
    EXPECT_EQ(BoundInt("/game.coin")->SubscriberCount(), 0u);
}

}  // namespace
