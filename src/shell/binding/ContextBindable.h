#pragma once
// A plain (non-component) subscriber bound to one template: it binds the template
// in ContextBindRoot() at ContextBindPath() and is told through UpdateBind() when a
// value it reads changes. Disposing (or destroying) it ends its subscriptions.
#include <memory>
#include <string>

#include "shell/binding/Context.h"
#include "shell/binding/Disposable.h"
#include "shell/binding/IContextBindable.h"

class ContextBindable : public Disposable, public IContextBindable {
public:
    ~ContextBindable() override;

    void Dispose() override;
    bool IsDisposed() const override { return Disposable::IsDisposed(); }
    // Drops its subscriptions and, unless disposed, binds its template again.
    void RecreateBinds() override;
    virtual std::shared_ptr<Context> ContextBindRoot() const { return Context::Root; }
    virtual std::string ContextBindPath() const { return ""; }
    virtual std::string GetBindString() const = 0;
    bool IsBindAlive() const override { return !IsDisposed(); }

    size_t NumBinds() const { return binds.size(); }

protected:
    ContextBinds binds;
};
