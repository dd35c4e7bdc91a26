// What a level's picture must show: a colour mood from the chart's events, the car's motion
// trail and the world bend. Each case draws the same frame of the same level twice in a real
// window on the manual clock (so both runs draw exactly the same frame) and compares the two
// pictures. Runs where a display is (CI: Xvfb).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/store/Folders.h"
#include "flow/PlaySession.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/look/CurveManager.h"
#include "gameplay/drive/look/Trail.h"

namespace {

namespace fs = std::filesystem;

// 3.125 s is a quarter into a beat at 120 BPM, where the bend sways furthest, and past the
// 2.5 s blend of a mood set at the start.
constexpr double kShotTime = 3.125;

std::string Chart(const std::string& events) {
    return "[General]\nLeadInTime=0\n[Beats]\n0,120\n[Notes]\n"
           "5000,point,0,1\n5500,point,1,0\n6000,point,2,1\n7000,point,1,0\n9000,point,1,0\n"
           "[Events]\n" +
           events + "[Tracks]\nStraight,50\n";
}

class LevelLookScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        dir = fs::temp_directory_path() / ("dg_look_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A failed case keeps its pictures to look at.
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
        if (HasFailure()) std::printf("pictures kept in %s\n", dir.string().c_str());
    }

    // The frame at kShotTime of demo_song_1 played with the chart; tweak runs once the level runs.
    engine::Image Shot(const std::string& name, const std::string& chart,
                       const std::function<void(engine::World&)>& tweak = nullptr) {
        engine::Folders::SetPersistentData((dir / name).string());
        const fs::path chartFile = dir / (name + ".txt");
        std::ofstream(chartFile) << chart;
        engine::PlatformConfig pc;
        pc.hiddenWindow = true;
        pc.manualTime = true;
        pc.width = 270;
        pc.height = 480;
        engine::Platform platform(pc);
        engine::Image shot;
        if (!platform.window()) {
            ADD_FAILURE() << "no GL window";
            return shot;
        }
        DriveGame::PlaySession session;
        DriveGame::PlaySession::Options o;
        o.song = "demo_song_1";
        o.beatmapFile = chartFile.string();
        o.bot = true;
        o.views = false;
        std::string error;
        if (!session.Start(
                o, [&] { platform.Tick(); }, &error)) {
            ADD_FAILURE() << error;
            return shot;
        }
        if (tweak) tweak(platform.world());
        bool read = false;
        platform.world().onRender.Add([&] {
            const DriveGame::DriveLevel* level = session.GetLevel();
            if (!read && level && level->GetTrackTime() >= kShotTime) {
                read = platform.renderer().ReadPixels(nullptr, shot);
                platform.world().Quit();
            }
        });
        platform.Run(2000);
        EXPECT_TRUE(read) << name;
        shot.SavePng((dir / (name + ".png")).string());
        return shot;
    }

    // Pixels of rows [y0, y1) (fractions of the height, top first) where f(a, b) holds.
    static int Count(
        const engine::Image& a, const engine::Image& b, float y0, float y1,
        const std::function<bool(const std::array<uint8_t, 4>&, const std::array<uint8_t, 4>&)>& f) {
        int n = 0;
        for (int y = static_cast<int>(y0 * a.Height()); y < static_cast<int>(y1 * a.Height()); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (f(a.At(x, y), b.At(x, y))) ++n;
        return n;
    }
    static bool Differs(const std::array<uint8_t, 4>& p, const std::array<uint8_t, 4>& q, int by) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - q[c]) > by) return true;
        return false;
    }
    static double Mean(const engine::Image& img, int channel, float y0, float y1) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * img.Height()); y < static_cast<int>(y1 * img.Height()); ++y)
            for (int x = 0; x < img.Width(); ++x, ++n) sum += img.At(x, y)[static_cast<size_t>(channel)];
        return n ? sum / n : 0;
    }

    fs::path dir;
};

TEST_F(LevelLookScreenshotTest, AMoodFromTheChartRecoloursTheSameFrame) {
    const engine::Image base = Shot("base", Chart(""));
    const engine::Image neon = Shot("neon", Chart("0,set_color,neon\n"));
    ASSERT_EQ(base.Width(), neon.Width());
    ASSERT_GT(base.Width(), 0);
    // Most of the picture changes colour, not a few pixels.
    const int pixels = base.Width() * base.Height();
    EXPECT_GT(Count(base, neon, 0, 1, [](auto& p, auto& q) { return Differs(p, q, 12); }), pixels / 3);
    // The sky takes the mood's magenta tint: far less green in it.
    EXPECT_LT(Mean(neon, 1, 0, 0.2f), 0.75 * Mean(base, 1, 0, 0.2f));
    // The same chart without its event draws the same frame again, pixel for pixel.
    const engine::Image again = Shot("again", Chart(""));
    EXPECT_EQ(Count(base, again, 0, 1, [](auto& p, auto& q) { return Differs(p, q, 0); }), 0);
}

TEST_F(LevelLookScreenshotTest, TheCarsTrailAndTheWorldBendAreInThePicture) {
    const std::string chart = Chart("");
    const engine::Image full = Shot("full", chart);
    const engine::Image noTrail = Shot("notrail", chart, [](engine::World& w) {
        for (DriveGame::Trail* t : w.FindObjectsOfType<DriveGame::Trail>()) t->SetActive(false);
    });
    const engine::Image noBend = Shot("nobend", chart, [](engine::World& w) {
        for (DriveGame::CurveManager* c : w.FindObjectsOfType<DriveGame::CurveManager>())
            engine::Object::Destroy(c->gameObject());
    });
    ASSERT_GT(full.Width(), 0);

    // The trail: additive red streaks behind the car, in the lower half, and nothing else.
    const int streaks = Count(full, noTrail, 0.5f, 1, [](auto& p, auto& q) {
        const int dr = p[0] - q[0], dg = p[1] - q[1];
        return dr > 25 && dr > 2 * dg;
    });
    EXPECT_GT(streaks, 60);
    EXPECT_EQ(Count(full, noTrail, 0, 0.4f, [](auto& p, auto& q) { return Differs(p, q, 2); }), 0)
        << "the trail lies behind the car";

    // The bend moves what is far away, and what is near the camera much less: per row, far
    // more pixels change up the road than at the bottom of the picture.
    auto changedPerRow = [&](float y0, float y1) {
        return Count(full, noBend, y0, y1, [](auto& p, auto& q) { return Differs(p, q, 20); }) /
               ((y1 - y0) * static_cast<float>(full.Height()));
    };
    const float far = changedPerRow(0.2f, 0.55f), near = changedPerRow(0.92f, 1);
    EXPECT_GT(far, full.Width() / 8.0f);
    EXPECT_GT(far, 3 * near);
    EXPECT_EQ(Count(full, noBend, 0, 0.1f, [](auto& p, auto& q) { return Differs(p, q, 2); }), 0)
        << "the sky does not bend";
}

}  // namespace
