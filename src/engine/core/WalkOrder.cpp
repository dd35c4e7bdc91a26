/*
 * Keeps the components of all scenes in one order, scene by scene and parent before child, by
 * giving each a 64-bit key. Enter and EnterComponent find the neighbours of what arrives, fit keys
 * between them and add the components to the typed lists at once. The walks change later: arrivals
 * wait in walkAdds_ and leavers are only marked until Sync applies both. Sync does nothing while
 * passes_ is above 0, so entering and leaving do not shift a walk that is being run.
 */
#include "engine/core/WalkOrder.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Passes.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Renumbered keys sit this far apart (or closer, for very many components) and a tree that
// enters takes steps of at most kInsertStep: tens of thousands of trees can enter at one
// place before that place runs out of keys.
constexpr uint64_t kRenumberStep = uint64_t{1} << 32;
constexpr uint64_t kInsertStep = uint64_t{1} << 16;
}  // namespace

bool WalkOrder::KeyLess(const Component* a, const Component* b) { return a->walkKey_ < b->walkKey_; }

// ---------------------------------------------------------------- places in the tree

const std::vector<std::unique_ptr<Object>>& WalkOrder::Siblings(const Object* o) const {
    // Scene roots count as siblings of each other, so Before and After treat them like children.
    return o->parent_ ? o->parent_->children_ : o->scene_->roots_;
}

// A scene that is not found gets the index past the end, so Before searches all the scenes and
// After none.
size_t WalkOrder::SceneIndex(const Scene* s) const {
    for (size_t i = 0; i < scenes_.size(); i++)
        if (scenes_[i].get() == s) return i;
    return scenes_.size();
}

namespace {
size_t IndexIn(const std::vector<std::unique_ptr<Object>>& list, const Object* o) {
    // From the back: what enters is most often the newest.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == o) return i;
    return list.size();
}
}  // namespace

// Searches backwards, children ahead of the object's own components, because an object's
// components come first in the order and its subtree follows.
Component* WalkOrder::LastIn(const Object* o) {
    if (!o->inWorld_) return nullptr;
    for (size_t i = o->children_.size(); i-- > 0;)
        if (Component* c = LastIn(o->children_[i].get())) return c;
    for (size_t i = o->components_.size(); i-- > 0;)
        if (o->components_[i]->listed_) return o->components_[i].get();
    return nullptr;
}

Component* WalkOrder::FirstIn(const Object* o) {
    if (!o->inWorld_) return nullptr;
    for (const auto& c : o->components_)
        if (c->listed_) return c.get();
    for (const auto& ch : o->children_)
        if (Component* c = FirstIn(ch.get())) return c;
    return nullptr;
}

// Finds the nearest listed component ahead of o: first in earlier siblings' subtrees, nearest
// first, then among the parent's own components, then the same one level up, and at a root in the
// earlier scenes. Null means that nothing comes before o.
Component* WalkOrder::Before(const Object* o) const {
    for (const Object* node = o;;) {
        const auto& sib = Siblings(node);
        for (size_t i = IndexIn(sib, node); i-- > 0;)
            if (Component* c = LastIn(sib[i].get())) return c;
        if (const Object* p = node->parent_) {
            // A parent's own components come before its children's.
            for (size_t i = p->components_.size(); i-- > 0;)
                if (p->components_[i]->listed_) return p->components_[i].get();
            node = p;
            continue;
        }
        for (size_t s = SceneIndex(node->scene_); s-- > 0;) {
            const auto& roots = scenes_[s]->roots_;
            for (size_t i = roots.size(); i-- > 0;)
                if (Component* c = LastIn(roots[i].get())) return c;
        }
        return nullptr;
    }
}

// The mirror of Before, starting past o's own subtree. A parent's components are not looked at on
// the way up, since they come ahead of o.
Component* WalkOrder::After(const Object* o) const {
    for (const Object* node = o;;) {
        const auto& sib = Siblings(node);
        for (size_t i = IndexIn(sib, node) + 1; i < sib.size(); i++)
            if (Component* c = FirstIn(sib[i].get())) return c;
        if (node->parent_) {
            node = node->parent_;
            continue;
        }
        for (size_t s = SceneIndex(node->scene_) + 1; s < scenes_.size(); s++)
            for (const auto& r : scenes_[s]->roots_)
                if (Component* c = FirstIn(r.get())) return c;
        return nullptr;
    }
}

// ---------------------------------------------------------------- keys

