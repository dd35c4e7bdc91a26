// The world's lists are kept as trees come and go rather than rebuilt from the tree: after
// any change they must read exactly as a fresh walk of the tree would, and a pass over the
// walk must visit what there was when it began.
#include <algorithm>
#include <random>

#include "CoreTestSupport.h"
#include "engine/core/Scene.h"

using namespace engine;
using coretest::Calls;
using coretest::Recorder;

namespace {
using WalkOrderTest = coretest::WorldTest;

// Every Recorder of the loaded scenes, depth first in tree order, as the world must list them.
std::vector<Recorder*> TreeOrder(const World& w, bool activeOnly) {
    std::vector<Recorder*> out;
    struct Walker {
        std::vector<Recorder*>& out;
        bool activeOnly;
        void Visit(const Object* o) {
            // Returning here drops the whole branch, not just this object. For activeOnly that
            // loses nothing, since no object below an inactive one is active in the hierarchy.
            if (o->destroyed() || (activeOnly && !o->activeInHierarchy())) return;
            for (const auto& c : o->components())
                if (auto* r = dynamic_cast<Recorder*>(c.get()); r && !r->destroyed()) out.push_back(r);
            // Children come after the object's own components, so a parent's Recorders are listed
            // before those of its branch.
            for (const auto& ch : o->children()) Visit(ch.get());
        }
    } walker{out, activeOnly};
    // Scenes come first in the order: everything in one scene is listed before anything in the
    // next.
    for (const auto& s : w.scenes())
        for (const auto& r : s->roots()) walker.Visit(r.get());
    return out;
}

// Lists the objects depth first, inactive ones included. Destroyed ones are left out with their
// branches, so the random steps below never pick an object that is already on its way out.
std::vector<Object*> LiveObjects(const World& w) {
    std::vector<Object*> out;
    struct Walker {
        std::vector<Object*>& out;
        void Visit(Object* o) {
            if (o->destroyed()) return;
            out.push_back(o);
            for (const auto& ch : o->children()) Visit(ch.get());
        }
    } walker{out};
    for (const auto& s : w.scenes())
        for (const auto& r : s->roots()) walker.Visit(r.get());
    return out;
}

// Makes 400 random changes to a world of two scenes and after each compares the world's lists with
// a fresh walk. The comparison is by pointer and position, so a missing, doubled or misplaced
// component fails at the step that caused it, and the message names the kind of change.
TEST_F(WalkOrderTest, ListsReadAsAFreshWalkAfterEveryKindOfChange) {
    // The fixed seed lets a failing step be run again. The generator gives the same numbers
    // everywhere, but the distribution may map them differently in another standard library.
    std::mt19937 rng(1234);
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap to the largest size_t; this is why
    // objs is checked for being empty before each pick from it.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    Scene* second = world->CreateScene("Second");
    int made = 0;
    // Each label is used once, r0 to r5 going to the six starting roots, so a label in the call
    // log points to a single component.
    auto label = [&] { return "r" + std::to_string(made++); };
    for (int i = 0; i < 6; i++)
        Object::Create("root" + std::to_string(i))->AddComponent<Recorder>()->label = label();

    // The position of a name is the case number in the switch below: a new kind needs both, in the
    // same place. pick draws from the size of this array.
    const char* kinds[] = {"create root",   "create child", "reparent",         "to root",
                           "sibling index", "destroy",      "add component",    "remove component",
                           "toggle active", "keep on load", "into second scene"};
    for (int step = 0; step < 400; step++) {
        // Read again at each step, since pointers kept from an earlier one may belong to objects a
        // frame has freed.
        std::vector<Object*> objs = LiveObjects(*world);
        const int kind = static_cast<int>(pick(std::size(kinds)));
        Object* o = objs.empty() ? nullptr : objs[pick(objs.size())];
        // May be o itself or an object below it, which is how the reparenting case comes to try
        // cycles.
        Object* other = objs.empty() ? nullptr : objs[pick(objs.size())];
        switch (kind) {
            case 0:
                Object::Create("o")->AddComponent<Recorder>()->label = label();
                break;
            case 1:
                if (o) Object::Create("c", o)->AddComponent<Recorder>()->label = label();
                break;
            case 2:
                if (o && other) o->transform().SetParent(&other->transform());  // cycles are refused
                break;
            case 3:
                if (o) o->transform().SetParent(nullptr);
                break;
            case 4:
                // Draws 0 to 3 whatever the number of siblings, so indices past the last one are
                // tried too.
                if (o) o->transform().SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 5:
                // Keeps the tree from dying out. Destroying one object takes its branch along, so
                // the count can still fall below 8 or even to 0, and the null checks on o stay
                // needed.
                if (o && objs.size() > 8) Object::Destroy(o);
                break;
            case 6:
                if (o) o->AddComponent<Recorder>()->label = label();
                break;
            case 7:
                if (o && !o->components().empty()) Object::Destroy(o->components().front().get());
                break;
            case 8:
                if (o) o->SetActive(!o->activeSelf());
                break;
            case 9:
                if (o) Object::DontDestroyOnLoad(o);
                break;
            case 10:
                Object::Create("s", second)->AddComponent<Recorder>()->label = label();
                break;
        }
        // The two flags run opposite ways: true asks FindObjectsOfType for inactive ones as well,
        // while true makes TreeOrder leave them out.
        ASSERT_EQ(world->FindObjectsOfType<Recorder>(true), TreeOrder(*world, false))
            << "step " << step << ": " << kinds[kind];
        ASSERT_EQ(world->FindObjectsOfType<Recorder>(), TreeOrder(*world, true))
            << "step " << step << ": " << kinds[kind];
        // Running a frame only at steps 0, 7, 14 and so on lets several changes, destroyed objects
        // among them, pile up before the world gets to tidy up.
        if (step % 7 == 0) {
            // Everything there before the frame began, in tree order, gets its Update.
            std::vector<std::string> expect;
            // Worked out before the Tick, because the frame itself may change what the lists hold.
            for (Recorder* r : TreeOrder(*world, true)) expect.push_back(r->label + ".Update");
            Calls().clear();
            world->Tick();
            ASSERT_EQ(Only(".Update"), expect) << "step " << step;
        }
    }
}

TEST_F(WalkOrderTest, APassVisitsWhatThereWasWhenItBeganAndTheNextOneTheNewOrder) {
    Object* a = Object::Create("a");
    auto* ra = a->AddComponent<Recorder>();
    ra->label = "a";
    Object* b = Object::Create("b");
    b->AddComponent<Recorder>()->label = "b";
    Object* c = Object::Create("c");
    c->AddComponent<Recorder>()->label = "c";
    // Puts a, b and c past their first frame before the one that is measured; something made
    // during a frame is called from the next frame on, as d shows.
    world->Tick();

    // During a's Update: c moves first, b goes under c, something new is made; none of it
    // may make this pass visit a component twice, skip one, or call the new one.
    ra->onUpdate = [&](Recorder*) {
        // The roots go from a, b, c to c, a, b; then b moves under c and d is added at the end, so
        // the new walk reads c, b, a, d.
        c->transform().SetAsFirstSibling();
        b->transform().SetParent(&c->transform());
        Object::Create("d")->AddComponent<Recorder>()->label = "d";
        // Makes the change happen once. Left set, the hook would run again in the last Tick and
        // make a second d.
        ra->onUpdate = nullptr;
    };
    Calls().clear();
    world->Tick();
    // The pass under way keeps to its old order, although c and b now both stand before a in the
    // tree.
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(Only(".LateUpdate"), (std::vector<std::string>{"c.LateUpdate", "b.LateUpdate", "a.LateUpdate"}))
        << "the next pass of the same frame walks the new order (d was born this frame)";
    Calls().clear();
    world->Tick();
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"c.Update", "b.Update", "a.Update", "d.Update"}));
}

