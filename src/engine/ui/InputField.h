#pragma once
// A single-line text entry. A press on it gives it the keyboard focus; typed text
// (EventSystem::SubmitText, from the platform's text events) is inserted at the
// caret, Backspace and Delete remove, the arrows, Home and End move the caret,
// Return ends the edit and Escape ends it with the text it had when the edit began.
// Losing the focus (a press elsewhere) ends the edit too.
//
// IntegerNumber takes digits and one leading minus sign; Standard takes any
// printable text. characterLimit (0: none) caps the length in characters. Text set
// from code is filtered the same way. onValueChanged hears every change of the
// text, onEndEdit the text when an edit ends; setting the text it already has, or
// SetTextWithoutNotify, tells nobody. The text element shows the text without rich
// text, so typed tags show as typed; the placeholder shows while it is empty.
#include <string>

#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class ContentType { Standard, IntegerNumber };
DG_ENUM_NAMES(ContentType, {ContentType::Standard, "Standard"}, {ContentType::IntegerNumber, "IntegerNumber"})

class InputField : public Selectable, public ISelectHandler {
    DG_COMPONENT("InputField")
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
    Multicast<const std::string&> onValueChanged;
    Multicast<const std::string&> onEndEdit;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("text", text_);
        v("contentType", contentType);
        v("characterLimit", characterLimit);
        v("caretColor", caretColor);
        v("caretBlinkRate", caretBlinkRate);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    bool isFocused() const { return focused_; }
    // Caret position in characters.
    int caretPosition() const { return caret_; }
    // Takes or gives up the keyboard focus as a press or a press elsewhere would.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(UIPointerEventData& eventData) override;
    void OnSelect() override;
    void OnUpdateSelected() override;
    void OnDeselect() override;

    // Inserts typed text at the caret as typing does (while focused).
    void Type(const std::string& utf8);

private:
    void Set(const std::string& t, bool notify);
    bool Accepts(const std::vector<uint32_t>& text, size_t at, uint32_t c) const;
    void Changed(std::vector<uint32_t> cps);
    void UpdateLabel();
    bool focused_ = false;
    std::string text_;
    std::string original_;
    int caret_ = 0;
    double blinkStart_ = 0;
};

}  // namespace engine
