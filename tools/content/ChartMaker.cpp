#include "content/ChartMaker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "content/OnsetDetector.h"

namespace Content {

namespace {

using Part = SongScore::Part;
using Event = SongScore::Event;

constexpr double kEps = 1e-6;
constexpr double kMinHoldMs = 350;           // shorter held notes stay single targets
constexpr double kObstacleClearMs = 250;     // an obstacle's least distance to the notes around it
constexpr double kObstacleClearBeats = 0.5;  // and in beats

// One step of the music where something worth charting starts.
struct Onset {
    double beat = 0;
    int32_t ms = 0;
    int section = 0;
    int step = 0;
    double weight = 0;
    std::array<double, SongScore::PART_COUNT> parts{};  // the weight of each part sounding here
    bool crash = false, accent = false, ending = false, kick = false, snare = false;
    const Event* lead = nullptr;  // the highest note of each part starting here
    const Event* bass = nullptr;
    const Event* arp = nullptr;
};

// A target or a hold line of the chart.
struct Element {
    const Onset* onset = nullptr;
    double beat = 0, endBeat = 0;
    int32_t ms = 0, endMs = 0;
    bool hold = false;
    bool twin = false;      // a target in each outer lane
    bool obstacle = false;  // a place kept clear for obstacles
    bool middle = false;    // an obstacle blocking the middle lane, the notes around it on one side
    int lane = 1;
};

struct Line {
    int32_t ms;
    int order;  // at one time: points and line nodes, then obstacles
    int lane;
    std::string text;
};

std::string Number(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Number(int64_t v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

double PartWeight(const Event& e) {
    double w = 0;
    switch (e.part) {
        case Part::Crash:
            w = 6;
            break;
        case Part::Lead:
            w = 5;
            break;
        case Part::Kick:
        case Part::Snare:
        case Part::Clap:
            w = e.token == 'g' ? 0.5 : 3;
            break;
        case Part::Bass:
            w = 2;
            break;
        case Part::Arp:
        case Part::Pad:
            w = 1;
            break;
        case Part::Hat:
        case Part::OpenHat:
        case Part::Perc:
            // Light: the hardest charts take their sixteenths from the hats they hear
            // rather than from an arp under the mix; never a bonus to what they sound with.
            w = e.token == 'g' ? 0.4 : 0.9;
            break;
        default:
            return 0;  // the riser swells, it starts nothing to hit
    }
    return w + (e.token == 'X' ? 1 : 0);
}

double MetricWeight(int step) {
    if (step == 0) return 3;
    if (step == 8) return 2;
    if (step == 4 || step == 12) return 1.5;
    return step % 2 == 0 ? 0.5 : 0;
}

struct Range {
    float lo = 1e9f, hi = -1e9f;
    void Add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    bool Empty() const { return hi < lo; }
    int Lane(float v) const {
        if (hi <= lo) return ChartMaker::NUM_LANES / 2;
        int lane = static_cast<int>(ChartMaker::NUM_LANES * (v - lo) / (hi - lo + 1));
        return std::clamp(lane, 0, ChartMaker::NUM_LANES - 1);
    }
};

struct SectionRanges {
    Range lead, bass, arp;
};

bool OnGrid(double beat, double grid) {
    double q = beat / grid;
    return std::fabs(q - std::round(q)) < kEps;
}

// Whether two elements are closer than the gap, in beats or in ms; an obstacle keeps its
// own clearance, half a beat to a beat (an easy chart's wide gaps would crowd them out).
bool TooClose(const Element& a, const Element& b, double gapBeats, double gapMs) {
    if (a.obstacle || b.obstacle) {
        gapBeats = std::clamp(gapBeats, kObstacleClearBeats, 2 * kObstacleClearBeats);
        gapMs = std::max(gapMs, kObstacleClearMs);
    }
    double beats = std::max(b.beat - a.endBeat, a.beat - b.endBeat);
    double ms = std::max(static_cast<double>(b.ms - a.endMs), static_cast<double>(a.ms - b.endMs));
    return beats < gapBeats - kEps || ms < gapMs;
}

class Charter {
public:
    Charter(const SongDescription& song, const SongScore& score, const RoadCatalogue& roads,
            const ChartMaker::Rules& rules, const std::vector<double>* heard)
        : song_(song), score_(score), roads_(roads), rules_(rules), heard_(heard), tempo_(song.Tempo()) {}

    std::optional<std::string> Make(std::string* error);

private:
    int32_t Ms(double beat) const {
        return static_cast<int32_t>(std::lround(tempo_.SecondsAt(beat) * 1000.0));
    }
    void CollectOnsets();
    void Select();
    void AssignLanes();
    void ReserveObstacles();
    void ClearSafeStart();
    size_t MiddleBlock();
    bool Heard(const Onset& o) const {
        return !heard_ || OnsetDetector::Near(o.ms, *heard_, ChartMaker::HEARD_MS);
    }
    void PlaceObstacles(std::vector<Line>& lines) const;
    bool LeadSounds(double beat) const;
    bool Fits(const Element& e) const {
        for (const Element& other : chart_)
            if (TooClose(e, other, rules_.gapBeats, rules_.gapMs)) return false;
        return true;
    }
    // The lane an onset's pitch suggests within its section's range, and that pitch
    // (negative for drums alone).
    struct LaneHint {
        int lane;
        float pitch;
    };
    LaneHint Hint(const Onset& o) const;
    bool Spend(int section) {
        int& left = budget_[static_cast<size_t>(section)];
        if (left <= 0) return false;
        left--;
        return true;
    }
    std::optional<std::string> Tracks(std::string* error) const;

    const SongDescription& song_;
    const SongScore& score_;
    const RoadCatalogue& roads_;
    ChartMaker::Rules rules_;
    const std::vector<double>* heard_;
    TempoMap tempo_;
    std::map<int64_t, Onset> onsets_;  // by sixteenth from beat 0
    std::vector<SectionRanges> ranges_;
    std::vector<Element> chart_;
    std::vector<int> budget_;  // targets each section may still take
};

void Charter::CollectOnsets() {
    ranges_.assign(song_.sections.size(), {});
    for (const Event& e : score_.events) {
        double w = PartWeight(e);
        if (w <= 0) continue;
        if (!e.ending) {
            auto& r = ranges_[static_cast<size_t>(e.section)];
            if (e.part == Part::Lead) r.lead.Add(e.midi);
            if (e.part == Part::Bass) r.bass.Add(e.midi);
            if (e.part == Part::Arp) r.arp.Add(e.midi);
        }
        auto [it, fresh] = onsets_.try_emplace(std::llround(e.beat * 4));
        Onset& o = it->second;
        if (fresh) {
            o.beat = e.beat;
            o.ms = Ms(e.beat);
            o.section = e.section;
            o.step = e.step;
        }
        double& pw = o.parts[static_cast<size_t>(e.part)];
        pw = std::max(pw, w);
        o.crash |= e.part == Part::Crash;
        o.accent |= e.token == 'X';
        o.ending |= e.ending;
        o.kick |= e.part == Part::Kick && e.token != 'g';
        o.snare |= (e.part == Part::Snare || e.part == Part::Clap) && e.token != 'g';
        auto higher = [&](const Event*& slot) {
            if (!slot || e.midi > slot->midi) slot = &e;
        };
        if (e.part == Part::Lead) higher(o.lead);
        if (e.part == Part::Bass) higher(o.bass);
        if (e.part == Part::Arp) higher(o.arp);
    }
    // The heaviest part sets the weight; up to two more sounding with it add a little.
    for (auto& [key, o] : onsets_) {
        std::array<double, SongScore::PART_COUNT> w = o.parts;
        std::sort(w.begin(), w.end(), std::greater<>());
        o.weight = w[0] + 0.5 * ((w[1] >= 1 ? 1 : 0) + (w[2] >= 1 ? 1 : 0)) + MetricWeight(o.step);
    }
}

bool Charter::LeadSounds(double beat) const {
    for (const Event& e : score_.events)
        if (e.part == Part::Lead && e.beat <= beat + kEps && beat < e.beat + e.beats - kEps) return true;
    return false;
}

void Charter::Select() {
    auto single = [&](const Onset& o) {
        Element e;
        e.onset = &o;
        e.beat = e.endBeat = o.beat;
        e.ms = e.endMs = o.ms;
        return e;
    };
    budget_.clear();
    for (size_t i = 0; i < song_.sections.size(); i++)
        budget_.push_back(static_cast<int>(rules_.notesPerBeat * song_.sections[i].bars * 4 + kEps));
    // The final hit, at every difficulty.
    for (const auto& [key, o] : onsets_)
        if (o.ending) chart_.push_back(single(o));
    ReserveObstacles();

    // Hold lines on held notes: the lead's, or the bass's in sections without a lead.
    for (const auto& [key, o] : onsets_) {
        if (o.ending || !OnGrid(o.beat, rules_.grid) || o.weight < rules_.minWeight - kEps || !Heard(o))
            continue;
        const Event* held = o.lead;
        if (!held && ranges_[static_cast<size_t>(o.section)].lead.Empty()) held = o.bass;
        if (!held || held->beats < rules_.holdBeats - kEps) continue;
        Element e = single(o);
        e.hold = true;
        e.endBeat = o.beat + held->beats;
        e.endMs = Ms(e.endBeat);
        if (e.endMs - e.ms < kMinHoldMs || !Fits(e) || !Spend(o.section)) continue;
        chart_.push_back(e);
    }

    // Single targets, the heaviest onsets first.
    std::vector<const Onset*> order;
    for (const auto& [key, o] : onsets_)
        if (!o.ending && OnGrid(o.beat, rules_.grid) && o.weight >= rules_.minWeight - kEps && Heard(o))
            order.push_back(&o);
    std::stable_sort(order.begin(), order.end(),
                     [](const Onset* a, const Onset* b) { return a->weight > b->weight; });
    for (const Onset* o : order) {
        Element e = single(*o);
        if (Fits(e) && Spend(o->section)) chart_.push_back(e);
    }
    std::sort(chart_.begin(), chart_.end(),
              [](const Element& a, const Element& b) { return a.beat < b.beat; });
    ClearSafeStart();
}

void Charter::ClearSafeStart() {
    int32_t safe = ChartMaker::SAFE_START_MS;
    int met = 0;
    for (const Element& e : chart_)
        if (!e.obstacle && ++met == ChartMaker::SAFE_START_TARGETS) {
            safe = std::max(safe, e.endMs + 1);
            break;
        }
    if (met < ChartMaker::SAFE_START_TARGETS) safe = INT32_MAX;
    std::erase_if(chart_, [&](const Element& e) { return e.obstacle && e.ms < safe; });
}

Charter::LaneHint Charter::Hint(const Onset& o) const {
    const SectionRanges& r = ranges_[static_cast<size_t>(o.section)];
    if (o.lead) return {r.lead.Lane(o.lead->midi), o.lead->midi};
    if (o.bass && !o.ending) return {r.bass.Lane(o.bass->midi), o.bass->midi};
    if (o.arp) return {r.arp.Lane(o.arp->midi), o.arp->midi};
    if (o.snare && !o.kick) return {o.step < 8 ? 0 : ChartMaker::NUM_LANES - 1, -1};
    return {ChartMaker::NUM_LANES / 2, -1};
}

// The first obstacle with a note on either side: it blocks the middle lane, where the car
// starts, and the notes around it keep to one side. chart_.size() when there is none.
size_t Charter::MiddleBlock() {
    for (size_t i = 1; i + 1 < chart_.size(); i++)
        if (chart_[i].obstacle && !chart_[i - 1].obstacle && !chart_[i + 1].obstacle) {
            chart_[i].middle = true;
            return i;
        }
    return chart_.size();
}

void Charter::AssignLanes() {
    const int middle = ChartMaker::NUM_LANES / 2;
    const size_t block = MiddleBlock();
    int prevLane = middle;
    float prevPitch = -1;
    int run = 0, sides = 0;  // notes in a row in one lane; moves out of the middle
    int32_t prevEnd = INT32_MIN / 2;
    bool pastObstacle = false, toMiddle = false;
    for (size_t i = 0; i < chart_.size(); i++) {
        Element& e = chart_[i];
        if (e.obstacle) {
            pastObstacle = true;
            continue;
        }
        LaneHint hint = Hint(*e.onset);
        e.lane = hint.lane;
        // A change of pitch that stays inside one lane's share of the range still moves.
        if (e.lane == prevLane && hint.pitch >= 0 && prevPitch >= 0 && hint.pitch != prevPitch)
            e.lane = std::clamp(prevLane + (hint.pitch > prevPitch ? 1 : -1), 0, ChartMaker::NUM_LANES - 1);
        prevPitch = hint.pitch;
        // Nor does the road stay in one lane for long when there is time to move.
        const bool quick = e.ms - prevEnd < ChartMaker::LANE_STEP_MS;
        if (e.lane == prevLane && run >= 4 && !quick)
            e.lane = prevLane == middle ? (++sides % 2 ? 0 : ChartMaker::NUM_LANES - 1) : middle;
        // Past an obstacle the car moves at most one lane, so a lane outside its way is left.
        if (pastObstacle || quick) e.lane = std::clamp(e.lane, prevLane - 1, prevLane + 1);
        // Quick after twins: the middle, one lane from either of them.
        if (toMiddle) e.lane = middle;
        toMiddle = false;
        // Round the middle block on the side in reach.
        if (i + 1 == block) e.lane = prevLane != middle ? prevLane : e.lane != middle ? e.lane : 0;
        if (i == block + 1) e.lane = prevLane;

        // Twins on section starts, where the car can reach either side in time (or is in
        // the middle) and no obstacle follows (the car's side would be unknown to it).
        const Onset& o = *e.onset;
        const Element* after = i + 1 < chart_.size() ? &chart_[i + 1] : nullptr;
        e.twin = rules_.twins && o.crash && o.step == 0 && !o.ending && !e.hold && o.section > 0 &&
                 std::fabs(score_.sectionStartBeats[static_cast<size_t>(o.section)] - o.beat) < kEps &&
                 (!quick || prevLane == middle) && !(after && after->obstacle);
        if (e.twin) toMiddle = after && after->ms - e.endMs < ChartMaker::LANE_STEP_MS;

        run = e.lane == prevLane ? run + 1 : 1;
        prevLane = e.twin ? middle : e.lane;
        prevEnd = e.endMs;
        pastObstacle = false;
    }
}

void Charter::ReserveObstacles() {
    // Between phrases: before every phrase of `phraseBars` bars counted from a section's
    // start, and before the final hit, where the lead rests if it can.
    std::vector<double> ends;
    for (size_t i = 0; i < song_.sections.size(); i++) {
        const double start = score_.sectionStartBeats[i];
        const double end = i + 1 < song_.sections.size() ? score_.sectionStartBeats[i + 1] : score_.endBeat;
        for (double b = start + 4.0 * rules_.phraseBars; b < end - kEps; b += 4.0 * rules_.phraseBars)
            ends.push_back(b);
        ends.push_back(end);
    }
    for (double end : ends) {
        double beat = end - 1;
        for (double offset : {1.0, 0.5, 1.5, 2.0})
            if (!LeadSounds(end - offset)) {
                beat = end - offset;
                break;
            }
        if (beat < kObstacleClearBeats) continue;
        Element e;
        e.beat = e.endBeat = beat;
        e.ms = e.endMs = Ms(beat);
        e.obstacle = true;
        if (Fits(e)) chart_.push_back(e);
    }
}

void Charter::PlaceObstacles(std::vector<Line>& lines) const {
    int placed = 0;
    for (size_t i = 0; i < chart_.size(); i++) {
        const Element& e = chart_[i];
        if (!e.obstacle) continue;
        // The lanes of the notes on either side; the car goes straight from one to the other.
        int from = -1, to = -1;
        for (size_t k = i; k-- > 0;)
            if (!chart_[k].obstacle) {
                from = chart_[k].lane;
                break;
            }
        for (size_t k = i + 1; k < chart_.size(); k++)
            if (!chart_[k].obstacle) {
                // Twins ahead: the car takes the one on its own side, so it keeps its lane.
                to = chart_[k].twin ? from : chart_[k].lane;
                break;
            }
        if (from < 0) from = to;
        if (to < 0) to = from;
        if (from < 0) from = to = ChartMaker::NUM_LANES / 2;
        std::vector<int> free;
        for (int l = 0; l < ChartMaker::NUM_LANES; l++)
            if (l < std::min(from, to) || l > std::max(from, to)) free.push_back(l);
        if (free.empty()) continue;
        std::vector<int> lanes = free;
        // Where the car keeps its lane, one other lane is blocked, or both where walls are asked for.
        if (!(rules_.walls && from == to))
            lanes = {e.middle && from == to && from != ChartMaker::NUM_LANES / 2
                         ? ChartMaker::NUM_LANES / 2
                         : free[static_cast<size_t>(placed) % free.size()]};
        for (int lane : lanes)
            lines.push_back(
                {e.ms, 1, lane, Number(int64_t{e.ms}) + ",obstacle," + Number(int64_t{lane}) + ",0"});
        placed++;
    }
}

std::optional<std::string> Charter::Tracks(std::string* error) const {
    std::vector<std::pair<std::string, int>> runs;
    auto lay = [&](const std::string& name) {
        if (!runs.empty() && runs.back().first == name)
            runs.back().second++;
        else
            runs.emplace_back(name, 1);
    };
    for (size_t i = 0; i < song_.sections.size(); i++)
        for (const std::string& name : song_.sections[i].road)
            if (!roads_.Has(name)) {
                if (error)
                    *error = "section \"" + song_.sections[i].name + "\": no road piece \"" + name + "\"";
                return std::nullopt;
            }
    if (!roads_.Has(ChartMaker::END_PIECE)) {
        if (error)
            *error = std::string("no road piece \"") + ChartMaker::END_PIECE + "\" to end the road with";
        return std::nullopt;
    }
    // The road's time starts with the song's; a piece is laid while its middle falls
    // inside the section, so the road keeps within half a piece of the music.
    int64_t at = 0;
    for (size_t i = 0; i < song_.sections.size(); i++) {
        const auto& road = song_.sections[i].road;
        double end = i + 1 < song_.sections.size() ? Ms(score_.sectionStartBeats[i + 1]) : Ms(score_.endBeat);
        for (size_t k = 0;; k++) {
            const std::string& name = road[k % road.size()];
            int ms = roads_.PieceMs(name);
            if (static_cast<double>(at) + ms / 2.0 > end) break;
            lay(name);
            at += ms;
        }
    }
    // The last run repeats without end: the road runs on straight after the song.
    lay(ChartMaker::END_PIECE);
    std::string out = "[Tracks]\n";
    for (const auto& [name, count] : runs) out += name + "," + Number(int64_t{count}) + "\n";
    return out;
}

std::optional<std::string> Charter::Make(std::string* error) {
    auto tracks = Tracks(error);
    if (!tracks) return std::nullopt;
    CollectOnsets();
    Select();
    AssignLanes();

    std::vector<Line> lines;
    int lineIndex = 0;
    for (const Element& e : chart_) {
        if (e.obstacle) continue;
        const Onset& o = *e.onset;
        if (e.hold) {
            ++lineIndex;
            std::string lane = Number(int64_t{e.lane}), index = Number(int64_t{lineIndex});
            lines.push_back({e.ms, 0, e.lane, Number(int64_t{e.ms}) + ",line," + lane + "," + index});
            lines.push_back(
                {e.endMs, 0, e.lane, Number(int64_t{e.endMs}) + ",line," + lane + "," + index + ",end"});
            continue;
        }
        // The big block for accents: crashes, accented hits, lead notes on a downbeat.
        bool big = o.crash || o.accent || (o.lead && o.step == 0);
        std::string tail = big ? ",1" : ",0";
        if (e.twin) {
            for (int lane : {0, ChartMaker::NUM_LANES - 1})
                lines.push_back(
                    {e.ms, 0, lane, Number(int64_t{e.ms}) + ",point," + Number(int64_t{lane}) + ",1"});
        } else {
            lines.push_back(
                {e.ms, 0, e.lane, Number(int64_t{e.ms}) + ",point," + Number(int64_t{e.lane}) + tail});
        }
    }
    PlaceObstacles(lines);
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.ms != b.ms) return a.ms < b.ms;
        if (a.order != b.order) return a.order < b.order;
        return a.lane < b.lane;
    });

