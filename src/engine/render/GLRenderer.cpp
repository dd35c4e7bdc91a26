/*
 * Draws meshes, skies and full-screen passes with OpenGL, creating the GL objects of a mesh,
 * texture or shader when a draw first needs them. The Ensure methods keep those objects in the
 * resource's own GpuSlot; meshes and textures are uploaded again when their version moves on,
 * while a shader is built once. Link gives each pass a table of its uniforms, which ApplyUniforms
 * walks on every draw. BindTarget marks a multisampled image as drawn into, and the samples are
 * copied to its plain texture when it is next sampled or read back.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

// Where the engine's conventions meet GL, once:
//  - View space is left-handed with the camera looking down +Z, and Mat4::Perspective
//    and Mat4::Ortho map it straight into GL clip space (near plane at z = -w). GL's
//    window space then has x right, y up and depth growing away from the camera, so
//    nothing is mirrored on the way: a triangle clockwise as the camera sees it is
//    clockwise on screen, and the front face is GL_CW. A draw whose winding is
//    reversed (Renderer::FrontFacesCounterClockwise) uses GL_CCW.
//  - Matrices are column-major in memory, as GL reads them (transpose = GL_FALSE).
//  - Render images are drawn the same way up as the screen, and 2D textures keep
//    their bottom row first, so uv (0, 0) is the lower-left pixel of both. Only the
//    read-back into an Image, whose rows run top first, turns the rows over.
//  - Cube maps use GL's own lookup, which is left-handed like the world.

namespace engine {

namespace {

using Alive = std::weak_ptr<int>;

// Vertex attribute slots, matching the "in" names every shader file uses.
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUV = 2, kAttrColor = 3;
// Position 3, normal 3, uv 2 and colour 4, interleaved in that order: 48 bytes a vertex.
// EnsureMesh's attribute offsets and its fill loop both follow this layout and have to change with
// it.
constexpr int kFloatsPerVertex = 12;
// GL 3.3 promises a fragment shader at least 16 texture units, so unit 15 exists on every driver.
constexpr GLenum kUploadUnit = 15;  // shaders get units 0 up to this

// Owned by the mesh's slot, so it may be destroyed long after the renderer that made it. The alive
// token tells the destructor whether that renderer still exists.
struct GLMesh : GpuSlot::Data {
    Alive alive;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, size_t>> ranges;  // per submesh: first index, count
    ~GLMesh() override {
        // With the renderer gone the names are left alone: in a later context the same numbers
        // could belong to other objects.
        if (alive.expired()) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GLTexture : GpuSlot::Data {
    Alive alive;
    GLenum target = GL_TEXTURE_2D;
    GLuint tex = 0, fbo = 0, depth = 0;
    // A multisampled render image is drawn into msFbo (colour and depth renderbuffers) and
    // resolved into tex, through fbo, when it is read.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    // Set by BindTarget and cleared by ResolveSamples, so reading the image several times after
    // one drawing copies the samples once.
    bool needsResolve = false;
    ~GLTexture() override {
        if (alive.expired()) return;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColor) glDeleteRenderbuffers(1, &msColor);
        if (msDepth) glDeleteRenderbuffers(1, &msDepth);
        // Needs no test, since GL ignores the name 0 in its delete calls for textures.
        glDeleteTextures(1, &tex);
    }
};

// The backend objects of a slot, when they are this renderer's: those of a renderer that has
// gone (a window made again, the next test) name nothing in this context, and are dropped.
template <class T>
T* Live(const GpuSlot& slot, const std::shared_ptr<int>& alive) {
    // The cast is unchecked. It holds because the Ensure methods put one type in each kind of
    // slot: GLMesh for a mesh, GLTexture for a texture, GLShader for a shader.
    auto* d = static_cast<T*>(slot.Get());
    // The token is compared by address, not by value. An expired one locks to null, which never
    // equals the caller's token, so leftovers of a destroyed renderer are caught as well.
    if (d && d->alive.lock() != alive) {
        slot.Reset();
        return nullptr;
    }
    return d;
}

// Copies a multisampled image's samples into its one-sample picture, once per drawing.
void ResolveSamples(GLTexture& d, int w, int h) {
    if (!d.needsResolve) return;
    d.needsResolve = false;
    // A resolve can happen in the middle of a view, while ApplyUniforms is binding textures for a
    // draw. Both framebuffer bindings are saved and put back, or that draw would land in the image
    // being resolved.
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
    // Both rectangles are the same size, as GL requires when the source is multisampled. Only
    // colour is copied, because the one-sample framebuffer of such an image has no depth.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
}

// Uniforms the renderer fills in itself from the draw and the view. None marks the others, whose
// values are looked up in the shader properties.
enum class Builtin {
    None,
    ObjectToWorld,
    NormalMatrix,
    WorldToView,
    ViewToClip,
    WorldToClip,
    CameraPosition
};

// One active uniform as Link found it. def and defInt hold the value the linked program starts
// with, which is the initialiser written in the shader source, or zero without one.
struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    Builtin builtin = Builtin::None;
    // Large enough for a 4x4 matrix; smaller types fill only the front and leave the rest 0.
    std::array<float, 16> def{};
    std::array<GLint, 4> defInt{};
    int unit = -1;  // samplers
};

// An id of 0 means that the pass did not compile or link.
struct GLProgram {
    GLuint id = 0;
    std::vector<Uniform> uniforms;
};

struct GLShader : GpuSlot::Data {
    Alive alive;
    // Kept in the slot along with the passes, so a broken shader is remembered as broken and is
    // not compiled again for each draw.
    bool failed = false;
    std::vector<GLProgram> passes;
    ~GLShader() override {
        if (alive.expired()) return;
        for (auto& p : passes)
            if (p.id) glDeleteProgram(p.id);
    }
};

// The match is on the exact name, and it is made once at link time. A material property with one
// of these names has no effect, since ApplyUniforms never looks up a built-in.
Builtin BuiltinFor(const std::string& n) {
    if (n == "_ObjectToWorld") return Builtin::ObjectToWorld;
    if (n == "_NormalMatrix") return Builtin::NormalMatrix;
    if (n == "_WorldToView") return Builtin::WorldToView;
    if (n == "_ViewToClip") return Builtin::ViewToClip;
    if (n == "_WorldToClip") return Builtin::WorldToClip;
    if (n == "_CameraPosition") return Builtin::CameraPosition;
    return Builtin::None;
}

// Returns 0 after logging the driver's message; on success the caller owns the shader object. what
// only names the shader and stage in that message.
GLuint Compile(GLenum stage, const std::string& src, const std::string& what) {
    GLuint s = glCreateShader(stage);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, because the driver may report a log length of 0.
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Shader " + what + " does not compile:\n" + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// What a fragment shader has at hand where the screen's picture is drawn with one sample
// (Renderer::ScreenEdgeSmoothing). A cheap edge smoothing, paid on every pixel of the screen
// on a CPU rasterizer, so few taps: the pixel and its four neighbours, read unfiltered, give
// the luma gradient; where the luma changes sharply, two filtered taps along the edge (across
// the gradient), reaching further for edges near level or upright, blend the steps away; the
// blend is kept only while it stays inside the neighbourhood's range.
constexpr const char* kSmoothEdges = R"(#define DG_SMOOTH_EDGES 1
float DgLuma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec4 DgSmoothEdges(sampler2D picture, vec2 uv, vec2 texel) {
    ivec2 p = ivec2(uv / texel);
    vec4 m = texelFetch(picture, p, 0);
    float n = DgLuma(texelFetch(picture, p + ivec2(0, 1), 0).rgb);
    float s = DgLuma(texelFetch(picture, p - ivec2(0, 1), 0).rgb);
    float e = DgLuma(texelFetch(picture, p + ivec2(1, 0), 0).rgb);
    float w = DgLuma(texelFetch(picture, p - ivec2(1, 0), 0).rgb);
    float lm = DgLuma(m.rgb);
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    vec2 along = vec2(s - n, e - w);
    float reduce = max((n + s + e + w) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), vec2(-4.0), vec2(4.0)) * texel;
    vec3 blend = 0.5 * (textureLod(picture, uv - along * 0.25, 0.0).rgb + textureLod(picture, uv + along * 0.25, 0.0).rgb);
    float lb = DgLuma(blend);
    bool edge = hi - lo >= max(1.0 / 24.0, hi * 0.125) && lb >= lo && lb <= hi;
    return vec4(edge ? blend : m.rgb, m.a);
}
#line 1
)";

GLProgram Link(const Shader& shader, int pass, bool smoothEdges) {
    GLProgram prog;
    std::string head = "#version 330 core\n#define PASS " + std::to_string(pass) + "\n";
    std::string what = "'" + shader.Name() + "' pass " + std::to_string(pass);
    GLuint vs =
        Compile(GL_VERTEX_SHADER, head + "#define VERTEX 1\n#line 1\n" + shader.Source(), what + " (vertex)");
    GLuint fs =
        Compile(GL_FRAGMENT_SHADER,
                head + "#define FRAGMENT 1\n" + (smoothEdges ? kSmoothEdges : "#line 1\n") + shader.Source(),
                what + " (fragment)");
    // Both stages are compiled before this test, so one run logs the errors of both. Whichever
    // succeeded is released here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return prog;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram. Fixing them for every program lets one vertex array per mesh serve all
    // shaders.
    glBindAttribLocation(id, kAttrPosition, "inPosition");
    glBindAttribLocation(id, kAttrNormal, "inNormal");
    glBindAttribLocation(id, kAttrUV, "inUV");
    glBindAttribLocation(id, kAttrColor, "inColor");
    glBindFragDataLocation(id, 0, "fragColor");
    glLinkProgram(id);
    // An attached shader is only flagged by this call, and GL frees it along with the program.
    // Doing it before the status check covers the failure path too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(id, len, nullptr, log.data());
        Log::Error("Shader " + what + " does not link:\n" + log);
        glDeleteProgram(id);
        return prog;
    }
    prog.id = id;
    // glUniform1i below writes to the program in use. This changes the current program, so the
    // draw methods call glUseProgram after EnsureShader, not before.
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int units = 0;
    for (GLint i = 0; i < count; i++) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        Uniform u;
        u.name.assign(name, static_cast<size_t>(len));
        // GL's own variables are listed among the active uniforms but have no location to set.
        if (u.name.starts_with("gl_")) continue;
        if (u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);  // arrays: the first element only
        u.location = glGetUniformLocation(id, u.name.c_str());
        // A member of a uniform block has no location of its own and is left out.
        if (u.location < 0) continue;
        u.type = type;
        u.builtin = BuiltinFor(u.name);
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE) {
            // Samplers get units 0 to 14. A sixteenth would receive unit 15, which EnsureTexture
            // rebinds on every upload, so it is refused and stays out of the table.
            if (units >= static_cast<int>(kUploadUnit)) {
                Log::Error("Shader " + what + ": too many textures");
                continue;
            }
            u.unit = units++;
            // The unit is part of the program's state and is written just this once; each draw
            // only has to bind a texture to it.
            glUniform1i(u.location, u.unit);
        } else if (type == GL_INT || type == GL_BOOL) {
            // Reads back the initial value before any draw has overwritten it. ApplyUniforms
            // returns to it whenever no property supplies one.
            glGetUniformiv(id, u.location, u.defInt.data());
        } else {
            glGetUniformfv(id, u.location, u.def.data());
        }
        prog.uniforms.push_back(std::move(u));
    }
    return prog;
}

// Trilinear falls back to plain linear without mip levels: a mipmap filter on a texture that lacks
// them makes it incomplete, and it would sample as black.
GLenum ToGL(FilterMode f, bool mips) {
    if (f == FilterMode::Point) return GL_NEAREST;
    if (f == FilterMode::Trilinear && mips) return GL_LINEAR_MIPMAP_LINEAR;
    return GL_LINEAR;
}

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale. A model scaled
// by (2, 1, 1) scales its normals by (0.5, 1, 1), so they need normalising in the shader. The nine
// values are listed column by column, as glUniformMatrix3fv reads them without transposing.
std::array<float, 9> NormalMatrix(const Mat4& model) {
    Mat4 n = model.Inverse().Transposed();
    return {n.at(0, 0), n.at(1, 0), n.at(2, 0), n.at(0, 1), n.at(1, 1),
            n.at(2, 1), n.at(0, 2), n.at(1, 2), n.at(2, 2)};
}

// The whole picture through DgSmoothEdges, for a camera whose picture has no effect to do it.
constexpr const char* kSmoothingShader = R"(//! queue overlay
//! blend off
//! zwrite off
//! ztest always
//! cull off
uniform sampler2D _Texture;
uniform vec4 _Texture_TexelSize = vec4(1.0);
#ifdef VERTEX
in vec3 inPosition;
in vec2 inUV;
out vec2 vUV;
void main() {
    vUV = inUV;
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = DgSmoothEdges(_Texture, vUV, _Texture_TexelSize.xy); }
#endif
)";

// Mesa's CPU rasterizers, which shade every sample's coverage and depth in software.
bool IsSoftwareRasterizer(const std::string& renderer) {
    // Searched for as a part of the string, because drivers put other details around the name.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

// The renderer's GL side, kept out of the header. The pointers its Ensure methods return belong to
// the resource's slot and must not be deleted by the caller.
struct GLRenderer::Impl {
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // first member: outlives every GL object below
    std::shared_ptr<Texture> white;
    std::shared_ptr<Texture> blackCube;
    Mesh skyCube{"skybox cube"};
    Mesh fullScreen{"full-screen triangle"};
    // One property set reused by every blit. BlitImpl empties it before and after use.
    ShaderProperties blitProps;
    // GL error codes already logged, so that an error repeated every frame gives one message.
    std::set<GLenum> reportedErrors;

    bool multisampleFailed = false;       // the driver refused a multisampled image: one sample from then on
    bool smoothEdges = false;             // shaders get DgSmoothEdges (Renderer::ScreenEdgeSmoothing)
    std::shared_ptr<Material> smoothing;  // the picture to the screen through DgSmoothEdges

    GLMesh* EnsureMesh(const Mesh& mesh);
    GLTexture* EnsureTexture(const Texture& tex);
    // The image's multisampled renderbuffers; on a driver that cannot, none, and a note to
    // stop asking.
    void SetUpMultisample(GLTexture& d, const RenderTexture& rt);
    // The texture to sample for tex: a multisampled image is resolved first.
    GLuint SampledTexture(const Texture& tex);
    // Null when any pass of the shader failed; callers then skip the draw.
    GLShader* EnsureShader(const Shader& shader);
    void ApplyState(const Shader& shader, bool counterClockwise, bool fullScreen);
    void ApplyUniforms(const GLProgram& prog, const Material& material, const ShaderProperties& globals,
                       const ShaderProperties* overrides, const Mat4& model, const Mat4& view,
                       const Mat4& proj, Vec3 eye);
    void BindTarget(RenderTexture* target, int w, int h);
};

// Returns the mesh's GL objects with its current data in them. A changed version uploads
// everything again into the same buffers, so the vertex array set up on first use stays valid.
GLMesh* GLRenderer::Impl::EnsureMesh(const Mesh& mesh) {
    auto* d = Live<GLMesh>(mesh.Gpu(), alive);
    if (d && d->uploadedVersion == mesh.Version()) return d;
    if (!d) {
        auto nd = std::make_unique<GLMesh>();
        nd->alive = alive;
        glGenVertexArrays(1, &nd->vao);
        glGenBuffers(1, &nd->vbo);
        glGenBuffers(1, &nd->ebo);
        // The vertex array has to be bound first, because it records the element buffer bound
        // after it and, at each glVertexAttribPointer call, the array buffer bound at that moment.
        glBindVertexArray(nd->vao);
        glBindBuffer(GL_ARRAY_BUFFER, nd->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nd->ebo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        auto attr = [&](GLuint slot, int n, int offset) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(
                slot, n, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * sizeof(float))));
        };
        attr(kAttrPosition, 3, 0);
        attr(kAttrNormal, 3, 3);
        attr(kAttrUV, 2, 6);
        attr(kAttrColor, 4, 8);
        // The raw pointer is taken before the move; from then on the slot owns the object.
        d = nd.get();
        mesh.Gpu().Set(std::move(nd));
    }
    // Missing lists get neutral values, so every shader can read every attribute.
    size_t n = mesh.VertexCount();
    std::vector<float> buf(n * kFloatsPerVertex);
    const auto& v = mesh.Vertices();
    const auto& nr = mesh.Normals();
    const auto& uv = mesh.UVs();
    const auto& col = mesh.Colors();
    for (size_t i = 0; i < n; i++) {
        float* o = &buf[i * kFloatsPerVertex];
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        // Without normals every vertex points down -Z, towards a camera that looks along +Z.
        Vec3 nn = nr.empty() ? Vec3{0, 0, -1} : nr[i];
        o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
        Vec2 t = uv.empty() ? Vec2{} : uv[i];
        o[6] = t.x, o[7] = t.y;
        Color c = col.empty() ? Color::White() : col[i];
        o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
    }
    std::vector<uint32_t> idx;
    // All submeshes share one index buffer. Two submeshes with 6 and 3 indices give the ranges (0,
    // 6) and (6, 3), counted in indices; DrawImpl turns the first number into bytes.
    d->ranges.clear();
    for (int s = 0; s < mesh.SubMeshCount(); s++) {
        const auto& t = mesh.Triangles(s);
        d->ranges.emplace_back(idx.size(), t.size());
        idx.insert(idx.end(), t.begin(), t.end());
    }
    // Binding the vertex array brings its element buffer along, so the index upload below reaches
    // ebo. The array buffer is not part of that state and has to be bound separately.
    glBindVertexArray(d->vao);
    glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_DYNAMIC_DRAW);
    // Recorded last, and compared at the top of this method on the next draw.
    d->uploadedVersion = mesh.Version();
    return d;
}

// Creates or refreshes the GL texture and, for a render image, the framebuffers to draw into it. A
// new version specifies the storage again, so a render image loses its picture at that point. The
// active texture unit is left at kUploadUnit, and callers select their own unit afterwards.
GLTexture* GLRenderer::Impl::EnsureTexture(const Texture& tex) {
    auto* d = Live<GLTexture>(tex.Gpu(), alive);
    if (d && d->uploadedVersion == tex.Version()) return d;
    if (!d) {
        auto nd = std::make_unique<GLTexture>();
        nd->alive = alive;
        // Chosen once from the kind: a GL texture name keeps the target it was first bound to.
        nd->target = tex.Kind() == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glGenTextures(1, &nd->tex);
        d = nd.get();
        tex.Gpu().Set(std::move(nd));
    }
    // Uploads use a unit no shader is given, so the bindings of the draw being set up stay.
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(d->target, d->tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mip levels are generated only here, at upload. A render image gets its picture later, from
    // draws, so its levels would be out of date.
    bool mips = tex.Filter() == FilterMode::Trilinear && tex.Kind() != TextureKind::Render;
    if (tex.Kind() == TextureKind::Cube) {
        // GL numbers the six face targets consecutively from +X, in the order +X, -X, +Y, -Y, +Z,
        // -Z, so face f is an offset from the first.
        for (int f = 0; f < 6; f++)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, tex.Width(), tex.Height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, tex.Pixels(f).data());
    } else if (tex.Kind() == TextureKind::Texture2D) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex.Pixels().data());
    } else {
        // A render image starts transparent black rather than undefined.
        std::vector<uint8_t> zero(static_cast<size_t>(tex.Width()) * tex.Height() * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     zero.data());
        const auto& rt = static_cast<const RenderTexture&>(tex);
        GLint bound = 0;  // an image first sampled in the middle of a view must not unbind that view's target
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Goes before the depth attachment below, which depends on the outcome. If the driver
        // refuses, msFbo is 0 again and the image gets an ordinary depth buffer.
        if (rt.Samples() > 1 && !multisampleFailed) SetUpMultisample(*d, rt);
        if (!d->fbo) glGenFramebuffers(1, &d->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, d->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->tex, 0);
        // With multisampling the depth buffer belongs to msFbo, where the drawing happens; the
        // one-sample framebuffer then only receives resolved colour.
        if (rt.HasDepth() && !d->msFbo) {
            if (!d->depth) glGenRenderbuffers(1, &d->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, d->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tex.Width(), tex.Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Render image " + std::to_string(tex.Width()) + "x" + std::to_string(tex.Height()) +
                       " is not complete");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }
    // Repeat is honoured for plain 2D textures alone. Cube faces and render images clamp, so
    // filtering at a border does not mix in pixels from the opposite side.
    GLenum wrap =
        tex.Wrap() == WrapMode::Repeat && tex.Kind() == TextureKind::Texture2D ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(d->target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(tex.Filter(), mips)));
    glTexParameteri(d->target, GL_TEXTURE_MAG_FILTER,
                    tex.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(d->target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(d->target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    if (d->target == GL_TEXTURE_CUBE_MAP) glTexParameteri(d->target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    if (mips) glGenerateMipmap(d->target);
    d->uploadedVersion = tex.Version();
    return d;
}

// Leaves msFbo, or 0 after a failure, as the sign of whether the image is multisampled. It also
// changes the bound framebuffer, which EnsureTexture saves beforehand and restores when it is
// done.
void GLRenderer::Impl::SetUpMultisample(GLTexture& d, const RenderTexture& rt) {
    const GLsizei s = rt.Samples(), w = rt.Width(), h = rt.Height();
    if (!d.msFbo) glGenFramebuffers(1, &d.msFbo);
    if (!d.msColor) glGenRenderbuffers(1, &d.msColor);
    glBindFramebuffer(GL_FRAMEBUFFER, d.msFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, d.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.msColor);
    if (rt.HasDepth()) {
        if (!d.msDepth) glGenRenderbuffers(1, &d.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, d.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.msDepth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Empties GL's error flags, so an unsupported sample count that is handled here is not logged
    // a second time by EndFrameImpl.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (complete) return;
    Log::Error("Renderer: no multisampled images on this driver; drawing with one sample");
    // Later images skip the attempt because of this flag, and EndFrameImpl lowers the renderer's
    // sample counts to 1.
    multisampleFailed = true;
    glDeleteFramebuffers(1, &d.msFbo);
    glDeleteRenderbuffers(1, &d.msColor);
    if (d.msDepth) glDeleteRenderbuffers(1, &d.msDepth);
    // BindTarget, SampledTexture and the destructor all test these names, so zero makes the image
    // an ordinary one-sample image for them.
    d.msFbo = d.msColor = d.msDepth = 0;
}

// Anything that reads a texture which may be a render image has to come through here;
// EnsureTexture alone would return the picture from before the latest multisampled drawing.
GLuint GLRenderer::Impl::SampledTexture(const Texture& tex) {
    GLTexture* d = EnsureTexture(tex);
    if (d->msFbo) ResolveSamples(*d, tex.Width(), tex.Height());
    return d->tex;
}

// There is no version check as for meshes and textures: the programs are linked once per renderer
// and then kept. One failed pass disables the whole shader, although the remaining passes are
// still linked so that their errors are logged too.
GLShader* GLRenderer::Impl::EnsureShader(const Shader& shader) {
    auto* d = Live<GLShader>(shader.Gpu(), alive);
    if (d) return d->failed ? nullptr : d;
    auto nd = std::make_unique<GLShader>();
    nd->alive = alive;
    for (int p = 0; p < shader.PassCount(); p++) {
        nd->passes.push_back(Link(shader, p, smoothEdges));
        if (!nd->passes.back().id) nd->failed = true;  // logged by Link; not retried every frame
    }
    d = nd.get();
    shader.Gpu().Set(std::move(nd));
    return d->failed ? nullptr : d;
}

// Sets every piece of state it is responsible for on each call, so no draw depends on the one
// before it. A full-screen pass takes only the blend mode from the shader and ignores its depth
// and cull settings.
void GLRenderer::Impl::ApplyState(const Shader& shader, bool counterClockwise, bool fullScreen) {
    switch (shader.Blend()) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that coverage adds up. Alpha 0.5 drawn over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.25 + 0.25 = 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The target's alpha is left as it was; only colour is added.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The source colour already contains its alpha, so it is added at full strength.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (fullScreen) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        return;
    }
    // Stays enabled even for DepthTest::Always, because GL writes no depth at all while the test
    // is disabled.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(shader.ZWrite() ? GL_TRUE : GL_FALSE);
    glDepthFunc(shader.ZTest() == DepthTest::Less     ? GL_LESS
                : shader.ZTest() == DepthTest::Always ? GL_ALWAYS
                                                      : GL_LEQUAL);
    if (shader.Cull() == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(shader.Cull() == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glFrontFace(counterClockwise ? GL_CCW : GL_CW);
}

// Writes every uniform on every draw, falling back to the shader's initial value. A program keeps
// what was set last, so a uniform skipped here would carry over from the previous material.
void GLRenderer::Impl::ApplyUniforms(const GLProgram& prog, const Material& material,
                                     const ShaderProperties& globals, const ShaderProperties* overrides,
                                     const Mat4& model, const Mat4& view, const Mat4& proj, Vec3 eye) {
    for (const Uniform& u : prog.uniforms) {
        switch (u.builtin) {
            case Builtin::ObjectToWorld:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, model.m);
                continue;
            case Builtin::NormalMatrix: {
                auto n = NormalMatrix(model);
                glUniformMatrix3fv(u.location, 1, GL_FALSE, n.data());
                continue;
            }
            case Builtin::WorldToView:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, view.m);
                continue;
            case Builtin::ViewToClip:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, proj.m);
                continue;
            case Builtin::WorldToClip: {
                // The view applies first, then the projection, since points are multiplied from
                // the right.
                Mat4 vp = proj * view;
                glUniformMatrix4fv(u.location, 1, GL_FALSE, vp.m);
                continue;
            }
            case Builtin::CameraPosition:
                glUniform3f(u.location, eye.x, eye.y, eye.z);
                continue;
            case Builtin::None:
                break;
        }
        // Overrides win over the material, and the material over the globals. The first one that
        // has the name decides, even if its value turns out to be of a type the uniform cannot
        // use.
        const ShaderProperties::Value* v = overrides ? overrides->Find(u.name) : nullptr;
        if (!v) v = material.Properties().Find(u.name);
        if (!v) v = globals.Find(u.name);
        const float* f = v && std::holds_alternative<float>(*v) ? &std::get<float>(*v) : nullptr;
        const Vec4* vec = v && std::holds_alternative<Vec4>(*v) ? &std::get<Vec4>(*v) : nullptr;
        const Texture* tex = v && std::holds_alternative<std::shared_ptr<Texture>>(*v)
                                 ? std::get<std::shared_ptr<Texture>>(*v).get()
                                 : nullptr;
        // Starts from the initial value and replaces what the property supplies. A float given to
        // a vec4 that starts as (1, 1, 1, 1) changes x alone: 0.5 gives (0.5, 1, 1, 1). A Vec4
        // given to a float uniform passes its x.
        float x[4] = {u.def[0], u.def[1], u.def[2], u.def[3]};
        if (f) x[0] = *f;
        if (vec) x[0] = vec->x, x[1] = vec->y, x[2] = vec->z, x[3] = vec->w;
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, x[0]);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, x[0], x[1]);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, x[0], x[1], x[2]);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, x[0], x[1], x[2], x[3]);
                break;
            case GL_INT:
            case GL_BOOL:
                // Integers and booleans are stored as float properties and truncated here, so 2.7
                // arrives as 2. A Vec4 does not apply, and the initial value is used.
                glUniform1i(u.location, f ? static_cast<GLint>(*f) : u.defInt[0]);
                break;
            case GL_FLOAT_MAT4:
                // A matrix that is not built in keeps the value from the shader source, since none
                // of the property types read above holds a matrix.
                glUniformMatrix4fv(u.location, 1, GL_FALSE, u.def.data());
                break;
            case GL_SAMPLER_2D: {
                // A missing texture or a cube map on a 2D sampler becomes white, which leaves a
                // colour multiplied by it unchanged.
                if (!tex || tex->Kind() == TextureKind::Cube) tex = white.get();
                // Fetched before the unit is selected: it may upload, which moves the active unit
                // to kUploadUnit, and the bind below would then go to the wrong unit.
                GLuint id = SampledTexture(*tex);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                glBindTexture(GL_TEXTURE_2D, id);
                break;
            }
            case GL_SAMPLER_CUBE: {
                if (!tex || tex->Kind() != TextureKind::Cube) tex = blackCube.get();
                GLuint id = EnsureTexture(*tex)->tex;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                glBindTexture(GL_TEXTURE_CUBE_MAP, id);
                break;
            }
            default:
                break;
        }
    }
}

// A null target is the window's framebuffer, 0. The viewport is set with every bind because GL
// does not store it per framebuffer, and the previous size would otherwise stay in force.
void GLRenderer::Impl::BindTarget(RenderTexture* target, int w, int h) {
    GLuint fbo = 0;
    if (target) {
        GLTexture* d = EnsureTexture(*target);
        fbo = d->msFbo ? d->msFbo : d->fbo;
        // Marked when the image is bound, before anything is drawn, so a view that only clears the
        // image is resolved too.
        d->needsResolve = d->msFbo != 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
}

// Needs the window's GL context to be current, since it queries the driver. The built-in textures
// and meshes are only described here; they reach GL through the Ensure methods at first use.
GLRenderer::GLRenderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {
    impl_->white = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    std::array<std::vector<uint8_t>, 6> black;
    for (auto& f : black) f = {0, 0, 0, 255};
    impl_->blackCube = Texture::CubeFromFaces(1, std::move(black));

    std::vector<Vec3> cube;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary 101,
    // is (1, -1, 1).
    for (int i = 0; i < 8; i++) cube.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    impl_->skyCube.SetVertices(std::move(cube));
    // Two triangles a side, each clockwise as seen from inside the cube, where the camera is,
    // which makes the inner sides the front faces.
    impl_->skyCube.SetTriangles({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    // One triangle over the whole target: clip-space positions, since a full-screen
    // pass draws with identity matrices.
    impl_->fullScreen.SetVertices({{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}});
    // The texture coordinates run to 2 where the triangle leaves the screen. Clip x = 1 is halfway
    // from -1 to 3, so u is 1 there and the visible square covers exactly 0 to 1.
    impl_->fullScreen.SetUVs({{0, 0}, {0, 2}, {2, 0}});
    impl_->fullScreen.SetTriangles({0, 1, 2});

    SetScreenSize(window_.Width(), window_.Height());
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    multisampleSamples_ = maxSamples >= 4 ? 4 : 1;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Smoothing in the shader replaces multisampling on the screen where there are no 4 samples to
    // be had, or where a CPU rasterizer would pay for each. multisampleSamples_ keeps the driver's
    // answer, while screenSamples_ drops to 1.
    edgeSmoothing_ = multisampleSamples_ == 1 || IsSoftwareRasterizer(name ? name : "");
    screenSamples_ = edgeSmoothing_ ? 1 : multisampleSamples_;
    // Has to be set before the first shader is linked, because EnsureShader passes it into the
    // program text and never links that shader again.
    impl_->smoothEdges = edgeSmoothing_;
    if (edgeSmoothing_) {
        auto shader = Shader::Parse("edge smoothing", kSmoothingShader);
        impl_->smoothing = std::make_shared<Material>(shader, "edge smoothing");
    }
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
GLRenderer::~GLRenderer() = default;

// Read again each frame, so a resized window takes effect from the next frame on.
void GLRenderer::BeginFrameImpl() { SetScreenSize(window_.Width(), window_.Height()); }

void GLRenderer::BeginViewImpl(const ViewState& view) {
    impl_->BindTarget(view.target, view.width, view.height);
    const CameraData& cam = *view.camera;
    GLbitfield mask = 0;
    // Skybox clears to the background colour as well, so that colour shows wherever no sky gets
    // drawn.
    if (cam.clearFlags == ClearFlags::Skybox || cam.clearFlags == ClearFlags::SolidColor) {
        Color c = cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearFlags != ClearFlags::Nothing) mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (mask) {
        // glClear obeys the write masks. A preceding draw without depth writes leaves the depth
        // mask off, and the depth clear would then do nothing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClear(mask);
    }
}

// Assumes that BeginViewImpl has bound the target. A shader that failed to build skips the draw
// without a message, as Link has already logged it. The submesh and pass numbers index their lists
// unchecked, so they must be in range.
void GLRenderer::DrawImpl(const ViewState& view, const DrawCall& call) {
    const Shader& shader = *call.material->GetShader();
    GLShader* sh = impl_->EnsureShader(shader);
    if (!sh) return;
    GLMesh* mesh = impl_->EnsureMesh(*call.mesh);
    auto [first, count] = mesh->ranges[static_cast<size_t>(call.submesh)];
    if (count == 0) return;
    const GLProgram& prog = sh->passes[static_cast<size_t>(call.pass)];
    glUseProgram(prog.id);
    impl_->ApplyState(shader, call.counterClockwise, false);
    impl_->ApplyUniforms(prog, *call.material, Globals(), nullptr, call.model, view.view, view.projection,
                         view.eye);
    glBindVertexArray(mesh->vao);
    // The last argument is a byte offset into the element buffer: a range that starts at index 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first * sizeof(uint32_t))));
}

void GLRenderer::DrawSkyboxImpl(const ViewState& view, const Material& skybox) {
    const Shader& shader = *skybox.GetShader();
    GLShader* sh = impl_->EnsureShader(shader);
    if (!sh) return;
    GLMesh* mesh = impl_->EnsureMesh(impl_->skyCube);
    // The sky turns with the camera but never moves: drop the view's translation.
    Mat4 rot = view.view;
    // The fourth column holds the translation. With it at zero the camera stays in the centre of
    // the cube, however far it has travelled in the world.
    rot.at(0, 3) = rot.at(1, 3) = rot.at(2, 3) = 0;
    const GLProgram& prog = sh->passes[0];
    glUseProgram(prog.id);
    // The winding follows InvertCulling, as a mirrored view turns the cube's triangles round as
    // well.
    impl_->ApplyState(shader, InvertCulling(), false);
    impl_->ApplyUniforms(prog, skybox, Globals(), nullptr, Mat4::Identity(), rot, view.projection, view.eye);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->ranges[0].second), GL_UNSIGNED_INT, nullptr);
}

// Runs one pass over the whole of dest, or over the screen when dest is null, and leaves that
// target bound. A null source is allowed, and the material's own texture then applies. With a
// broken shader the method returns before binding anything.
void GLRenderer::BlitImpl(const std::shared_ptr<Texture>& source, RenderTexture* dest,
                          const Material& material, int pass) {
    const Shader& shader = *material.GetShader();
    GLShader* sh = impl_->EnsureShader(shader);
    if (!sh) return;
    impl_->BindTarget(dest, dest ? dest->Width() : ScreenWidth(), dest ? dest->Height() : ScreenHeight());
    // Passed to ApplyUniforms as overrides, so the source wins over a texture the material sets
    // under the same name.
    ShaderProperties& props = impl_->blitProps;
    props.Clear();
    if (source) {
        props.SetTexture(Material::kTexture, source);
        float w = static_cast<float>(source->Width()), h = static_cast<float>(source->Height());
        // The size of a texel, then the size in texels: a 256 by 128 source gives (1/256, 1/128,
        // 256, 128).
        props.SetVector("_Texture_TexelSize", {1 / w, 1 / h, w, h});
    }
    GLMesh* mesh = impl_->EnsureMesh(impl_->fullScreen);
    const GLProgram& prog = sh->passes[static_cast<size_t>(pass)];
    glUseProgram(prog.id);
    impl_->ApplyState(shader, false, true);
    Mat4 id = Mat4::Identity();
    impl_->ApplyUniforms(prog, material, Globals(), &props, id, id, id, Vec3::Zero());
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    props.Clear();  // drop the source reference
}

// Copies a render image, or the window's back buffer when source is null, into out with its top
// row first. It leaves the screen bound as the target, so a view in progress has to bind its own
// again.
bool GLRenderer::ReadPixelsImpl(RenderTexture* source, Image& out) {
    int w = source ? source->Width() : ScreenWidth();
    int h = source ? source->Height() : ScreenHeight();
    // Called for its side effect: samples still waiting are resolved into the plain framebuffer,
    // since glReadPixels cannot read a multisampled one.
    if (source) impl_->SampledTexture(*source);
    glBindFramebuffer(GL_FRAMEBUFFER, source ? impl_->EnsureTexture(*source)->fbo : 0);
    glReadBuffer(source ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Image bottomUp(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.Pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL keeps errors until they are asked for, so one raised earlier in the frame also counts as
    // a failure here. out is not touched in that case.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Renderer: read-back failed (GL error " + std::to_string(err) + ")");
        return false;
    }
    out = Image(w, h);
    size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first. With h = 4, output row 0 is copied from row 3 and row 3
    // from row 0.
    for (int y = 0; y < h; y++)
        std::memcpy(out.Pixels().data() + static_cast<size_t>(y) * row,
                    bottomUp.Pixels().data() + static_cast<size_t>(h - 1 - y) * row, row);
    return true;
}

// Copies colour straight from the samples into the one-sample framebuffer of dest, or to the
// screen when dest is null. needsResolve is not cleared, because the source's own texture has not
// been updated and a later look-up still has to do that. The screen is left bound.
void GLRenderer::ResolveImpl(RenderTexture* source, RenderTexture* dest) {
    GLTexture* s = impl_->EnsureTexture(*source);
    const int w = source->Width(), h = source->Height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->msFbo ? s->msFbo : s->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest ? impl_->EnsureTexture(*dest)->fbo : 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, dest ? dest->Width() : ScreenWidth(),
                      dest ? dest->Height() : ScreenHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does nothing when edge smoothing is off, since only then is there no material for it.
void GLRenderer::SmoothEdgesImpl(RenderTexture* source, RenderTexture* dest) {
    if (!impl_->smoothing || !impl_->smoothing->GetShader()) return;
    // The blit wants the source as it holds it; it stays the caller's.
    std::shared_ptr<Texture> held(std::shared_ptr<Texture>{}, source);
    // held points at the image without owning it, so the release in BlitImpl deletes nothing.
    BlitImpl(held, dest, *impl_->smoothing, 0);
}

void GLRenderer::EndFrameImpl() {
    // A refusal found during the frame takes effect here, between frames, so the sample counts do
    // not change while views are being drawn.
    if (impl_->multisampleFailed) multisampleSamples_ = screenSamples_ = 1;
    glBindVertexArray(0);
    // GL can hold several error flags at once and returns one per call, so the loop runs until
    // none is left.
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
        if (impl_->reportedErrors.insert(err).second) Log::Error("Renderer: GL error " + std::to_string(err));
}

}  // namespace engine
