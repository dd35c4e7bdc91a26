/*
 * Keeps a top-view request, its layer and callback, until its turn in the manager's queue.
 */
#pragma once
#include <utility>

#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/ViewCommand.h"

class GetTopViewCommand : public ViewCommand {
public:
    GetTopViewCommand(UILayer layer, UIManager::ViewCallback callback)
        : layer(layer), callback(std::move(callback)) {}
    void Run(UIManager& manager) override;

    UILayer layer;
    /* Given up by Run. */
    UIManager::ViewCallback callback;
};
