// Rail objects in a driving level: where the level places them, when they go, their
// beat-synced animation, and the section colour applied to their own materials (and to the
// road's, through the level scene's Track).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "gameplay/drive/DriveRig.h"
#include "gameplay/drive/RailObject.h"
#include "gameplay/drive/decor/RingRailObject.h"
#include "gameplay/drive/decor/SmokeRailObject.h"
#include "gameplay/drive/decor/Track.h"

namespace {

using drivetest::DriveRig;
using engine::Color;
using engine::Json;
using engine::Quat;
using engine::Vec3;

// Runs a driving level on short beatmaps and watches the objects beside its road. SetUp registers
// white materials, an animation and the templates that use them; a test then builds the level with
// MakeLevel, calls Start and lets frames pass. Objects come either from the level's own placing,
// read back through RailObjects, or from Spawn, which puts one at a chosen distance. Colour checks
// compare material pointers as well as values, because an object must tint a copy and leave the
// shared asset white. Section colours are red, green and blue, so white means untouched.
const Color kWhite = Color::White();
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

Json Colors(const std::vector<Color>& colors) {
    // Starts as an array, so an empty list of colours is written as [] and not as null.
    Json out = Json::array();
    for (const Color& c : colors) out.push_back({c.r, c.g, c.b, c.a});
    return out;
}

void ExpectColor(Color a, Color b, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
}

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR((a - b).Length(), 0, 1e-3) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
}

class RailObjectTest : public DriveRig {
protected:
    void SetUp() override {
        DriveRig::SetUp();
        // The materials the templates share: what every copy starts from.
        for (const char* path : {"Test/RingMat", "Test/SmokeMat", "Test/RoadMat"}) {
            auto m = std::make_shared<engine::Material>(nullptr, path);
            // Both properties are set on all three materials, though a template tints just the one
            // it names in colorPropertyName.
            m->SetColor("_Color", kWhite);
            m->SetColor("_TintColor", kWhite);
            engine::Resources::Add(path, m);
        }
        // A ramp of the model's scale from 1 to 2 over one looping second, "Offset" cycles in.
        auto ramp = engine::AnimatorController::FromJson(
            R"({"parameters":[{"name":"Offset","type":"float"}],
                "clips":[{"name":"ramp","loop":true,"length":1,
                          "curves":[{"property":"Model:Transform.localScale","keys":[[0,1],[1,2]]}]}],
                "states":[{"name":"Ramp","clip":"ramp","cycleOffset":"Offset"}]})",
            "ramp.json");
        // Stops the setup here if the JSON is refused, since the rings could not be animated
        // without the controller.
        ASSERT_NE(ramp, nullptr);
        engine::Resources::Add("Test/Ramp", ramp);
        AddTemplate(
            "Test/Rail",
            Json{{"objects", {{{"name", "Rail"}, {"components", {{{"type", "DriveGame.RailObject"}}}}}}}});
        AddTemplate("Test/Ring", RingTemplate({kRed, kGreen, kBlue}, 0));
        // The same ring without colours, to show that it then keeps the shared material.
        AddTemplate("Test/BareRing", RingTemplate({}, 0));
        AddTemplate("Test/Smoke", SmokeTemplate({kRed, kGreen, kBlue}, 0));
    }

    static Json RingTemplate(const std::vector<Color>& colors, float transitionTime) {
        // Braces that hold only name and value pairs make an object, and one more level around
        // them makes an array. So the controller is one {"asset": ...} object, while materials is
        // a list with one such object in it. Dropping a level changes the kind of value without a
        // compile error.
        return Json{{"objects",
                     {{{"name", "Ring"},
                       {"components",
                        {{{"type", "DriveGame.RingRailObject"},
                          {"animator", {{"ref", ":Animator"}}},
                          {"colors", Colors(colors)},
                          {"colorTransitionTime", transitionTime},
                          {"renderers", {{{"ref", "Model:MeshRenderer"}}}},
                          {"colorPropertyName", "_Color"}},
                         {{"type", "Animator"}, {"controller", {{"asset", "Test/Ramp"}}}}}},
                       {"children",
                        {{{"name", "Model"},
                          {"components",
                           {{{"type", "MeshRenderer"}, {"materials", {{{"asset", "Test/RingMat"}}}}}}}}}}}}}};
    }

    static Json SmokeTemplate(const std::vector<Color>& colors, float transitionTime) {
        return Json{{"objects",
                     {{{"name", "Smoke"},
                       {"components",
                        {{{"type", "DriveGame.SmokeRailObject"},
                          {"colors", Colors(colors)},
                          {"colorTransitionTime", transitionTime},
                          {"particleSystemRenderers", {{{"ref", "Left:ParticleSystem"}}}},
                          {"colorPropertyName", "_TintColor"}}}},
                       {"children",
                        {{{"name", "Left"},
                          {"components",
                           {{{"type", "ParticleSystem"}, {"material", {{"asset", "Test/SmokeMat"}}}}}}}}}}}}};
    }

    // What the level's spawner does with a kind's template.
    template <class T = DriveGame::RailObject>
    T* Spawn(const std::string& templ, float z) {
        // Repeats the level's steps in their order: load, SpawnItem at the distance along Z, then
        // Init with the same distance. A template whose component isn't a T gives null and a noted
        // failure, so callers that go on to use the object assert first.
        auto t = engine::Resources::Load<engine::Template>(templ);
        EXPECT_TRUE(t) << templ;
        if (!t) return nullptr;
        auto* rail = dynamic_cast<T*>(level->SpawnItem(*t, Vec3(0, 0, z), Quat::Identity(), nullptr));
        EXPECT_NE(rail, nullptr) << templ;
        if (rail) rail->Init(z);
        return rail;
    }

    std::vector<DriveGame::RailObject*> RailObjects() const {
        std::vector<DriveGame::RailObject*> out;
        // An object marked deleted can still be in the level's list, so it is filtered out here.
        // The order is the level's own, and the placement test relies on it running from the rear
        // to the front.
        for (const auto& ref : level->GetLevelItems())
            if (auto* r = dynamic_cast<DriveGame::RailObject*>(ref.Get()); r && !r->IsDeleted())
                out.push_back(r);
        return out;
    }

    static engine::Material* RingMaterial(DriveGame::RingRailObject* ring) {
        // at() throws on an empty list instead of reading past it. The pointer is borrowed from
        // the renderer and serves to tell one material from another.
        return ring->renderers.at(0)->sharedMaterial().get();
    }
    static std::shared_ptr<engine::Material> Asset(const char* path) {
        return engine::Resources::Load<engine::Material>(path);
    }

    void FrameUntilSection(int section) {
        // Also holds at once if the level is already past the section. An ASSERT in a helper ends
        // only the helper, so the calling test goes on after a failure.
        ASSERT_TRUE(FrameUntil([&] { return level->GetCurrentSectionIndex() >= section; }));
    }
};

