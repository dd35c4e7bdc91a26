/*
 * Turns archive bytes into a Catalogue: ReadFile loads the bytes, ReadBytes opens them as a zip in
 * memory, and Read takes the six entries one after another. ParseEntry makes INI sections of an
 * entry's text, and a function for that kind of entry moves them, item by item, into a Catalogue
 * local to Read. The first failure ends the run as a false or empty result passed up the calls,
 * and the half-filled Catalogue is dropped with it. The message is written where the fault is
 * found, mostly through EntryReader, and callers may pass a null error pointer.
 */
#include "flow/CatalogueReader.h"

#include <algorithm>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Numbers.h"
#include "engine/store/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "shell/catalogue/BeatmapDifficultyText.h"

namespace {

using Section = engine::IniData::Section;

// Reading one entry: every message names the entry, and the item and line when known.
class EntryReader {
public:
    EntryReader(std::string entry, std::string* error) : entry_(std::move(entry)), error_(error) {}

    bool Fail(const Section* item, int line, const std::string& message) {
        if (error_) {
            std::string where = entry_;
            if (item && !item->name.empty()) where += ": {" + item->name + "}";
            if (line > 0) where += " (line " + std::to_string(line) + ")";
            *error_ = where + ": " + message;
        }
        return false;
    }

    // Searches from the back, so a key written twice reports its last line; a key that is absent
    // reports the section's own line.
    int LineOf(const Section& s, std::string_view key) const {
        for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it)
            if (it->key == key) return it->line;
        return s.line;
    }

    // Writes out only on success. A missing key is reported at the section's line, an unreadable
    // value at the line of the value.
    bool Int(const Section& s, const char* key, int& out) {
        const std::string* v = s.Get(key);
        if (!v) return Fail(&s, s.line, std::string("no \"") + key + "\"");
        auto n = engine::Numbers::ParseInt(*v);
        if (!n)
            return Fail(&s, LineOf(s, key),
                        std::string("\"") + key + "\" is not a whole number: \"" + *v + "\"");
        out = *n;
        return true;
    }

    // An absent key and an empty value look the same to the caller, so this suits only keys that
    // may be left out.
    static std::string Text(const Section& s, const char* key) {
        const std::string* v = s.Get(key);
        return v ? *v : std::string();
    }

    // A missing key reaches ParsePrice as null, which counts as no price rather than a fault; an
    // entry is refused only for a price that ParsePrice rejects.
    bool PriceOf(const Section& s, const char* key, Price& out) {
        std::string why;
        auto p = CatalogueReader::ParsePrice(s.Get(key), &why);
        if (!p) return Fail(&s, LineOf(s, key), std::string("\"") + key + "\": " + why);
        out = std::move(*p);
        return true;
    }

    // The item's name, checked for use as a file name and as a path part.
    bool Name(const Section& s) {
        if (!CatalogueReader::IsSafeName(s.name))
            return Fail(nullptr, s.line, "the item name \"" + s.name + "\" is not a safe file name");
        return true;
    }

    // The reason must come by reference: callers pass the same string to Add within this call, and
    // it is filled only while the arguments are evaluated.
    bool Added(bool ok, const Section& s, const std::string& why) { return ok || Fail(&s, s.line, why); }

private:
    std::string entry_;
    std::string* error_;
};

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Falls back to white instead of refusing the entry. The value is written without "#", which is
// added here: "FF8000" is parsed, while "#FF8000" has seven characters and gives white.
engine::Color ParseColor(const std::string* text) {
    engine::Color c = engine::Color::White();
    if (!text || text->size() != 6 || !std::all_of(text->begin(), text->end(), IsHexDigit)) return c;
    std::string html = "#" + *text;
    engine::Color parsed;
    return engine::Color::TryParseHtml(html.c_str(), parsed) ? parsed : c;
}

