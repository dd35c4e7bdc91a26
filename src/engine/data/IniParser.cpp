/*
 * Reads a text line by line into an IniData in one pass. Each line is cut out, trimmed and
 * counted, then tested in a fixed order: blank, comment, section header, key=value. Entries go to
 * the section that current points at, which starts as the global one and moves on at each header.
 */
#include "engine/data/IniParser.h"

#include <utility>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

IniParser::IniParser(std::string commentMarker, std::string sectionStart, std::string sectionEnd)
    : comment_(std::move(commentMarker)),
      sectionStart_(std::move(sectionStart)),
      sectionEnd_(std::move(sectionEnd)) {}

IniData IniParser::Parse(std::string_view text) const {
    IniData data;
    IniData::Section* current = &data.global;
    const bool sections = !sectionStart_.empty() && !sectionEnd_.empty();

    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            pos = end + 2;  // one "\r\n" is one line break
        } else {
            pos = end + 1;
        }
        // Counted before any line is skipped, so blank and comment lines keep the numbers right.
        ++lineNo;

        if (line.empty()) continue;
        if (!comment_.empty() && line.starts_with(comment_)) continue;
        // The length test stops one piece of text from serving as both markers: with "|" for both,
        // a lone "|" is no header.
        if (sections && line.size() >= sectionStart_.size() + sectionEnd_.size() &&
            line.starts_with(sectionStart_) && line.ends_with(sectionEnd_)) {
            std::string_view name =
                line.substr(sectionStart_.size(), line.size() - sectionStart_.size() - sectionEnd_.size());
            data.sections.push_back({std::string(Trim(name)), lineNo, {}});
            // Must be set again after each push_back, which may move the sections in memory.
            current = &data.sections.back();
            continue;
        }
        size_t eq = line.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
        // Also covers a missing '=', so eq is a real position below.
        if (key.empty()) {
            data.skippedLines.push_back(lineNo);
            continue;
        }
        current->entries.push_back({std::string(key), std::string(Trim(line.substr(eq + 1))), lineNo});
    }
    return data;
}

}  // namespace engine
