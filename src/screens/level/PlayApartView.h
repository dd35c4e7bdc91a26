#pragma once
// A closeable notice ("UI/Views/PlayApart"; no flow of the game opens it).
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "shell/views/UIView.h"

class PlayApartView : public UIView {
    DG_COMPONENT("PlayApartView")
public:
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("closeButton", closeButton);
    }

    void Awake() override;
    // The back sound, then the view closes.
    void OnClose() override;
};
