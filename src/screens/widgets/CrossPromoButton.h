#pragma once
// The tile that shows a promotion of another game on the pause, win and end screens: the
// game's name and its image played as a flip-book (a sheet of equal cells, 20 cells a second
// on real time, so it runs on the paused game too) by moving the texture window of the
// tile's own copy of the image material. A press opens the promotion's store page. With
// nothing to promote the tile hides and the screen's replacement object shows instead.
//
// Cells go row by row from the top-left (0) to the bottom-right. A grid that is not a finite
// number of at least one row and one column is unknown: the whole image shows, still.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "screens/widgets/NativeAdPanel.h"
#include "services/promo/CrossPromoTile.h"

class CrossPromoButton : public engine::Component, public Orvane::CrossPromoTile {
    DG_COMPONENT("CrossPromoButton")
public:
    static constexpr int NATIVE_AD_INDEX = -2;
    static constexpr float CROSS_PROMO_FRAME_TIME = 0.05f;

    engine::Ref<engine::Text> GameName;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Object> normalPanel;
    engine::Ref<NativeAdPanel> nativeAdPanel;
    engine::Ref<engine::Object> replacementObject;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("GameName", GameName);
        v("image", image);
        v("animator", animator);
        v("normalPanel", normalPanel);
        v("nativeAdPanel", nativeAdPanel);
        v("replacementObject", replacementObject);
    }

    // The image gets its own material copy.
    void Awake() override;
    void Update() override;

    void SetContent(int index) override;
    // The sheet's grid, (columns, rows); the animation starts again from the first cell.
    void SetGrid(engine::Vec2 size);
    void Hide() override;
    void UpdateCrossPromoFrame();
    void OnButtonPressed();

    bool HasContent() const { return hasContent; }
    int GetIndex() const { return index; }
    int GetFrame() const { return crossPromoFrame; }
    int GetRows() const { return crossPromoRow; }
    int GetColumns() const { return crossPromoCol; }
    // The texture window "_Texture_ST" last set: tiling x, y, offset x, y.
    engine::Vec4 GetTextureWindow() const { return window; }
    // The grid of a (columns, rows) size; (0, 0) when unknown.
    static void ReadGrid(engine::Vec2 size, int& columns, int& rows);

private:
    bool GridKnown() const { return crossPromoRow >= 1 && crossPromoCol >= 1; }

    int index = -1;
    engine::Vec2 crossPromoScale{1, 1};
    int crossPromoRow = 0;
    int crossPromoCol = 0;
    float crossPromoTime = 0;
    int crossPromoFrame = 0;
    bool hasContent = false;
    engine::Vec4 window{1, 1, 0, 0};
};
