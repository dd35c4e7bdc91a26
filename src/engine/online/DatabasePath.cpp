/*
 * Turns path text into checked keys and back. Split runs KeyProblem on each piece and stops at the
 * first fault, giving its reason. Join and Child only put text together and check nothing, so
 * their results are as good as the keys passed in.
 */
#include "engine/online/DatabasePath.h"

#include "engine/core/Utf8.h"

namespace engine::online {

std::string DatabasePath::KeyProblem(std::string_view key) {
    if (key.empty()) return "an empty key";
    if (key.size() > kMaxKeyBytes) return "a key longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    if (!Utf8::IsValid(key)) return "a key that is not UTF-8";
    // Read as unsigned: where char is signed, the bytes of non-ASCII letters would be negative and
    // count as control characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) return "a control character in a key";
        switch (c) {
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
            case '/':
                return std::string("the character '") + char(c) + "' in a key";
            default:
                break;
        }
    }
    return {};
}

std::optional<std::vector<std::string>> DatabasePath::Split(std::string_view path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
        // The path itself may hold control characters: its length says enough.
        if (error) *error = "Invalid database path (" + std::to_string(path.size()) + " bytes): " + why;
        return std::nullopt;
    };
    if (path.empty()) return fail("the root is not addressed");
    std::vector<std::string> keys;
    size_t start = 0;
    while (true) {
        // For "users/u1" the first round takes "users" and moves start to 6, and the second finds
        // no slash and takes "u1". For "users/" the second piece is empty, so KeyProblem refuses
        // it.
        size_t end = path.find('/', start);
        std::string_view key =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (std::string why = KeyProblem(key); !why.empty()) return fail(why);
        keys.emplace_back(key);
        // Checked after adding, so 32 keys pass and the 33rd fails.
        if (keys.size() > kMaxDepth) return fail("deeper than " + std::to_string(kMaxDepth) + " keys");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return keys;
}

// Joins the first `count` keys, which gives an ancestor's path: a, b, c with 2 is "a/b". A count
// of 0 gives empty text, and one beyond the end joins them all.
std::string DatabasePath::Join(const std::vector<std::string>& keys, size_t count) {
    std::string out;
    for (size_t i = 0; i < keys.size() && i < count; i++) {
        if (i) out += '/';
        out += keys[i];
    }
    return out;
}

std::string DatabasePath::Child(std::string_view parent, std::string_view child) {
    if (parent.empty()) return std::string(child);
    return std::string(parent) + "/" + std::string(child);
}

}  // namespace engine::online
