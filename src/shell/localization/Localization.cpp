/*
 * Chooses the language, loads its font and texts, and answers look-ups for them. InitContext must
 * run first: it sets up the Context root, keeps the "s" node as the text tree, and loads the
 * language list before the saved or system language. LoadLanguage stores the choice, replaces the
 * font data and writes the texts under "s" through LoadContext, which also fills the id tables
 * GetRandomTextId draws from.
 */
#include "shell/localization/Localization.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/data/IniParser.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace {

constexpr std::string_view kTag = "[Localization]";

// An empty piece counts as blank too, which the language list relies on.
bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\v\f") == std::string_view::npos; }

// A key that a path could not name (it would split at "." or restart at the root).
bool IsAddressable(std::string_view key) {
    return !key.empty() && key.front() != '/' && key.find('.') == std::string_view::npos;
}

void WriteLeaf(const std::shared_ptr<Context>& c, const std::string& key, const std::string& value) {
    if (!c->TryUpdate(key, value)) c->SetLeaf(key, value);
}

}  // namespace

namespace {
// The instance whose InitContext ran last; not owned.
Localization* current = nullptr;
}  // namespace

Localization::~Localization() {
    // An older instance destroyed after a newer one took over must leave the newer one's pointer
    // alone.
    if (current == this) current = nullptr;
}

Localization* Localization::Current() { return current; }

void Localization::InitContext() {
    current = this;
    Context::Init();
    localizedTextContext = Context::Root->Get("s");
    LoadSpriteMaps();
    InitLocalization();
    gameContext = Context::Root->Get("game");
}

void Localization::InitLocalization() {
    LoadLanguageList();
    std::string saved = Orvane::OfflineData::GetString(LANGUAGE_KEY);
    // A saved code that has left the list is passed over without an error, and the system language
    // is used.
    if (!saved.empty() && std::find(languageList.begin(), languageList.end(), saved) != languageList.end())
        LoadLanguage(saved);
    else
        LoadLanguage(GetSystemLanguage());
}

void Localization::LoadLanguageList() {
    languageList.clear();
    auto list = engine::Resources::Load<engine::TextAsset>(LANGUAGE_LIST_PATH);
    if (!list) {
        Orvane::Logger::Error(std::string("no language list \"") + LANGUAGE_LIST_PATH + "\"", kTag);
        return;
    }
    std::string_view text = list->text;
    size_t start = 0;
    while (start <= text.size()) {
        // "EN\r\nFR" yields EN, an empty piece between the two break characters, and FR; the empty
        // one is dropped. Pieces are not trimmed, so a space after a code becomes part of it.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!IsBlank(piece)) languageList.emplace_back(piece);
        // After the last piece this is size + 1, which ends the loop.
        start = end + 1;
    }
}

// Only the part before the region or encoding counts: "pt_BR.UTF-8" becomes "pt" and gives PT. A
// language outside the table, or the locale "C", gives EN.
std::string Localization::LanguageCodeOfLocale(std::string_view locale) {
    std::string lang(locale.substr(0, locale.find_first_of("_.@-")));
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    static const std::pair<const char*, const char*> kCodes[] = {
        {"zh", "SC"}, {"fr", "FR"}, {"de", "DE"}, {"ja", "JP"}, {"ko", "KO"},
        {"pt", "PT"}, {"ru", "RU"}, {"es", "ES"}, {"vi", "VI"},
    };
    for (const auto& [name, code] : kCodes)
        if (lang == name) return code;
    return "EN";
}

std::string Localization::GetSystemLanguage() {
    // The POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (v && *v) return LanguageCodeOfLocale(v);
    }
    return "EN";
}

void Localization::LoadLanguage(const std::string& language) {
    auto it = std::find(languageList.begin(), languageList.end(), language);
    // An unknown code is logged and falls back to the first language of the list.
    int index = 0;
    if (it == languageList.end())
        Orvane::Logger::Error("Language " + language + " not found", kTag);
    else
        index = static_cast<int>(it - languageList.begin());
    LoadLanguage(index);
}

void Localization::LoadLanguage(int id) {
    if (languageList.empty()) {
        Orvane::Logger::Error("no language to load", kTag);
        return;
    }
    // The sign is tested first, because a negative id would turn into a huge size_t.
    if (id < 0 || static_cast<size_t>(id) >= languageList.size()) {
        Orvane::Logger::Error("Language index " + std::to_string(id) + " not found", kTag);
        id = 0;
    }
    languageIndex = id;
    const std::string code = languageList[static_cast<size_t>(id)];
    // Stores the code really used, so after a fallback the first language is the one saved. This
    // happens before the asset loads and holds even if that fails.
    Orvane::OfflineData::SetString(LANGUAGE_KEY, code);

    auto data = engine::Resources::Load<LanguageData>(LANGUAGE_PATH + code);
    // Emptied even when the asset is missing, so no material of the previous language stays
    // reachable here.
    fontMaterials.clear();
    font = data ? data->font.asset : nullptr;
    if (data)
        for (const FontMaterialData& m : data->font.materials) fontMaterials[m.name] = m.material;

    // Must come before LoadContext, whose callback appends to the list and takes positions from
    // its size.
    textIdMap.clear();
    textIdList.clear();
    if (data)
        LoadContext("s", data->filePath, LocalizedTextPreprocess,
                    [this](const std::string& textId) { OnTextIdAdded(textId); });
    Context::Init();
    // Set last, so code that reacts to "lang" runs after the text loading.
    Context::Root->SetData("lang", code);
}

