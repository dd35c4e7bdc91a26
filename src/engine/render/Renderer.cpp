/*
 * Collects the frame's draw items and, for each camera, filters, culls and sorts them before
 * handing single draws to the backend through the Impl methods. Items stay in items_ from Submit
 * until the next BeginFrame, so several cameras can draw the same list, each building its own view
 * state and visible list. The public calls also keep the frame's counts, which is why a backend
 * overrides the Impl methods and not these.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Window.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::Create(Window* window) {
    if (!window) return std::make_unique<NullRenderer>();
    return std::make_unique<GLRenderer>(*window);
}

void Renderer::SetScreenSize(int width, int height) {
    screenW_ = std::max(width, 1);
    screenH_ = std::max(height, 1);
}

void Renderer::BeginFrame() {
    items_.clear();
    // Reset here and not in EndFrame, so the counts of a finished frame can be read until the next
    // one begins.
    stats_ = {};
    BeginFrameImpl();
}

void Renderer::Submit(DrawItem item) {
    stats_.submitted++;
    // This tests whether a value was given, not whether it is nonzero, so a supplied 0 is kept.
    // From here on the determinant is set, and RenderCamera dereferences it without a check.
    if (!item.determinant) item.determinant = item.model.Determinant();
    items_.push_back(std::move(item));
}

// Runs per item and camera, so one bad item seen by two cameras counts as two skips. The log gets
// one line per mesh or material, keyed by its address, which keeps a lasting fault from filling it
// every frame. An item without mesh or material, or with a submesh out of range, is counted
// without a line.
bool Renderer::Drawable(const DrawItem& item) {
    auto report = [&](const void* key, const std::string& line) {
        if (reported_.insert(key).second) Log::Error(line);
        stats_.skipped++;
        return false;
    };
    if (!item.mesh || !item.material) {
        stats_.skipped++;
        return false;
    }
    std::string why;
    if (!item.mesh->IsValid(&why)) return report(item.mesh.get(), "Mesh '" + item.mesh->Name() + "': " + why);
    if (!item.material->GetShader())
        return report(item.material.get(), "Material '" + item.material->Name() + "' has no shader");
    if (item.submesh < 0 || item.submesh >= item.mesh->SubMeshCount()) {
        stats_.skipped++;
        return false;
    }
    return true;
}

namespace {

// A view-space plane: points p with Dot(n, p) + d >= 0 are inside.
struct Plane {
    Vec3 n;
    float d;
};

// The six sides of a projection, in view space (rows of the matrix added and subtracted).
std::array<Plane, 6> ViewPlanes(const Mat4& p) {
    std::array<Plane, 6> out;
    for (int i = 0; i < 3; i++)
        for (int s = 0; s < 2; s++) {
            // The sign picks the side: for i = 0, row 3 plus row 0 gives the plane x >= -w in clip
            // space, and row 3 minus row 0 gives x <= w.
            const float k = s == 0 ? 1.0f : -1.0f;
            out[static_cast<size_t>(i * 2 + s)] = {
                {p.at(3, 0) + k * p.at(i, 0), p.at(3, 1) + k * p.at(i, 1), p.at(3, 2) + k * p.at(i, 2)},
                p.at(3, 3) + k * p.at(i, 3)};
        }
    return out;
}

// The length of the longest axis column: a scale of (1, 2, 3) gives 3, and a radius multiplied by
// 3 covers the stretched sphere.
float MaxScale(const Mat4& m) {
    auto column = [&](int c) { return Vec3(m.at(0, c), m.at(1, c), m.at(2, c)).Length(); };
    return std::max({column(0), column(1), column(2)});
}

}  // namespace

bool Renderer::MayBeSeen(const DrawItem& item, const ViewState& vs) const {
    const Bounds& b = item.mesh->GetBounds();
    Vec3 c = vs.view.MultiplyPoint3x4(item.model.MultiplyPoint3x4(b.center));
    // The radius is scaled by the model alone, which relies on a view matrix that does not scale.
    float r = b.extents.Length() * MaxScale(item.model);
    const Vec4 bend = globals_.GetVector("_CurveMultiplier");
    if (bend.x != 0 || bend.y != 0) {
        // The shaders move a vertex sideways by depth^power times the factors: move the
        // centre so, and grow the sphere by the most the bend differs across its depth.
        const float power = globals_.GetFloat("_CurvePower", 2);
        auto k = [&](float z) { return std::pow(std::max(z, 0.0f), power); };
        const float kc = k(c.z);
        // With power 2, a centre at depth 10 and a radius of 2, the depths 12, 10 and 8 give 144,
        // 100 and 64, so the spread is the larger of 44 and 36.
        const float spread = std::max(k(c.z + r) - kc, kc - k(c.z - r));
        c.x += bend.x * kc;
        c.y += bend.y * kc;
        r += spread * std::sqrt(bend.x * bend.x + bend.y * bend.y);
    }
    // The planes are not normalised, so the distance carries the length of the normal; multiplying
    // the radius by that length makes up for it. Lying wholly behind one plane is enough to
    // reject, and a sphere near a corner may pass though it is out of view.
    for (const Plane& p : ViewPlanes(vs.projection))
        if (Vec3::Dot(p.n, c) + p.d < -r * p.n.Length()) return false;
    return true;
}

void Renderer::RenderCamera(const CameraData& camera) {
    ViewState vs;
    vs.camera = &camera;
    vs.target = camera.target.get();
    vs.width = vs.target ? vs.target->Width() : screenW_;
    vs.height = vs.target ? vs.target->Height() : screenH_;
    vs.view = camera.WorldToCameraMatrix();
    vs.projection = camera.ProjectionMatrix(camera.AspectFor(vs.width, vs.height));
    vs.viewProjection = vs.projection * vs.view;
    vs.eye = vs.view.Inverse().MultiplyPoint3x4(Vec3::Zero());

    // The callbacks may render other cameras, and may submit: walk by index over what
    // was there when this camera started.
    struct Entry {
        size_t index;
        int queue;
        float depth;
    };
    std::vector<Entry> visible;
    size_t count = items_.size();
    for (size_t i = 0; i < count; i++) {
        if (!camera.SeesLayer(items_[i].layer)) continue;
        if (items_[i].onWillRender) {
            auto callback = items_[i].onWillRender;  // the list may grow under it
            callback(camera);
        }
        // Taken after the callback, because a Submit inside it can reallocate items_ and leave an
        // earlier reference dangling.
        const DrawItem& it = items_[i];
        if (!Drawable(it)) continue;
        // Transparent items skip the bounds test and are drawn wherever they lie.
        if (it.material->Queue() < RenderQueue::FirstTransparent && !MayBeSeen(it, vs)) {
            stats_.culled++;
            continue;
        }
        // The depth of the model's origin, not of its bounds, so a mesh built far from its origin
        // still sorts by the origin.
        float depth = vs.view.MultiplyPoint3x4(it.model.MultiplyPoint3x4(Vec3::Zero())).z;
        visible.push_back({i, it.material->Queue(), depth});
    }
    // Stable, so items equal in queue, sorting order and depth keep the order of submission.
    std::stable_sort(visible.begin(), visible.end(), [&](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        const DrawItem& ia = items_[a.index];
        const DrawItem& ib = items_[b.index];
        if (ia.sortingOrder != ib.sortingOrder) return ia.sortingOrder < ib.sortingOrder;
        if (a.queue >= RenderQueue::FirstTransparent) return a.depth > b.depth;
        return a.depth < b.depth;
    });

    stats_.views++;
    // The callbacks have all run by now, so a camera rendered from one of them has begun and ended
    // its own view before this one begins. Moving this above the loop would nest the views.
    BeginViewImpl(vs);
    // Starts as true when there is no sky to draw, which turns both calls of drawSkybox below into
    // no-ops.
    bool skyboxDone = camera.clearFlags != ClearFlags::Skybox || !skybox_ || !skybox_->GetShader();
    auto drawSkybox = [&] {
        if (skyboxDone) return;
        skyboxDone = true;
        stats_.skyboxDraws++;
        DrawSkyboxImpl(vs, *skybox_);
    };
    for (const Entry& e : visible) {
        if (e.queue >= RenderQueue::FirstTransparent) drawSkybox();
        const DrawItem& it = items_[e.index];
        // invertCulling_ is read here, after the callbacks, so one that switches it on for a
        // mirror must switch it off again before it returns.
        DrawCall call{it.mesh.get(),     it.submesh,
                      it.material.get(), 0,
                      it.model,          FrontFacesCounterClockwise(*it.determinant, invertCulling_)};
        int passes = it.material->GetShader()->PassCount();
        for (int p = 0; p < passes; p++) {
            call.pass = p;
            stats_.drawCalls++;
            if (call.counterClockwise) stats_.flippedDraws++;
            // Three indices make a triangle, counted once per pass: a quad of 6 indices drawn with
            // 2 passes adds 4.
            stats_.triangles += it.mesh->Triangles(it.submesh).size() / 3;
            DrawImpl(vs, call);
        }
    }
    // Draws the sky for a view without transparent items; otherwise it is already done.
    drawSkybox();
    EndViewImpl(vs);
}

void Renderer::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
                    const Material& material, int pass) {
    if (!material.GetShader() || pass < 0 || pass >= material.GetShader()->PassCount()) {
        Log::Error("Blit: material '" + material.Name() + "' has no pass " + std::to_string(pass));
        stats_.skipped++;
        return;
    }
    stats_.fullScreenPasses++;
    BlitImpl(source, dest.get(), material, pass);
}

void Renderer::Resolve(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& dest) {
    if (!source) return;
    stats_.resolves++;
    ResolveImpl(source.get(), dest.get());
}

void Renderer::SmoothEdges(const std::shared_ptr<RenderTexture>& source,
                           const std::shared_ptr<RenderTexture>& dest) {
    if (!source) return;
    if (!edgeSmoothing_) {
        // Counted as a resolve and not as a full-screen pass.
        Resolve(source, dest);
        return;
    }
    stats_.fullScreenPasses++;
    SmoothEdgesImpl(source.get(), dest.get());
}

bool Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& source, Image& out) {
    stats_.readBacks++;
    return ReadPixelsImpl(source.get(), out);
}

void Renderer::EndFrame() {
    EndFrameImpl();
    temporaries_.EndFrame();
    frames_++;
}

}  // namespace engine
