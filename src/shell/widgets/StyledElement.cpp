/*
 * Looks up each non-empty name in the style sheet and hands the result to the graphic or text on
 * the same object. Colour is handled first and on its own, so a missing graphic does not keep the
 * font and size from being applied.
 */
#include "shell/widgets/StyledElement.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/views/UIStyle.h"

DG_REGISTER_COMPONENT(StyledElement)

void StyledElement::Apply() {
    auto style = UIStyle::Get();
    if (!color.empty()) {
        if (engine::Graphic* g = GetComponent<engine::Graphic>())
            g->SetColor(style->GetColor(color));
        else
            engine::Log::Error("[UIStyle] " + gameObject()->Path() + ": a colour but no graphic to give it");
    }
    if (font.empty() && fontSize.empty()) return;
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("[UIStyle] " + gameObject()->Path() + ": a font or size but no text to give it");
        return;
    }
    if (!font.empty())
        if (auto f = style->GetFont(font)) text->SetFont(std::move(f));
    if (!fontSize.empty()) {
        const float size = style->GetSize(fontSize);  // 0, logged, for a name the sheet lacks
        // Likewise, size 0 keeps the present font size.
        if (size > 0) text->SetFontSize(size);
    }
}
