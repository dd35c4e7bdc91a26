/*
 * Reads a song description from JSON, checks it and fills in defaults, so that later stages can
 * rely on its ranges and names. The small readers at the top throw on bad input, and Parse catches
 * everything at one place and turns it into an error text. Pattern tables are read before the
 * sections, because each section refers to patterns by name and those names are checked at once.
 * Tempo builds its map anew from the list that Parse has already tried.
 */
#include "content/SongDescription.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Content {

namespace {

using Json = nlohmann::json;

// Thrown by the readers below and caught in Parse, so it does not leave this file.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a bar in which each character is one step. Blanks and bar lines are for the eye only:
// "x... x..." gives eight steps.
std::vector<std::string> OneCharTokens(const std::string& bar) {
    std::vector<std::string> out;
    for (char c : bar)
        if (c != ' ' && c != '\t' && c != '|') out.emplace_back(1, c);
    return out;
}

// Splits a bar whose steps may be several characters long, so they must be set apart: "1 -2 | 3b"
// gives "1", "-2" and "3b". Parse uses it for chord names as well.
std::vector<std::string> BlankTokens(const std::string& bar) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < bar.size()) {
        while (i < bar.size() && (bar[i] == ' ' || bar[i] == '\t' || bar[i] == '|')) i++;
        size_t j = i;
        while (j < bar.size() && bar[j] != ' ' && bar[j] != '\t' && bar[j] != '|') j++;
        // Blanks at the end of the text leave an empty range, which must not become a step.
        if (j > i) out.push_back(bar.substr(i, j - i));
        i = j;
    }
    return out;
}

// Tells whether a step is allowed for its kind of pattern. "." and "-" are accepted for every kind
// except drums, which take only ".". Any kind not named here is checked as a lead.
bool ValidToken(const std::string& kind, const std::string& t) {
    if (t == "." || t == "-") return kind != "drums" || t == ".";
    if (kind == "drums") return t == "x" || t == "X" || t == "g";
    if (kind == "bass") return t == "r" || t == "o" || t == "5" || t == "3" || t == "7";
    if (kind == "arp") return t.size() == 1 && t[0] >= '0' && t[0] <= '9';
    // lead: [-]digits[#|b]
    size_t i = 0;
    // A lone "-" was accepted above, so a minus sign that gets here must be followed by digits:
    // "-3" and "5#" pass, "#5" and "5x" do not.
    if (i < t.size() && t[i] == '-') i++;
    size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') i++;
    if (i == digits) return false;
    if (i < t.size() && (t[i] == '#' || t[i] == 'b')) i++;
    return i == t.size();
}

// Accepts one string for a one-bar pattern or a list with one string per bar, and returns the
// steps bar by bar. `where` names the pattern in error messages, as in "drums.main.kick".
SongDescription::Pattern ReadPattern(const Json& j, const std::string& kind, const std::string& where) {
    std::vector<std::string> bars;
    if (j.is_string())
        bars.push_back(j.get<std::string>());
    else if (j.is_array() && !j.empty())
        for (const Json& b : j) {
            if (!b.is_string()) throw ParseError(where + ": bars must be strings");
            bars.push_back(b.get<std::string>());
        }
    else
        throw ParseError(where + ": a pattern is a string or a list of strings");
    SongDescription::Pattern p;
    for (const std::string& bar : bars) {
        // Lead steps can be longer than one character, so only they are split at blanks.
        auto tokens = kind == "lead" ? BlankTokens(bar) : OneCharTokens(bar);
        // The count is checked for each bar, so every bar of a returned pattern has exactly
        // STEPS_PER_BAR steps.
        if (tokens.size() != SongDescription::STEPS_PER_BAR)
            throw ParseError(where + ": a bar needs 16 steps, \"" + bar + "\" has " +
                             std::to_string(tokens.size()));
        for (const auto& t : tokens)
            if (!ValidToken(kind, t)) throw ParseError(where + ": bad step \"" + t + "\"");
        p.push_back(std::move(tokens));
    }
    return p;
}

