/*
 * Loads scenes from text and from files, copies live objects and templates, and checks that
 * references end up at the right objects and that failed loads leave nothing behind. Awake order
 * is read from the shared list behind Calls(), and error texts from a LogCapture that must exist
 * before the call that logs. The tests that need files use SceneFiles, which swaps the assets root
 * for a temporary folder and puts the old one back.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/Resources.h"

using namespace engine;
using coretest::Calls;
using coretest::Recorder;

namespace {
using Scenes = coretest::WorldTest;

// Game reaches its child as "Music", while Second, outside that tree, spells out "Game/Music". The
// part after the colon names a component; without it the reference is to the object. Game points
// at an object listed after it, so references can be bound only once all objects are built. Second
// is inactive, which lets the test tell being built from being awoken.
const char* kGame = R"({ "objects": [
  { "name": "Game", "transform": { "position": [1, 2, 3] },
    "components": [ { "type": "Recorder", "label": "game", "other": { "ref": "Music" },
                      "peer": { "ref": "Music:Recorder" } } ],
    "children": [ { "name": "Music", "components": [ { "type": "Recorder", "label": "music", "value": 7 } ] } ] },
  { "name": "Second", "active": false, "components": [ { "type": "Recorder", "label": "second",
                      "peer": { "ref": "Game/Music:Recorder" } } ] } ] })";

TEST_F(Scenes, LoadBuildsEverythingThenAwakesInFileOrder) {
    Scene* s = world->LoadSceneFromText(kGame, "Game");
    ASSERT_NE(s, nullptr);
    // Second has no entry, being inactive, though its reference is bound all the same, as the last
    // check shows.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"game.Awake", "game.OnEnable", "music.Awake", "music.OnEnable"}));
    Object* game = world->Find("Game");
    ASSERT_NE(game, nullptr);
    auto* g = game->GetComponent<Recorder>();
    ASSERT_TRUE(g->peer);
    EXPECT_EQ(g->peer->value, 7);
    EXPECT_EQ(g->other.Get(), g->peer->gameObject());
    EXPECT_EQ(game->transform().position(), (Vec3{1, 2, 3}));
    auto* second = s->roots()[1]->GetComponent<Recorder>();
    EXPECT_EQ(second->peer.Get(), g->peer.Get()) << "paths from the file's top level";
}

// Changes its parent's list of children from within Awake, while the load is still calling Awake
// on that tree.
class Mover : public Recorder {
    DG_COMPONENT("Mover")
public:
    void Awake() override {
        // The base call writes the "a.Awake" entry the test looks for.
        Recorder::Awake();
        // Taking A out moves B from index 1 to index 0, so a walk that simply counted on through
        // the live list would pass B by.
        gameObject()->transform().SetParent(nullptr);
    }
};
DG_REGISTER_COMPONENT(Mover)

TEST_F(Scenes, ChildThatMovesAwayInAwakeDoesNotCostItsSiblingTheirAwake) {
    ASSERT_NE(world->LoadSceneFromText(R"({"objects":[{"name":"P","children":[
        {"name":"A","components":[{"type":"Mover","label":"a"}]},
        {"name":"B","components":[{"type":"Recorder","label":"b"}]}]}]})",
                                       "move.json"),
              nullptr);
    EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"a.Awake", "b.Awake"}));
}

TEST_F(Scenes, LoadErrorsNameTheFileAndFieldAndLeaveNothing) {
    // Each text has one error, and expect is the part of the message that must name it. The text
    // that breaks off early expects just the file name, so the wording for bad syntax is left
    // open.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})",
         "unknown component type \"NoSuchType\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Recorder","speeed":1}]}]})",
         "A:Recorder.speeed: unknown field"},
        {R"({"objects":[{"name":"A","components":[{"type":"Recorder","value":"x"}]}]})",
         "A:Recorder.value: expected a number"},
        {R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":{"ref":"Nope:Recorder"}}]}]})",
         "no object at \"Nope:Recorder\""},
        {R"({"objects":[{"name":"A"}], "extra": 1})", "unknown key \"extra\""},
        {R"({"objects":[ )", "bad.json"},
        {R"({"objects":[{"name":false,"components":[{"type":"Recorder"}]}]})", "name: expected a string"},
    };
    for (auto& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the checks.
        LogCapture log;
        Calls().clear();
        EXPECT_EQ(world->LoadSceneFromText(c.text, "bad.json"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(c.expect)) << c.text;
        EXPECT_TRUE(log.Contains("bad.json")) << c.text;
        // In some cases a valid Recorder type precedes the error, so errors must be found before
        // the first Awake runs, not along the way.
        EXPECT_TRUE(Calls().empty()) << "no Awake on a failed load";
        EXPECT_EQ(world->GetSceneByName("bad.json"), nullptr);
    }
}

TEST_F(Scenes, InstantiateRemapsInternalReferencesAndKeepsOuterOnes) {
    world->LoadSceneFromText(kGame, "Game");
    Object* game = world->Find("Game");
    Object* outside = Object::Create("Outside");
    auto* music = game->transform().Find("Music")->gameObject()->GetComponent<Recorder>();
    // Set on the live object after the load, so the copy must carry over the present state, not
    // what the text said.
    music->other = Ref<Object>(outside);
    Object* copy = world->Instantiate(*game);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Game(Clone)");
    auto* g2 = copy->GetComponent<Recorder>();
    auto* m2 = copy->transform().Find("Music")->gameObject()->GetComponent<Recorder>();
    // Pointing at the original's Music would pass a check for non-null, hence the comparison with
    // the copy's own component.
    EXPECT_EQ(g2->peer.Get(), m2) << "reference inside the copy points into the copy";
    EXPECT_EQ(g2->other.Get(), m2->gameObject());
    EXPECT_EQ(m2->other.Get(), outside) << "reference outside the copy is kept";
    EXPECT_EQ(m2->value, 7);
}

TEST_F(Scenes, TemplateInstantiateAtPose) {
    auto t = Template::FromText(
        R"({"objects":[{"name":"T","components":[{"type":"Recorder","label":"t","peer":{"ref":":Recorder"}}]}]})",
        "T.json");
    ASSERT_TRUE(t);
    Object* parent = Object::Create("P");
    parent->transform().SetPosition({0, 10, 0});
    // The position given is in world space, although a parent is given too: the parent is at y =
    // 10, so world y = 0 becomes local y = -10.
    Object* a = world->Instantiate(*t, {1, 0, 0}, Quat::Identity(), &parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(a->transform().localPosition().y, -10, 1e-5);
    EXPECT_EQ(a->GetComponent<Recorder>()->peer.Get(), a->GetComponent<Recorder>())
        << "empty path is the root";
}

// Gives each test an assets folder of its own with a single scene, "Level".
class SceneFiles : public coretest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Must be read before SetAssetsRoot replaces it, as TearDown restores this value.
        saved = Resources::AssetsRoot();
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("dg_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Scenes");
        std::filesystem::create_directories(dir / "Resources");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before any test loads it.
        std::ofstream(dir / "Scenes" / "Level.json")
            << R"({"objects":[{"name":"L","components":[{"type":"Recorder","label":"level"}]}]})";
        Resources::SetAssetsRoot(dir.string());
    }
    void TearDown() override {
        // The world goes first, while the folder and the assets root it was using are still in
        // place.
        WorldTest::TearDown();
        Resources::SetAssetsRoot(saved);
        std::filesystem::remove_all(dir);
    }
    std::string saved;
    std::filesystem::path dir;
};

TEST_F(SceneFiles, AdditiveAsyncLoadAndUnload) {
    world->Tick();
    // The scene is asked for by its bare name; the folder "Scenes" and the ".json" ending are
    // supplied by the load.
    auto op = world->LoadSceneAsync("Level");
    EXPECT_FALSE(op->isDone());
    // The file is read on a worker thread: give it real time.
    for (int i = 0; i < 2000 && !op->isDone(); i++) {
        world->Tick();
        // Up to 2000 rounds of at least 1 ms give the thread two seconds or more. If that runs
        // out, the assertion below fails instead of the test hanging.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->succeeded());
    ASSERT_NE(op->scene, nullptr);
    // Level joins the two scenes that were there before; the count is back at 2 after the unload.
    EXPECT_EQ(world->scenes().size(), 3u);
    Ref<Recorder> level(world->FindObjectOfType<Recorder>());
    ASSERT_TRUE(level);
    auto un = world->UnloadSceneAsync(op->scene);
    // Objects of the scene read as null from the call on, though the operation is checked for
    // completion only after further frames.
    EXPECT_FALSE(level);
    world->Tick();
    world->Tick();
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(world->GetSceneByName("Level"), nullptr);
    EXPECT_EQ(world->scenes().size(), 2u);
}

TEST_F(SceneFiles, PathsThatLeaveTheAssetsFolderAreRefused) {
    LogCapture log;
    // A parent step, an absolute path and a parent step written with backslashes must each give
    // null. The four calls have to log at least four errors between them, so a refusal is not
    // silent.
    EXPECT_EQ(world->LoadScene("../Level"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("/etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("a\\..\\b"), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error), 4u);
}

TEST_F(SceneFiles, PersistentObjectsSurviveSingleLoad) {
    Object* keep = Object::Create("Keep");
    keep->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(keep);
    // The raw pointers cannot be tested after the load, as the objects may be gone; a Ref can.
    Ref<Object> k(keep);
    Object* gone = Object::Create("Gone");
    Ref<Object> g(gone);
    ASSERT_NE(world->LoadScene("Level", World::LoadMode::Single), nullptr);
    // Lets the frame end, so that what the single load marked for removal is really removed before
    // the checks.
    world->Tick();
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_EQ(world->activeScene()->name(), "Level");
}

}  // namespace
