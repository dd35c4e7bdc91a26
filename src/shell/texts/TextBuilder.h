#pragma once
// A reusable text buffer with a hard size limit. Appends are all or nothing: a text
// that would pass the limit is refused whole, so a built text never ends in half a
// UTF-8 sequence or half a rich-text tag, and a runaway expansion cannot grow
// without bound.
#include <cstddef>
#include <string>
#include <string_view>

class TextBuilder {
public:
    // Reserves initialCapacity bytes; maxCapacity is the longest text it holds.
    TextBuilder(size_t initialCapacity, size_t maxCapacity);

    // Empties it, keeping the memory.
    TextBuilder& Clear();
    // False, with nothing appended, when the result would be longer than MaxCapacity().
    bool Append(std::string_view text);
    bool Append(char c) { return Append(std::string_view(&c, 1)); }

    // Valid until the next change.
    std::string_view View() const { return text_; }
    std::string ToString() const { return text_; }
    size_t Length() const { return text_.size(); }
    size_t Capacity() const { return text_.capacity(); }
    size_t MaxCapacity() const { return maxCapacity_; }

private:
    std::string text_;
    size_t maxCapacity_;
};
