#pragma once
// The renderer, as the frame loop and the scene walk see it. Each frame:
//
//   BeginFrame();
//   Submit(item) for every mesh renderer and particle effect;
//   RenderCamera(camera) for every camera, in camera order;
//   EndFrame();            // then the window presents
//
// A camera draws the submitted items on layers in its mask: opaque queues first,
// sorted by queue and sorting order and then near to far (what is hidden behind the first
// draws is not shaded), then the skybox (when the camera clears with it), then the
// transparent queues far to near. Opaque items whose bounds lie wholly outside the view
// are not drawn; the bounds are moved as the shaders bend the world ("_CurvePower",
// "_CurveMultiplier"), so what the bend carries into view is kept. Just before a camera draws an item it
// calls the item's onWillRender, which may itself render another camera (a mirror
// rendering its reflection camera into the image its floor shows).
//
// This base holds everything but the drawing: the submission list, sorting, layer
// masks, the winding choice, globals, skybox, temporary images and the counts. The
// GL backend draws; the null backend (headless runs, tests) keeps the same books and
// draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CameraData.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class Window;

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int submesh = 0;
    std::shared_ptr<const Material> material;
    Mat4 model;
    // The model's determinant when the submitter has it at hand (a transform keeps it);
    // otherwise worked out once when the item is submitted.
    std::optional<float> determinant;
    int layer = 0;
    int sortingOrder = 0;  // within a queue, lower first
    std::function<void(const CameraData&)> onWillRender;
};

struct RenderStats {
    int submitted = 0;
    int views = 0;
    int drawCalls = 0;     // one per item and shader pass
    int flippedDraws = 0;  // drawn with counter-clockwise front faces
    int skipped = 0;       // invalid mesh, missing shader or submesh
    int culled = 0;        // opaque items wholly outside a camera's view (counted per camera)
    int skyboxDraws = 0;
    int fullScreenPasses = 0;
    int resolves = 0;
    int readBacks = 0;
    uint64_t triangles = 0;
};

class Renderer {
public:
    // The GL renderer for a window, the null renderer for none.
    static std::unique_ptr<Renderer> Create(Window* window);
    virtual ~Renderer() = default;

    // False for the null backend.
    virtual bool DrawsPixels() const = 0;
    // Whether the frame's render and interface walks run at all. A renderer that neither
    // draws nor keeps the books of what it would draw (the headless game's) has them skip
    // their work: nothing the game reads back comes from them.
    virtual bool WalksScene() const { return true; }

    // The screen's size; the GL backend follows its window by itself.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }

    void BeginFrame();
    void Submit(DrawItem item);
    void RenderCamera(const CameraData& camera);
    // Draws source over the whole of dest (null: the screen) with one pass of the
    // material; the source is bound as "_Texture" with its size in "_Texture_TexelSize"
    // (1/w, 1/h, w, h). The material itself is left unchanged.
    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
              const Material& material, int pass = 0);
    // Reads a render image, or the screen's frame before it is presented (null source).
    bool ReadPixels(const std::shared_ptr<RenderTexture>& source, Image& out);
    void EndFrame();

    // Mirror renders: front faces become counter-clockwise for everything drawn until
    // it is switched off again.
    void SetInvertCulling(bool on) { invertCulling_ = on; }
    bool InvertCulling() const { return invertCulling_; }

    // Samples per pixel of a multisampled render image: 4 where the backend can draw them,
    // 1 where it cannot (and for the null backend).
    int MultisampleSamples() const { return multisampleSamples_; }
    // Samples per pixel of the images cameras draw the screen's picture into. Where the
    // backend has no multisampled images, or rasterizes on the CPU (there four samples cost
    // more than the rest of the frame), the picture has one sample and its edges are
    // smoothed on its way to the screen instead: ScreenEdgeSmoothing() is then true, and
    // shaders are compiled with DG_SMOOTH_EDGES defined and the fragment function
    //   vec4 DgSmoothEdges(sampler2D picture, vec2 uv, vec2 texel)
    // (the picture's colour at uv, blended along any sharp edge there, and its alpha) at hand, so that an
    // image effect's last pass can smooth the edges as it writes the screen.
    int ScreenSamples() const { return screenSamples_; }
    bool ScreenEdgeSmoothing() const { return edgeSmoothing_; }
    // Copies source over the whole of dest (null: the screen), resolving a multisampled
    // source; the sizes must match.
    void Resolve(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& dest);
    // Copies source over the whole of dest (null: the screen) in one full-screen pass that
    // smooths its edges; the sizes must match. Without edge smoothing, a plain Resolve.
    void SmoothEdges(const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& dest);

    ShaderProperties& Globals() { return globals_; }
    const ShaderProperties& Globals() const { return globals_; }

    void SetSkybox(std::shared_ptr<Material> m) { skybox_ = std::move(m); }
    const std::shared_ptr<Material>& Skybox() const { return skybox_; }

    RenderTexturePool& Temporaries() { return temporaries_; }

    const RenderStats& FrameStats() const { return stats_; }
    uint64_t FrameCount() const { return frames_; }

    // The winding rule, in one place. Front faces wind clockwise as seen by the camera;
    // a model matrix that mirrors (negative determinant, as a scale of (1, 1, -1))
    // reverses the winding of what it draws, and so does inverted culling, so the draw
    // must take counter-clockwise faces as front when exactly one of the two holds.
    static bool FrontFacesCounterClockwise(const Mat4& model, bool invertCulling) {
        return FrontFacesCounterClockwise(model.Determinant(), invertCulling);
    }
    static bool FrontFacesCounterClockwise(float modelDeterminant, bool invertCulling) {
        return (modelDeterminant < 0) != invertCulling;
    }

protected:
    struct ViewState {
        const CameraData* camera = nullptr;
        RenderTexture* target = nullptr;  // null: the screen
        int width = 0, height = 0;
        Mat4 view, projection, viewProjection;
        Vec3 eye;
    };
    struct DrawCall {
        const Mesh* mesh;
        int submesh;
        const Material* material;
        int pass;
        Mat4 model;
        bool counterClockwise;
    };

    virtual void BeginFrameImpl() {}
    virtual void BeginViewImpl(const ViewState& view) = 0;
    virtual void DrawImpl(const ViewState& view, const DrawCall& call) = 0;
    virtual void DrawSkyboxImpl(const ViewState& view, const Material& skybox) = 0;
    virtual void EndViewImpl(const ViewState& view) {}
    virtual void BlitImpl(const std::shared_ptr<Texture>& source, RenderTexture* dest,
                          const Material& material, int pass) = 0;
    virtual bool ReadPixelsImpl(RenderTexture* source, Image& out) = 0;
    virtual void ResolveImpl(RenderTexture* source, RenderTexture* dest) {}
    virtual void SmoothEdgesImpl(RenderTexture* source, RenderTexture* dest) {}
    virtual void EndFrameImpl() {}

    int screenW_ = 540, screenH_ = 960;
    int multisampleSamples_ = 1;
    int screenSamples_ = 1;
    bool edgeSmoothing_ = false;

private:
    bool Drawable(const DrawItem& item);
    // Whether the item's bounding sphere, bent as the shaders bend it, may be seen.
    bool MayBeSeen(const DrawItem& item, const ViewState& vs) const;

    std::vector<DrawItem> items_;
    ShaderProperties globals_;
    std::shared_ptr<Material> skybox_;
    RenderTexturePool temporaries_;
    bool invertCulling_ = false;
    RenderStats stats_;
    uint64_t frames_ = 0;
    std::unordered_set<const void*> reported_;  // meshes and materials already logged as unusable
};

}  // namespace engine
