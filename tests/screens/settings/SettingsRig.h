#pragma once
// The settings and language screens over the headless game: the shipped view manager, the
// application object in English, the sound system, a device-only player record, and the
// platform's address opener recording what it would launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace settingstest {

class SettingsRig : public testsupport::HeadlessGameTest {
protected:
    SettingsRig() : HeadlessGameTest("settings-screens") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}}, true);
        app->InitContext();
        app->LoadLanguage("EN");
        testsupport::BindLocalRecord();
        app->SetupUserData();
        sound = engine::Object::Create("SoundSystem", platform->world().persistentScene())
                    ->AddComponent<SoundSystem>();
        engine::UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        engine::UrlOpener::ResetLauncher();
        HeadlessGameTest::TearDown();
    }

    template <class T>
    T* Open(const std::string& path) {
        UIManager::Instance()->PushView(path, UILayer::FOREGROUND);
        EXPECT_TRUE(Settle());
        return UIManager::Instance()->GetActiveView<T>(UILayer::FOREGROUND);
    }
    ::testing::AssertionResult Settle() {
        return RunUntil([] { return UIManager::Instance()->IsReady(); });
    }
    // What a tap on the object's button does.
    static void Press(const engine::Ref<engine::Object>& o) {
        ASSERT_TRUE(o);
        auto* b = o->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << o->name();
        b->onClick.Invoke();
    }

    SoundSystem* sound = nullptr;
    std::vector<std::vector<std::string>> launched;
};

}  // namespace settingstest