    std::string out = "[General]\nAudio=" + song_.name +
                      ".ogg\nLeadInTime=" + Number(int64_t{ChartMaker::LEAD_IN_MS}) +
                      "\nVersion=1\n[Beats]\n";
    for (const auto& [ms, bpm] : song_.tempo)
        out += Number(static_cast<int64_t>(ms)) + "," + Number(bpm) + "\n";
    out += "[Notes]\n";
    for (const Line& l : lines) out += l.text + "\n";
    out += "[Events]\n";
    std::string color;
    for (size_t i = 0; i < song_.sections.size(); i++) {
        const std::string time = Number(int64_t{Ms(score_.sectionStartBeats[i])});
        const std::string& c = song_.sections[i].color;
        if (c != color) out += c.empty() ? time + ",reset_color\n" : time + ",set_color," + c + "\n";
        color = c;
        if (i > 0) out += time + ",checkpoint\n";
    }
    out += *tracks;
    return out;
}

}  // namespace

std::string_view ChartMaker::Name(Difficulty d) {
    switch (d) {
        case Difficulty::Easy:
            return "easy";
        case Difficulty::Normal:
            return "normal";
        case Difficulty::Hard:
            return "hard";
        case Difficulty::Insane:
            return "insane";
        case Difficulty::Expert:
            return "expert";
        case Difficulty::ExpertPlus:
            return "expert_plus";
    }
    return "";
}

