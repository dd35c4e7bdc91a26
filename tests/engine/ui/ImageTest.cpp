// Image meshes (simple, sliced, filled), native sizes and sprite assets.
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"

namespace uitest {
namespace {

// Each test gets its own canvas, texture and sprite, so a test may change the sprite, as the
// native size test does, without touching the others.
class ImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        // A 40 x 20 sprite with a 10-pixel border left and right, 5 top and bottom.
        texture = Texture::FromPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
        // The empty rect stands for the whole texture, which is why the native size test expects
        // 40 x 20.
        sprite = Sprite::Create(texture, {}, {10, 5, 10, 5});
    }
    UIImage* MakeImage(Vec2 size) {
        return MakeRect(canvas, "Image", {0, 0}, size)->gameObject()->AddComponent<UIImage>();
    }
    // Triangle area of a mesh (submesh 0).
    static float Area(const Mesh& m) {
        // Sums half the absolute cross product of two edges per triangle: (0, 0), (10, 0), (0, 10)
        // gives |10 * 10 - 0| / 2 = 50. Taking the absolute value makes winding irrelevant, and
        // overlapping triangles add up instead of cancelling, so a mesh that covers a spot twice
        // shows too large an area. An empty mesh gives 0.
        float a = 0;
        const auto& t = m.Triangles(0);
        const auto& v = m.Vertices();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Vec3 p = v[t[i]], q = v[t[i + 1]], r = v[t[i + 2]];
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    static Rect MeshBounds(const Mesh& m) {
        engine::Bounds b = m.GetBounds();
        return Rect::MinMax(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
    }
    Object* canvas = nullptr;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;
};

// Rebuild is called directly, so the mesh can be read without a tick. The image is centred on its
// pivot: 200 wide runs from -100 to 100.
TEST_F(ImageTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenSmall) {
    UIImage* img = MakeImage({200, 100});
    img->SetSprite(sprite);
    img->SetType(ImageType::Sliced);
    img->Rebuild();
    const Mesh& m = *img->mesh();
    // Nine cells in a 3 x 3 grid, each of two triangles, so 6 indices per cell.
    EXPECT_EQ(m.Triangles(0).size(), 9u * 6);
    // The corner cell keeps the border's size and maps to the sprite's corner.
    std::vector<float> xs;
    for (Vec3 v : m.Vertices()) xs.push_back(v.x);
    // unique drops only neighbouring duplicates, so the sort must come first. What is left is the
    // grid's four vertical lines: the two edges and the two borders 10 inside them.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-100, -90, 90, 100}));
    for (size_t i = 0; i < m.VertexCount(); i++) {
        if (m.Vertices()[i].x == -90) {
            // The left border line is 10 pixels into a texture 40 wide: 10 / 40 = 0.25.
            EXPECT_NEAR(m.UVs()[i].x, 0.25f, 1e-6f);
        }
    }

    img->SetFillCenter(false);
    img->Rebuild();
    EXPECT_EQ(img->mesh()->Triangles(0).size(), 8u * 6);

    // Narrower than its borders: the borders shrink in proportion and meet.
    UIImage* small = MakeImage({10, 100});
    small->SetSprite(sprite);
    small->SetType(ImageType::Sliced);
    small->Rebuild();
    xs.clear();
    for (Vec3 v : small->mesh()->Vertices()) xs.push_back(v.x);
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), -5);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 5);
    EXPECT_NEAR(Area(*small->mesh()), 10 * 100, 1e-2f);
}

TEST_F(ImageTest, FilledImagesCoverTheirShare) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect expectBounds;  // of the filled part, rect (-50, -50, 100, 100)
        float expectArea;
    };
    // Origins as the cases use them: 0 is left and 1 right for horizontal, 1 is top for vertical,
    // and for radial 0 is bottom, 1 right and 2 top. On this square a radial share in steps of an
    // eighth covers the same share of the area: 0.125 from the right, clockwise, is the triangle
    // (0, 0), (50, 0), (50, -50), area 1250.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.3f, {-50, -50, 30, 100}, 3000},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, {20, -50, 30, 100}, 3000},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.25f, {-50, 25, 100, 25}, 2500},
        {"radial quarter from the top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {0, 0, 50, 50},
         2500},
        {"radial quarter from the top, anticlockwise",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {-50, 0, 50, 50},
         2500},
        {"radial three quarters from the bottom",
         FillMethod::Radial360,
         0,
         true,
         0.75f,
         {-50, -50, 100, 100},
         7500},
        {"radial eighth from the right", FillMethod::Radial360, 1, true, 0.125f, {0, -50, 50, 50}, 1250},
        {"radial full", FillMethod::Radial360, 0, true, 1, {-50, -50, 100, 100}, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIImage* img = MakeImage({100, 100});
        img->SetType(ImageType::Filled);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        img->Rebuild();
        // Bounds and area are both needed. Three quarters of a turn has the same bounds as the
        // full one and differs in area alone, while the two quarter turns have equal areas and
        // differ in bounds.
        EXPECT_NEAR(Area(*img->mesh()), c.expectArea, 0.5f);
        Rect b = MeshBounds(*img->mesh());
        EXPECT_TRUE(Near(b.min(), c.expectBounds.min(), 1e-3f));
        EXPECT_TRUE(Near(b.max(), c.expectBounds.max(), 1e-3f));
    }
    UIImage* none = MakeImage({100, 100});
    none->SetType(ImageType::Filled);
    none->SetFillAmount(-3);  // clamped to 0: nothing drawn
    EXPECT_EQ(none->fillAmount(), 0);
    none->Rebuild();
    EXPECT_EQ(none->mesh()->VertexCount(), 0u);
}