void WalkOrder::Assign(std::span<Component* const> run, const Component* before, const Component* after) {
    // Spreads the run evenly between its neighbours. With keys 100 and 200 around 3 components,
    // the gap is split by 4 into steps of 25, giving 125, 150 and 175. The run must already be in
    // the tree and marked listed, because Renumber finds components through the tree and not
    // through run.
    if (run.empty()) return;
    const uint64_t lo = before ? before->walkKey_ : 0;
    const uint64_t n = run.size() + 1;
    uint64_t step = kInsertStep;
    if (after) {
        step = std::min(step, (after->walkKey_ - lo) / n);
    } else if ((std::numeric_limits<uint64_t>::max() - lo) / n < step) {
        // No room is left below the largest key, so the sum further down would overflow.
        step = 0;
    }
    // The gap is smaller than the number of steps needed, so every listed component gets a new
    // key, the run included.
    if (step == 0) {
        Renumber();
        return;
    }
    for (size_t i = 0; i < run.size(); i++) run[i]->walkKey_ = lo + step * (i + 1);
}

// Visits each object in the world before its children, the same order that Enter uses to collect a
// run; the keys depend on the two agreeing.
template <class F>
void WalkOrder::ForEachListedObject(F&& f) const {
    struct Walker {
        F& f;
        void Visit(const Object* o) {
            if (!o->inWorld_) return;
            f(o);
            for (const auto& ch : o->children_) Visit(ch.get());
        }
    } w{f};
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_) w.Visit(r.get());
}

// Gives new keys in tree order. The relative order of components already listed does not change,
// so the sorted typed lists and walks stay sorted.
void WalkOrder::Renumber() {
    renumbers_++;
    size_t count = 0;
    ForEachListedObject([&](const Object* o) {
        for (const auto& c : o->components_) count += c->listed_ ? 1 : 0;
    });
    // Half the key range at most is used, which leaves room to append after the last component.
    const uint64_t step =
        std::min<uint64_t>(kRenumberStep, (std::numeric_limits<uint64_t>::max() / 2) / (count + 1));
    uint64_t key = 0;
    ForEachListedObject([&](const Object* o) {
        for (const auto& c : o->components_)
            if (c->listed_) c->walkKey_ = key += step;
    });
}

// ---------------------------------------------------------------- typed lists

WalkOrder::TypeRow& WalkOrder::Row(Component* c) {
    // One row per concrete type. checked counts the lists this type has been tested against, so a
    // list created later is tested the next time the row is asked for. The offset from the
    // Component to the cast pointer is the same for all objects of one concrete type, so the cast
    // is done once and later only added.
    auto [it, fresh] = rows_.try_emplace(&typeid(*c));
    TypeRow& row = it->second;
    if (fresh) row.passes = RecordedPasses(typeid(*c));
    while (row.checked < lists_.size()) {
        const uint32_t j = static_cast<uint32_t>(row.checked++);
        if (void* p = CastComponent(c, *lists_[j]->type, lists_[j]->cast))
            row.members.push_back({j, static_cast<char*>(p) - reinterpret_cast<char*>(c)});
    }
    return row;
}

// Inserts by key, so c must have its final key and entries must be sorted.
void WalkOrder::AddToTyped(Component* c) {
    for (const Member& m : Row(c).members) {
        auto& entries = lists_[m.list]->entries;
        auto at =
            std::upper_bound(entries.begin(), entries.end(), c->walkKey_,
                             [](uint64_t k, const ComponentAs& e) { return k < e.component->walkKey_; });
        entries.insert(at, {c, reinterpret_cast<char*>(c) + m.offset});
    }
}

void WalkOrder::RemoveFromTyped(Component* c) {
    for (const Member& m : Row(c).members) {
        auto& entries = lists_[m.list]->entries;
        auto at =
            std::lower_bound(entries.begin(), entries.end(), c->walkKey_,
                             [](const ComponentAs& e, uint64_t k) { return e.component->walkKey_ < k; });
        // When the key does not lead to c, the list is searched from end to end.
        if (at == entries.end() || at->component != c)
            at = std::find_if(entries.begin(), entries.end(),
                              [&](const ComponentAs& e) { return e.component == c; });
        if (at != entries.end()) entries.erase(at);
    }
}

// The first request for a type fills its list from the tree; after that Listed and RemoveFromTyped
// keep it current and a call is only a lookup. The returned list is live, so it changes as
// components enter and leave.
const std::vector<ComponentAs>& WalkOrder::Typed(const std::type_info& type, void* (*cast)(Component*)) {
    auto it = listOf_.find(&type);
    if (it != listOf_.end()) return lists_[it->second]->entries;
    const uint32_t j = static_cast<uint32_t>(lists_.size());
    // Each list has its own allocation, so references handed out earlier stay valid when lists_
    // grows.
    lists_.push_back(std::make_unique<TypedList>(TypedList{&type, cast, {}}));
    listOf_[&type] = j;
    auto& entries = lists_[j]->entries;
    // The tree is walked in key order, so appending leaves the entries sorted.
    ForEachListedObject([&](const Object* o) {
        for (const auto& c : o->components_) {
            if (!c->listed_) continue;
            for (const Member& m : Row(c.get()).members)
                if (m.list == j) entries.push_back({c.get(), reinterpret_cast<char*>(c.get()) + m.offset});
        }
    });
    return entries;
}

