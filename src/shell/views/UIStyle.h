#pragma once
// The interface's style sheet: named colours, fonts and sizes that every view template and
// screen shares, kept in one data asset ("UI/Style", assets/Resources/UI/Style.json):
//
//   {"colors": {"background": "#121826", ...},
//    "fonts": {"logo": "Fonts/DefaultBold", ...},      font resource paths
//    "sizes": {"title": 96, ...}}                       canvas units (1080 x 1920 reference)
//
// Templates apply entries by name with StyledElement; code reads them here. Asking for a
// name the sheet lacks is an error in the game's own data: it is logged once per name and
// answered with a colour that stands out (magenta), size 0 or the default font.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/ui/FontAsset.h"

class UIStyle : public engine::Asset {
public:
    static constexpr const char* PATH = "UI/Style";
    static constexpr engine::Color MISSING_COLOR{1, 0, 1, 1};

    std::map<std::string, engine::Color> colors;
    std::map<std::string, std::string> fonts;
    std::map<std::string, float> sizes;

    template <class V>
    void Fields(V& v) {
        v("colors", colors);
        v("fonts", fonts);
        v("sizes", sizes);
    }

    static std::shared_ptr<UIStyle> LoadResource(const std::string& path);
    // Null (logged, naming the file and the entry) when the text is not a style sheet.
    static std::shared_ptr<UIStyle> FromJson(const std::string& text, const std::string& fileName);
    // The game's style sheet; an empty one (logged) when it cannot be loaded. Never null.
    static std::shared_ptr<const UIStyle> Get();

    std::optional<engine::Color> FindColor(const std::string& name) const;
    std::optional<float> FindSize(const std::string& name) const;
    bool HasFont(const std::string& name) const { return fonts.count(name) != 0; }

    engine::Color GetColor(const std::string& name) const;
    float GetSize(const std::string& name) const;
    // Null (the texts' default font) for an unknown name or a font that does not load.
    std::shared_ptr<engine::FontAsset> GetFont(const std::string& name) const;

private:
    void ReportMissing(const char* kind, const std::string& name) const;
    mutable std::set<std::string> reported_;
};
