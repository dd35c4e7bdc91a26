#pragma once
#include <utility>

#include "engine/core/Handle.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/ViewCommand.h"

class UIView;

class PopViewCommand : public ViewCommand {
public:
    PopViewCommand(UILayer layer, UIManager::Callback callback, UIView* closer = nullptr)
        : layer(layer), callback(std::move(callback)), closer(closer) {}
    void Run(UIManager& manager) override;

    UILayer layer;
    UIManager::Callback callback;
    // The view that asked for this pop of its layer (PopView(view)), if any.
    engine::Ref<UIView> closer;
};
