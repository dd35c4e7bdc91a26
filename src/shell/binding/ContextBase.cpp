/*
 * Builds the fallback reads on the virtual TryGetValue overloads, so a node type that overrides
 * those gets the OrElse methods with no further code. On a node that overrides nothing, writes are
 * dropped without a sign and a fallback read gives orElse.
 */
#include "shell/binding/ContextBase.h"

ContextObject ContextBase::GetItem(std::string_view) { return {}; }

void ContextBase::SetItem(std::string_view, const ContextObject&) {}

ContextObject ContextBase::GetValue() const { return {}; }

void ContextBase::SetValue(const ContextObject&) {}

// The node must already be owned by a shared pointer, else shared_from_this throws.
std::shared_ptr<ContextBase> ContextBase::GetContextBase() { return shared_from_this(); }

std::shared_ptr<Context> ContextBase::GetContext() { return nullptr; }

std::vector<std::string> ContextBase::Keys() { return {}; }

std::shared_ptr<Context> ContextBase::Exists(std::string_view) { return nullptr; }

std::shared_ptr<Context> ContextBase::Exists(const std::vector<std::string>&) { return nullptr; }

// Subscribes nothing; returning the node itself lets a caller store the result back without a
// change to the tree.
std::shared_ptr<ContextBase> ContextBase::Add(std::string_view, IContextBindable*) {
    return shared_from_this();
}

ContextObject ContextBase::GetRawValue(std::string_view key) { return GetItem(key); }

void ContextBase::AddStringValue(std::string_view, std::string) {}

void ContextBase::AddIntValue(std::string_view, int) {}

void ContextBase::AddFloatValue(std::string_view, float) {}

void ContextBase::AddAnyValue(std::string_view, ContextObject) {}

void ContextBase::AddNodeValue(std::string_view, std::shared_ptr<ContextBase>) {}

// The output is set on failure too, so a caller's earlier value does not survive a failed read.
bool ContextBase::TryGetValue(std::string_view, float& value) {
    value = 0;
    return false;
}

bool ContextBase::TryGetValue(std::string_view, int& value) {
    value = 0;
    return false;
}

bool ContextBase::TryGetValue(std::string_view, std::string& value) {
    value.clear();
    return false;
}

// v starts without a value and is read only after TryGetValue has returned true.
float ContextBase::GetValueOrElse(std::string_view key, float orElse) {
    float v;
    return TryGetValue(key, v) ? v : orElse;
}

int ContextBase::GetValueOrElse(std::string_view key, int orElse) {
    int v;
    return TryGetValue(key, v) ? v : orElse;
}

std::string ContextBase::GetValueOrElse(std::string_view key, std::string orElse) {
    std::string v;
    return TryGetValue(key, v) ? v : orElse;
}

// A null orElse counts as the empty text, since building a std::string from a null pointer is
// undefined.
std::string ContextBase::GetValueOrElse(std::string_view key, const char* orElse) {
    return GetValueOrElse(key, std::string(orElse ? orElse : ""));
}

// With "" stored and "none" as orElse this gives "none", where GetValueOrElse gives "".
std::string ContextBase::GetNonEmptyStringOrElse(std::string_view key, std::string orElse) {
    std::string v;
    return TryGetValue(key, v) && !v.empty() ? v : orElse;
}
