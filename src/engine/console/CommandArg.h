#pragma once
// One argument of a console command, already checked against the type its command declared.
#include <cstdint>
#include <string>

namespace engine {

enum class ArgType : int32_t { String, Int, Float, Bool };

struct CommandArg {
    std::string text;  // as typed
    ArgType type = ArgType::String;
    long long intValue = 0;  // Int
    double floatValue = 0;   // Float (and Int)
    bool boolValue = false;  // Bool
};

}  // namespace engine