// The parsed text of one entry; a line that is neither blank, comment, section nor
// key=value refuses it, since a broken header would put keys into the wrong item.
std::optional<engine::IniData> ParseEntry(const engine::ZipArchive& archive, const engine::IniParser& parser,
                                          const char* entry, std::string* error) {
    std::string why;
    auto text = archive.ReadText(entry, &why);
    if (!text) {
        // Tells an entry that is absent from one that is there but could not be read, as only the
        // second has a reason worth passing on.
        if (error) *error = std::string(entry) + ": " + (archive.Contains(entry) ? why : "no such entry");
        return std::nullopt;
    }
    engine::IniData data = parser.Parse(*text);
    if (!data.skippedLines.empty()) {
        EntryReader r(entry, error);
        r.Fail(nullptr, data.skippedLines.front(), "the line is neither a comment, a section nor key=value");
        return std::nullopt;
    }
    // Every text goes on screen or into a file name: broken bytes refuse the archive.
    auto checkSection = [&](const engine::IniData::Section& s) {
        EntryReader r(entry, error);
        // The name is checked first because the later messages quote it. Broken bytes are never
        // quoted: a bad name is reported without the item, and a key appears only when it is valid
        // itself.
        if (!engine::Utf8::IsValid(s.name)) return r.Fail(nullptr, s.line, "an item name is not valid UTF-8");
        for (const auto& e : s.entries)
            if (!engine::Utf8::IsValid(e.key) || !engine::Utf8::IsValid(e.value))
                return r.Fail(&s, e.line,
                              engine::Utf8::IsValid(e.key)
                                  ? "the value of \"" + e.key + "\" is not valid UTF-8"
                                  : std::string("a key is not valid UTF-8"));
        return true;
    };
    // Keys outside any section are checked in each entry, though only ReadGameParams takes values
    // from there.
    if (!checkSection(data.global)) return std::nullopt;
    for (const auto& s : data.sections)
        if (!checkSection(s)) return std::nullopt;
    return data;
}

bool ReadGameParams(const engine::IniData& data, GameParams& out, std::string* error) {
    EntryReader r("game_params", error);
    const Section& g = data.global;
    // The chain stops at the first fault, so the message is about that key and the fields after it
    // keep their defaults.
    return r.Int(g, "levelCoin", out.levelCoin) && r.Int(g, "checkpointCoin", out.checkpointCoin) &&
           r.Int(g, "levelVideoCoinMultiplier", out.levelVideoCoinMultiplier) &&
           r.Int(g, "coinVideoReward", out.coinVideoReward) && r.PriceOf(g, "paintPrice", out.paintPrice);
}

bool ReadSongs(const engine::IniData& data, Catalogue& c, std::string* error) {
    EntryReader r("song_list", error);
    for (const Section& s : data.sections) {
        SongData song;
        if (!r.Name(s) || !r.Int(s, "id", song.id)) return false;
        song.name = s.name;
        song.sceneName = EntryReader::Text(s, "sceneName");
        // The scene name may be left out, and IsSafeName refuses an empty name, hence the test for
        // empty first.
        if (!song.sceneName.empty() && !CatalogueReader::IsSafeName(song.sceneName))
            return r.Fail(&s, r.LineOf(s, "sceneName"),
                          "the scene name \"" + song.sceneName + "\" is not safe");
        song.songName = EntryReader::Text(s, "songName");
        song.artistName = EntryReader::Text(s, "artistName");
        song.iconPath = EntryReader::Text(s, "iconPath");
        song.dataPath = CatalogueReader::ParseDataPath(s.Get("dataPathAndroid"));
        song.dataHash = EntryReader::Text(s, "dataHashAndroid");
        if (!r.PriceOf(s, "price", song.price) || !r.PriceOf(s, "price2", song.price2)) return false;

        const std::string* difficulty = s.Get("difficulty");
        if (!difficulty) return r.Fail(&s, s.line, "no \"difficulty\"");
        const std::string* version = s.Get("version");
        if (!version) return r.Fail(&s, s.line, "no \"version\"");
        // The pieces point into the section's own string, which stays alive as long as the parsed
        // data does.
        std::vector<std::string_view> pieces = Split(*difficulty, '|');
        for (std::string_view piece : pieces) {
            BeatmapDifficulty d = BeatmapDifficultyText::Lookup(piece);
            // Unknown and repeated difficulties are dropped without a message; the song is refused
            // only when none is left.
            if (d != BeatmapDifficulty::UNKNOWN && !song.HasDifficulty(d)) song.difficulties.push_back(d);
        }
        if (song.difficulties.empty())
            return r.Fail(&s, r.LineOf(s, "difficulty"), "no playable difficulty in \"" + *difficulty + "\"");
        std::vector<int> numbers;
        // Each number must parse, even one beyond the count of difficulty pieces.
        for (std::string_view piece : Split(*version, '|')) {
            auto n = engine::Numbers::ParseInt(piece);
            if (!n)
                return r.Fail(&s, r.LineOf(s, "version"),
                              "\"version\" has a bad number: \"" + *version + "\"");
            numbers.push_back(*n);
        }
        // One version is stored per piece of the difficulty text as written. Numbers that are
        // missing count as 1 and surplus ones are ignored: three pieces with version "2" give 2,
        // 1, 1.
        for (size_t i = 0; i < pieces.size(); ++i)
            song.versions.push_back(i < numbers.size() ? numbers[i] : 1);

        std::string why;
        // The song is moved away here, so a refusal by the table is reported from the section, not
        // from the song.
        if (!r.Added(c.songs.Add(std::move(song), &why), s, why)) return false;
    }
    return true;
}

