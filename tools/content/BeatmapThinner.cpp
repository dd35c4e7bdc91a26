/*
 * Reads the text line by line, gathering tempo points and note lines, then places the notes on the
 * beat scale through TempoMap and marks the ones to keep. Hold lines are judged as groups of
 * nodes, single notes and obstacles one by one. Only unmarked note lines are left out when the
 * lines are joined again. Spacing is measured from the last kept note in file order, so the notes
 * are expected in time order.
 */
#include "content/BeatmapThinner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "content/TempoMap.h"

namespace Content {

namespace {

// The views point into text, which must outlive them. CR, LF and CRLF each end a line, and a break
// at the very end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string_view::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, j - i));
        i = j + (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Empty fields are kept, so "a,,b" gives three and even an empty line gives one.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> f;
    size_t i = 0;
    while (true) {
        size_t j = line.find(',', i);
        f.push_back(line.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return f;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// from_chars takes neither blanks nor a leading plus, so both are stripped first. The whole field
// must be used up: "12x" fails, and so does "1.5" for an integer.
template <class T>
bool Number(std::string_view s, T& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Lower(std::string_view s) {
    std::string o(s);
    for (char& c : o) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return o;
}

struct Note {
    // Index into the split lines, counted from 0; messages add 1.
    size_t line;
    double beat;
    std::string kind;
    int32_t index;
    bool ends;
    bool keep = false;
};

}  // namespace

std::optional<std::string> BeatmapThinner::Thin(std::string_view text, const Rules& rules,
                                                std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto lines = SplitLines(text);
    std::string section;
    std::vector<std::pair<double, double>> beats;
    std::vector<std::pair<size_t, std::string_view>> noteLines;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string_view raw = lines[i];
        std::string_view l = raw;
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
        if (l.empty() || l.substr(0, 2) == "//") continue;
        if (l.front() == '[' && l.back() == ']') {
            std::string s = Lower(l.substr(1, l.size() - 2));
            if (s == "general" || s == "beats" || s == "notes" || s == "events" || s == "tracks") section = s;
            continue;
        }
        if (section == "beats") {
            auto f = Fields(l);
            double t = 0, bpm = 0;
            if (f.size() < 2 || !Number(f[0], t) || !Number(f[1], bpm))
                return fail("line " + std::to_string(i + 1) + ": bad tempo point");
            beats.emplace_back(t, bpm);
        } else if (section == "notes") {
            noteLines.emplace_back(i, l);
        }
    }
    std::string tempoError;
    // Made after the loop, so [Beats] may stand after [Notes].
    auto tempo = TempoMap::Make(beats, &tempoError);
    if (!tempo) return fail("tempo: " + tempoError);

    std::vector<Note> notes;
    for (auto [lineNo, l] : noteLines) {
        auto f = Fields(l);
        int32_t time = 0, index = 0;
        double lane = 0;
        if (f.size() < 4 || !Number(f[0], time) || !Number(f[2], lane) || !Number(f[3], index))
            return fail("line " + std::to_string(lineNo + 1) + ": bad note");
        std::string kind(f[1]);
        if (kind != "point" && kind != "line" && kind != "obstacle")
            return fail("line " + std::to_string(lineNo + 1) + ": bad note kind");
        bool ends = f.size() > 4 && f[4].find("end") != std::string_view::npos;
        notes.push_back({lineNo, tempo->BeatAt(time / 1000.0), kind, index, ends});
    }
    // Note times are whole milliseconds and may miss a beat slightly, so 0.03 beats of slack are
    // allowed. With grid 0.5, beat 1.52 is 0.02 off and passes; 1.54 is 0.04 off and fails.
    auto onGrid = [&](double beat) {
        double q = beat / rules.grid;
        return std::fabs(q - std::round(q)) * rules.grid < 0.03;
    };

    // Hold lines: the first and last node always, the others on the grid and a grid apart.
    std::map<int32_t, std::vector<size_t>> open;
    std::vector<std::vector<size_t>> holds;
    for (size_t i = 0; i < notes.size(); i++) {
        if (notes[i].kind != "line") continue;
        open[notes[i].index].push_back(i);
        if (notes[i].ends) {
            // Closing a line frees its index, so a later line may use the same number.
            holds.push_back(std::move(open[notes[i].index]));
            open.erase(notes[i].index);
        }
    }
    // Lines without an "end" are judged too, the last node read serving as their edge.
    for (auto& [index, nodes] : open) holds.push_back(std::move(nodes));
    for (const auto& nodes : holds) {
        double last = -1e9;
        for (size_t k = 0; k < nodes.size(); k++) {
            Note& n = notes[nodes[k]];
            bool edge = k == 0 || k + 1 == nodes.size();
            // Edges stay however close they lie. With grid 1, nodes at 0, 0.5, 1 and 1.25 keep 0,
            // 1 and 1.25.
            if (edge || (onGrid(n.beat) && n.beat - last >= rules.grid - 0.03)) {
                n.keep = true;
                last = n.beat;
            }
        }
    }
    // Single notes and obstacles.
    double lastPoint = -1e9, lastObstacle = -1e9;
    // Points and obstacles each have their own last mark, so neither crowds out the other. With
    // minGap 2, points on beats 0, 1, 2 and 3 keep 0 and 2.
    for (Note& n : notes) {
        if (n.kind == "point" && onGrid(n.beat) && n.beat - lastPoint >= rules.minGap - 0.03) {
            n.keep = true;
            lastPoint = n.beat;
        } else if (n.kind == "obstacle" && onGrid(n.beat) &&
                   n.beat - lastObstacle >= rules.obstacleGap - 0.03) {
            n.keep = true;
            lastObstacle = n.beat;
        }
    }
    if (!notes.empty()) notes.back().keep = true;

    std::vector<bool> drop(lines.size(), false);
    for (const Note& n : notes)
        if (!n.keep) drop[n.line] = true;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < lines.size(); i++) {
        if (drop[i]) continue;
        out.append(lines[i]);
        out.push_back('\n');
    }
    return out;
}

}  // namespace Content
