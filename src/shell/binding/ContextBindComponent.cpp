/*
 * Feeds values of the binding tree to a component through UpdateValue, either again and again by
 * subscription or once. RefreshContext finds the container and picks the way; work that meets an
 * inactive object is kept as a flag, which OnEnable clears and carries out. The Setup helpers
 * split a source text into template, key and constant, and the matching Get helpers read the key
 * later and fall back on the constant.
 */
#include "shell/binding/ContextBindComponent.h"

#include "engine/core/Object.h"
#include "shell/binding/ContextUtils.h"
#include "shell/binding/NumberFormat.h"

void ContextBindComponent::RefreshContext() {
    if (IsMarkedDestroyed()) {
        DisposeBinds();
        return;
    }
    // Before Context::Init the refresh is dropped, with no flag set to repeat it on enable.
    if (!Context::Root) return;
    // removeAfterBind wins over dynamicBind: a component that destroys itself takes the one-time
    // way below and subscribes to nothing here.
    if (dynamicBind && !removeAfterBind) {
        DisposeBinds();
        std::shared_ptr<Context> container = Context::Root->Exists(FullContextPath());
        // Stored before UpdateBind, which reads it; a missing container stores null, so later
        // updates do nothing until another refresh finds one.
        boundContext = container;
        if (!container) return;
        Context::SetContextBinds(binds, this, Context::Root, FullContextPath(), GetBindString());
        UpdateBind();
        return;
    }
    if (gameObject()->activeInHierarchy() || updateWhileDisabled) {
        if (std::shared_ptr<Context> container = Context::Root->Exists(FullContextPath()))
            UpdateValue(container);
        // Runs even when no container was found, so an active object gets a single try.
        if (removeAfterBind) engine::Object::Destroy(this);
    } else {
        // The whole refresh is put off, so the path is looked up again on enable.
        needsContextRefreshOnEnable = true;
    }
}

void ContextBindComponent::Start() { RefreshContext(); }

void ContextBindComponent::OnEnable() {
    if (needsContextRefreshOnEnable) {
        // Cleared before the call, because RefreshContext may set the flag again.
        needsContextRefreshOnEnable = false;
        RefreshContext();
    } else if (needsRefreshOnEnable) {
        needsRefreshOnEnable = false;
        UpdateBind();
    }
}

void ContextBindComponent::OnDestroy() {
    ContextComponent::OnDestroy();
    DisposeBinds();
}

// While the object is inactive, any number of changes leave one flag and so cost a single
// UpdateValue on enable.
void ContextBindComponent::UpdateBind() {
    if (updateWhileDisabled || gameObject()->activeInHierarchy()) {
        if (boundContext) UpdateValue(boundContext);
    } else {
        needsRefreshOnEnable = true;
    }
}

// Switching off ends the subscriptions first; the refresh then takes the one-time way, which can
// still update the value or destroy the component.
void ContextBindComponent::SetDynamicBind(bool isDynamic) {
    dynamicBind = isDynamic;
    if (!isDynamic) DisposeBinds();
    fullContextDirty = true;
    RefreshContext();
}

std::string ContextBindComponent::RemoveContextStringBrackets(std::string_view text) {
    return ContextUtils::RemoveContextStringBrackets(text);
}

namespace {

// A source text "[key]..." names the key between the brackets; the template is the
// text up to its first "]". True when it has that form.
bool BracketedKey(std::string_view s, std::string& templ, std::string& key) {
    if (s.empty() || s.front() != '[') return false;
    // Text after the first "]" is dropped: "[hp]/10" has close = 3 and gives the template "[hp]"
    // and the key "hp".
    size_t close = s.find(']', 1);
    if (close == std::string_view::npos) return false;
    templ = std::string(s.substr(0, close + 1));
    key = std::string(s.substr(1, close - 1));
    return true;
}

// Sorts a numeric source into constant or key: "5" gives the constant 5 and an empty key, while
// "hp" gives the template "[hp]", the key "hp" and the constant 0. Empty text gives 0 and no key.
template <class T, class Parse>
void SetupNumber(std::string_view s, std::string& templ, std::string& key, T& constant, Parse parse) {
    templ.clear();
    key.clear();
    constant = 0;
    if (s.empty()) return;
    if (auto v = parse(s)) {
        constant = *v;
        return;
    }
    if (BracketedKey(s, templ, key)) return;
    templ = "[" + std::string(s) + "]";
    key = std::string(s);
}

}  // namespace

void ContextBindComponent::SetupOptionalBindFloat(std::string_view s, std::string& templ, std::string& key,
                                                  float& constant) {
    SetupNumber(s, templ, key, constant, [](std::string_view t) { return NumberFormat::ParseFloat(t); });
}

void ContextBindComponent::SetupOptionalBindInt(std::string_view s, std::string& templ, std::string& key,
                                                int& constant) {
    SetupNumber(s, templ, key, constant, [](std::string_view t) { return NumberFormat::ParseInt(t); });
}

// Unlike the numeric forms, a bare "hp" is the constant text "hp", not a key. An empty source is a
// constant too, so it does not lead to orElse later.
void ContextBindComponent::SetupOptionalBindString(std::string_view s, std::string& templ, std::string& key,
                                                   std::optional<std::string>& constant) {
    templ.clear();
    key.clear();
    constant.reset();
    if (!BracketedKey(s, templ, key)) constant = std::string(s);
}

// The constant also answers a failed read; for a source that named a key, SetupOptionalBindFloat
// has left it at 0.
float ContextBindComponent::GetOptionalBindFloat(const std::shared_ptr<Context>& context,
                                                 const std::string& key, float constant) {
    if (key.empty() || !context) return constant;
    float v = 0;
    return context->TryGetValue(key, v) ? v : constant;
}

int ContextBindComponent::GetOptionalBindInt(const std::shared_ptr<Context>& context, const std::string& key,
                                             int constant) {
    if (key.empty() || !context) return constant;
    int v = 0;
    return context->TryGetValue(key, v) ? v : constant;
}

// A bracketed source has no constant, so its failed read ends at orElse.
std::string ContextBindComponent::GetOptionalBindString(const std::shared_ptr<Context>& context,
                                                        const std::string& key,
                                                        const std::optional<std::string>& constant,
                                                        const std::string& orElse) {
    if (key.empty() || !context) return constant.value_or(orElse);
    std::string v;
    return context->TryGetValue(key, v) ? v : constant.value_or(orElse);
}
