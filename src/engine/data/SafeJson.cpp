/*
 * Scans the raw text once, before any parser runs, counting brackets that stand outside strings.
 * With maxDepth 2, "[[[" is refused at its third bracket. Matching of bracket kinds and all other
 * syntax is left to the parser that follows.
 */
#include "engine/data/SafeJson.h"

namespace engine {

bool SafeJson::DepthWithin(std::string_view text, int maxDepth, std::string* error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                if (error) *error = "json: nested deeper than " + std::to_string(maxDepth);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
