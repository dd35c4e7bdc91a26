#pragma once
#include <utility>

#include "engine/core/Handle.h"
#include "shell/views/UIManager.h"
#include "shell/views/ViewCommand.h"

class UIView;

// A waiting RemoveView: the view to take out of its layer's stack.
class RemoveViewCommand : public ViewCommand {
public:
    RemoveViewCommand(UIView* view, UIManager::Callback callback)
        : view(view), callback(std::move(callback)) {}
    void Run(UIManager& manager) override;

    engine::Ref<UIView> view;
    UIManager::Callback callback;
};