// ---------------------------------------------------------------- entering and leaving

void WalkOrder::Listed(Component* c) {
    // Runs after Assign, since the typed lists are sorted by key. The inWalkAdds_ flag keeps a
    // component that leaves and returns before the next Sync from being queued twice.
    AddToTyped(c);
    c->walkPasses_ = Row(c).passes;
    if (!c->inWalkAdds_) {
        c->inWalkAdds_ = true;
        walkAdds_.push_back(c);
    }
}

// The root must already be in its place under its parent or scene, because its neighbours are
// found from there.
void WalkOrder::Enter(Object* root) {
    if (root->inWorld_) return;
    Component* before = Before(root);
    Component* after = After(root);
    std::vector<Component*> run;
    struct Marker {
        std::vector<Component*>& run;
        void Mark(Object* o) {
            o->inWorld_ = true;
            for (const auto& c : o->components_) {
                c->listed_ = true;
                run.push_back(c.get());
            }
            for (const auto& ch : o->children_) Mark(ch.get());
        }
    } marker{run};
    marker.Mark(root);
    // All keys are set before the first component is listed, as Assign may renumber everything.
    Assign(run, before, after);
    for (Component* c : run) Listed(c);
}

void WalkOrder::Leave(Object* root) {
    if (!root->inWorld_) return;
    root->inWorld_ = false;
    for (const auto& c : root->components_) LeaveComponent(c.get());
    for (const auto& ch : root->children_) Leave(ch.get());
}

// For a component added to an object that is already in the world. Its neighbours are sought among
// the object's own components first, then in its children for the one after, and only then outside
// the object.
void WalkOrder::EnterComponent(Component* c) {
    Object* o = c->owner_;
    if (c->listed_ || !o || !o->inWorld_) return;
    const auto& comps = o->components_;
    size_t i = comps.size();
    // With no match, i wraps round to the largest size_t, which the check after the loop catches.
    while (i-- > 0 && comps[i].get() != c) {
    }
    if (i >= comps.size()) return;  // not among its owner's components
    Component* before = nullptr;
    for (size_t k = i; k-- > 0 && !before;)
        if (comps[k]->listed_) before = comps[k].get();
    if (!before) before = Before(o);
    Component* after = nullptr;
    for (size_t k = i + 1; k < comps.size() && !after; k++)
        if (comps[k]->listed_) after = comps[k].get();
    for (size_t k = 0; k < o->children_.size() && !after; k++) after = FirstIn(o->children_[k].get());
    if (!after) after = After(o);
    // Set before Assign, because Renumber passes over components that are not listed.
    c->listed_ = true;
    Component* const run[] = {c};
    Assign(run, before, after);
    Listed(c);
}

// The typed lists lose c at once, but its walk entry stays, marked, until Sync. One that is still
// waiting in walkAdds_ needs no mark, as Sync skips it by listed_.
void WalkOrder::LeaveComponent(Component* c) {
    if (!c->listed_) return;
    RemoveFromTyped(c);
    c->listed_ = false;
    if (c->inWalk_ && !c->walkDrop_) {
        c->walkDrop_ = true;
        walkDrops_++;
    }
}

// Takes c out of every list, walk and queue at once instead of waiting for Sync, so no pointer to
// it remains here.
void WalkOrder::Forget(Component* c) {
    if (cleared_) return;
    if (c->listed_) {
        RemoveFromTyped(c);
        c->listed_ = false;
    }
    if (c->inWalk_) {
        for (auto& w : walks_) w.erase(std::remove(w.begin(), w.end(), c), w.end());
        c->inWalk_ = false;
        // Sync no longer has this entry to erase, so the count of pending drops goes down with it.
        if (c->walkDrop_) walkDrops_--;
        c->walkDrop_ = false;
    }
    if (c->inWalkAdds_) {
        walkAdds_.erase(std::remove(walkAdds_.begin(), walkAdds_.end(), c), walkAdds_.end());
        c->inWalkAdds_ = false;
    }
    if (c->inUnstarted_) {
        unstartedAdds_.erase(std::remove(unstartedAdds_.begin(), unstartedAdds_.end(), c),
                             unstartedAdds_.end());
        c->inUnstarted_ = false;
    }
}

// ---------------------------------------------------------------- the walk

bool WalkOrder::InWalk(const Component* c, int w) {
    switch (static_cast<Walk>(w)) {
        case Walk::All:
            return true;
        case Walk::FixedUpdate:
            return c->walkPasses_ & kFixedUpdatePass;
        case Walk::Update:
            return c->walkPasses_ & kUpdatePass;
        case Walk::LateUpdate:
            return c->walkPasses_ & kLateUpdatePass;
        case Walk::Unstarted:
            // Leaves out those already in the unstarted walk or queued for it, so none is put
            // there twice.
            return !c->started_ && c->awoken_ && !c->inUnstarted_;
    }
    return false;
}

