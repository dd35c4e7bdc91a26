/*
 * Checks how a material stores named values, and what its getters answer when a value is absent or
 * of another kind. The materials are mostly built on a shader parsed from a short string, so these
 * tests open no window and read no asset file. Values go in through the typed setters and come
 * back through the typed getters, with the caller's fallback standing in where the kinds do not
 * match.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

std::shared_ptr<Shader> TestShader(const char* directives = "") { return Shader::Parse("Test", directives); }

TEST(MaterialTest, CopyChangesIndependentlyOfTheShared) {
    auto tex = Texture::FromPixels(1, 1, {1, 2, 3, 4});
    Material shared(TestShader(), "paint");
    shared.SetColor("_Color", Color(1, 0, 0));
    shared.SetFloat("_Metallic", 0.8f);
    shared.SetTexture("_Texture", tex);

    // The copy takes over the values set so far but keeps its own table of them. Adding _Hue to
    // the copy alone shows that new names stay out of the original too, not just changed values.
    auto own = Material::CopyOf(shared);
    own->SetColor("_Color", Color(0, 0, 1));
    own->SetFloat("_Metallic", 0.1f);
    own->SetFloat("_Hue", 0.5f);

    EXPECT_EQ(shared.GetColor("_Color"), Color(1, 0, 0));
    EXPECT_FLOAT_EQ(shared.GetFloat("_Metallic"), 0.8f);
    EXPECT_FALSE(shared.HasProperty("_Hue"));
    EXPECT_EQ(own->GetColor("_Color"), Color(0, 0, 1));
    EXPECT_EQ(own->GetShader(), shared.GetShader());
    EXPECT_EQ(own->GetTexture("_Texture"), tex);  // shared, not duplicated

    // And the other way round: the shared one changing leaves the copy alone.
    shared.SetColor("_Color", Color(0, 1, 0));
    EXPECT_EQ(own->GetColor("_Color"), Color(0, 0, 1));
}

TEST(MaterialTest, ValuesOfAnotherKindReadAsTheFallback) {
    Material m(TestShader());
    m.SetFloat("_Roughness", 0.5f);
    m.SetVector("_Params", {1, 2, 3, 4});
    // The fallback of nines differs from anything stored, so a float spread over four components
    // could not pass for it.
    EXPECT_EQ(m.GetVector("_Roughness", {9, 9, 9, 9}), Vec4(9, 9, 9, 9));
    EXPECT_FLOAT_EQ(m.GetFloat("_Params", -1), -1);
    EXPECT_EQ(m.GetTexture("_Roughness"), nullptr);
    EXPECT_EQ(m.GetColor("_Params"), Color(1, 2, 3, 4));  // colours and vectors are both four-vectors
    EXPECT_EQ(m.GetColor("_Missing", Color::White()), Color::White());
    // Setting a value of another kind replaces it.
    m.SetColor("_Roughness", Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Roughness", -1), -1);
}

TEST(MaterialTest, NullTextureRemovesTheProperty) {
    Material m(TestShader());
    // The texture's one pixel is all zeros, yet the property exists: only a null pointer removes
    // it, not what the image holds.
    m.SetTexture("_PlanarReflectionTex", Texture::FromPixels(1, 1, {0, 0, 0, 0}));
    EXPECT_TRUE(m.HasProperty("_PlanarReflectionTex"));
    m.SetTexture("_PlanarReflectionTex", nullptr);
    EXPECT_FALSE(m.HasProperty("_PlanarReflectionTex"));
}

TEST(MaterialTest, TextureWindowLivesInTheStVector) {
    Material m(TestShader());
    EXPECT_EQ(m.GetTextureScale("_Texture"), Vec2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_Texture"), Vec2(0, 0));
    // Offset and scale share one vector, so each setter must keep the other's half. Setting the
    // offset first leaves the scale at its default of 1, 1; setting the scale then has to preserve
    // 0.25, 0.5. The result is laid out as scale x, scale y, offset x, offset y.
    m.SetTextureOffset("_Texture", {0.25f, 0.5f});
    m.SetTextureScale("_Texture", {0.5f, 0.25f});
    EXPECT_EQ(m.GetVector("_Texture_ST"), Vec4(0.5f, 0.25f, 0.25f, 0.5f));
    m.SetVector("_Texture_ST", {1, 1, 0, 0});
    EXPECT_EQ(m.GetTextureOffset("_Texture"), Vec2(0, 0));
}

TEST(MaterialTest, QueueComesFromTheShaderUnlessSet) {
    Material m(TestShader("//! queue transparent\n"));
    EXPECT_EQ(m.Queue(), RenderQueue::Transparent);
    m.SetQueue(2100);
    EXPECT_EQ(m.Queue(), 2100);
    // A material without a shader has no directive to ask, and still answers with the geometry
    // queue.
    Material none;
    EXPECT_EQ(none.Queue(), RenderQueue::Geometry);
}

}  // namespace
}  // namespace engine
