/*
 * Supplies the fixture and the subscriber used by the tests of the binding tree. TreeTest empties
 * the shared tree on both sides of a test, so leaves and subscriptions do not leak into the next
 * one. Recorder counts and logs each call and then runs an optional callback, which is where tests
 * put steps that must happen in the middle of a notification.
 */
#pragma once
// A clean binding tree for each test, and a subscriber that records its calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "shell/binding/Context.h"
#include "shell/binding/IContextBindable.h"

namespace bindingtest {

// Root is process-wide: every test starts and ends with only an empty "scratch".
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        Context::Init();
        Clear();
    }
    void TearDown() override {
        Clear();
        engine::Log::SetStderr(true);
    }
    static void Clear() {
        for (const std::string& key : Context::Root->Keys())
            if (key != "scratch") Context::Root->ClearData(key);
        // The scratch container itself stays; only its contents go.
        for (const std::string& key : Context::Scratch->Keys()) Context::Scratch->ClearData(key);
    }
    std::shared_ptr<Context> root() { return Context::Root; }
};

struct Recorder : IContextBindable {
    explicit Recorder(std::string n = "", std::vector<std::string>* l = nullptr)
        : name(std::move(n)), log(l) {}
    void UpdateBind() override {
        // Counted and logged ahead of the callback, so the entry stands even if onUpdate throws or
        // sets off further calls.
        updates++;
        if (log) log->push_back(name);
        if (onUpdate) onUpdate();
    }
    void RecreateBinds() override {
        rebinds++;
        if (log) log->push_back("rebind:" + name);
        if (onRebind) onRebind();
    }
    void Bind(const std::string& tmpl, const std::shared_ptr<Context>& parent = nullptr) {
        Context::SetContextBinds(binds, this, parent, "", tmpl);
    }
    void Unbind() { Context::RemoveContextBinds(binds, this); }

    std::string name;
    std::vector<std::string>* log;
    int updates = 0;
    int rebinds = 0;
    std::function<void()> onUpdate;
    std::function<void()> onRebind;
    ContextBinds binds;
};

}  // namespace bindingtest
