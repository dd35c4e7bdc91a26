/*
 * Finds the bracketed keys in a template with a pattern that is compiled once, on first use. Keys
 * are gathered in order of appearance: "[a] [b] [a]" gives a, b.
 */
#include "shell/binding/ContextUtils.h"

#include <re2/re2.h>

#include <algorithm>

std::vector<std::string>& ContextUtils::GetUniqueKeysFromContextString(std::string_view text,
                                                                       std::vector<std::string>& keys) {
    static const RE2 expr{re2::StringPiece(CONTEXT_KEY_EXPR.data(), CONTEXT_KEY_EXPR.size())};
    re2::StringPiece input(text.data(), text.size());
    re2::StringPiece key;
    // A match consumes at least the two brackets, so the loop ends.
    while (RE2::FindAndConsume(&input, expr, &key)) {
        if (key.empty()) continue;
        // The captured piece points into the template, so the key is copied out.
        std::string k(key.data(), key.size());
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(std::move(k));
    }
    return keys;
}

std::vector<std::string> ContextUtils::GetUniqueKeysFromContextString(std::string_view text) {
    std::vector<std::string> keys;
    GetUniqueKeysFromContextString(text, keys);
    return keys;
}

std::string ContextUtils::RemoveContextStringBrackets(std::string_view text) {
    if (text.empty() || text.front() != '[') return std::string(text);
    size_t close = text.find(']', 1);
    if (close == std::string_view::npos) return std::string(text);
    // What follows the bracket is dropped: "[gold] left" gives "gold".
    return std::string(text.substr(1, close - 1));
}
