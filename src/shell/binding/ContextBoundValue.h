#pragma once
// A leaf that keeps a list of subscribers and tells them, synchronously and in the
// order they subscribed, whenever a different value is written to it. An equal
// value notifies nobody.
//
// A notification is safe against subscribers that subscribe, unsubscribe or ask for
// a re-bind while it runs: a subscriber added meanwhile is updated at once when it
// is added, one removed meanwhile is still updated by this notification and taken
// off right after it, and a re-bind asked for meanwhile runs once it is over.
// Subscribers are held weakly: one that died is skipped and dropped.
#include <algorithm>
#include <memory>

#include "shell/binding/ContextBoundValueUtils.h"
#include "shell/binding/ContextValue.h"
#include "shell/binding/IContextBind.h"
#include "shell/binding/IContextBindable.h"

template <class T>
class ContextBoundValue : public ContextValue<T>, public IContextBind {
public:
    using ContextValue<T>::ContextValue;

    void SetValue(const ContextObject& value) override {
        auto v = ContextValue<T>::Extract(value);
        if (!v || *v == this->data) return;
        this->data = std::move(*v);
        UpdateBind();
    }

    // Subscribes once and returns itself.
    std::shared_ptr<ContextBase> Add(std::string_view, IContextBindable* bindable) override {
        auto self = this->shared_from_this();
        if (!bindable) return self;
        if (!bindings_) {
            bindings_ = ContextBoundValueUtils::GetBindingList();
            bindings_->emplace_back(bindable);
            return self;
        }
        // Subscribing again after an unsubscribe in the same notification keeps the
        // subscription (a subscriber that rebinds inside its update stays bound).
        if (removedBindings_) Erase(*removedBindings_, bindable);
        if (!Contains(*bindings_, bindable)) {
            bindings_->emplace_back(bindable);
            if (updatingBind_) bindable->UpdateBind();
        }
        return self;
    }

    void RemoveBind(IContextBindable* bindable) override {
        if (!bindings_ || !bindable) return;
        if (updatingBind_) {
            if (!Contains(*bindings_, bindable)) return;
            if (!removedBindings_) removedBindings_ = ContextBoundValueUtils::GetBindingList();
            if (!Contains(*removedBindings_, bindable)) removedBindings_->emplace_back(bindable);
            return;
        }
        Erase(*bindings_, bindable);
        DropDeadAndEmptyList();
    }

    // Tells every subscriber (as many as there are when it starts), in order.
    void UpdateBind() {
        if (!bindings_ || updatingBind_) return;
        auto keepAlive = this->weak_from_this().lock();
        {
            updatingBind_ = true;
            struct Finish {
                ContextBoundValue* leaf;
                ~Finish() { leaf->EndNotification(); }
            } finish{this};
            size_t n = bindings_->size();
            for (size_t i = 0; i < n; i++) {
                BindableRef ref = (*bindings_)[i];
                if (IContextBindable* b = ref.Get()) b->UpdateBind();
            }
        }
        if (needRebind_) TriggerRebind();
    }

    // Detaches the subscribers and asks each to bind again (from scratch, into a
    // fresh list). During a notification it waits for the notification's end.
    void TriggerRebind() override {
        if (!bindings_) return;
        if (updatingBind_) {
            needRebind_ = true;
            return;
        }
        needRebind_ = false;
        auto keepAlive = this->weak_from_this().lock();
        auto detached = std::move(bindings_);
        for (size_t i = 0; i < detached->size(); i++) {
            BindableRef ref = (*detached)[i];
            if (IContextBindable* b = ref.Get()) b->RecreateBinds();
        }
        ContextBoundValueUtils::ReturnBindingList(std::move(detached));
    }

    // Live subscribers, for inspection.
    size_t SubscriberCount() const {
        if (!bindings_) return 0;
        return static_cast<size_t>(std::count_if(bindings_->begin(), bindings_->end(),
                                                 [](const BindableRef& r) { return !r.IsDead(); }));
    }

private:
    using BindingList = ContextBoundValueUtils::BindingList;

    static bool Contains(const BindingList& list, const IContextBindable* b) {
        return std::any_of(list.begin(), list.end(), [&](const BindableRef& r) { return r.Refers(b); });
    }
    static void Erase(BindingList& list, const IContextBindable* b) {
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const BindableRef& r) { return r.Refers(b); }),
            list.end());
    }

    void DropDeadAndEmptyList() {
        bindings_->erase(std::remove_if(bindings_->begin(), bindings_->end(),
                                        [](const BindableRef& r) { return r.IsDead(); }),
                         bindings_->end());
        if (bindings_->empty()) ContextBoundValueUtils::ReturnBindingList(std::move(bindings_));
    }

    // Runs also when a subscriber's update throws; the re-bind only after a clean end.
    void EndNotification() {
        updatingBind_ = false;
        if (removedBindings_) {
            for (const BindableRef& r : *removedBindings_)
                bindings_->erase(std::remove_if(bindings_->begin(), bindings_->end(),
                                                [&](const BindableRef& b) { return b.SameAs(r); }),
                                 bindings_->end());
            ContextBoundValueUtils::ReturnBindingList(std::move(removedBindings_));
        }
        DropDeadAndEmptyList();
    }

    std::unique_ptr<BindingList> bindings_;
    std::unique_ptr<BindingList> removedBindings_;
    bool updatingBind_ = false;
    bool needRebind_ = false;
};
