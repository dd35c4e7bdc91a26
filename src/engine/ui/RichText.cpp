/*
 * Turns text into a flat list of items, one per character or sprite, each with the colour in force
 * and its index in the source text. Parse scans once from left to right with two cursors, pos in
 * bytes and index in characters, and a stack of open colours. ParseTag judges what stands between
 * angle brackets; whatever it does not recognize comes out as ordinary characters. With rich
 * false, everything does.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/core/Numbers.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because std::tolower is undefined for negative values, which bytes of
    // non-ASCII text become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote, which is both first and last character, from passing as a
    // pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Tag {
    enum Kind { None, ColorOpen, ColorClose, Sprite } kind = None;
    Color color;
    int sprite = -1;
};

// body is what lies between '<' and '>'.
Tag ParseTag(std::string_view body) {
    Tag t;
    std::string lower = Lower(body);
    if (lower == "/color") {
        t.kind = Tag::ColorClose;
        return t;
    }
    if (lower.rfind("color=", 0) == 0) {
        // Lower keeps the length, so an offset matched in lower also fits body. The copy into a
        // string supplies the terminating null that a string_view lacks.
        std::string value(Unquote(body.substr(6)));
        // A short form such as #F00 has 4 characters, so the tag stays None and is shown as text.
        if (value.size() != 7 && value.size() != 9) return t;
        if (!Color::TryParseHtml(value.c_str(), t.color)) return t;
        t.kind = Tag::ColorOpen;
        return t;
    }
    std::optional<int> index;
    if (lower.rfind("sprite index=", 0) == 0)
        index = Numbers::ParseInt(Unquote(body.substr(13)));
    else if (lower.rfind("sprite=", 0) == 0)
        index = Numbers::ParseInt(Unquote(body.substr(7)));
    // A sprite number that is missing, unreadable or negative leaves the tag None too.
    if (index && *index >= 0) {
        t.kind = Tag::Sprite;
        t.sprite = *index;
    }
    return t;
}

}  // namespace

std::vector<RichTextItem> RichText::Parse(std::string_view text, bool rich) {
    std::vector<RichTextItem> out;
    // The byte count is an upper limit for the number of items, since each one uses up at least
    // one byte.
    out.reserve(text.size());
    // The last entry is the colour in force; closing a tag brings back the one around it, and a
    // colour left open lasts to the end of the text.
    std::vector<Color> colors;
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        if (rich && text[pos] == '<') {
            size_t close = text.find('>', pos + 1);
            size_t nextOpen = text.find('<', pos + 1);
            // The closing bracket must come before any further opening one. In "a < b
            // <color=#FF0000>" the first bracket is therefore a plain character and the tag after
            // it still works.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                Tag tag = ParseTag(text.substr(pos + 1, close - pos - 1));
                if (tag.kind != Tag::None) {
                    int tagStart = index;
                    // Tags count towards index even when they produce no item, so source keeps
                    // pointing into the original text: in "<color=#FF0000>A" the A has source 15.
                    index += static_cast<int>(Utf8::Length(text.substr(pos, close + 1 - pos)));
                    pos = close + 1;
                    if (tag.kind == Tag::ColorOpen) {
                        colors.push_back(tag.color);
                    } else if (tag.kind == Tag::ColorClose) {
                        // A closing tag with no colour open is dropped without a trace; popping an
                        // empty vector would be undefined.
                        if (!colors.empty()) colors.pop_back();
                    } else {
                        RichTextItem it;
                        it.codepoint = kObjectReplacement;
                        it.sprite = tag.sprite;
                        it.source = tagStart;
                        if (!colors.empty()) {
                            it.hasColor = true;
                            it.color = colors.back();
                        }
                        out.push_back(it);
                    }
                    continue;
                }
            }
        }
        RichTextItem it;
        it.source = index;
        // Next moves pos past the whole character, which may be several bytes, while index goes up
        // by one.
        it.codepoint = Utf8::Next(text, pos);
        index++;
        if (!colors.empty()) {
            it.hasColor = true;
            it.color = colors.back();
        }
        out.push_back(it);
    }
    return out;
}

}  // namespace engine
