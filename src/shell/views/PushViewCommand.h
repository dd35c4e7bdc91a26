/*
 * Keeps a push request until its turn in the manager's queue.
 */
#pragma once
#include <string>
#include <utility>

#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/ViewCommand.h"

class PushViewCommand : public ViewCommand {
public:
    PushViewCommand(std::string path, UILayer layer, UIManager::ViewCallback callback)
        : path(std::move(path)), layer(layer), callback(std::move(callback)) {}
    void Run(UIManager& manager) override;

    /* An own copy, as the caller's string may be gone by then. */
    std::string path;
    UILayer layer;
    UIManager::ViewCallback callback;
};
