#pragma once
// One language: the resource path of its text and its font. As an asset,
// "Localization/EN" is Localization/EN.json:
//   {"filePath": "Localization/Texts/EN",
//    "font": {"asset": {"asset": "Fonts/Default"},
//             "materials": [{"name": "outline", "material": {"asset": "Fonts/Materials/Outline"}}]}}
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "shell/localization/FontData.h"

class LanguageData : public engine::Asset {
public:
    std::string filePath;
    FontData font;

    template <class V>
    void Fields(V& v) {
        v("filePath", filePath);
        v("font", font);
    }

    // Null (logged) when the file is missing or a field is wrong.
    static std::shared_ptr<LanguageData> LoadResource(const std::string& resourcePath);
};