TEST_F(ImageTest, NativeSizeAndAspect) {
    UIImage* img = MakeImage({10, 10});
    img->SetSprite(sprite);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vec2{40, 20}));
    // The density is read when SetNativeSize runs, so it must be called again after this change:
    // 40 * 100 / 200 = 20.
    sprite->pixelsPerUnit = 200;  // twice as dense: half the size
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vec2{20, 10}));

    img->rectTransform()->SetSizeDelta({100, 100});
    // The sprite is 2 : 1, so in a 100 x 100 rect the width limits it and the mesh is 100 x 50,
    // centred. The rect itself is not what is measured here.
    img->SetPreserveAspect(true);
    img->Rebuild();
    Rect b = MeshBounds(*img->mesh());
    EXPECT_TRUE(Near(b.size(), {100, 50}));
    EXPECT_TRUE(Near(b.center(), {0, 0}));

    auto* raw = MakeRect(canvas, "Raw", {0, 0}, {1, 1})->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    // The native size counts the part of the texture shown: half of 40 across and all of 20 up
    // gives 20 x 20.
    raw->SetUVRect({0, 0, 0.5f, 1});
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->rect().size(), (Vec2{20, 20}));
}

TEST_F(ImageTest, RawImagesEditTheirOwnMaterialCopy) {
    auto shared = std::make_shared<Material>(Shader::Find("UI"), "shared");
    shared->SetFloat("_Hue", 0.1f);
    auto* a = MakeRect(canvas, "A", {0, 0}, {10, 10})->gameObject()->AddComponent<RawImage>();
    auto* b = MakeRect(canvas, "B", {0, 0}, {10, 10})->gameObject()->AddComponent<RawImage>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // From this call on, a->material() gives the copy, which the last check reads back as 0.7,
    // while b and the shared material keep their values.
    auto own = a->OwnMaterial();
    EXPECT_EQ(a->OwnMaterial(), own);  // made once
    own->SetTextureOffset("_Texture", {0.25f, 0});
    own->SetFloat("_Hue", 0.7f);
    EXPECT_EQ(shared->GetFloat("_Hue"), 0.1f);
    EXPECT_EQ(b->material(), shared);
    EXPECT_EQ(a->material()->GetFloat("_Hue"), 0.7f);
}

TEST_F(ImageTest, SpritesLoadWithTheirBordersAndAtlasesByName) {
    auto panel = Resources::Load<Sprite>("UI/Sprites/DemoPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->border, (Vec4{10, 10, 10, 10}));
    EXPECT_EQ(panel->rect, (Rect{0, 0, 32, 32}));
    // The part after # picks one sprite of the sheet; the same path without it loads the whole
    // sheet as an atlas below.
    auto coin = Resources::Load<Sprite>("UI/Sprites/DemoIcons#gem");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->rect, (Rect{32, 0, 32, 32}));
    auto atlas = Resources::Load<SpriteAtlas>("UI/Sprites/DemoIcons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite(0)->name, "coin");
    // An index past the end and an unknown name both give a null sprite, so callers must test the
    // result.
    EXPECT_FALSE(atlas->GetSprite(2));
    EXPECT_FALSE(atlas->GetSprite("nothing"));
}

TEST_F(ImageTest, SpriteDescriptionsAreChecked) {
    struct Case {
        const char* json;
        bool ok;
        Rect rect;  // in texture space (origin bottom-left)
    };
    // Descriptions count rows from the top of the image, rects from the bottom of the texture: a
    // top-left piece 5 high in a 20-high image starts at y = 20 - 0 - 5 = 15. The refused sizes
    // are 35 + 10 = 45 and 30 + 30 = 60, both over 40.
    const Case cases[] = {
        {R"({})", true, {0, 0, 40, 20}},
        {R"({"rect": [0, 0, 10, 5]})", true, {0, 15, 10, 5}},  // the image's top-left corner
        {R"({"rect": [35, 0, 10, 5]})", false, {}},            // past the right edge
        {R"({"border": [30, 0, 30, 0]})", false, {}},          // borders wider than the sprite
        {R"({"border": [-1, 0, 0, 0]})", false, {}},
        {R"({"pixelsPerUnit": 0})", false, {}},
        {R"({"pivot": "middle"})", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh sprite per case, since reading a description writes to it and a refused one must
        // not colour the next case.
        auto s = Sprite::Create(texture);
        std::string error;
        EXPECT_EQ(s->ReadDescription(Json::parse(c.json), 40, 20, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(s->rect, c.rect);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // The capture must exist before the call. FromJson has no error string to fill; it returns
    // null and logs under the name it was given. One bad sprite, 99 wide in a 40-wide texture,
    // fails the whole atlas.
    LogCapture log;
    EXPECT_FALSE(
        SpriteAtlas::FromJson(texture, Json::parse(R"({"sprites": [{"rect": [0, 0, 99, 1]}]})"), "bad"));
    EXPECT_TRUE(log.Contains("bad"));
}

}  // namespace
}  // namespace uitest