TEST_F(WalkOrderTest, APlaceThatRunsOutOfKeysIsNumberedAfreshAndKeepsTheOrder) {
    Object* parent = Object::Create("parent");
    Object::Create("first", parent)->AddComponent<Recorder>()->label = "first";
    Object::Create("last", parent)->AddComponent<Recorder>()->label = "last";
    Object::Create("after")->AddComponent<Recorder>()->label = "after";
    // Read after the setup, so only renumbering caused by the inserts below counts.
    const uint64_t before = world->walkOrder().Renumbers();
    // Each new child goes straight after "first": always into the gap the previous one left.
    for (int i = 0; i < 80; i++) {
        Object* o = Object::Create("n" + std::to_string(i), parent);
        o->AddComponent<Recorder>()->label = "n" + std::to_string(i);
        // Index 1 is right behind "first", so each newcomer pushes the earlier ones back: after
        // three rounds the children read first, n2, n1, n0, last.
        o->transform().SetSiblingIndex(1);
    }
    EXPECT_GT(world->walkOrder().Renumbers(), before);
    std::vector<std::string> labels;
    for (Recorder* r : world->FindObjectsOfType<Recorder>()) labels.push_back(r->label);
    // 80 inserted children plus first, last and after; parent carries no Recorder. The child n<i>
    // ends up at index 80 - i, which puts n79 at 1 and n0 at 80.
    ASSERT_EQ(labels.size(), 83u);
    EXPECT_EQ(labels.front(), "first");
    EXPECT_EQ(labels[1], "n79");
    EXPECT_EQ(labels[80], "n0");
    EXPECT_EQ(labels[81], "last");
    EXPECT_EQ(labels[82], "after");
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(), TreeOrder(*world, true));
}

