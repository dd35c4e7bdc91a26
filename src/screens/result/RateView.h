#pragma once
// The rate prompt ("UI/Views/Rate"), shown once before the win screen on the first win of
// the campaign's rate level: rate opens the game's store page; either way the prompt closes
// and its close callback runs (the flow controller goes on to the win screen).
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "flow/RateScreen.h"
#include "shell/views/UIView.h"

class RateView : public UIView, public RateScreen {
    DG_COMPONENT("RateView")
public:
    engine::Ref<engine::Object> rateButton;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("rateButton", rateButton);
        v("closeButton", closeButton);
    }

    void Awake() override;
    void SetCloseCallback(std::function<void()> callback) override { closeCallback = std::move(callback); }
    void OnRate();
    // The back sound, the prompt closes, then the close callback (once).
    void OnClose() override;

private:
    std::function<void()> closeCallback;
};
