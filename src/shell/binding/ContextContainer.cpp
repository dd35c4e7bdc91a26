/*
 * Wraps a typed value in a new plain leaf and hands it to the virtual AddNodeValue, so the
 * concrete container decides what the key means. On a list, AddIntValue("new", 5) appends a leaf
 * holding 5. An int or float leaf gets its subscribable form only later, through its own Add.
 */
#include "shell/binding/ContextContainer.h"

#include "shell/binding/ContextAny.h"
#include "shell/binding/ContextFloat.h"
#include "shell/binding/ContextInt.h"
#include "shell/binding/ContextString.h"

void ContextContainer::AddStringValue(std::string_view key, std::string value) {
    AddNodeValue(key, std::make_shared<ContextString>(std::move(value)));
}

void ContextContainer::AddIntValue(std::string_view key, int value) {
    AddNodeValue(key, std::make_shared<ContextInt>(value));
}

void ContextContainer::AddFloatValue(std::string_view key, float value) {
    AddNodeValue(key, std::make_shared<ContextFloat>(value));
}

void ContextContainer::AddAnyValue(std::string_view key, ContextObject value) {
    AddNodeValue(key, std::make_shared<ContextAny>(std::move(value)));
}
