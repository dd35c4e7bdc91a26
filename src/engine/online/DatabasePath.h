#pragma once
// Paths of the cloud database: keys joined with "/", such as "users/<uid>" or
// "user-scores/<board>/<uid>".
//
// A key is refused when it is empty (so "users/" or "users//x", which an empty id would make,
// never reaches a whole collection), longer than kMaxKeyBytes, not UTF-8, or holds one of
// . # $ [ ] / or a control character. A path has 1 to kMaxDepth keys: the root itself is
// never read or written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::online {

class DatabasePath {
public:
    static constexpr size_t kMaxKeyBytes = 768;
    static constexpr size_t kMaxDepth = 32;

    // Empty when the key is fine, else why not.
    static std::string KeyProblem(std::string_view key);
    // The keys of a path, or nothing with the reason in `error`.
    static std::optional<std::vector<std::string>> Split(std::string_view path, std::string* error = nullptr);
    static std::string Join(const std::vector<std::string>& keys, size_t count = std::string::npos);
    // "a/b" + "c" = "a/b/c"; an empty parent gives the child.
    static std::string Child(std::string_view parent, std::string_view child);
};

}  // namespace engine::online