TEST_F(WalkOrderTest, AComponentFreedOutsideTheEndOfFrameLeavesTheLists) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>();
    r->label = "gone";
    o->AddComponent<Recorder>()->label = "kept";
    // Runs a frame while both components are there, so the lists have been in use with r in them
    // before it is freed.
    world->Tick();
    // r dangles from here on. A list still holding it would make the label loop and the next Tick
    // read freed memory, so the entry has to go along with the component.
    o->RemoveComponentNow(r);  // freed here, not at the end of a frame
    std::vector<std::string> labels;
    for (Recorder* x : world->FindObjectsOfType<Recorder>(true)) labels.push_back(x->label);
    EXPECT_EQ(labels, std::vector<std::string>{"kept"});
    Calls().clear();
    world->Tick();
    EXPECT_EQ(Only(".Update"), std::vector<std::string>{"kept.Update"});
}

// activeInHierarchy is kept on each object rather than worked out from its parents on every
// ask: every change of an object's own flag, of a parent's, or of the parent itself must
// reach the whole branch.
TEST_F(WalkOrderTest, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
    struct Tree {
        Object* root;
        Object* mid;
        Object* leaf;
        Object* other;
    };
    // Builds a new tree for each case, so unlike a chain of changes every case starts with all
    // four objects active.
    auto make = [&] {
        Tree t;
        t.root = Object::Create("root");
        t.mid = Object::Create("mid", t.root);
        t.leaf = Object::Create("leaf", t.mid);
        t.other = Object::Create("other");
        return t;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        // What activeInHierarchy must give after the change for whatever t.mid and t.leaf then
        // point to; the copying cases point them at the copy.
        bool mid, leaf;
    } cases[] = {
        {"root deactivated", [](Tree& t) { t.root->SetActive(false); }, false, false},
        {"root deactivated and back",
         [](Tree& t) {
             t.root->SetActive(false);
             t.root->SetActive(true);
         },
         true, true},
        {"mid off, then root off and on",
         [](Tree& t) {
             // Turning the root back on must stop at mid: its own flag is still off, so its branch
             // stays inactive.
             t.mid->SetActive(false);
             t.root->SetActive(false);
             t.root->SetActive(true);
         },
         false, false},
        {"moved under an inactive object",
         [](Tree& t) {
             t.other->SetActive(false);
             t.mid->transform().SetParent(&t.other->transform());
         },
         false, false},
        {"moved out from under an inactive parent",
         [](Tree& t) {
             t.root->SetActive(false);
             // Only the root's flag was off. As a root itself, mid has no inactive object above it
             // and its branch becomes active at once.
             t.mid->transform().SetParent(nullptr);
         },
         true, true},
        {"moved under an inactive object that is then shown",
         [](Tree& t) {
             t.other->SetActive(false);
             t.mid->transform().SetParent(&t.other->transform());
             t.other->SetActive(true);
         },
         true, true},
        {"a copy of a branch under an inactive root",
         [](Tree& t) {
             t.root->SetActive(false);
             // The source is inactive only through its root, and the copy goes under an active
             // object. Carrying over the source's kept state instead of working it out at the new
             // place would leave the copy inactive.
             Object* copy = World::Get()->Instantiate(*t.mid, &t.other->transform());
             t.mid = copy;
             t.leaf = copy->children().front().get();
         },
         true, true},
        {"a copy of an inactive branch",
         [](Tree& t) {
             t.mid->SetActive(false);
             // Here mid's own flag is off, and that is copied, so the copy is inactive even under
             // an active parent.
             Object* copy = World::Get()->Instantiate(*t.mid, &t.other->transform());
             t.mid = copy;
             t.leaf = copy->children().front().get();
         },
         false, false},
    };
    for (auto& c : cases) {
        Tree t = make();
        c.change(t);
        EXPECT_EQ(t.mid->activeInHierarchy(), c.mid) << c.name;
        EXPECT_EQ(t.leaf->activeInHierarchy(), c.leaf) << c.name;
        // Looks past the two expected values: for each live object, sources of copies and
        // bystanders included, the kept state must equal the own flags of the object and all its
        // parents taken together.
        for (Object* o : LiveObjects(*world)) {
            bool chain = true;
            for (const Object* p = o; p; p = p->parent()) chain = chain && p->activeSelf();
            EXPECT_EQ(o->activeInHierarchy(), chain) << c.name << ": " << o->Path();
        }
        // Empties the world for the next case. The Tick that follows ends a frame, which is when
        // destroyed objects are freed.
        for (const auto& s : world->scenes())
            for (Object* r : s->GetRootObjects()) Object::Destroy(r);
        world->Tick();
    }
}

