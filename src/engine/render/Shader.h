#pragma once
// A shader: one GLSL file under assets/Resources/Shaders holding both stages, with
// render state in "//!" lines at its top:
//
//   //! queue background|geometry|alphatest|transparent|overlay|<number>
//   //! blend off|alpha|additive|premultiplied
//   //! zwrite on|off
//   //! ztest less|lequal|always
//   //! cull back|front|off
//   //! passes <n>
//
// The file has no #version line; the backend compiles it once per stage and pass with
// VERTEX or FRAGMENT defined and PASS set to the pass number. Uniform initialisers in
// the file are the defaults used when neither the material nor the globals set a value.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/GpuSlot.h"

namespace engine {

enum class BlendMode { Off, Alpha, Additive, Premultiplied };
enum class DepthTest { Less, LessEqual, Always };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
// Queues from here on are drawn after the opaque ones, sorted far to near.
constexpr int FirstTransparent = 2501;
}  // namespace RenderQueue

class Shader {
public:
    // Null and an error text naming the line on a malformed directive.
    static std::shared_ptr<Shader> Parse(std::string name, std::string_view text,
                                         std::string* error = nullptr);
    static std::shared_ptr<Shader> Load(const std::string& path, const std::string& name);
    // By name ("Lit", "UI"): the file <name>.glsl in the shader folder, loaded once and
    // kept. Null with a log line when it is missing or malformed.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // The folder Find reads; empty (the default) means Resources/Shaders of the assets root.
    static void SetSearchDir(std::string dir);
    static std::string SearchDir();

    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    int Queue() const { return queue_; }
    BlendMode Blend() const { return blend_; }
    bool ZWrite() const { return zwrite_; }
    DepthTest ZTest() const { return ztest_; }
    CullMode Cull() const { return cull_; }
    int PassCount() const { return passes_; }

    const GpuSlot& Gpu() const { return gpu_; }

private:
    std::string name_;
    std::string source_;
    int queue_ = RenderQueue::Geometry;
    BlendMode blend_ = BlendMode::Off;
    bool zwrite_ = true;
    DepthTest ztest_ = DepthTest::LessEqual;
    CullMode cull_ = CullMode::Back;
    int passes_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
