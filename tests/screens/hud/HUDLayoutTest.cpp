// The shipped HUD template laid out on the shipped canvas: its number displays draw real
// glyph pictures in reading order, its pop-ups stay clear of the road the player has to
// read, and the video badge sits inside the skip button, on the screens a phone may have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/CameraData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestSupport.h"
#include "screens/hud/HudOnCanvas.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
namespace fs = std::filesystem;

engine::Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return engine::Json::parse(in, nullptr, false);
}

// Calls fn(component) for every component of every object in a scene or template file.
template <class Fn>
void ForEachComponent(const engine::Json& objects, const Fn& fn) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
        for (const auto& c : o.value("components", engine::Json::array())) fn(c);
        if (o.contains("children")) ForEachComponent(o["children"], fn);
    }
}

Vec3 ReadVec3(const engine::Json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

// What places the road on screen in a driving level: its chase camera ("normal"), the
// speed the camera's damping trails behind, and how far the main camera sees.
struct LevelView {
    std::string scene;
    Vec3 followOffset, lookAtOffset;
    float fieldOfView = 0, positionDamping = 0, runSpeed = 0, farClip = 0;
};

std::vector<LevelView> DrivingLevelViews() {
    std::vector<LevelView> out;
    for (const auto& entry : fs::directory_iterator(fs::path(DG_ASSETS_DIR) / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        const engine::Json scene = ReadJson(entry.path());
        LevelView v;
        v.scene = entry.path().filename().string();
        bool level = false, chase = false;
        ForEachComponent(scene.value("objects", engine::Json()), [&](const engine::Json& c) {
            const std::string type = c.value("type", "");
            if (type == "DriveGame.DriveLevel") {
                level = true;
                v.runSpeed = c.value("runSpeed", 64.0f);
            } else if (type == "VirtualCamera" && c.value("cameraName", "") == "normal") {
                chase = true;
                v.followOffset = ReadVec3(c.at("followOffset"));
                v.lookAtOffset = ReadVec3(c.at("lookAtOffset"));
                v.fieldOfView = c.value("fieldOfView", 60.0f);
                v.positionDamping = c.value("positionDamping", 0.0f);
            } else if (type == "Camera") {
                v.farClip = c.value("farClipPlane", 1000.0f);
            }
        });
        if (!level) continue;
        EXPECT_TRUE(chase) << v.scene << ": a driving level without a \"normal\" chase camera";
        if (chase) out.push_back(v);
    }
    return out;
}

float LongestCar() {
    float longest = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(DG_ASSETS_DIR) / "Resources/DriveGame/Cars"))
        if (entry.path().extension() == ".json")
            ForEachComponent(ReadJson(entry.path()).value("objects", engine::Json()),
                             [&](const engine::Json& c) {
                                 if (c.value("type", "") == "DriveGame.Car")
                                     longest = std::max(longest, c.value("length", 0.0f));
                             });
    return longest;
}

// The rows of the screen (0 bottom, 1 top) the road ahead can take: from the car's tail
// up to where the road meets the horizon. A bend can swing the road ahead anywhere across
// the width, so the band is the whole width of those rows.
struct Band {
    float bottom = 1, top = 0;
};

Band RoadAhead(float aspect) {
    const std::vector<LevelView> views = DrivingLevelViews();
    EXPECT_FALSE(views.empty());
    const float carLength = LongestCar();
    EXPECT_GT(carLength, 0);
    Band band;
    for (const LevelView& v : views) {
        // On a straight road at run speed a damped follow trails its target by speed x
        // damping time; the aim is taken from the undamped position (VirtualCamera).
        engine::CameraData cam;
        cam.fieldOfView = v.fieldOfView;
        cam.position = v.followOffset - Vec3{0, 0, v.runSpeed * v.positionDamping};
        cam.rotation = engine::Quat::LookRotation(v.lookAtOffset - v.followOffset);
        const float tail = cam.WorldToViewportPoint({0, 0, -carLength / 2}, aspect).y;
        const float far = cam.WorldToViewportPoint({0, 0, v.farClip}, aspect).y;
        band.bottom = std::min(band.bottom, tail);
        band.top = std::max(band.top, far);
    }
    return band;
}

// The largest scale the HUD's pop and pulse clips give a display.
float PeakPopScale() {
    float peak = 1;
    for (const char* clip : {"HudPop", "HudPulse"}) {
        const engine::Json j =
            ReadJson(fs::path(DG_ASSETS_DIR) / "Resources/UI/Animators" / (std::string(clip) + ".json"));
        EXPECT_TRUE(j.is_object()) << clip;
        for (const auto& c : j.value("clips", engine::Json::array()))
            for (const auto& curve : c.value("curves", engine::Json::array()))
                if (curve.value("property", "") == "Transform.localScale")
                    for (const auto& key : curve.at("keys")) peak = std::max(peak, key.at(1).get<float>());
    }
    return peak;
}

