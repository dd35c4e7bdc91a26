#pragma once
// Helpers on the keys that a template names.
#include <string>
#include <string_view>
#include <vector>

class ContextUtils {
public:
    // "[" then any run of characters other than "]" (captured), then "]".
    static constexpr std::string_view CONTEXT_KEY_EXPR = "\\[([^\\]]*)\\]";

    // Appends every captured run that is not empty and not yet in `keys`, in order.
    static std::vector<std::string>& GetUniqueKeysFromContextString(std::string_view text,
                                                                    std::vector<std::string>& keys);
    static std::vector<std::string> GetUniqueKeysFromContextString(std::string_view text);
    // The text between the first "[" and the first "]" when the text begins with "["
    // and has a "]" after it; otherwise the text as it is.
    static std::string RemoveContextStringBrackets(std::string_view text);
};
