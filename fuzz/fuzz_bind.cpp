// Bind templates through Context::Process and Context::SetContextBinds. The input's
// first line is a template; each further line "path=value" is written into the
// tree first, so values can hold markers, name each other and be rewritten while
// bound. Checks: the expansion stays within its cap, and binding a template does not
// change what it expands to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "shell/binding/Context.h"
#include "shell/binding/IContextBindable.h"

namespace {

struct Counter : IContextBindable {
    void UpdateBind() override { updates++; }
    void RecreateBinds() override {}
    int updates = 0;
};

void ClearTree() {
    for (const std::string& key : Context::Root->Keys())
        if (key != "scratch") Context::Root->ClearData(key);
    for (const std::string& key : Context::Scratch->Keys()) Context::Scratch->ClearData(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::SetStderr(false);
        Context::Init();
        return true;
    }();
    (void)once;
    if (size > 8192) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t eol = text.find('\n');
    std::string_view tmpl = text.substr(0, eol);
    std::string_view rest = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);

    ClearTree();
    auto write = [](std::string_view lines) {
        while (!lines.empty()) {
            size_t nl = lines.find('\n');
            std::string_view line = lines.substr(0, nl);
            lines = nl == std::string_view::npos ? std::string_view() : lines.substr(nl + 1);
            size_t eq = line.find('=');
            if (eq == std::string_view::npos || eq == 0) continue;
            std::string_view path = line.substr(0, eq), value = line.substr(eq + 1);
            int n = 0;
            // Digits-only values become ints so number formats and int leaves are reached.
            bool digits = !value.empty() && value.size() < 9 &&
                          value.find_first_not_of("0123456789") == std::string_view::npos;
            if (digits) {
                for (char c : value) n = n * 10 + (c - '0');
                Context::Root->SetData(path, n);
            } else {
                Context::Root->SetData(path, value);
            }
        }
    };
    write(rest);

    bool hasError = false;
    std::string out = Context::Root->Process(tmpl, hasError);
    if (out.size() > Context::PROCESS_MAX_LENGTH) std::abort();
    std::string scratchOut = Context::Scratch->Process(tmpl);
    if (scratchOut.size() > Context::PROCESS_MAX_LENGTH) std::abort();
    Context::Root->ProcessOrElse(tmpl, 0);

    Counter counter;
    ContextBinds binds;
    Context::SetContextBinds(binds, &counter, nullptr, "", tmpl);
    Context::SetContextBinds(binds, &counter, Context::Root, "scratch", tmpl);
    // Bound twins hold the same values: binding never changes what a template shows.
    bool hasErrorBound = false;
    if (Context::Root->Process(tmpl, hasErrorBound) != out || hasErrorBound != hasError) std::abort();
    write(rest);  // notifications run into a live subscriber
    Context::RemoveContextBinds(binds, &counter);
    if (!binds.empty()) std::abort();
    ClearTree();
    return 0;
}
