/*
 * Passes closer too, null once that view has been destroyed.
 */
#include "shell/views/PopViewCommand.h"

#include "shell/views/UIView.h"

void PopViewCommand::Run(UIManager& manager) { manager.RunPop(layer, std::move(callback), closer.Get()); }