ChartMaker::Rules ChartMaker::RulesFor(Difficulty d) {
    switch (d) {
        case Difficulty::Easy:
            return {1.0, 2.0, 600, 4.0, 0.5, 2.0, 8, false, false};
        case Difficulty::Normal:
            return {1.0, 1.0, 330, 3.0, 1.0, 2.0, 8, false, false};
        case Difficulty::Hard:
            return {0.5, 0.5, 170, 3.0, 1.5, 1.5, 4, false, false};
        case Difficulty::Insane:
            return {0.5, 0.5, 150, 1.5, 2.0, 1.5, 4, true, false};
        case Difficulty::Expert:
            return {0.25, 0.25, 85, 1.4, 2.5, 1.5, 4, true, true};
        case Difficulty::ExpertPlus:
            return {0.25, 0.25, 80, 0.9, 3.25, 1.5, 4, true, true};
    }
    return RulesFor(Difficulty::Normal);
}

std::optional<std::string> ChartMaker::Make(const SongDescription& song, const SongScore& score,
                                            const RoadCatalogue& roads, Difficulty d, std::string* error,
                                            const std::vector<double>* heardOnsets) {
    return Make(song, score, roads, RulesFor(d), error, heardOnsets);
}

std::optional<std::string> ChartMaker::Make(const SongDescription& song, const SongScore& score,
                                            const RoadCatalogue& roads, const Rules& rules,
                                            std::string* error, const std::vector<double>* heardOnsets) {
    return Charter(song, score, roads, rules, heardOnsets).Make(error);
}

}  // namespace Content
