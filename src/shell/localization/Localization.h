#pragma once
// The interface languages: the list "Localization/LangList" (one code a line), one
// LanguageData per code at "Localization/" + code, the texts of the current language
// under the node "s" of the binding tree (a text id is shown with the template
// "[/s." + id + "]"), its code under "lang", its font and named font materials, and
// the flag sprite map "UI/Flags/LangSpriteMap" (one flag per language, by index).
//
// Switching language rewrites the "s" node in place, so every dynamically bound text
// follows inside the switch. Ids the new language lacks keep their old texts. The
// choice is saved under the preference "LANGUAGE". Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/IniData.h"
#include "engine/render/Material.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Sprite.h"
#include "shell/binding/Context.h"
#include "shell/localization/LanguageData.h"
#include "shell/texts/SpriteMap.h"

class Localization {
public:
    static constexpr const char* LANGUAGE_KEY = "LANGUAGE";
    static constexpr const char* LANGUAGE_LIST_PATH = "Localization/LangList";
    static constexpr const char* LANGUAGE_PATH = "Localization/";
    static constexpr const char* LANGUAGE_SPRITE_MAP_PATH = "UI/Flags/LangSpriteMap";

    using ValueFilter = std::function<std::string(const std::string&)>;
    using KeyAdded = std::function<void(const std::string&)>;

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;
    ~Localization();

    // The languages the binding tree shows: the last one whose InitContext ran, null when
    // none has (texts that pick their font by language read it here).
    static Localization* Current();

    // Context::Init, the "s" node, the start language, then the "game" node.
    void InitContext();
    // The saved language when it is listed, else the device's.
    void InitLocalization();
    void LoadLanguageList();
    // The code of the device language, from LC_ALL, LC_MESSAGES or LANG.
    static std::string GetSystemLanguage();
    // The code of a POSIX locale name ("zh_TW.UTF-8" is "SC"); "EN" for any other language.
    static std::string LanguageCodeOfLocale(std::string_view locale);

    // An index outside the list is logged and taken as 0.
    void LoadLanguage(int id);
    // An unlisted code is logged ("[Localization]") and taken as the first language.
    void LoadLanguage(const std::string& language);

    // Fills the node at contextPath (made when missing) from the INI text at filePath:
    // global keys, then one child node per section. Either callback may be empty.
    void LoadContext(const std::string& contextPath, const std::string& filePath,
                     const ValueFilter& valueFilter, const KeyAdded& onContextKeyAdd);
    // The two characters "\" "n" become a line break.
    static std::string LocalizedTextPreprocess(const std::string& value);
    void OnTextIdAdded(const std::string& textId);

    // A random id from the run of ids between the two, in file order, both included.
    // An id the language lacks gives startTextId; a reversed run is taken the right
    // way round.
    std::string GetRandomTextId(const std::string& startTextId, const std::string& endTextId) const;
    // The text of the id expanded in the "s" node; empty for an unknown id.
    std::string GetLocalizedText(const std::string& id) const;
    static engine::IniData ParseData(std::string_view content);

    const std::shared_ptr<engine::FontAsset>& GetFont() const { return font; }
    // Null when the language has no material of that name.
    std::shared_ptr<engine::Material> GetFontMaterial(const std::string& name) const;

    // Empty outside the list.
    std::string GetLanguageName(int id) const;
    std::string GetLanguageName() const { return GetLanguageName(languageIndex); }
    int GetLanguageIndex() const { return languageIndex; }
    const std::vector<std::string>& GetLanguageList() const { return languageList; }
    std::shared_ptr<engine::Sprite> GetLanguageSprite(int id) const;
    std::shared_ptr<engine::Sprite> GetLanguageSprite() const { return GetLanguageSprite(languageIndex); }

    void LoadSpriteMaps();
    // Loaded from resources and initialised; null (logged by the loader) when absent.
    static std::shared_ptr<SpriteMap> LoadSpriteMap(const std::string& name);

    const std::vector<std::string>& TextIds() const { return textIdList; }
    const std::shared_ptr<Context>& LocalizedTextContext() const { return localizedTextContext; }
    const std::shared_ptr<Context>& GameContext() const { return gameContext; }

private:
    std::vector<std::string> languageList;
    std::shared_ptr<engine::FontAsset> font;
    std::map<std::string, std::shared_ptr<engine::Material>> fontMaterials;
    int languageIndex = 0;
    std::shared_ptr<SpriteMap> languageSpriteMap;
    std::map<std::string, int> textIdMap;
    std::vector<std::string> textIdList;
    std::shared_ptr<Context> localizedTextContext;
    std::shared_ptr<Context> gameContext;
};
