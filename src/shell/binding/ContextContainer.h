#pragma once
#include "shell/binding/Context.h"

// A container that makes the plain leaves for the values written into it.
class ContextContainer : public Context {
public:
    void AddStringValue(std::string_view key, std::string value) override;
    void AddIntValue(std::string_view key, int value) override;
    void AddFloatValue(std::string_view key, float value) override;
    void AddAnyValue(std::string_view key, ContextObject value) override;
};
