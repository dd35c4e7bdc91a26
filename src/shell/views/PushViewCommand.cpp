/*
 * Replays the waiting push through RunPush, giving its callback away.
 */
#include "shell/views/PushViewCommand.h"

void PushViewCommand::Run(UIManager& manager) { manager.RunPush(path, layer, std::move(callback)); }
