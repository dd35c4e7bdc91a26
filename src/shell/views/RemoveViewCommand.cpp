/*
 * A view destroyed while the command waited arrives as null.
 */
#include "shell/views/RemoveViewCommand.h"

#include "shell/views/UIView.h"

void RemoveViewCommand::Run(UIManager& manager) { manager.RunRemove(view.Get(), std::move(callback)); }