// Both inputs must be sorted by key. Keys 10 and 30 with an added 20 take the merge and give 10,
// 20, 30; an added 40 is simply appended.
void WalkOrder::MergeInto(std::vector<Component*>& walk, const std::vector<Component*>& adds) {
    if (adds.empty()) return;
    if (walk.empty() || KeyLess(walk.back(), adds.front())) {  // all at the end: the usual case
        walk.insert(walk.end(), adds.begin(), adds.end());
        return;
    }
    scratch_.clear();
    scratch_.reserve(walk.size() + adds.size());
    std::merge(walk.begin(), walk.end(), adds.begin(), adds.end(), std::back_inserter(scratch_), KeyLess);
    // The swap leaves the old storage in scratch_ for the next merge.
    walk.swap(scratch_);
}

// Drops go first: a component that left and came back is both marked and queued, so its old entry
// has to go before it is added under its new key.
void WalkOrder::Sync() {
    if (passes_ > 0) return;
    if (walkDrops_ > 0) {
        // Every component in a walk is in the walk of all.
        dropped_.clear();
        std::erase_if(walks_[0], [&](Component* c) {
            if (!c->walkDrop_) return false;
            dropped_.push_back(c);
            return true;
        });
        for (int w = 1; w < kWalks; w++) std::erase_if(walks_[w], [](Component* c) { return c->walkDrop_; });
        // The marks are cleared only now, because the other walks were filtered by them.
        for (Component* c : dropped_) {
            c->walkDrop_ = false;
            c->inWalk_ = false;
            c->inUnstarted_ = false;
        }
        walkDrops_ = 0;
    }
    // Comes after the drops, which clear the inWalk_ it tests, and before the adds; otherwise a
    // component that came back could enter the unstarted walk twice.
    MergeAwoken();
    if (walkAdds_.empty()) return;
    fresh_.clear();
    for (Component* c : walkAdds_) {
        c->inWalkAdds_ = false;
        if (!c->listed_ || c->inWalk_) continue;  // left again before it was walked
        c->inWalk_ = true;
        fresh_.push_back(c);
    }
    walkAdds_.clear();
    // Sorted here and not when queued, since a Renumber in between may have changed the keys.
    std::sort(fresh_.begin(), fresh_.end(), KeyLess);
    for (int w = 0; w < kWalks; w++) {
        picked_.clear();
        for (Component* c : fresh_)
            if (InWalk(c, w)) picked_.push_back(c);
        if (w == static_cast<int>(Walk::Unstarted))
            for (Component* c : picked_) c->inUnstarted_ = true;
        MergeInto(walks_[w], picked_);
    }
}

// Sync tests for the unstarted walk only when a component comes into the walks, so one that awakes
// after that has to be queued separately.
void WalkOrder::Awoken(Component* c) {
    // One waiting to come into the walks is picked up there; one already walked joins here.
    if (!c->listed_ || !c->inWalk_ || c->walkDrop_ || c->started_ || c->inUnstarted_) return;
    c->inUnstarted_ = true;
    unstartedAdds_.push_back(c);
}

void WalkOrder::MergeAwoken() {
    if (unstartedAdds_.empty()) return;
    picked_.clear();
    for (Component* c : unstartedAdds_) {
        if (c->listed_ && c->inWalk_ && !c->started_)
            picked_.push_back(c);
        else
            c->inUnstarted_ = false;  // left, or started, before it was walked
    }
    unstartedAdds_.clear();
    std::sort(picked_.begin(), picked_.end(), KeyLess);
    MergeInto(walks_[static_cast<int>(Walk::Unstarted)], picked_);
}

// While passes_ is above 0 the walk is returned as it stands, without the latest arrivals and with
// leavers still in it.
const std::vector<Component*>& WalkOrder::Get(Walk w) {
    Sync();
    return walks_[static_cast<int>(w)];
}

// Clearing inUnstarted_ along with the entry keeps the flag in step with the walk.
void WalkOrder::DropStarted() {
    if (passes_ > 0) return;
    std::erase_if(walks_[static_cast<int>(Walk::Unstarted)], [](Component* c) {
        if (!c->started_) return false;
        c->inUnstarted_ = false;
        return true;
    });
}

// The flags on the components are left as they are; cleared_ makes a later Forget return before it
// acts on them.
void WalkOrder::Clear() {
    for (auto& w : walks_) w.clear();
    walkAdds_.clear();
    unstartedAdds_.clear();
    walkDrops_ = 0;
    lists_.clear();
    listOf_.clear();
    rows_.clear();
    cleared_ = true;
}

}  // namespace engine