TEST_F(RailObjectTest, TheLevelPlacesEachKindAlongTheRoadUpTo500AheadAndRemovesItBehind) {
    // The road turns a quarter right at 100. The car starts at -100, so placing starts at -150.
    MakeLevel(
        Map("5000,point,1,0\n", "Turn,1\nT100,1\n"),
        {{"railObjectsData", {{{"template", {{"asset", "Test/Rail"}}}, {"startOffset", 25}, {"gap", 100}}}}});
    Start();
    Frame();
    std::vector<DriveGame::RailObject*> rails = RailObjects();
    // Placing starts at -150 + 25 = -125 and goes on in gaps of 100: -125, -25, 75, 175, 275 and
    // 375.
    ASSERT_EQ(rails.size(), 6u) << "-125 ... 375 lie within 500 of the car at -99; 475 does not";
    const Quat turned = Quat::Euler(0, 90, 0);
    for (size_t i = 0; i < rails.size(); ++i) {
        const float z = -125 + 100 * static_cast<float>(i);
        const std::string what = "rail object at " + std::to_string(z);
        EXPECT_FLOAT_EQ(rails[i]->GetZ(), z) << what;
        // Past 100 the road starts at (0, 0, 100) facing +X.
        const bool onTurn = z > 100;
        // The object at 175 is 75 past the turn, so it stands at (75, 0, 100) and faces +X.
        ExpectNear(rails[i]->transform().position(), onTurn ? Vec3(z - 100, 0, 100) : Vec3(0, 0, z), what);
        EXPECT_LT(Quat::Angle(rails[i]->transform().rotation(), onTurn ? turned : Quat::Identity()), 0.01f)
            << what;
    }

    // Where no road is laid the object keeps its spawn pose.
    DriveGame::RailObject* offRoad = Spawn("Test/Rail", -250);
    ExpectNear(offRoad->transform().position(), Vec3(0, 0, -250), "before the road");

    // Once the car is past -25: -125 is more than 50 behind and 475 less than 500 ahead.
    ASSERT_TRUE(FrameUntil([&] { return level->GetCurrentDistance() > -25; }));
    // One more frame after the car has passed -25, so that the level can remove and place objects
    // for the new distance.
    Frame();
    rails = RailObjects();
    // The count is the same as before because one object has left and one has come: -125 is 100
    // behind the car, and 475 has come within 500.
    ASSERT_EQ(rails.size(), 6u);
    EXPECT_FLOAT_EQ(rails.front()->GetZ(), -25);
    EXPECT_FLOAT_EQ(rails.back()->GetZ(), 475);
}

