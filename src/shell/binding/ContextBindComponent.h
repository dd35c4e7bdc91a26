#pragma once
// Base of the binders: a component that renders a template of the binding tree into
// its element, read in the container at its full context path.
//
// With dynamicBind (and not removeAfterBind) it subscribes to every leaf that
// GetBindString() reads and renders again, synchronously inside the write, whenever
// one changes; otherwise it renders once per refresh. It first refreshes in its first
// frame. While its object is inactive it keeps its subscriptions and renders the last
// change once it is enabled again (unless updateWhileDisabled renders at once).
#include <optional>
#include <string>
#include <string_view>

#include "shell/binding/Context.h"
#include "shell/binding/ContextComponent.h"
#include "shell/binding/IContextBindable.h"

class ContextBindComponent : public ContextComponent, public IContextBindable {
public:
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("dynamicBind", dynamicBind);
        v("updateWhileDisabled", updateWhileDisabled);
        v("removeAfterBind", removeAfterBind);
    }

    bool dynamicBind = false;
    bool updateWhileDisabled = false;
    bool removeAfterBind = false;

    void RefreshContext() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // A leaf it reads changed.
    void UpdateBind() override;
    void RecreateBinds() override { ContextComponent::RecreateBinds(); }
    bool IsBindAlive() const override { return !IsMarkedDestroyed(); }
    virtual std::string GetBindString() = 0;
    // Renders into the element.
    virtual void UpdateValue(const std::shared_ptr<Context>& context) = 0;

    size_t NumActiveBinds() const { return binds.size(); }
    void DisposeBinds() { Context::RemoveContextBinds(binds, this); }
    void SetDynamicBind(bool isDynamic);
    static std::string RemoveContextStringBrackets(std::string_view text);

    bool NeedsRefreshOnEnable() const { return needsRefreshOnEnable; }
    const std::shared_ptr<Context>& BoundContext() const { return boundContext; }

    // Optional binds: a source text that is a constant or names one key (see the
    // .cpp). `templ` receives the template to subscribe with (empty for a constant).
    static void SetupOptionalBindFloat(std::string_view s, std::string& templ, std::string& key,
                                       float& constant);
    static void SetupOptionalBindInt(std::string_view s, std::string& templ, std::string& key, int& constant);
    static void SetupOptionalBindString(std::string_view s, std::string& templ, std::string& key,
                                        std::optional<std::string>& constant);
    static float GetOptionalBindFloat(const std::shared_ptr<Context>& context, const std::string& key,
                                      float constant);
    static int GetOptionalBindInt(const std::shared_ptr<Context>& context, const std::string& key,
                                  int constant);
    static std::string GetOptionalBindString(const std::shared_ptr<Context>& context, const std::string& key,
                                             const std::optional<std::string>& constant,
                                             const std::string& orElse = "");

protected:
    ContextBinds binds;
    bool needsRefreshOnEnable = false;
    bool needsContextRefreshOnEnable = false;
    std::shared_ptr<Context> boundContext;
};
