/*
 * Keeps a request's header list to one entry per name set through SetHeader.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

void HttpRequest::SetHeader(std::string name, std::string value) {
    // Erasing first, then appending, moves a replaced header to the end: "accept" set after
    // "Accept" leaves one entry.
    std::erase_if(headers, [&](const auto& h) { return SameName(h.first, name); });
    headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace engine