TEST_F(RailObjectTest, ARailObjectStaysUpTo50UnitsBehindTheCarAndGoesPastThat) {
    MakeLevel(Map("5000,point,1,0\n"));
    Start();
    Frame(30);
    const float d = level->GetCurrentDistance();
    struct Case {
        float behind;
        bool deleted;
    } cases[] = {{0, false}, {50, false}, {50.01f, true}, {200, true}};
    // The bound belongs to the staying side: exactly 50 behind stays, 50.01 goes. No frame runs
    // inside the loop, so the distance read above holds for all cases.
    for (const Case& c : cases) {
        DriveGame::RailObject* rail = Spawn("Test/Rail", d - c.behind);
        ASSERT_NE(rail, nullptr);
        // A step of no time leaves the distance as the one thing that can decide.
        rail->UpdateLevel(0);
        EXPECT_EQ(rail->IsDeleted(), c.deleted) << c.behind << " behind";
    }
}

TEST_F(RailObjectTest, AnimatedRingsRunOneCyclePerBeatFromThePhaseOfTheirDistance) {
    // 120 bpm: a beat is 0.5 s.
    MakeLevel(Map("5000,point,1,0\n"));
    Start();
    struct Case {
        float z, beatMultiplier, cycleLength;
        float speed, offset;
    } cases[] = {
        {0, 1, 1, 2, 0},          // phase 0 at the origin
        {3, 1, 1, 2, 0},          // and at a whole number of cycles (6 x 0.5)
        {1.2f, 1, 1, 2, 0.2f},    // 2 cycles and 0.2 in
        {0.6f, 2, 2, 8, 0.1f},    // two cycles a beat: b = 0.25
        {-0.7f, 1, 1, 2, -0.2f},  // the remainder keeps the distance's sign
    };
    std::vector<DriveGame::RingRailObject*> rings;
    for (const Case& c : cases) {
        auto t = engine::Resources::Load<engine::Template>("Test/Ring");
        auto* ring = dynamic_cast<DriveGame::RingRailObject*>(
            level->SpawnItem(*t, Vec3(0, 0, c.z), Quat::Identity(), nullptr));
        ASSERT_NE(ring, nullptr);
        // Set between SpawnItem and Init because Init works out the speed and the offset from
        // them. Spawn calls Init itself, which is why it isn't used here.
        ring->beatMultiplier = c.beatMultiplier;
        ring->cycleLength = c.cycleLength;
        ring->Init(c.z);
        engine::Animator* a = ring->animator.Get();
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->speed, c.speed) << c.z;
        EXPECT_NEAR(a->GetFloat("Offset"), c.offset, 1e-5f) << c.z;
        rings.push_back(ring);
    }
    // The pose: one frame of 10 ms at speed 2 is 0.02 of a cycle, from each ring's phase.
    Frame();
    auto scale = [](DriveGame::RingRailObject* r) { return r->transform().Find("Model")->localScale().x; };
    // The model's scale is 1 plus the phase, as the clip runs from 1 to 2 over one cycle.
    EXPECT_NEAR(scale(rings[0]), 1.02f, 1e-4f);
    EXPECT_NEAR(scale(rings[1]), 1.02f, 1e-4f);
    EXPECT_NEAR(scale(rings[2]), 1.22f, 1e-4f);
    // A negative offset counts back from the end of the loop: -0.2 is phase 0.8, and 0.8 + 0.02
    // gives a scale of 1.82.
    EXPECT_NEAR(scale(rings[4]), 1.82f, 1e-4f);
}

