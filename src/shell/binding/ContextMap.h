#pragma once
#include <map>

#include "shell/binding/ContextContainer.h"

// Named children.
class ContextMap : public ContextContainer {
public:
    std::vector<std::string> Keys() override;
    // Stores the node under the key, replacing any child there (the replaced child
    // and its subscribers are not told).
    void AddNodeValue(std::string_view key, std::shared_ptr<ContextBase> node) override;
    // Asks every child, over a copy of the children taken first.
    void TriggerRebind() override;
    void RemoveKey(std::string_view key) override;
    using Context::TryGetValue;
    bool TryGetValue(std::string_view key, std::shared_ptr<ContextBase>& node) override;

    size_t Count() const { return data_.size(); }

private:
    std::map<std::string, std::shared_ptr<ContextBase>, std::less<>> data_;
};