// Serves wheels and hats, which have the same keys. The entry name is used only in messages; T
// must have id, name, displayName, iconPath and price.
template <class T>
bool ReadParts(const engine::IniData& data, const char* entry, CatalogueTable<T>& table, std::string* error) {
    EntryReader r(entry, error);
    for (const Section& s : data.sections) {
        T item;
        if (!r.Name(s) || !r.Int(s, "id", item.id)) return false;
        item.name = s.name;
        item.displayName = EntryReader::Text(s, "displayName");
        item.iconPath = EntryReader::Text(s, "iconPath");
        if (!r.PriceOf(s, "price", item.price)) return false;
        std::string why;
        if (!r.Added(table.Add(std::move(item), &why), s, why)) return false;
    }
    return true;
}

// Needs c.wheels to be filled already, since each car takes its wheel from that table.
bool ReadCars(const engine::IniData& data, Catalogue& c, std::string* error) {
    EntryReader r("car_list", error);
    for (const Section& s : data.sections) {
        CarData car;
        int isDefault = 0, finish = 0, wheel = 0;
        if (!r.Name(s) || !r.Int(s, "id", car.id) || !r.Int(s, "isDefault", isDefault) ||
            !r.Int(s, "defaultFinish", finish) || !r.Int(s, "defaultWheel", wheel))
            return false;
        car.name = s.name;
        car.displayName = EntryReader::Text(s, "displayName");
        car.iconPath = EntryReader::Text(s, "iconPath");
        // Any number other than 0 marks the car as a default one.
        car.isDefault = isDefault != 0;
        if (!r.PriceOf(s, "price", car.price)) return false;
        car.defaultColor = ParseColor(s.Get("defaultColor"));
        // Checked before the cast, which would accept any number. A finish type added outside this
        // range is refused until the bounds are moved.
        if (finish < static_cast<int>(CarFinishType::STANDARD) ||
            finish > static_cast<int>(CarFinishType::MATTE))
            return r.Fail(&s, r.LineOf(s, "defaultFinish"), "no finish type " + std::to_string(finish));
        car.defaultFinish = static_cast<CarFinishType>(finish);
        // The default garage save fits this wheel, so it must exist.
        car.defaultWheel = c.wheels.Share(wheel);
        // Share returns null for an unknown id. On success the car co-owns the wheel with the
        // table, so the pointer stays good without it.
        if (!car.defaultWheel)
            return r.Fail(&s, r.LineOf(s, "defaultWheel"), "no wheel of id " + std::to_string(wheel));
        std::string why;
        if (!r.Added(c.cars.Add(std::move(car), &why), s, why)) return false;
    }
    // No item or line applies, so the message reads "car_list: no car". The other lists have no
    // such test and may be empty.
    if (c.cars.Empty()) return r.Fail(nullptr, 0, "no car");
    return true;
}

bool ReadCoinPacks(const engine::IniData& data, Catalogue& c, std::string* error) {
    EntryReader r("coin_pack_list", error);
    for (const Section& s : data.sections) {
        CoinPackData pack;
        if (!r.Name(s) || !r.Int(s, "id", pack.id) || !r.Int(s, "coinGain", pack.coinGain)) return false;
        pack.name = s.name;
        pack.localizedText = EntryReader::Text(s, "localizedText");
        pack.spriteName = EntryReader::Text(s, "spriteName");
        pack.type = EntryReader::Text(s, "type");
        if (!r.PriceOf(s, "price", pack.price)) return false;
        std::string why;
        // The false lets several packs share an id, and a search by id then finds the first one
        // added. Names must still differ.
        if (!r.Added(c.coinPacks.Add(std::move(pack), &why, false), s, why)) return false;
    }
    return true;
}

}  // namespace

engine::IniParser CatalogueReader::MakeParser() { return engine::IniParser("#", "{", "}"); }