TEST_F(WalkOrderTest, ActiveInHierarchyOfABuiltSceneFollowsItsFile) {
    Scene* s = world->LoadSceneFromText(R"({"objects":[
        {"name":"Off","active":false,"children":[{"name":"Child","children":[{"name":"Grandchild"}]}]},
        {"name":"On","children":[{"name":"OffChild","active":false,"children":[{"name":"Below"}]}]}]})",
                                        "active.json");
    ASSERT_NE(s, nullptr);
    Object* off = s->roots()[0].get();
    Object* on = s->roots()[1].get();
    // Child and Grandchild say nothing of "active" in the file and count as switched on
    // themselves, so they are inactive because of Off alone.
    EXPECT_FALSE(off->children()[0]->activeInHierarchy());
    EXPECT_FALSE(off->children()[0]->children()[0]->activeInHierarchy());
    EXPECT_TRUE(on->activeInHierarchy());
    EXPECT_FALSE(on->children()[0]->children()[0]->activeInHierarchy());
    // One change at the top must reach the grandchild, two levels down.
    off->SetActive(true);
    EXPECT_TRUE(off->children()[0]->children()[0]->activeInHierarchy());
}

// The passes walk only the components whose type has the call of its own; a type the engine
// could not look into (not registered, not added by type, the call out of reach) is walked by
// every pass, so nothing is ever left out.
int updates = 0;
class NoCalls : public Component {
    DG_COMPONENT("WalkOrderTest.NoCalls")
};
DG_REGISTER_COMPONENT(NoCalls)
class PrivateUpdate : public Component {
    DG_COMPONENT("WalkOrderTest.PrivateUpdate")
    void Update() override { updates++; }
};
DG_REGISTER_COMPONENT(PrivateUpdate)
class UnseenUpdate : public NoCalls {
public:
    // This type has no DG_COMPONENT or registration of its own. Judged as the NoCalls it derives
    // from, it would be left out of the Update pass and this would never run.
    void Update() override { updates++; }
};

TEST_F(WalkOrderTest, PassesWalkTheTypesThatHaveTheirCallAndEveryTypeNotLookedInto) {
    using Walk = WalkOrder::Walk;
    const WalkOrder& order = world->walkOrder();
    world->Tick();
    // The first two checks are made against these counts, so they hold whatever the world already
    // lists.
    const size_t before = order.Count(Walk::Update), all = order.Count(Walk::All);
    Object* o = Object::Create("o");
    o->AddComponent<NoCalls>();
    o->AddComponent<PrivateUpdate>();
    // Handed over as a finished component, not named as a type the way AddComponent is.
    o->AttachComponent(std::make_unique<UnseenUpdate>());  // its type noted nowhere
    o->AddComponent<Recorder>();
    world->Tick();
    EXPECT_EQ(order.Count(Walk::All), all + 4);
    EXPECT_EQ(order.Count(Walk::Update), before + 3) << "all but NoCalls";
    // PrivateUpdate is not among them: being walked for Update does not put a type into the other
    // passes.
    EXPECT_EQ(order.Count(Walk::FixedUpdate), 2u) << "Recorder and the unseen type";
    updates = 0;
    Calls().clear();
    world->Tick();
    // One call each from PrivateUpdate and UnseenUpdate; a 1 would mean one of them was left out
    // of the walk.
    EXPECT_EQ(updates, 2);
    // No label was set on this Recorder, so it logs under its default, "r".
    EXPECT_EQ(Only(".Update"), std::vector<std::string>{"r.Update"});
}

}  // namespace
