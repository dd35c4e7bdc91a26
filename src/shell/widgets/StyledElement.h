#pragma once
// Gives the graphic on its object the style sheet's entries by name when it is created, so
// templates say "panel" or "title" instead of repeating colours and sizes: color sets the
// graphic's colour, font and fontSize the text's. An empty name leaves that setting as the
// template has it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class StyledElement : public engine::Component {
    DG_COMPONENT("StyledElement")
public:
    std::string color;
    std::string font;
    std::string fontSize;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("color", color);
        v("font", font);
        v("fontSize", fontSize);
    }

    void Awake() override { Apply(); }
    void Apply();
};