bool CatalogueReader::IsSafeName(std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would count as
        // below 0x20; the cast keeps such names allowed.
        unsigned char u = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::optional<Price> CatalogueReader::ParsePrice(const std::string* text, std::string* error) {
    Price p;
    if (!text || text->empty()) return p;
    std::string_view t = *text;
    size_t bar = t.find('|');
    // Without a bar, find gives npos and substr returns the whole text, so "vip" works as a kind
    // on its own.
    std::string_view kind = t.substr(0, bar);
    // Being optional, it keeps "cash" apart from "cash|": the first leaves the value untouched,
    // the second stores an empty text.
    std::optional<std::string_view> arg;
    if (bar != std::string_view::npos) arg = t.substr(bar + 1);
    if (kind == "coin") {
        // "coin|250" gives COIN with 250, while plain "coin" fails like "coin|abc". Kinds are
        // compared letter by letter, so "Coin|250" does not get here and ends as FREE.
        auto n = arg ? engine::Numbers::ParseInt(*arg) : std::nullopt;
        if (!n) {
            if (error) *error = "a coin price needs a whole number: \"" + *text + "\"";
            return std::nullopt;
        }
        if (*n < 0) {
            if (error) *error = "a price cannot be negative: \"" + *text + "\"";
            return std::nullopt;
        }
        p.type = PriceType::COIN;
        p.value = *n;
    } else if (kind == "cash") {
        p.type = PriceType::CASH;
        if (arg) p.value = std::string(*arg);
    } else if (kind == "video") {
        p.type = PriceType::VIDEO;
    } else if (kind == "vip") {
        p.type = PriceType::VIP;
    } else {
        p.type = PriceType::FREE;
    }
    return p;
}

DataPath CatalogueReader::ParseDataPath(const std::string* text) {
    DataPath d;
    if (!text) return d;
    size_t bar = text->find('|');
    if (bar == std::string::npos) return d;
    std::string_view kind = std::string_view(*text).substr(0, bar);
    if (kind == "local_resource")
        d.location = DataLocation::LOCAL_RESOURCE;
    else if (kind == "local_streaming")
        d.location = DataLocation::LOCAL_STREAMING;
    else if (kind == "remote")
        d.location = DataLocation::REMOTE;
    // Only the first bar separates, so the path may contain more of them. An unknown kind still
    // keeps its path.
    d.path = text->substr(bar + 1);
    return d;
}

std::optional<Catalogue> CatalogueReader::Read(const engine::ZipArchive& archive, std::string* error) {
    // A badly encoded entry name is only logged; it does not by itself refuse the archive.
    for (size_t i = 0; i < archive.EntryCount(); ++i)
        if (!archive.EntryNameIsUtf8(i))
            engine::Log::Warning("[Catalogue] the archive entry " + std::to_string(i) + " (\"" +
                                 archive.EntryName(i) + "\") has a name that is not UTF-8; it is ignored");
    const engine::IniParser parser = MakeParser();
    Catalogue c;
    // Wheels before cars: a car names its default wheel.
    auto params = ParseEntry(archive, parser, "game_params", error);
    // The test for an empty result comes first, so the parsed data is dereferenced only when it
    // exists and ParseEntry's message is kept.
    if (!params || !ReadGameParams(*params, c.gameParams, error)) return std::nullopt;
    auto songs = ParseEntry(archive, parser, "song_list", error);
    if (!songs || !ReadSongs(*songs, c, error)) return std::nullopt;
    auto wheels = ParseEntry(archive, parser, "wheel_list", error);
    if (!wheels || !ReadParts(*wheels, "wheel_list", c.wheels, error)) return std::nullopt;
    auto hats = ParseEntry(archive, parser, "hat_list", error);
    if (!hats || !ReadParts(*hats, "hat_list", c.hats, error)) return std::nullopt;
    auto cars = ParseEntry(archive, parser, "car_list", error);
    if (!cars || !ReadCars(*cars, c, error)) return std::nullopt;
    auto packs = ParseEntry(archive, parser, "coin_pack_list", error);
    if (!packs || !ReadCoinPacks(*packs, c, error)) return std::nullopt;
    return c;
}

namespace {
engine::ZipArchive::Limits ArchiveLimits() {
    engine::ZipArchive::Limits l;
    l.maxEntries = CatalogueReader::MAX_ENTRIES;
    l.maxEntryBytes = CatalogueReader::MAX_ENTRY_BYTES;
    return l;
}
}  // namespace

std::optional<Catalogue> CatalogueReader::ReadBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    // Exactly 16777216 bytes still pass. ReadFile gives the same bound to its file read; this test
    // also covers callers that bring their own bytes.
    if (bytes.size() > MAX_ARCHIVE_BYTES) {
        if (error) *error = "the archive is larger than " + std::to_string(MAX_ARCHIVE_BYTES) + " bytes";
        return std::nullopt;
    }
    std::string why;
    auto archive = engine::ZipArchive::OpenMemory(std::move(bytes), ArchiveLimits(), &why);
    if (!archive) {
        if (error) *error = "not a readable archive: " + why;
        return std::nullopt;
    }
    // Messages from Read already name the entry, so they go out without a prefix.
    return Read(*archive, error);
}

std::optional<Catalogue> CatalogueReader::ReadFile(const std::string& path, std::string* error) {
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(path, MAX_ARCHIVE_BYTES, &why);
    if (!bytes) {
        if (error) *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return ReadBytes(std::move(*bytes), error);
}
