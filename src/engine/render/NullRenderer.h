#pragma once
// The renderer of headless runs and of tests that need no pixels: the same objects,
// submissions, sorting and counts as the GL renderer, nothing drawn. It keeps a list
// of this frame's views and draws in the order the GL renderer would make them.
//
// Made without books (the headless game), it asks for no render or interface walk at
// all: a frame that draws no pixels does no drawing work.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct RecordedView {
        uint32_t camera;
        const RenderTexture* target;
        bool skybox;
    };
    struct RecordedDraw {
        uint32_t camera;
        const Mesh* mesh;
        const Material* material;
        int pass;
        bool counterClockwise;
    };

    enum class Books { Keep, None };
    explicit NullRenderer(Books books = Books::Keep) : books_(books) {}

    bool DrawsPixels() const override { return false; }
    bool WalksScene() const override { return books_ == Books::Keep; }
    const std::vector<RecordedView>& Views() const { return views_; }
    const std::vector<RecordedDraw>& Draws() const { return draws_; }

protected:
    void BeginFrameImpl() override;
    void BeginViewImpl(const ViewState& view) override;
    void DrawImpl(const ViewState& view, const DrawCall& call) override;
    void DrawSkyboxImpl(const ViewState& view, const Material& skybox) override;
    void BlitImpl(const std::shared_ptr<Texture>&, RenderTexture*, const Material&, int) override {}
    bool ReadPixelsImpl(RenderTexture* source, Image& out) override;

private:
    std::vector<RecordedView> views_;
    std::vector<RecordedDraw> draws_;
    Books books_;
    bool warnedReadBack_ = false;
};

}  // namespace engine
