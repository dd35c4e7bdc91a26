/*
 * Finds reply headers by name, folding only ASCII letters, whatever the locale.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>

namespace engine {

const std::string* HttpResponse::Header(std::string_view name) const {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Searches backwards so the last duplicate wins; the returned pointer refers into headers.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (std::equal(it->first.begin(), it->first.end(), name.begin(), name.end(),
                       [&](char x, char y) { return lower(x) == lower(y); })) {
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace engine
