/*
 * Lends out subscriber lists and takes them back emptied; clearing keeps a vector's capacity, so a
 * reused list can often take subscribers without allocating.
 */
#include "shell/binding/ContextBoundValueUtils.h"

std::vector<std::unique_ptr<ContextBoundValueUtils::BindingList>>& ContextBoundValueUtils::Pool() {
    static std::vector<std::unique_ptr<BindingList>> pool;
    return pool;
}

std::unique_ptr<ContextBoundValueUtils::BindingList> ContextBoundValueUtils::GetBindingList() {
    auto& pool = Pool();
    if (pool.empty()) return std::make_unique<BindingList>();
    auto list = std::move(pool.back());
    pool.pop_back();
    return list;
}

// Takes ownership, which leaves the caller's pointer null; the leaves read that as having no
// subscribers.
void ContextBoundValueUtils::ReturnBindingList(std::unique_ptr<BindingList> list) {
    if (!list) return;
    list->clear();
    Pool().push_back(std::move(list));
}
