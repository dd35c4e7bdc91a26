/*
 * Checks three ways of reusing objects. The generic pool and the template pool hand out what was
 * returned to them and make a new item only when nothing usable waits. The pool manager instead
 * makes a fixed number of copies up front, filed under the id of their source, and hands them out
 * in turn without waiting for a return. The tests also cover destroyed copies, missing pools and
 * copies left far behind the camera.
 */
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ShellWorldTest.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/Pool.h"
#include "shell/utilities/PoolManager.h"
#include "shell/utilities/TemplatePool.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Object;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

namespace {

// Counts activations so that a test can tell a reused item from one that was merely left active.
struct PlainItem : IPoolItem {
    bool active = false;
    int activations = 0;
    void Active() override {
        active = true;
        activations++;
    }
    void Deactive() override { active = false; }
};

// Being active is the same as the object being switched on, so tests read the pool's effect from
// activeSelf().
class PooledThing : public engine::Component, public IPoolItem {
    DG_COMPONENT("TestPooledThing")
public:
    void Active() override { gameObject()->SetActive(true); }
    void Deactive() override { gameObject()->SetActive(false); }
};
// Registration lets the JSON templates below create this component by the name "TestPooledThing".
DG_REGISTER_COMPONENT(PooledThing)

// ---------------------------------------------------------------- generic pool

TEST(Pool, GetItemHandsOutTheItemReturnedLastAndMakesOnlyWhenEmpty) {
    Pool<PlainItem> pool;
    std::vector<PlainItem*> created;
    // The callback runs when an item is made, not when one is reused, so `created` grows only with
    // new items.
    pool.OnItemCreated = [&](PlainItem* i) {
        EXPECT_FALSE(i->active) << "told before Active()";
        created.push_back(i);
    };
    PlainItem* x = pool.GetItem();
    PlainItem* y = pool.GetItem();
    ASSERT_NE(x, y);
    EXPECT_EQ(created, (std::vector<PlainItem*>{x, y}));
    EXPECT_TRUE(x->active && y->active);

    pool.ReturnItem(x);
    pool.ReturnItem(y);
    EXPECT_FALSE(x->active || y->active);
    // The returned items form a stack: x went in first and y second, so y comes out first.
    EXPECT_EQ(pool.GetItem(), y);
    EXPECT_EQ(pool.GetItem(), x);
    // Once when it was made and once when it was handed out again.
    EXPECT_EQ(x->activations, 2);
    EXPECT_EQ(created.size(), 2u) << "no new item while returned ones wait";
    // Both earlier items are out again, so this call has to make a third.
    EXPECT_NE(pool.GetItem(), nullptr);
    EXPECT_EQ(created.size(), 3u);
}

class TemplatePoolTest : public shelltest::WorldTest {};

TEST_F(TemplatePoolTest, CopiesAreMadeUnderTheParentAndDestroyedOnesAreNotHandedOut) {
    auto asset = engine::Template::FromText(
        R"({"objects":[{"name":"Bullet","components":[{"type":"TestPooledThing"}]}]})", "Bullet.json");
    ASSERT_TRUE(asset);
    Object* holder = Object::Create("Holder");
    Object* live = Object::Create("Shell");
    // Copies are searched for this component, so the live source must carry it just as the asset
    // does.
    live->AddComponent<PooledThing>();

    struct Case {
        const char* name;
        std::unique_ptr<TemplatePool<PooledThing>> pool;
        const char* copyName;
    } cases[] = {
        {"asset", std::make_unique<TemplatePool<PooledThing>>(asset, holder), "Bullet(Clone)"},
        {"live object", std::make_unique<TemplatePool<PooledThing>>(live, holder), "Shell(Clone)"},
    };
    for (auto& c : cases) {
        PooledThing* first = c.pool->GetItem();
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->gameObject()->parent(), holder) << c.name;
        EXPECT_EQ(first->name(), c.copyName) << c.name;
        EXPECT_TRUE(first->gameObject()->activeSelf()) << c.name;

        PooledThing* second = c.pool->GetItem();
        // The order matters: `second` is returned last and would be handed out next. Once it is
        // destroyed, the pool has to pass over it and reach `first`.
        c.pool->ReturnItem(first);
        c.pool->ReturnItem(second);
        EXPECT_FALSE(second->gameObject()->activeSelf()) << c.name;
        Object::Destroy(second->gameObject());
        EXPECT_EQ(c.pool->GetItem(), first) << c.name << ": the destroyed copy is skipped";
    }
}

TEST_F(TemplatePoolTest, CopyWithoutTheComponentIsRefusedAndRemoved) {
    Object* bare = Object::Create("Bare");
    TemplatePool<PooledThing> pool(bare, nullptr);
    LogCapture log;
    EXPECT_EQ(pool.GetItem(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The copy was made before the missing component could be noticed, so the pool has to remove
    // it again. This is checked without running a frame in between.
    Ref<Object> copy(world->Find("Bare(Clone)"));
    EXPECT_FALSE(copy);
}

// ---------------------------------------------------------------- pool manager

class PoolManagerTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        manager = Object::Create("Pools")->AddComponent<PoolManager>();
        bullet = Object::Create("Bullet");
        bullet->AddComponent<PooledThing>();
        // The key comes from the source object, not from its copies, and both CreatePool and Reuse
        // go by it.
        key = PoolManager::GetInstanceId(*bullet);
    }
    PoolManager* manager = nullptr;
    Object* bullet = nullptr;
    PoolManager::InstanceId key;
};

