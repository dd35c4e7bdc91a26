/*
 * Edits one line of text while the field has the keyboard focus. A press asks the event system to
 * select the object; OnSelect then opens the edit, OnUpdateSelected applies keys and typed text,
 * and OnDeselect closes it and reports the result. Set filters whole strings, while Changed takes
 * text already edited character by character; both store it, refresh the label and notify. caret_
 * counts code points, not bytes, which is why edits work on decoded text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Utf8.h"

namespace engine {

DG_REGISTER_COMPONENT(InputField)

void InputField::Awake() {
    Selectable::Awake();
    if (Text* t = textComponent.Get()) t->SetRichText(false);
    // Fields writes text_ directly, so loaded text is filtered here, without notifying anyone.
    Set(text_, false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
    UpdateLabel();
}

bool InputField::Accepts(const std::vector<uint32_t>& text, size_t at, uint32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // one line: no newlines, no controls
    if (contentType == ContentType::IntegerNumber) {
        // Nothing may go in front of a leading minus: with -5 and the caret at 0, a digit is
        // refused.
        if (c >= '0' && c <= '9') return !(at == 0 && !text.empty() && text[0] == '-');
        if (c == '-')
            return at == 0 && std::find(text.begin(), text.end(), static_cast<uint32_t>('-')) == text.end();
        return false;
    }
    return true;
}

void InputField::Set(const std::string& t, bool notify) {
    std::vector<uint32_t> kept;
    // Each character is judged against those kept so far, so 1a-2 becomes 12 for IntegerNumber.
    // Refused characters do not count towards the limit.
    for (uint32_t c : Utf8::Decode(t)) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        if (Accepts(kept, kept.size(), c)) kept.push_back(c);
    }
    std::string filtered = Utf8::Encode(kept);
    caret_ = std::clamp(caret_, 0, static_cast<int>(kept.size()));
    if (filtered == text_) {
        // Unchanged text must still reach the label, since Awake depends on this to show what was
        // loaded.
        UpdateLabel();
        return;
    }
    // Replaced only after decoding, because t can be text_ itself, as in the call from Awake.
    // Listeners run last and find the new text in place.
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Changed(std::vector<uint32_t> cps) {
    std::string s = Utf8::Encode(cps);
    blinkStart_ = Time::unscaledTimeAsDouble();
    if (s == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(s);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    if (!focused_) return;
    std::vector<uint32_t> cps = Utf8::Decode(text_);
    bool any = false;
    for (uint32_t c : Utf8::Decode(utf8)) {
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
        size_t at = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cps.size())));
        if (!Accepts(cps, at, c)) continue;
        cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(at), c);
        caret_ = static_cast<int>(at) + 1;
        any = true;
    }
    // One notification covers the whole string, however many characters went in; if all were
    // refused there is none.
    if (any) Changed(std::move(cps));
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);
        t->SetText(text_);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::current())
        es->SetSelectedGameObject(gameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    // An inactive field hears no OnDeselect from the event system; the edit still ends.
    if (focused_) OnDeselect();
}

void InputField::OnPointerDown(UIPointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (d.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Escape can bring it back.
    original_ = text_;
    caret_ = static_cast<int>(Utf8::Length(text_));
    blinkStart_ = Time::unscaledTimeAsDouble();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that deactivates the field again does not
    // cause a second onEndEdit.
    focused_ = false;
    if (Text* t = textComponent.Get()) t->SetCaret(-1, caretColor);
    onEndEdit.Invoke(text_);
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    InputSystem* in = InputSystem::Get();
    std::vector<uint32_t> cps = Utf8::Decode(text_);
    int n = static_cast<int>(cps.size());
    caret_ = std::clamp(caret_, 0, n);
    if (in) {
        if (in->GetKeyDown(KeyCode::Escape)) {
            // The old text is restored before the edit ends, so onEndEdit reports it and not the
            // abandoned one.
            Set(original_, true);
            DeactivateInputField();
            return;
        }
        if (in->GetKeyDown(KeyCode::Return)) {
            DeactivateInputField();
            return;
        }
        bool moved = false;
        if (in->GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) caret_--, moved = true;
        if (in->GetKeyDown(KeyCode::RightArrow) && caret_ < n) caret_++, moved = true;
        if (in->GetKeyDown(KeyCode::Home)) caret_ = 0, moved = true;
        if (in->GetKeyDown(KeyCode::End)) caret_ = n, moved = true;
        if (moved) blinkStart_ = Time::unscaledTimeAsDouble();
        // The caret sits between characters: at 2 in abc, Backspace removes b and Delete removes
        // c. Backspace moves the caret before calling Changed, so listeners see a position that
        // fits the new text.
        if (in->GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
            cps.erase(cps.begin() + caret_ - 1);
            caret_--;
            Changed(cps);
        } else if (in->GetKeyDown(KeyCode::Delete) && caret_ < n) {
            cps.erase(cps.begin() + caret_);
            Changed(cps);
        }
    }
    // Typed text comes after the keys, so it lands at the moved caret. Type decodes text_ afresh,
    // which picks up a deletion made above as well as anything a listener changed. Escape and
    // Return have already left the method, so text arriving in the same frame is not inserted.
    if (EventSystem* es = EventSystem::current(); es && !es->textThisFrame().empty())
        Type(es->textThisFrame());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Text* t = textComponent.Get();
    if (!t) return;
    bool show = focused_;
    if (show && caretBlinkRate > 0) {
        double period = 1.0 / caretBlinkRate;
        // The caret shows during the first half of each period: 0.85 blinks per second make about
        // 1.18 seconds, 0.59 of them visible. Edits and caret moves reset blinkStart_, which keeps
        // it showing while the user is busy.
        double phase = std::fmod(Time::unscaledTimeAsDouble() - blinkStart_, period);
        show = phase < period * 0.5;
    }
    t->SetCaret(show ? caret_ : -1, caretColor);
}

}  // namespace engine
