// Instances of a template are copies of a tree built once from its description: they must be
// what building the description would make, each its own, and the built tree must stay out
// of the world.
#include <cstring>

#include "CoreTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Calls;
using coretest::Recorder;

namespace {
using Templates = coretest::WorldTest;

// Holds something of each kind a copy could get wrong: one rotation as three angles and one as
// four numbers, a negative scale, a disabled component, an inactive child, and references down to
// a child, up to the root and across to a sibling. An empty path means the root.
const char* kCar = R"({"objects":[{"name":"Car","tag":"Player","layer":3,
  "transform":{"position":[1.5,-2,0.25],"rotation":[10,33.3,-71],"scale":[1,-1,2]},
  "components":[{"type":"Recorder","label":"body","value":4,"peer":{"ref":"Wheel:Recorder"},"other":{"ref":""}}],
  "children":[
    {"name":"Wheel","transform":{"rotation":[0.1,0.2,0.3,0.9]},
     "components":[{"type":"Recorder","label":"wheel","peer":{"ref":":Recorder"}},
                   {"type":"Recorder","label":"spare","enabled":false}]},
    {"name":"Hidden","active":false,"components":[{"type":"Recorder","label":"hidden","other":{"ref":"Wheel"}}]}]}]})";

// Turns a pointer into a place inside its own tree, so that references in two trees can be
// compared as text. The path grows from the object upwards: the root gives ".", its child Wheel
// gives "./Wheel". If the climb runs out of parents without meeting root, the target lies outside
// the tree.
std::string PathIn(const Object* root, const Object* o) {
    if (!o) return "(none)";
    std::string p;
    for (; o && o != root; o = o->parent()) p = "/" + o->name() + p;
    return o == root ? "." + p : "(outside)";
}

// Stricter than a comparison with a tolerance: a copy that works a value out again and lands one
// bit off fails, and 0 and -0 count as different.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two trees alike in everything a description sets, references compared by where they
// point inside their own tree.
void ExpectAlike(const Object* a, const Object* b, const Object* rootA, const Object* rootB) {
    // The traces pile up through the recursion, so a failure deep in the tree shows the whole way
    // down to it.
    SCOPED_TRACE(a->Path());
    EXPECT_EQ(a->name(), b->name());
    EXPECT_EQ(a->tag(), b->tag());
    EXPECT_EQ(a->layer, b->layer);
    EXPECT_EQ(a->activeSelf(), b->activeSelf());
    EXPECT_EQ(a->activeInHierarchy(), b->activeInHierarchy());
    EXPECT_TRUE(SameBits(a->transform().localPosition(), b->transform().localPosition()));
    EXPECT_TRUE(SameBits(a->transform().localRotation(), b->transform().localRotation()));
    EXPECT_TRUE(SameBits(a->transform().localScale(), b->transform().localScale()));
    // Must stop here when the counts differ, as the loop uses one index for both lists. The same
    // holds for the children below.
    ASSERT_EQ(a->components().size(), b->components().size());
    for (size_t i = 0; i < a->components().size(); i++) {
        auto* ra = dynamic_cast<Recorder*>(a->components()[i].get());
        auto* rb = dynamic_cast<Recorder*>(b->components()[i].get());
        // The description uses no other component type, so a failed cast means that the trees
        // differ.
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(ra->enabled(), rb->enabled());
        EXPECT_EQ(ra->label, rb->label);
        EXPECT_EQ(ra->value, rb->value);
        EXPECT_EQ(PathIn(rootA, ra->other.Get()), PathIn(rootB, rb->other.Get()));
        EXPECT_EQ(PathIn(rootA, ra->peer ? ra->peer->gameObject() : nullptr),
                  PathIn(rootB, rb->peer ? rb->peer->gameObject() : nullptr));
    }
    ASSERT_EQ(a->children().size(), b->children().size());
    for (size_t i = 0; i < a->children().size(); i++)
        ExpectAlike(a->children()[i].get(), b->children()[i].get(), rootA, rootB);
}

TEST_F(Templates, AnInstanceIsWhatBuildingTheDescriptionMakes) {
    auto t = Template::FromText(kCar, "Car.json");
    ASSERT_TRUE(t);
    // Built straight from the parsed description, as the measure for the copies. Its name is
    // compared as well, so it has to carry the same "(Clone)" ending.
    Object* built = world->InstantiateJson(t->root, "Car.json", nullptr);
    ASSERT_NE(built, nullptr);
    // Asks more than once, because later instances come from a tree that has already been copied
    // and must be unchanged by it.
    for (int i = 0; i < 3; i++) {
        Object* copy = world->Instantiate(*t);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Car(Clone)");
        ExpectAlike(built, copy, built, copy);
    }
}

TEST_F(Templates, InstancesAreTheirOwnAndOnlyThemAreInTheWorld) {
    auto t = Template::FromText(kCar, "Car.json");
    ASSERT_TRUE(t);
    Object* first = world->Instantiate(*t);
    ASSERT_NE(first, nullptr);
    // Awake and OnEnable for the instance's active, enabled parts; nothing for the tree it
    // was copied from.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"body.Awake", "body.OnEnable", "wheel.Awake",
                                                 "wheel.OnEnable", "spare.Awake"}));
    // Alters the first instance before the second is made. If the change reached the tree they are
    // copied from, the second would show 99 and the larger scale.
    first->GetComponent<Recorder>()->value = 99;
    first->transform().Find("Wheel")->SetLocalScale({5, 5, 5});
    Object* second = world->Instantiate(*t, {0, 0, 9}, Quat::Identity());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Recorder>()->value, 4);
    EXPECT_EQ(second->transform().Find("Wheel")->localScale(), Vec3::One());
    // The peer is the Recorder on Wheel, whose parent must be this instance and not the first one
    // or the template's tree.
    EXPECT_EQ(second->GetComponent<Recorder>()->peer->gameObject()->parent(), second);
    // Two instances with four Recorders each: body, wheel, spare and hidden. The argument true
    // counts inactive ones too, so the template's own tree would show up here as 12.
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(true).size(), 8u);
    Calls().clear();
    world->Tick();
    // spare is disabled and hidden sits on an inactive object, so two of the four Recorders update
    // in each instance.
    EXPECT_EQ(Only(".Update"),
              (std::vector<std::string>{"body.Update", "wheel.Update", "body.Update", "wheel.Update"}));
}

TEST_F(Templates, ADescriptionWithErrorsIsReportedAtEveryAskAndMakesNothing) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})", "unknown component type"},
        {R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":{"ref":"Nope:Recorder"}}]}]})",
         "no object at \"Nope:Recorder\""},
    };
    for (const auto& c : cases) {
        auto t = Template::FromText(c.text, "Broken.json");
        // These errors do not stop FromText, which still gives a template; they come to light when
        // an instance is asked for.
        ASSERT_TRUE(t) << c.text;
        for (int attempt = 0; attempt < 2; attempt++) {
            // A new capture for each attempt, so the second has to report the error again and
            // cannot lean on the first message.
            LogCapture log;
            EXPECT_EQ(world->Instantiate(*t), nullptr) << c.text;
            EXPECT_TRUE(log.Contains(c.error)) << c.text << " attempt " << attempt;
            EXPECT_TRUE(log.Contains("Broken.json")) << c.text;
        }
        // In the second case the Recorder itself is valid and just its reference fails, so a
        // half-built object would be found here, even an inactive one.
        EXPECT_TRUE(world->FindObjectsOfType<Recorder>(true).empty()) << c.text;
    }
}

}  // namespace