// A missing key, null and "" all give an empty string, so callers cannot tell them apart and treat
// empty as not given.
std::string OptString(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return "";
    if (!it->is_string()) throw ParseError(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// Unlike for strings, an explicit null is an error here; only a missing key gives the fallback.
bool OptBool(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw ParseError(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// Integers and fractions both pass, and range checks are left to the caller.
double OptNumber(const Json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw ParseError(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

}  // namespace

// Either a complete description comes back or none: the first problem found abandons the parse and
// becomes the error text.
std::optional<SongDescription> SongDescription::Parse(const std::string& jsonText, std::string* error) {
    try {
        Json j = Json::parse(jsonText);
        if (!j.is_object()) throw ParseError("a song description is a JSON object");
        SongDescription d;
        d.name = OptString(j, "name");
        if (d.name.empty()) throw ParseError("\"name\" is required");
        d.title = OptString(j, "title");
        double seed = OptNumber(j, "seed", 1);
        // The seed is read as a double, and the limit is 2^53 - 1: up to there each whole number
        // is held exactly, while larger ones could be rounded to a neighbour.
        if (seed < 0 || seed > 9007199254740991.0) throw ParseError("\"seed\" is out of range");
        d.seed = static_cast<uint64_t>(seed);
        d.sampleRate = static_cast<int>(OptNumber(j, "sampleRate", 48000));
        if (d.sampleRate != 44100 && d.sampleRate != 48000)
            throw ParseError("\"sampleRate\" is 44100 or 48000");
        auto tempo = j.find("tempo");
        if (tempo == j.end() || !tempo->is_array()) throw ParseError("\"tempo\" is a list of [ms, bpm]");
        for (const Json& p : *tempo) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw ParseError("\"tempo\" is a list of [ms, bpm]");
            double ms = p[0].get<double>();
            // 1500 and 1500.0 pass, 1500.5 does not.
            if (ms != std::floor(ms)) throw ParseError("\"tempo\" times are whole milliseconds");
            d.tempo.emplace_back(ms, p[1].get<double>());
        }
        std::string tempoError;
        // The map made here is thrown away; making it tests the list, so that Tempo can later
        // dereference its own result without a check.
        if (!TempoMap::Make(d.tempo, &tempoError)) throw ParseError("\"tempo\": " + tempoError);
        std::string key = OptString(j, "key");
        // An absent or empty key gives 9; a negative pitch class marks a name that could not be
        // read.
        d.key = key.empty() ? 9 : ChordSymbol::PitchClass(key);
        if (d.key < 0) throw ParseError("bad \"key\"");
        // The steps are semitones above the key. Minor is the default, and dorian differs from it
        // only in the sixth step, 9 instead of 8.
        std::string scale = OptString(j, "scale");
        if (scale.empty() || scale == "minor")
            d.scale = {0, 2, 3, 5, 7, 8, 10};
        else if (scale == "major")
            d.scale = {0, 2, 4, 5, 7, 9, 11};
        else if (scale == "dorian")
            d.scale = {0, 2, 3, 5, 7, 9, 10};
        else
            throw ParseError("\"scale\" is minor, major or dorian");
        d.tail = OptNumber(j, "tail", 3);
        if (d.tail < 0 || d.tail > 30) throw ParseError("\"tail\" is 0 to 30 seconds");
        d.ending = OptBool(j, "ending", true);
        d.delayBeats = OptNumber(j, "delayBeats", 0.75);
        if (d.delayBeats <= 0 || d.delayBeats > 4)
            throw ParseError("\"delayBeats\" is above 0 and at most 4");

        // Drums are nested one level deeper than the other parts: a kit holds instruments, and
        // each instrument holds its own pattern. The whole table may be left out.
        if (auto it = j.find("drums"); it != j.end()) {
            if (!it->is_object()) throw ParseError("\"drums\" is an object of kits");
            for (auto k = it->begin(); k != it->end(); ++k) {
                if (!k->is_object()) throw ParseError("drum pattern \"" + k.key() + "\" is an object");
                // Looking the kit up creates it, so a kit without instruments still exists and a
                // section may name it.
                auto& kit = d.drums[k.key()];
                for (auto i = k->begin(); i != k->end(); ++i) {
                    static const char* kInstruments[] = {"kick", "snare", "clap", "hat", "ohat", "perc"};
                    // An unknown instrument is refused, so a misspelt name is reported and not
                    // silently dropped.
                    bool known = false;
                    for (const char* n : kInstruments) known |= i.key() == n;
                    if (!known)
                        throw ParseError("drum pattern \"" + k.key() + "\": unknown instrument \"" + i.key() +
                                         "\"");
                    kit[i.key()] = ReadPattern(*i, "drums", "drums." + k.key() + "." + i.key());
                }
            }
        }
        // Bass, arp and lead share one layout, a table of named patterns, so one loop fills all
        // three; the kind also selects the step alphabet in ReadPattern.
        for (auto [kind, target] :
             {std::pair{"bass", &d.bass}, std::pair{"arp", &d.arp}, std::pair{"lead", &d.lead}}) {
            auto it = j.find(kind);
            if (it == j.end()) continue;
            if (!it->is_object()) throw ParseError(std::string("\"") + kind + "\" is an object of patterns");
            for (auto p = it->begin(); p != it->end(); ++p)
                (*target)[p.key()] = ReadPattern(*p, kind, std::string(kind) + "." + p.key());
        }

        auto sections = j.find("sections");
        if (sections == j.end() || !sections->is_array() || sections->empty())
            throw ParseError("\"sections\" is a non-empty list");
        for (const Json& s : *sections) {
            if (!s.is_object()) throw ParseError("a section is an object");
            Section sec;
            sec.name = OptString(s, "name");
            // Put in front of the section's messages. A section's name is optional, so it may be
            // empty here.
            std::string where = "section \"" + sec.name + "\"";
            sec.bars = static_cast<int>(OptNumber(s, "bars", 0));
            if (sec.bars < 1 || sec.bars > 512) throw ParseError(where + ": \"bars\" is 1 to 512");
            auto chords = s.find("chords");
            if (chords == s.end() || !chords->is_array() || chords->empty())
                throw ParseError(where + ": \"chords\" is a non-empty list");
            // Each string is one bar, holding one chord or two separated by blanks or a bar line:
            // "Am F" gives two. The number of bars listed is not compared with "bars" here.
            for (const Json& c : *chords) {
                if (!c.is_string()) throw ParseError(where + ": chords are strings");
                std::vector<ChordSymbol> bar;
                for (const std::string& name : BlankTokens(c.get<std::string>())) {
                    auto chord = ChordSymbol::Parse(name);
                    if (!chord) throw ParseError(where + ": bad chord \"" + name + "\"");
                    bar.push_back(*chord);
                }
                if (bar.empty() || bar.size() > 2) throw ParseError(where + ": one or two chords a bar");
                sec.chords.push_back(std::move(bar));
            }
            sec.drums = OptString(s, "drums");
            sec.fill = OptString(s, "fill");
            sec.bass = OptString(s, "bass");
            sec.arp = OptString(s, "arp");
            sec.lead = OptString(s, "lead");
            // A fill is an ordinary drum kit, so both names are looked up in the same table. An
            // empty name means that the section does without that part.
            for (const std::string* name : {&sec.drums, &sec.fill})
                if (!name->empty() && !d.drums.count(*name))
                    throw ParseError(where + ": no drum pattern \"" + *name + "\"");
            if (!sec.bass.empty() && !d.bass.count(sec.bass))
                throw ParseError(where + ": no bass pattern \"" + sec.bass + "\"");
            if (!sec.arp.empty() && !d.arp.count(sec.arp))
                throw ParseError(where + ": no arp pattern \"" + sec.arp + "\"");
            if (!sec.lead.empty() && !d.lead.count(sec.lead))
                throw ParseError(where + ": no lead pattern \"" + sec.lead + "\"");
            sec.pad = OptBool(s, "pad", false);
            sec.crash = OptBool(s, "crash", false);
            sec.riser = OptBool(s, "riser", false);
            // A single number holds the filter still by setting both ends to it, while [0.2, 0.9]
            // gives different start and end values. Without the key, the defaults of Section stay.
            if (auto f = s.find("filter"); f != s.end()) {
                if (f->is_number())
                    sec.filterFrom = sec.filterTo = f->get<double>();
                else if (f->is_array() && f->size() == 2 && (*f)[0].is_number() && (*f)[1].is_number()) {
                    sec.filterFrom = (*f)[0].get<double>();
                    sec.filterTo = (*f)[1].get<double>();
                } else
                    throw ParseError(where + ": \"filter\" is a number or [from, to]");
                if (sec.filterFrom < 0 || sec.filterFrom > 1 || sec.filterTo < 0 || sec.filterTo > 1)
                    throw ParseError(where + ": \"filter\" values are 0 to 1");
            }
            if (auto r = s.find("road"); r != s.end()) {
                if (!r->is_array() || r->empty())
                    throw ParseError(where + ": \"road\" is a non-empty list of road piece names");
                // Only the form of the names is checked; whether such a piece exists is not tested
                // here.
                for (const Json& piece : *r) {
                    if (!piece.is_string() || piece.get<std::string>().empty())
                        throw ParseError(where + ": \"road\" is a non-empty list of road piece names");
                    sec.road.push_back(piece.get<std::string>());
                }
            } else {
                // A section without "road" gets one straight piece, so the list is never empty
                // after parsing.
                sec.road = {"Straight"};
            }
            sec.color = OptString(s, "color");
            d.sections.push_back(std::move(sec));
        }
        return d;
    } catch (const std::exception& e) {
        // Syntax errors of the JSON library arrive here too, since its exceptions derive from
        // std::exception.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Adds up the bars of all sections; the tail and the ending are not counted.
int SongDescription::TotalBars() const {
    int n = 0;
    for (const auto& s : sections) n += s.bars;
    return n;
}

// Needs a tempo list that TempoMap::Make accepts, which Parse ensures. Code that fills or changes
// the list by hand must keep it valid, because the result is dereferenced without a test.
TempoMap SongDescription::Tempo() const { return *TempoMap::Make(tempo); }

}  // namespace Content
