// The transparent screenshot tool: its file name, its refusals, and (under X, with GL)
// a capture written whole over an older picture, with the camera left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/store/AtomicFile.h"
#include "shell/ShellWorldTest.h"
#include "shell/components/Screenshot.h"
#include "support/HiddenWindow.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

// The name uses local time, so the zone is pinned to UTC to give the same text on every machine.
// The last three digits are the milliseconds padded with zeros: 89 becomes 089.
TEST(ScreenshotPathTest, NamesTheCaptureByLocalTimeToTheMillisecond) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2021-03-04 05:06:07.089 UTC.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1614834367089LL));
    EXPECT_EQ(Screenshot::CapturePath(when), "Assets/Screenshots/capture_2021-03-04_05-06-07-089.png");
    // After the change old serves as a flag alone: it tells a variable that was unset, which must
    // be removed again, from one that was set to an empty string.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps the zone it read last, so the restored TZ has to be applied as well.
    tzset();
}

class ScreenshotTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_FALSE(dir.empty());
        camObject = engine::Object::Create("Camera");
        cam = camObject->AddComponent<engine::Camera>();
        // ExpectCameraUnchanged compares with this flag and with the colour on the next line, so
        // the values in both places have to be changed together.
        cam->clearFlags = engine::ClearFlags::Skybox;
        cam->backgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
        // With 90 degrees the view reaches 5 units to either side at a distance of 5, so the
        // square placed there later, 2 units to either side, covers the centre and leaves the
        // corners empty.
        cam->fieldOfView = 90;
    }
    void TearDown() override { WorldTest::TearDown(); }
    void ExpectCameraUnchanged() {
        EXPECT_EQ(cam->targetTexture, nullptr);
        EXPECT_EQ(cam->clearFlags, engine::ClearFlags::Skybox);
        EXPECT_EQ(cam->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1));
    }
    testsupport::TempFolder scratch{"shot-test"};
    const std::string& dir = scratch.path();
    engine::Object* camObject = nullptr;
    engine::Camera* cam = nullptr;
};

// Three refusals in turn: no camera, a zero width, and a renderer that has no pixels to give back.
// The third call has a valid camera and size, so it fails because of the renderer alone.
TEST_F(ScreenshotTest, RefusesWithoutCameraSizeOrPixelsAndWritesNothing) {
    engine::NullRenderer null;
    engine::RenderSystem rs(*world, null);
    const std::string path = dir + "/shot.png";
    engine::LogCapture log;
    EXPECT_FALSE(Screenshot::TakeTransparentScreenshot(nullptr, 32, 32, path));
    EXPECT_FALSE(Screenshot::TakeTransparentScreenshot(cam, 0, 32, path));
    EXPECT_FALSE(Screenshot::TakeTransparentScreenshot(cam, 32, 32, path));  // a headless run
    // One error for each refused call. All three share one path, so a single existence check
    // afterwards covers them.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_FALSE(fs::exists(path));
    ExpectCameraUnchanged();
}

TEST_F(ScreenshotTest, WritesATransparentCaptureWholeOverAnOlderFile) {
    // A machine without a display skips the test, but a display on which no GL window opens is a
    // failure.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << testsupport::kNoDisplay;
    auto window = testsupport::OpenHiddenWindow(64, 64);
    ASSERT_TRUE(window) << testsupport::kNoGLContext;
    const std::string savedRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    {
        // Renderer and render system live inside this block, so they are destroyed before the
        // assets root is put back and while the window, declared outside, still exists.
        engine::GLRenderer gl(*window);
        engine::RenderSystem rs(*world, gl);

        // A red square filling the middle of the view, nothing around it.
        engine::Object* quad = engine::Object::Create("Quad");
        quad->transform().SetPosition({0, 0, 5});
        auto mesh = std::make_shared<engine::Mesh>("quad");
        // The corners run bottom left, top left, top right, bottom right, and the two triangles
        // share the diagonal from corner 0 to corner 2.
        mesh->SetVertices({{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"), "red");
        mat->SetColor("_Color", engine::Color(1, 0, 0, 1));
        auto* mr = quad->AddComponent<engine::MeshRenderer>();
        mr->mesh = mesh;
        mr->SetSharedMaterial(mat);
        cam->SetEnabled(false);  // drawn only for the capture
        world->Tick();

        const std::string path = dir + "/shot.png";
        // The older file holds plain text and no image, so the successful decode further down
        // proves that its content was replaced.
        ASSERT_TRUE(engine::AtomicFile::Write(path, std::string_view("an older picture")));
        // Width and height differ so that a mix-up of the two would show in the decoded size.
        ASSERT_TRUE(Screenshot::TakeTransparentScreenshot(cam, 40, 24, path));
        ExpectCameraUnchanged();

        auto bytes = engine::AtomicFile::ReadBytes(path);
        ASSERT_TRUE(bytes);
        auto img = engine::ImageDecoder::Decode(*bytes);
        ASSERT_TRUE(img) << "the file is a whole PNG";
        EXPECT_EQ(img->width, 40);
        EXPECT_EQ(img->height, 24);
        // Four bytes per pixel, row after row: pixel (20, 12) of the 40 wide picture starts at
        // byte (12 * 40 + 20) * 4 = 2000. Offset 0 from there is red and offset 3 is alpha.
        auto at = [&](int x, int y) { return &img->rgba[static_cast<size_t>((y * img->width + x) * 4)]; };
        EXPECT_EQ(at(20, 12)[0], 255);
        EXPECT_EQ(at(20, 12)[3], 255);
        EXPECT_EQ(at(1, 1)[3], 0) << "the background is fully transparent";
        // The folder belongs to this test alone, so a file with another name in it could come from
        // the writes above and from nowhere else.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename(), "shot.png") << "no temporary file is left behind";
    }
    engine::Resources::SetAssetsRoot(savedRoot);
}

}  // namespace
