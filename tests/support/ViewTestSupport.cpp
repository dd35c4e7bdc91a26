/*
 * Puts the view manager of the "UI/UIManager" template into a test world and records the hooks
 * called on test views. AddView builds a template from JSON text and registers it under a resource
 * path, PushNow hands such a path to the manager and runs frames until it is ready, and the
 * recording views append "name:hook" to the one list that Log() returns. SetUp has to come first:
 * it empties that list and finds the manager that pushing, waiting and Names go through.
 */
#include "support/ViewTestSupport.h"

#include "engine/core/World.h"

DG_REGISTER_COMPONENT(viewtest::RecordingView)

namespace viewtest {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// "A(Clone)" becomes "A". The size test is strict, so an object named just "(Clone)" keeps its
// name instead of ending up with an empty one.
std::string BaseName(const engine::Object* o) {
    std::string n = o->name();
    const std::string clone = "(Clone)";
    if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.resize(n.size() - clone.size());
    return n;
}

void RecordingView::Note(const char* what) { Log().push_back(BaseName(gameObject()) + ":" + what); }

void RecordingView::PlayShowAnimation() {
    // Noted before the base call, so hooks the base raises while it runs come later in the log.
    Note("PlayShow");
    UIView::PlayShowAnimation();
}
void RecordingView::OnStartPlayingAnimShow() { Note("StartShow"); }
void RecordingView::OnEndPlayingAnimShow() {
    Note("EndShow");
    UIView::OnEndPlayingAnimShow();
}
void RecordingView::PlayHideAnimation() {
    Note("PlayHide");
    UIView::PlayHideAnimation();
}
void RecordingView::OnStartPlayingAnimHide() { Note("StartHide"); }
void RecordingView::OnEndPlayingAnimHide() {
    Note("EndHide");
    UIView::OnEndPlayingAnimHide();
}
void RecordingView::OnLoaded() { Note("OnLoaded"); }
void RecordingView::OnShown() { Note("OnShown"); }
void RecordingView::OnUnloaded() { Note("OnUnloaded"); }
void RecordingView::OnActivated() { Note("OnActivated"); }
void RecordingView::OnDeactivated() { Note("OnDeactivated"); }
// Only the switches the manager makes: not those of building and destroying the view.
void RecordingView::OnEnable() {
    if (started()) Note("enabled");
}
void RecordingView::OnDisable() {
    if (started() && !IsMarkedDestroyed()) Note("disabled");
}

void ViewsTest::SetUp() {
    UITest::SetUp();
    engine::Time::SetTimeScale(1);
    Log().clear();
    auto t = engine::Resources::Load<engine::Template>("UI/UIManager");
    ASSERT_TRUE(t);
    engine::Object* o = world->Instantiate(*t);
    ASSERT_NE(o, nullptr);
    manager = o->GetComponent<UIManager>();
    ASSERT_EQ(manager, UIManager::Instance());
    Tick();  // the first frame has no time in it
}

void ViewsTest::TearDown() {
    engine::Time::SetTimeScale(1);
    UITest::TearDown();
}

std::string ViewsTest::AddView(const std::string& name, const ViewSpec& spec) {
    // The fragment carries its own trailing comma, so leaving it out still gives valid JSON. The
    // name and the controller go in unescaped and must not hold quotes or backslashes.
    std::string animator = spec.controller.empty() ? ""
                                                   : R"({"type": "Animator", "controller": {"asset": ")" +
                                                         spec.controller + "\"}},";
    std::string text = R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup"}, )" +
                       animator + R"( {"type": "TestRecordingView", "isFullscreen": )" +
                       (spec.fullscreen ? "true" : "false") + R"(, "showDefault": )" +
                       (spec.showDefault ? "true" : "false") + "}]}]}";
    auto t = engine::Template::FromText(text, name + ".json");
    EXPECT_TRUE(t);
    std::string path = "UI/Views/Test/" + name;
    engine::Resources::Add(path, t);
    return path;
}

UIView* ViewsTest::PushNow(const std::string& path, UILayer layer) {
    // Stays null when the manager does not call back during the wait.
    UIView* pushed = nullptr;
    manager->PushView(path, layer, [&](UIView* v) { pushed = v; });
    RunUntilReady();
    return pushed;
}

int ViewsTest::RunUntilReady(int limit) {
    int n = 0;
    // A manager that is ready at once costs no frame and gives 0. Reaching the limit adds a
    // failure but still returns.
    while (!manager->IsReady() && n < limit) {
        Tick();
        n++;
    }
    EXPECT_TRUE(manager->IsReady()) << "still busy after " << limit << " frames";
    return n;
}

std::vector<std::string> ViewsTest::Names(UILayer layer) const {
    std::vector<std::string> out;
    for (UIView* v : manager->GetViews(layer)) out.push_back(BaseName(v->gameObject()));
    return out;
}

}  // namespace viewtest
