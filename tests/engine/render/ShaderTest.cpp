/*
 * Checks that shader text is turned into render state by its //! lines, and that the shader files
 * on disk carry the state listed for them. The first two tests feed strings to Shader::Parse and
 * need no files, while the other three read the folder behind Shader::SearchDir or look shaders up
 * by name. A refused shader comes back as null, with the reason in an error string from Parse or
 * in the log from Find.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

TEST(ShaderTest, DirectivesSetTheRenderState) {
    // The plain comment is passed over, and neither the extra spaces nor the carriage return may
    // end up in the blend value.
    auto s = Shader::Parse("P",
                           "// a comment\n"
                           "//! queue transparent\n"
                           "//!   blend additive  \r\n"
                           "//! zwrite off\n"
                           "//! ztest always\n"
                           "//! cull off\n"
                           "//! passes 3\n"
                           "uniform vec4 _Color;\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Queue(), RenderQueue::Transparent);
    EXPECT_EQ(s->Blend(), BlendMode::Additive);
    EXPECT_FALSE(s->ZWrite());
    EXPECT_EQ(s->ZTest(), DepthTest::Always);
    EXPECT_EQ(s->Cull(), CullMode::Off);
    EXPECT_EQ(s->PassCount(), 3);

    // With no directives at all, the values checked here are the defaults.
    auto d = Shader::Parse("D", "void main() {}\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Queue(), RenderQueue::Geometry);
    EXPECT_EQ(d->Blend(), BlendMode::Off);
    EXPECT_TRUE(d->ZWrite());
    EXPECT_EQ(d->ZTest(), DepthTest::LessEqual);
    EXPECT_EQ(d->Cull(), CullMode::Back);
    EXPECT_EQ(d->PassCount(), 1);

    // A queue may also be a bare number, and the last line needs no newline.
    auto n = Shader::Parse("N", "//! queue 2600");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Queue(), 2600);
}

TEST(ShaderTest, MalformedDirectivesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"//! queue sometimes", "line 1: unknown queue"},
        {"\n//! blend multiply", "line 2: unknown blend mode"},
        {"//! zwrite maybe", "zwrite takes on or off"},
        {"//! ztest greater", "unknown depth test"},
        {"//! cull sideways", "unknown cull mode"},
        {"//! passes 0", "passes takes"},
        {"//! passes 17", "passes takes"},
        {"//! passes 2x", "passes takes"},
        {"//! colour red", "unknown directive 'colour'"},
        {"#version 330 core\n", "#version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(Shader::Parse("Bad", c.text, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("'Bad'"), std::string::npos) << error;
    }
}

TEST(ShaderTest, FindLoadsOnceAndReportsMissingFiles) {
    auto lit = Shader::Find("Lit");
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->Name(), "Lit");
    // Both lookups must give the same object, not an equal copy.
    EXPECT_EQ(Shader::Find("Lit"), lit);
    LogCapture log;
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchShader.glsl"));
}

TEST(ShaderTest, EveryShaderInTheAssetsParses) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Shader::SearchDir())) {
        if (e.path().extension() != ".glsl") continue;
        SCOPED_TRACE(e.path().string());
        EXPECT_TRUE(Shader::Load(e.path().string(), e.path().stem().string()));
        n++;
    }
    // Without a lower bound, a folder with no shaders would pass with nothing checked.
    EXPECT_GE(n, 5);
}

TEST(ShaderTest, TheShippedShadersHaveTheStateTheirUseNeeds) {
    struct Case {
        const char* name;
        int queue;
        BlendMode blend;
        bool zwrite;
        CullMode cull;
    };
    const Case cases[] = {
        {"Lit", RenderQueue::Geometry, BlendMode::Off, true, CullMode::Back},
        {"Unlit", RenderQueue::Geometry, BlendMode::Off, true, CullMode::Back},
        {"Skybox", RenderQueue::Background, BlendMode::Off, false, CullMode::Off},
        {"Particle", RenderQueue::Transparent, BlendMode::Alpha, false, CullMode::Off},
        {"ParticleAdditive", RenderQueue::Transparent, BlendMode::Additive, false, CullMode::Off},
        {"UI", RenderQueue::Overlay, BlendMode::Alpha, false, CullMode::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Shader::Find(c.name);
        // A failed ASSERT leaves the whole test, so the rows after a missing shader go unchecked.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Queue(), c.queue);
        EXPECT_EQ(s->Blend(), c.blend);
        EXPECT_EQ(s->ZWrite(), c.zwrite);
        EXPECT_EQ(s->Cull(), c.cull);
    }
}

}  // namespace
}  // namespace engine