bool Empty(const Rect& r) { return r.width <= 0 && r.height <= 0; }

Rect Union(const Rect& a, const Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                        std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// Everything drawn under root (its active graphics), in screen pixels.
Rect DrawnBounds(const engine::Object* root) {
    Rect r;
    if (!root->activeInHierarchy()) return r;
    if (root->GetComponent<engine::Graphic>())
        if (const auto* rt = root->GetComponent<engine::RectTransform>()) r = Union(r, rt->WorldRect());
    for (int i = 0; i < root->transform().childCount(); ++i)
        r = Union(r, DrawnBounds(root->transform().GetChild(i)->gameObject()));
    return r;
}

// r scaled by s about the point c.
Rect ScaledAbout(const Rect& r, Vec2 c, float s) {
    return Rect::MinMax(c.x + (r.xMin() - c.x) * s, c.y + (r.yMin() - c.y) * s, c.x + (r.xMax() - c.x) * s,
                        c.y + (r.yMax() - c.y) * s);
}

struct Screen {
    int width, height;
    const char* what;
};
// The game's window, a tall phone and a squarer tablet.
const Screen kScreens[] = {{540, 960, "window"}, {1080, 2340, "tall phone"}, {768, 1024, "tablet"}};

class HUDLayoutTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        savedRoot = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::Resources::ClearCache();
        hud = hudtest::PutHudOnCanvas(*world);
        ASSERT_NE(hud, nullptr);
        Tick();
    }
    void TearDown() override {
        UITest::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetAssetsRoot(savedRoot);
    }
    void UseScreen(const Screen& s) {
        renderer.SetScreenSize(s.width, s.height);
        input->SetScreenSize(s.width, s.height);
        Tick();
    }
    // The display's images in use, left to right on screen.
    static std::vector<engine::UIImage*> LeftToRight(const ComboDisplay* d) {
        std::vector<engine::UIImage*> images;
        for (int i = 0; i < d->NumActiveDigitSlots(); ++i) images.push_back(d->ActiveSlot(i));
        auto x = [](const engine::UIImage* img) {
            return img->GetComponent<engine::RectTransform>()->WorldRect().center().x;
        };
        std::sort(images.begin(), images.end(), [&](auto* a, auto* b) { return x(a) < x(b); });
        return images;
    }

    std::string savedRoot;
    HUDView* hud = nullptr;
};

TEST_F(HUDLayoutTest, TheNumberDisplaysHaveAPictureForEveryGlyph) {
    for (const ComboDisplay* d : {hud->comboDisplay.Get(), hud->multiplierDisplay.Get()}) {
        ASSERT_NE(d, nullptr);
        const std::string name = d->gameObject()->name();
        ASSERT_EQ(d->digitSprites.size(), static_cast<size_t>(HUDView::SIGN_GLYPH + 1)) << name;
        std::set<std::vector<bool>> shapes;
        for (size_t g = 0; g < d->digitSprites.size(); ++g) {
            const auto& s = d->digitSprites[g];
            ASSERT_TRUE(s && s->texture) << name << " glyph " << g;
            // A glyph, not a filled box or an empty cell: both clear and solid pixels.
            std::vector<bool> shape;
            int clear = 0, solid = 0;
            for (int y = static_cast<int>(s->rect.y); y < static_cast<int>(s->rect.yMax()); ++y)
                for (int x = static_cast<int>(s->rect.x); x < static_cast<int>(s->rect.xMax()); ++x) {
                    const uint8_t a = s->texture->GetPixel(x, y)[3];
                    clear += a < 8;
                    solid += a > 247;
                    shape.push_back(a > 127);
                }
            const float area = s->rect.width * s->rect.height;
            EXPECT_GT(clear, area * 0.15f) << name << " glyph " << g;
            EXPECT_GT(solid, area * 0.15f) << name << " glyph " << g;
            shapes.insert(shape);
        }
        EXPECT_EQ(shapes.size(), d->digitSprites.size()) << name << ": two glyphs share one picture";
    }
}