// Global entries become leaves of the node at contextPath, and sections become child nodes: under
// "s", a global key title is reached as s.title, and a key buy in section shop as s.shop.buy.
// Existing leaves are overwritten.
void Localization::LoadContext(const std::string& contextPath, const std::string& filePath,
                               const ValueFilter& valueFilter, const KeyAdded& onContextKeyAdd) {
    auto text = engine::Resources::Load<engine::TextAsset>(filePath);
    if (!text) {
        Orvane::Logger::Error("no text \"" + filePath + "\"", kTag);
        return;
    }
    engine::IniData data = ParseData(text->text);
    // A bad line costs only itself; the remaining entries still load.
    for (int line : data.skippedLines)
        Orvane::Logger::Error(filePath + ": line " + std::to_string(line) + " is not key=value", kTag);
    Context::Init();
    std::shared_ptr<Context> target = Context::Root->Get(contextPath);
    if (!target) return;
    auto filtered = [&](const std::string& v) { return valueFilter ? valueFilter(v) : v; };
    for (const auto& e : data.global.entries) {
        if (!IsAddressable(e.key)) {
            Orvane::Logger::Error(filePath + ": key \"" + e.key + "\" cannot be named by a path", kTag);
            continue;
        }
        WriteLeaf(target, e.key, filtered(e.value));
        if (onContextKeyAdd) onContextKeyAdd(e.key);
    }
    for (const auto& s : data.sections) {
        if (!IsAddressable(s.name)) {
            Orvane::Logger::Error(filePath + ": section \"" + s.name + "\" cannot be named by a path", kTag);
            continue;
        }
        std::shared_ptr<Context> child = Context::WriteLookup(target, s.name);
        if (!child) continue;  // the name is a text of the global keys
        // Section keys are not reported to onContextKeyAdd, so they get no text id and
        // GetRandomTextId cannot pick them.
        for (const auto& e : s.entries)
            if (IsAddressable(e.key)) WriteLeaf(child, e.key, filtered(e.value));
    }
}

// Turns each backslash followed by n into a real line break, since an entry fills a single line of
// the file. Any other backslash is kept, including one at the very end.
std::string Localization::LocalizedTextPreprocess(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); i++) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            i++;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The map holds each id's position in the list. An id added twice stands in the list twice, and
// the map points to the later place.
void Localization::OnTextIdAdded(const std::string& textId) {
    textIdList.push_back(textId);
    textIdMap[textId] = static_cast<int>(textIdList.size()) - 1;
}

// Draws from the ids lying between the two in file order, in whichever order they are given. With
// positions 7 and 4, lo is 4 and hi is 7, and hi + 1 is passed so that the last id can be drawn
// too. If either id is unknown, startTextId comes back unchanged.
std::string Localization::GetRandomTextId(const std::string& startTextId,
                                          const std::string& endTextId) const {
    auto a = textIdMap.find(startTextId);
    auto b = textIdMap.find(endTextId);
    if (a == textIdMap.end() || b == textIdMap.end()) return startTextId;
    int lo = std::min(a->second, b->second), hi = std::max(a->second, b->second);
    return textIdList[static_cast<size_t>(engine::Random::Range(lo, hi + 1))];
}

// Gives an empty string before InitContext has run and for an unknown id. Process runs on every
// call, not once at loading.
std::string Localization::GetLocalizedText(const std::string& id) const {
    if (!localizedTextContext) return "";
    std::string value;
    if (!localizedTextContext->TryGetValue(id, value)) return "";
    return localizedTextContext->Process(value);
}

engine::IniData Localization::ParseData(std::string_view content) {
    // Built on the first call and shared by the later ones.
    static const engine::IniParser parser("#", "{", "}");
    return parser.Parse(content);
}

// Null for an unknown name. The table is refilled on a language change, so a material fetched
// earlier belongs to the old language.
std::shared_ptr<engine::Material> Localization::GetFontMaterial(const std::string& name) const {
    auto it = fontMaterials.find(name);
    return it == fontMaterials.end() ? nullptr : it->second;
}

// The name is the code as it stands in the language list; an id outside the list gives an empty
// string.
std::string Localization::GetLanguageName(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= languageList.size()) return "";
    return languageList[static_cast<size_t>(id)];
}

std::shared_ptr<engine::Sprite> Localization::GetLanguageSprite(int id) const {
    return languageSpriteMap ? languageSpriteMap->GetSprite(id) : nullptr;
}

void Localization::LoadSpriteMaps() { languageSpriteMap = LoadSpriteMap(LANGUAGE_SPRITE_MAP_PATH); }

std::shared_ptr<SpriteMap> Localization::LoadSpriteMap(const std::string& name) {
    auto map = engine::Resources::Load<SpriteMap>(name);
    // The map is initialised before anyone gets it; a missing one stays null, and
    // GetLanguageSprite then returns null.
    if (map) map->Init();
    return map;
}