TEST_F(RailObjectTest, SectionColoursGoToEachObjectsOwnMaterial) {
    MakeLevel(Map("5000,point,1,0\n"));
    Start();
    // Far enough ahead to outlast two sections (the car reaches about 400).
    auto* first = Spawn<DriveGame::RingRailObject>("Test/Ring", 480);
    auto* second = Spawn<DriveGame::RingRailObject>("Test/Ring", 490);
    auto* bare = Spawn<DriveGame::RingRailObject>("Test/BareRing", 470);
    auto* smoke = Spawn<DriveGame::SmokeRailObject>("Test/Smoke", 475);
    ASSERT_TRUE(first && second && bare && smoke);
    // Taken after Spawn, when Init has already put the copy in place. The loop below compares
    // against this pointer to show that a new section recolours the same copy.
    engine::Material* smokeMaterial = smoke->particleSystemRenderers.at(0)->material.get();

    // Section 0 at once, each on a copy of its own; the shared materials keep theirs.
    ExpectColor(RingMaterial(first)->GetColor("_Color"), kRed, "first ring");
    ExpectColor(RingMaterial(second)->GetColor("_Color"), kRed, "second ring");
    ExpectColor(smokeMaterial->GetColor("_TintColor"), kRed, "smoke");
    EXPECT_NE(RingMaterial(first), Asset("Test/RingMat").get());
    // Two rings of one template must not share a copy either, or colouring one would colour the
    // other.
    EXPECT_NE(RingMaterial(first), RingMaterial(second));
    EXPECT_NE(smokeMaterial, Asset("Test/SmokeMat").get());
    ExpectColor(Asset("Test/RingMat")->GetColor("_Color"), kWhite, "the rings' shared material");
    ExpectColor(Asset("Test/SmokeMat")->GetColor("_TintColor"), kWhite, "the smoke's shared material");
    // Without colours nothing is applied.
    EXPECT_EQ(RingMaterial(bare), Asset("Test/RingMat").get());

    // Sections 1 and 2 follow (no blend time: the next frame shows them); the smoke keeps
    // the copy it made.
    for (int section : {1, 2}) {
        FrameUntilSection(section);
        // The wait ends in the frame that reaches the section; one more lets the objects take its
        // colour over.
        Frame();
        const Color want = section == 1 ? kGreen : kBlue;
        const std::string what = "section " + std::to_string(section);
        ExpectColor(RingMaterial(first)->GetColor("_Color"), want, what);
        ExpectColor(RingMaterial(second)->GetColor("_Color"), want, what);
        EXPECT_EQ(smoke->particleSystemRenderers.at(0)->material.get(), smokeMaterial) << what;
        ExpectColor(smokeMaterial->GetColor("_TintColor"), want, what);
        EXPECT_EQ(RingMaterial(bare), Asset("Test/RingMat").get()) << what;
        // A ring without colours still follows the sections; it just has nothing to apply and so
        // starts no blend.
        EXPECT_EQ(bare->cycle.curMode, section) << what;
        EXPECT_FALSE(bare->cycle.isInColorTransition) << what;
    }
    ExpectColor(Asset("Test/RingMat")->GetColor("_Color"), kWhite, "the rings' shared material at the end");
}

TEST_F(RailObjectTest, TheLevelScenesTrackBlendsItsRenderersToEachSection) {
    MakeLevel(Map("8000,point,1,0\n"));
    // The track refers to the renderer of another object in the scene, by the path
    // Road:MeshRenderer. Nothing here tells it which level to follow.
    const Json decor = {
        {"objects",
         {{{"name", "Road"},
           {"components", {{{"type", "MeshRenderer"}, {"materials", {{{"asset", "Test/RoadMat"}}}}}}}},
          {{"name", "RoadColour"},
           {"components",
            {{{"type", "DriveGame.Track"},
              {"colors", Colors({kRed, kBlue})},
              {"colorTransitionTime", 0.5},
              {"renderers", {{{"ref", "Road:MeshRenderer"}}}},
              {"colorPropertyName", "_Color"}}}}}}}};
    // Loaded after MakeLevel and before Start, so the track is in the world when the level begins.
    ASSERT_NE(world->LoadSceneFromText(decor.dump(), "Decor"), nullptr);
    auto* track = world->FindObjectOfType<DriveGame::Track>();
    auto* road = world->Find("Road")->GetComponent<engine::MeshRenderer>();
    Start();
    // The scene text names no level, so the track has found it by itself.
    EXPECT_EQ(track->driveLevel.Get(), level);
    ExpectColor(road->sharedMaterial()->GetColor("_Color"), kRed, "section 0");
    EXPECT_NE(road->sharedMaterial(), Asset("Test/RoadMat"));

    FrameUntilSection(1);
    Frame();
    EXPECT_TRUE(track->cycle.isInColorTransition);
    const Color shown = road->sharedMaterial()->GetColor("_Color");
    // With frames of 10 ms and a blend of 0.5 s, a frame changes the colour by about 0.02, so red
    // still dominates and some blue is there.
    EXPECT_GT(shown.r, 0.5f) << "the blend has only begun";
    EXPECT_GT(shown.b, 0.0f);
    // Another 50 frames are 0.5 s, the whole blend time, on top of the part already done.
    Frame(50);
    EXPECT_FALSE(track->cycle.isInColorTransition);
    ExpectColor(road->sharedMaterial()->GetColor("_Color"), kBlue, "section 1 after the blend");
    // Two colours for three sections: 2 mod 2 = 0, so the track goes back to red. 51 frames are
    // 0.51 s, a frame more than the blend needs.
    FrameUntilSection(2);
    Frame(51);
    ExpectColor(road->sharedMaterial()->GetColor("_Color"), kRed, "section 2 wraps to the first colour");
    ExpectColor(Asset("Test/RoadMat")->GetColor("_Color"), kWhite, "the shared road material");
}

}  // namespace
