#include "shell/texts/TextBuilder.h"

#include <algorithm>

TextBuilder::TextBuilder(size_t initialCapacity, size_t maxCapacity) : maxCapacity_(maxCapacity) {
    text_.reserve(std::min(initialCapacity, maxCapacity));
}

TextBuilder& TextBuilder::Clear() {
    text_.clear();
    return *this;
}

bool TextBuilder::Append(std::string_view text) {
    // Written so that a huge text cannot overflow the sum.
    if (text.size() > maxCapacity_ - text_.size()) return false;
    text_.append(text);
    return true;
}