TEST_F(HUDLayoutTest, ANumberReadsLeftToRightSignFirst) {
    struct Case {
        bool combo;
        int value;
        std::vector<int> glyphs;  // left to right
    };
    const int x = HUDView::SIGN_GLYPH;
    const Case cases[] = {
        {true, 123, {x, 1, 2, 3}}, {true, 40, {x, 4, 0}}, {false, 4, {x, 4}}, {false, 12, {x, 1, 2}}};
    for (const Case& c : cases) {
        if (c.combo)
            hud->ShowCombo(c.value, false);
        else
            hud->ShowMultiplier(c.value, false);
        Tick();
        const ComboDisplay* d = c.combo ? hud->comboDisplay.Get() : hud->multiplierDisplay.Get();
        const std::vector<engine::UIImage*> images = LeftToRight(d);
        ASSERT_EQ(images.size(), c.glyphs.size()) << c.value;
        for (size_t i = 0; i < images.size(); ++i) {
            ASSERT_NE(images[i]->sprite(), nullptr) << c.value << " place " << i;
            EXPECT_EQ(images[i]->sprite(), d->digitSprites[static_cast<size_t>(c.glyphs[i])])
                << c.value << " place " << i;
        }
        // Neighbours overlap at most at their clear edges, not over half a glyph.
        for (size_t i = 1; i < images.size(); ++i) {
            const Rect a = images[i - 1]->GetComponent<engine::RectTransform>()->WorldRect();
            const Rect b = images[i]->GetComponent<engine::RectTransform>()->WorldRect();
            EXPECT_GT(b.xMin(), a.center().x) << c.value << " place " << i;
        }
    }
}

TEST_F(HUDLayoutTest, TheComboCaptionShowsOnlyWithACombo) {
    const engine::Object* caption = hud->comboDisplay->caption.Get();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->activeInHierarchy());
    hud->ShowCombo(5, false);
    EXPECT_TRUE(caption->activeInHierarchy());
    hud->ShowCombo(1, false);  // a combo below 2 shows nothing
    EXPECT_FALSE(caption->activeInHierarchy());
    EXPECT_EQ(hud->comboDisplay->NumActiveDigitSlots(), 0);
}

TEST_F(HUDLayoutTest, PopUpsStayOnScreenAndOffTheRoadAhead) {
    const float peak = PeakPopScale();
    for (const Screen& s : kScreens) {
        UseScreen(s);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        const Band road = RoadAhead(w / h);
        // The horizon above the car, both on screen: the band is the camera's, not empty.
        ASSERT_LT(road.bottom, road.top) << s.what;
        ASSERT_GT(road.bottom, 0) << s.what;
        ASSERT_LT(road.top, 1) << s.what;

        struct Shown {
            std::string what;
            Rect bounds;
        };
        std::vector<Shown> shown;
        // At the top of its pop or pulse, whatever scale the clip has it at now.
        auto add = [&](const std::string& what, const engine::Component* display) {
            const engine::Transform& t = display->transform();
            const Vec3 c = t.position();
            shown.push_back(
                {what, ScaledAbout(DrawnBounds(display->gameObject()), {c.x, c.y}, peak / t.localScale().y)});
        };
        hud->ShowCombo(888, false);  // three wide digits and the sign
        hud->ShowMultiplier(88, false);
        hud->ShowCoinAdd(888);
        Tick();
        add("combo", hud->comboDisplay.Get());
        add("multiplier", hud->multiplierDisplay.Get());
        add("coin gain", hud->coinAddDisplay.Get());
        const char* results[] = {"Good", "Normal", "Bad"};
        for (int i = 0; i < 3; ++i) {
            hud->hitDisplay->Show(i);
            Tick();
            add(std::string("hit result ") + results[i], hud->hitDisplay.Get());
        }

        for (const Shown& d : shown) {
            SCOPED_TRACE(std::string(s.what) + ", " + d.what);
            ASSERT_GT(d.bounds.width, 0);
            ASSERT_GT(d.bounds.height, 0);
            EXPECT_GE(d.bounds.xMin(), 0);
            EXPECT_LE(d.bounds.xMax(), w);
            EXPECT_GE(d.bounds.yMin(), 0);
            EXPECT_LE(d.bounds.yMax(), h);
            const bool clear = d.bounds.yMax() <= road.bottom * h || d.bounds.yMin() >= road.top * h;
            EXPECT_TRUE(clear) << "rows " << d.bounds.yMin() << " to " << d.bounds.yMax()
                               << " cover the road ahead, rows " << road.bottom * h << " to " << road.top * h;
        }
    }
}

TEST_F(HUDLayoutTest, TheVideoBadgeSitsInsideTheSkipButton) {
    const engine::Object* button = hud->skipButton.Get();
    const engine::Object* badge = hud->skipVideoIcon.Get();
    ASSERT_TRUE(button && badge);
    ASSERT_TRUE(badge->transform().IsChildOf(&button->transform()));
    for (const Screen& s : kScreens) {
        UseScreen(s);
        const Rect b = button->GetComponent<engine::RectTransform>()->WorldRect();
        const Rect v = badge->GetComponent<engine::RectTransform>()->WorldRect();
        SCOPED_TRACE(s.what);
        ASSERT_GT(v.width, 0);
        EXPECT_GE(v.xMin(), b.xMin());
        EXPECT_LE(v.xMax(), b.xMax());
        EXPECT_GE(v.yMin(), b.yMin());
        EXPECT_LE(v.yMax(), b.yMax());
    }
}

}  // namespace
