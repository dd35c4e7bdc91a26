#include "engine/core/Log.h"
int main() { engine::Log::Info("drivegame"); return 0; }
