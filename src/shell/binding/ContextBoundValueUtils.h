#pragma once
// Process-wide pool of empty subscriber lists, so that binding and re-binding
// (every time a screen is shown or the language changes) reuse lists instead of
// allocating new ones. Main thread only; the pool has no size limit.
#include <memory>
#include <vector>

#include "shell/binding/BindableRef.h"

class ContextBoundValueUtils {
public:
    using BindingList = std::vector<BindableRef>;

    // The last pooled list, or a new one when the pool is empty.
    static std::unique_ptr<BindingList> GetBindingList();
    // Empties the list and puts it back.
    static void ReturnBindingList(std::unique_ptr<BindingList> list);

private:
    static std::vector<std::unique_ptr<BindingList>>& Pool();
};
