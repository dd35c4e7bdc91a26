#pragma once
// A world with the interface system and the shipped view manager ("UI/UIManager"), test
// view templates made in code, and a view that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/UITestSupport.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

namespace viewtest {

// What the recording views did, in order: "A:OnLoaded", "A:disabled", ...
std::vector<std::string>& Log();
// An object's name without the "(Clone)" that instantiating adds.
std::string BaseName(const engine::Object* o);

class RecordingView : public UIView {
    DG_COMPONENT("TestRecordingView")
public:
    void PlayShowAnimation() override;
    void OnStartPlayingAnimShow() override;
    void OnEndPlayingAnimShow() override;
    void PlayHideAnimation() override;
    void OnStartPlayingAnimHide() override;
    void OnEndPlayingAnimHide() override;
    void OnLoaded() override;
    void OnShown() override;
    void OnUnloaded() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Note(const char* what);
};

struct ViewSpec {
    bool fullscreen = false;
    bool showDefault = true;
    // An animator controller's resource path; empty for a view without one.
    std::string controller;
};

class ViewsTest : public uitest::UITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers "UI/Views/Test/<name>": a full-screen rectangle with a canvas group, the
    // controller's animator when given, and a RecordingView.
    static std::string AddView(const std::string& name, const ViewSpec& spec);
    // Pushes and runs frames until the manager is ready; the view pushed.
    UIView* PushNow(const std::string& path, UILayer layer = UILayer::FOREGROUND);
    // Runs frames until the manager is ready (at most limit); the frames run.
    int RunUntilReady(int limit = 2000);
    std::vector<std::string> Names(UILayer layer) const;

    UIManager* manager = nullptr;
};

}  // namespace viewtest
