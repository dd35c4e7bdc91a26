/*
 * Hands the stored callback over by move, so it runs once.
 */
#include "shell/views/GetTopViewCommand.h"

void GetTopViewCommand::Run(UIManager& manager) { manager.RunGetTopView(layer, std::move(callback)); }
