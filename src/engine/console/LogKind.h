#pragma once
// What a console log line is: the engine log's three levels, the lines typed at the console
// and what its commands print.
#include <cstdint>

namespace engine {

enum class LogKind : int32_t { Error, Assert, Warning, Message, Exception, Input, ShellMessage };

}  // namespace engine