TEST_F(PoolManagerTest, CopiesAreMadeOffAndHandedOutRoundRobin) {
    EXPECT_EQ(PoolManager::Instance(), manager);
    manager->CreatePool(bullet, 2);
    manager->CreatePool(bullet, 5);  // the pool exists: nothing more is made
    ASSERT_EQ(manager->pool[key].size(), 2u);
    Object* c0 = manager->pool[key][0].Get();
    Object* c1 = manager->pool[key][1].Get();
    EXPECT_FALSE(c0->activeSelf());
    EXPECT_FALSE(c1->activeSelf());

    Quat turn = Quat::Euler(0, 90, 0);
    // With two copies the turns go c0, c1, c0. The manager does not look at whether a copy is
    // still in use, so a pool must be large enough for all that are needed at once.
    EXPECT_EQ(manager->Reuse(key, {1, 2, 3}, turn), c0);
    EXPECT_TRUE(c0->activeSelf());
    EXPECT_EQ(c0->transform().position(), (Vec3{1, 2, 3}));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(Quat::Dot(c0->transform().rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(manager->Reuse(key, {4, 5, 6}, Quat::Identity()), c1);
    EXPECT_EQ(manager->Reuse(key), c0) << "handed out again although still active";
    EXPECT_EQ(c0->transform().position(), (Vec3{1, 2, 3})) << "Reuse(key) does not move the copy";
}

TEST_F(PoolManagerTest, TemplateAssetsArePooledToo) {
    auto asset = engine::Template::FromText(
        R"({"objects":[{"name":"Coin","components":[{"type":"TestPooledThing"}]}]})", "Coin.json");
    manager->CreatePool(asset, 1);
    Object* coin = manager->Reuse(PoolManager::GetInstanceId(*asset));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin(Clone)");
    // `key` belongs to the bullet, for which this test made no pool.
    EXPECT_EQ(manager->Reuse(key), nullptr) << "the live object's key is another pool";
}

TEST_F(PoolManagerTest, ReuseWithoutACopyReturnsNoneAndLogs) {
    Object* other = Object::Create("Other");
    // A pool that exists but holds no copies.
    manager->CreatePool(other, 0);
    Object* gone = Object::Create("Gone");
    manager->CreatePool(gone, 2);
    // Here the pool still has its two entries, but the objects behind them are destroyed.
    for (auto& r : manager->pool[PoolManager::GetInstanceId(*gone)]) Object::Destroy(r.Get());

    // Three ways to have nothing to hand out: no pool, an empty pool, and a pool of destroyed
    // copies.
    const PoolManager::InstanceId keys[] = {key, PoolManager::GetInstanceId(*other),
                                            PoolManager::GetInstanceId(*gone)};
    for (auto& k : keys) {
        LogCapture log;
        EXPECT_EQ(manager->Reuse(k, {0, 0, 0}, Quat::Identity()), nullptr);
        EXPECT_EQ(manager->Reuse(k), nullptr);
        // Both forms of Reuse failed, and each logs one error.
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(log.Contains("[PoolManager]"));
    }
}

TEST_F(PoolManagerTest, CopiesMoreThan25UnitsBehindTheCameraAreSwitchedOff) {
    Object* camera = Object::Create("Camera");
    camera->SetTag("MainCamera");
    // The camera keeps its default rotation, so a smaller z is behind it: 25.01 units behind is z
    // = 74.99, and -40 is in front at z = 140.
    camera->transform().SetPosition({0, 0, 100});
    struct Case {
        float behind;
        // Exactly 25 stays on, since the limit itself is still allowed.
        bool staysOn;
    } cases[] = {{25.0f, true}, {25.01f, false}, {0.0f, true}, {-40.0f, true}, {300.0f, false}};
    const int n = static_cast<int>(std::size(cases));
    // One copy for each case; with fewer, the round robin would come back to a copy and move it
    // again.
    manager->CreatePool(bullet, n);
    std::vector<Object*> copies;
    for (auto& c : cases) copies.push_back(manager->Reuse(key, {0, 0, 100 - c.behind}, Quat::Identity()));
    world->Tick();  // made this frame: first updated in the next
    world->Tick();
    for (int i = 0; i < n; i++)
        EXPECT_EQ(copies[i]->activeSelf(), cases[i].staysOn) << cases[i].behind << " units behind";
}

TEST_F(PoolManagerTest, DestroyedManagerIsClearedAndANewOneTakesOver) {
    Object::Destroy(manager->gameObject());
    // The instance is gone at once, before any frame runs, so a new manager can take its place in
    // the same frame.
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    auto* next = Object::Create("Pools2")->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), next);
}

}  // namespace
