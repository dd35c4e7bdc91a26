/*
 * Turns a typed line into a handler call. Run splits the line into words, looks the first one up
 * in commands_, checks the argument count, converts each remaining word by the type of its
 * position and only then calls the handler. A failed check returns early, so a handler is entered
 * only with a complete, converted argument list. Run relies on the bounds and the non-empty
 * handler that AddCommand checks before it stores a command.
 */
#include "engine/console/CommandShell.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
const char* TypeName(ArgType t) {
    switch (t) {
        case ArgType::Int:
            return "a whole number";
        case ArgType::Float:
            return "a number";
        case ArgType::Bool:
            return "true or false";
        case ArgType::String:
            break;
    }
    return "a text";
}
}  // namespace

bool CommandShell::AddCommand(Command command) {
    // Split ends an unquoted word at a space or tab and drops quotes, so a name holding one of
    // these could not be typed as a plain first word.
    if (command.name.empty() || command.name.find_first_of(" \t\"") != std::string::npos) return false;
    if (command.minArgs < 0 || command.minArgs > command.maxArgs || command.maxArgs > kMaxArgs) return false;
    if (!command.handler || commands_.count(command.name)) return false;
    // Copied before the move, so the map key does not depend on a command that is being moved
    // from.
    const std::string name = command.name;
    commands_.emplace(name, std::move(command));
    return true;
}

bool CommandShell::HasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

std::optional<std::vector<std::string>> CommandShell::Split(std::string_view line) {
    if (line.size() > kMaxLineBytes) return std::nullopt;
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        // A quote toggles quoting and starts a word but is not kept, so "" gives an empty argument
        // and a"b c"d gives the single word ab cd.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has an unspecified value; clear() makes it a known empty start
            // for the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::optional<CommandArg> CommandShell::Parse(const std::string& text, ArgType type) {
    CommandArg a;
    a.text = text;
    a.type = type;
    // Returns before the empty check below: an empty text is a valid text argument.
    if (type == ArgType::String) return a;
    if (type == ArgType::Bool) {
        if (text == "true" || text == "1")
            a.boolValue = true;
        else if (text != "false" && text != "0")
            return std::nullopt;
        return a;
    }
    // On empty text the conversion would stop where it began, which is also the end, and the last
    // check would accept it as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The conversions set errno on a range error but do not reset it on success, so an older
    // ERANGE would refuse a good number.
    errno = 0;
    if (type == ArgType::Int) {
        a.intValue = std::strtoll(text.c_str(), &end, 10);
        a.floatValue = static_cast<double>(a.intValue);
    } else {
        a.floatValue = std::strtod(text.c_str(), &end);
        // strtod also accepts "inf" and "nan"; these are refused here.
        if (!std::isfinite(a.floatValue)) return std::nullopt;
    }
    // The whole text must be used up: "12abc" stops after the 2, and "3.5" read as a whole number
    // stops at the dot.
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return a;
}

CommandShell::Result CommandShell::Run(std::string_view line) const {
    Result r;
    std::optional<std::vector<std::string>> words = Split(line);
    if (!words) {
        // Split gives the same absent result for both causes, so the length is tested again to
        // choose the message.
        r.error = line.size() > kMaxLineBytes ? "Line too long" : "Unclosed quote";
        return r;
    }
    if (words->empty()) return r;
    auto it = commands_.find((*words)[0]);
    if (it == commands_.end()) {
        r.error = "Unknown command: " + (*words)[0] + " (type help)";
        return r;
    }
    const Command& c = it->second;
    const int count = static_cast<int>(words->size()) - 1;
    if (count < c.minArgs || count > c.maxArgs) {
        r.error = c.name + " takes " + std::to_string(c.minArgs) +
                  (c.maxArgs != c.minArgs ? " to " + std::to_string(c.maxArgs) : "") + " argument(s), got " +
                  std::to_string(count);
        return r;
    }
    std::vector<CommandArg> args;
    for (int i = 0; i < count; ++i) {
        const ArgType t = i < static_cast<int>(c.types.size()) ? c.types[i] : ArgType::String;
        std::optional<CommandArg> a = Parse((*words)[i + 1], t);
        if (!a) {
            r.error = c.name + ": argument " + std::to_string(i + 1) + " must be " + TypeName(t);
            return r;
        }
        args.push_back(std::move(*a));
    }
    // args is local, so the span the handler receives is valid only during this call. ran is set
    // after it returns, not before.
    c.handler(args);
    r.ran = true;
    return r;
}

}  // namespace engine
