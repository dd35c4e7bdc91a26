#pragma once
// JSON helpers over nlohmann-json for text from outside (service replies, cached
// records): a parse that reports an error instead of throwing and refuses nesting
// deeper than maxDepth (deep nesting would otherwise reach recursive code on the way
// out, such as dumping), and a dump that never throws (invalid UTF-8 in a string is
// replaced by U+FFFD instead of raising). J is nlohmann::json, or nlohmann::ordered_json
// where key order matters.
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SafeJson {
public:
    static constexpr int kDefaultMaxDepth = 64;

    template <class J = nlohmann::json>
    static std::optional<J> Parse(std::string_view text, std::string* error = nullptr,
                                  int maxDepth = kDefaultMaxDepth) {
        if (!DepthWithin(text, maxDepth, error)) return std::nullopt;
        try {
            return J::parse(text.begin(), text.end());
        } catch (const std::exception& e) {
            if (error) *error = std::string("json: ") + e.what();
            return std::nullopt;
        }
    }

    // Compact text, no white space.
    template <class J>
    static std::string Dump(const J& value) {
        return value.dump(-1, ' ', false, J::error_handler_t::replace);
    }

    // Whether arrays and objects nest at most maxDepth deep (strings are skipped over).
    static bool DepthWithin(std::string_view text, int maxDepth, std::string* error = nullptr);
};

}  // namespace engine
