#pragma once
// The console's commands: each has a name, a help text, bounds on its argument count and a
// type for each argument position (positions past the list take text). A line is split at
// spaces (double quotes keep spaces in one argument); the first word names the command. A line
// that names no command, has too few or too many arguments or an argument of the wrong type
// runs nothing and gets an error message. "help" lists the commands. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/CommandArg.h"

namespace engine {

class CommandShell {
public:
    using Handler = std::function<void(std::span<const CommandArg> args)>;
    struct Command {
        std::string name;
        std::string help;
        int minArgs = 0;
        int maxArgs = 0;
        std::vector<ArgType> types;
        Handler handler;
    };
    // Lines past this length run nothing: a console line is typed, not pasted data.
    static constexpr size_t kMaxLineBytes = 1024;
    static constexpr int kMaxArgs = 16;

    // False (nothing changes) for an empty or taken name, a name with spaces, or bounds
    // outside 0 <= min <= max <= kMaxArgs.
    bool AddCommand(Command command);
    bool HasCommand(std::string_view name) const;
    const std::map<std::string, Command, std::less<>>& Commands() const { return commands_; }

    struct Result {
        bool ran = false;
        std::string error;  // why nothing ran; empty for a blank line
    };
    Result Run(std::string_view line) const;

    // Splits a line into words; absent for an unclosed quote or a line that is too long.
    static std::optional<std::vector<std::string>> Split(std::string_view line);
    // The argument as the type asks, or absent when the text is not of that type.
    static std::optional<CommandArg> Parse(const std::string& text, ArgType type);

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace engine
