/*
 * Resolves dotted paths in a tree of containers and leaves, expands "[key]" templates against that
 * tree, and subscribes objects to the nodes a template names. Read walks report a missing step,
 * while write walks create containers for it; a leading "/" restarts at Root, which is null until
 * Init has run. Expand and BindWalk parse the same marker syntax, one producing text and the other
 * a list of binds that RemoveContextBinds later undoes. Both recurse into values that hold markers
 * themselves, so one Budget is passed by reference through all rounds of a call.
 */
#include "shell/binding/Context.h"

#include <string>

#include "engine/core/Log.h"
#include "shell/binding/ContextList.h"
#include "shell/binding/ContextMap.h"
#include "shell/binding/IContextBind.h"
#include "shell/binding/NumberFormat.h"
#include "shell/binding/StringUtils.h"

// Ties the cap on an expansion to the one in StringUtils: changing either alone stops the build.
static_assert(Context::PROCESS_MAX_LENGTH == StringUtils::MAX_TEXT_LENGTH);

// Both stay null until Init, so a rooted path used earlier finds nothing and code that starts at
// Root has to test it.
std::shared_ptr<Context> Context::Root;
std::shared_ptr<Context> Context::Scratch;

// Bounds the work of one expansion or binding walk. Nesting alone stops after
// PROCESS_RECURSE_MAX rounds, but a text that names itself twice doubles its work
// at every round; an outside text must not be able to stall the frame that way.
struct Context::Budget {
    // Each innermost marker handled takes one from the count, in nested rounds too. The two flags
    // keep a spent budget and an overlong text from being logged more than once per call.
    static constexpr int kMarkers = 4096;
    int markers = kMarkers;
    bool logged = false;
    bool overflowLogged = false;
};

namespace {

using KeyViews = std::vector<std::string_view>;

bool IsRooted(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string_view StripSlashes(std::string_view path) {
    while (IsRooted(path)) path.remove_prefix(1);
    return path;
}

// Gives at least one key, so keys.back() may be used on the result: "" gives one empty key and
// "a..b" gives "a", "" and "b". The keys are views into path and must not outlive its text.
KeyViews Split(std::string_view path) {
    KeyViews keys;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            keys.push_back(path.substr(start));
            return keys;
        }
        keys.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

KeyViews Views(const std::vector<std::string>& keys) { return KeyViews(keys.begin(), keys.end()); }

// The node a path starts at: Root for a rooted path (whose slashes are removed).
std::shared_ptr<Context> StartOf(const std::shared_ptr<Context>& self, std::string_view& path) {
    // path is changed in place, so the caller goes on with the part after the slashes. "/" leaves
    // it empty with Root as the start, which callers treat as naming the container itself.
    if (!IsRooted(path)) return self;
    path = StripSlashes(path);
    return Context::Root;
}

// Each step takes the direct child of a container ("/" at a step restarts at Root,
// an empty key stays); a step on a leaf or a missing child gives null.
std::shared_ptr<ContextBase> WalkStrict(std::shared_ptr<ContextBase> node, const KeyViews& keys) {
    for (std::string_view key : keys) {
        if (!node) return nullptr;
        std::shared_ptr<Context> c = node->GetContext();
        // Split cuts at dots only, so a later key can carry a slash: "a./b" gives "a" and "/b",
        // and the walk goes on with b under Root, provided a exists.
        if (IsRooted(key)) {
            c = Context::Root;
            key = StripSlashes(key);
        }
        if (!c) return nullptr;
        if (key.empty()) {
            node = c;
            continue;
        }
        std::shared_ptr<ContextBase> child;
        if (!c->TryGetValue(key, child)) return nullptr;
        node = child;
    }
    return node;
}

// The read walk over every key but the last; null when a step is missing.
std::shared_ptr<ContextBase> ReadPrefix(std::shared_ptr<ContextBase> node, const KeyViews& keys) {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. For "a.b.c"
    // it reads a, then b, and leaves c to the caller; for a single key it returns the start node.
    for (size_t i = 0; i + 1 < keys.size() && node; i++) node = Context::ReadLookup(node, keys[i]);
    return node;
}

// Creates whatever is missing. The factory makes the last container alone: Get("a.b", f) on an
// empty tree makes a plain ContextMap for a and calls f for b. A container that exists is returned
// without calling the factory, and a leaf on the way ends the walk with null.
std::shared_ptr<Context> CreatePath(std::shared_ptr<Context> c, const KeyViews& keys,
                                    const Context::Factory& factory) {
    for (size_t i = 0; i < keys.size() && c; i++) {
        bool last = i + 1 == keys.size();
        c = last && factory ? Context::WriteLookup(c, keys[i], factory) : Context::WriteLookup(c, keys[i]);
    }
    return c;
}

// The binding walk's lookup from `start` (already past a leading "/").
std::shared_ptr<ContextBase> BindLookup(const std::shared_ptr<Context>& start, const KeyViews& keys) {
    if (!start) return nullptr;
    if (keys.empty() || (keys.size() == 1 && keys[0].empty())) return start;
    if (keys.size() == 1) {
        std::shared_ptr<ContextBase> child;
        // A single key that is missing falls back to start, but a missing key in a longer path
        // gives null: without a child "a", the path "a" answers start and "a.b" answers null.
        return start->TryGetValue(keys[0], child) ? child : start;
    }
    std::shared_ptr<ContextBase> node = start;
    for (std::string_view key : keys) {
        std::shared_ptr<Context> c = node->GetContext();
        std::shared_ptr<ContextBase> child;
        if (!c || !c->TryGetValue(key, child)) return nullptr;
        node = child;
    }
    return node;
}

// value is reset first, so after a read of a missing path the caller holds zero or an empty string
// instead of what was there before. A path that names just a container, such as "" or "/", fails
// as well.
template <class T>
bool TypedRead(const std::shared_ptr<Context>& self, std::string_view path, T& value) {
    value = T{};
    if (path.empty()) return false;
    std::shared_ptr<Context> start = StartOf(self, path);
    if (!start || path.empty()) return false;
    if (path.find('.') == std::string_view::npos) {
        std::shared_ptr<ContextBase> child;
        return start->TryGetValue(path, child) && child->TryGetValue(path, value);
    }
    KeyViews keys = Split(path);
    std::shared_ptr<ContextBase> node = ReadPrefix(start, keys);
    std::shared_ptr<Context> c = node ? node->GetContext() : nullptr;
    return c && c->TryGetValue(keys.back(), value);
}

}  // namespace

void Context::Init() {
    // A second call keeps the tree, and with it the nodes and binds that others already hold.
    if (Root) return;
    Root = std::make_shared<ContextMap>();
    // Get creates the container, so Scratch and the path "/scratch" lead to the same node.
    Scratch = Root->Get("scratch");
}

// shared_from_this throws unless a shared_ptr already owns the node, so methods that begin with
// Self() cannot run from a constructor or on a node on the stack.
std::shared_ptr<Context> Context::Self() { return std::static_pointer_cast<Context>(shared_from_this()); }

std::shared_ptr<Context> Context::GetContext() { return Self(); }

ContextObject Context::GetItem(std::string_view path) {
    std::shared_ptr<Context> start = StartOf(Self(), path);
    if (!start) return {};
    if (path.empty()) return ContextObject(start);
    if (path.find('.') == std::string_view::npos) {
        std::shared_ptr<ContextBase> child;
        return start->TryGetValue(path, child) ? child->GetValue() : ContextObject();
    }
    KeyViews keys = Split(path);
    std::shared_ptr<ContextBase> node = ReadPrefix(start, keys);
    // The node may be a leaf here, because ReadLookup stays on a leaf. The last key is then passed
    // to the leaf's own GetItem.
    return node ? node->GetItem(keys.back()) : ContextObject();
}

void Context::SetItem(std::string_view path, const ContextObject& value) {
    std::shared_ptr<Context> start = StartOf(Self(), path);
    if (!start) return;
    if (path.empty()) {
        // An empty path names the container itself. A ContextList takes the value under an empty
        // key; for another container the write is dropped.
        if (dynamic_cast<ContextList*>(start.get())) start->SetLeaf("", value);
        return;
    }
    KeyViews keys = Split(path);
    std::shared_ptr<Context> c = start;
    // Containers missing on the way are created, so setting "a.b.c" in an empty tree makes a and b
    // first. A leaf on the way makes c null and the write is dropped, leaving that leaf as it was.
    for (size_t i = 0; i + 1 < keys.size() && c; i++) c = WriteLookup(c, keys[i]);
    if (!c) return;
    // Updating in place comes first because the child may be a node that Bind put there, and
    // replacing it would cut off its subscribers. A new leaf is made just for a key that has no
    // child.
    if (!c->TryUpdate(keys.back(), value)) c->SetLeaf(keys.back(), value);
}

ContextObject Context::GetData(const std::vector<std::string>& keys) {
    std::shared_ptr<ContextBase> node = GetDataNode(keys);
    return node ? node->GetValue() : ContextObject();
}

// Stricter than the read walk behind GetItem: if hp is a leaf, "hp.max" gives null here, whereas
// ReadLookup would stay on hp. The node returned may itself be a leaf.
std::shared_ptr<ContextBase> Context::GetDataNode(std::string_view path) {
    std::shared_ptr<Context> start = StartOf(Self(), path);
    if (!start || path.empty()) return start;
    return WalkStrict(start, Split(path));
}

std::shared_ptr<ContextBase> Context::GetDataNode(const std::vector<std::string>& keys) {
    return WalkStrict(Self(), Views(keys));
}

std::shared_ptr<Context> Context::Get(std::string_view path) { return Get(path, nullptr); }

std::shared_ptr<Context> Context::Get(std::string_view path, const Factory& factory) {
    std::shared_ptr<Context> start = StartOf(Self(), path);
    if (!start || path.empty()) return start;
    return CreatePath(start, Split(path), factory);
}

std::shared_ptr<Context> Context::Get(const std::vector<std::string>& keys) {
    return WriteLookupGetData(Self(), keys);
}

// Looks without creating, and wants a container at each step including the last: the path of a
// leaf gives null although its key is there. An empty key inside the path is looked up like any
// other instead of being skipped.
std::shared_ptr<Context> Context::Exists(std::string_view path) {
    if (path.empty()) return Self();
    if (IsRooted(path)) return Root ? Root->Exists(StripSlashes(path)) : nullptr;
    KeyViews keys = Split(path);
    std::shared_ptr<Context> c = Self();
    for (std::string_view key : keys) {
        std::shared_ptr<ContextBase> child;
        if (!c->TryGetValue(key, child)) return nullptr;
        c = child->GetContext();
        if (!c) return nullptr;
    }
    return c;
}

std::shared_ptr<Context> Context::Exists(const std::vector<std::string>& keys) {
    std::shared_ptr<Context> c = Self();
    for (const std::string& key : keys) {
        std::shared_ptr<ContextBase> child;
        if (!c->TryGetValue(key, child)) return nullptr;
        c = child->GetContext();
        if (!c) return nullptr;
    }
    return c;
}

void Context::ClearData(std::string_view path) {
    std::shared_ptr<Context> start = StartOf(Self(), path);
    if (!start) return;
    KeyViews keys = Split(path);
    // Resolves the parent alone, since the removal is the parent's job. A missing step, or a leaf
    // where the parent should be, leaves the tree unchanged.
    std::shared_ptr<ContextBase> node = ReadPrefix(start, keys);
    std::shared_ptr<Context> c = node ? node->GetContext() : nullptr;
    if (c) c->RemoveKey(keys.back());
}

bool Context::TryGetValue(std::string_view path, float& value) { return TypedRead(Self(), path, value); }

bool Context::TryGetValue(std::string_view path, int& value) { return TypedRead(Self(), path, value); }

bool Context::TryGetValue(std::string_view path, std::string& value) {
    return TypedRead(Self(), path, value);
}

// The lookup that the walks rest on. The base knows no children, so a container that does not
// override it looks empty to them.
bool Context::TryGetValue(std::string_view, std::shared_ptr<ContextBase>& node) {
    node = nullptr;
    return false;
}

ContextObject Context::GetRawValue(std::string_view path) {
    if (path.empty()) return ContextObject(Self());
    if (IsRooted(path)) return Root ? Root->GetRawValue(StripSlashes(path)) : ContextObject();
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        std::shared_ptr<ContextBase> child;
        if (!TryGetValue(path, child)) return GetItem(path);
        return child->GetContext() ? ContextObject(child) : child->GetRawValue("");
    }
    // Cuts at the last dot, so "a.b.c" becomes Exists("a.b") and a raw read of "c". With no dot
    // left, that read ends in the single-key branch. The part before the dot has to consist of
    // containers.
    std::shared_ptr<Context> c = Exists(path.substr(0, dot));
    return c ? c->GetRawValue(path.substr(dot + 1)) : ContextObject();
}

void Context::ReplaceWithBindNode(std::string_view key, std::shared_ptr<ContextBase> node) {
    AddNodeValue(key, std::move(node));
}

void Context::SetLeaf(std::string_view key, const ContextObject& value) {
    switch (value.kind()) {
        case ContextObject::Kind::String:
            AddStringValue(key, *value.AsString());
            break;
        case ContextObject::Kind::Int:
            AddIntValue(key, *value.AsInt());
            break;
        case ContextObject::Kind::Float:
            AddFloatValue(key, *value.AsFloat());
            break;
        default:
            AddAnyValue(key, value);
            break;
    }
}

// True means that the key has a child and the value was passed to it, not that the child took it.
// False sends SetItem on to SetLeaf.
bool Context::TryUpdate(std::string_view key, const ContextObject& value) {
    std::shared_ptr<ContextBase> child;
    if (!TryGetValue(key, child)) return false;
    child->SetValue(value);
    return true;
}

// Nothing is stored at this level, so there is nothing to remove; a container that keeps children
// has to override this for ClearData to have an effect.
void Context::RemoveKey(std::string_view) {}

// Steps without creating: an empty key stays on the node, a missing child gives null, and a step
// on a leaf gives the leaf back, which lets a path run past a value.
std::shared_ptr<ContextBase> Context::ReadLookup(const std::shared_ptr<ContextBase>& context,
                                                 std::string_view key) {
    if (!context) return nullptr;
    if (key.empty()) return context;
    if (IsRooted(key)) {
        key = StripSlashes(key);
        if (!Root || key.empty()) return Root;
        std::shared_ptr<ContextBase> child;
        // After a slash just a container is accepted and a leaf directly under Root gives null;
        // the relative lookup below returns leaves too.
        return Root->TryGetValue(key, child) && child->GetContext() ? child : nullptr;
    }
    std::shared_ptr<Context> c = context->GetContext();
    if (!c) return context;
    std::shared_ptr<ContextBase> child;
    return c->TryGetValue(key, child) ? child : nullptr;
}

std::shared_ptr<Context> Context::WriteLookup(const std::shared_ptr<Context>& context, std::string_view key) {
    return WriteLookup(context, key, nullptr);
}

std::shared_ptr<Context> Context::WriteLookup(const std::shared_ptr<Context>& context, std::string_view key,
                                              const Factory& factory) {
    std::shared_ptr<Context> c = context;
    if (IsRooted(key)) {
        c = Root;
        key = StripSlashes(key);
    }
    if (!c || key.empty()) return c;
    std::shared_ptr<ContextBase> child;
    // An existing leaf is not replaced by a container: its GetContext is null, and callers take
    // that as the end of the path.
    if (c->TryGetValue(key, child)) return child->GetContext();
    std::shared_ptr<Context> made = factory ? factory() : std::make_shared<ContextMap>();
    // A factory may decline with null; nothing is then added under the key.
    if (!made) return nullptr;
    c->AddNodeValue(key, made);
    return made;
}

std::shared_ptr<Context> Context::WriteLookupGetData(const std::shared_ptr<Context>& context,
                                                     const std::vector<std::string>& keys,
                                                     const Factory& factory) {
    return CreatePath(context, Views(keys), factory);
}

// ---- Templates ----

std::string Context::Process(std::string_view value) {
    bool hasError = false;
    return Process(Self(), value, 0, hasError);
}

std::string Context::Process(std::string_view value, bool& hasError) {
    hasError = false;
    return Process(Self(), value, 0, hasError);
}

std::string Context::Process(const std::shared_ptr<Context>& context, std::string_view value,
                             int recurseDepth, bool& hasError) {
    // Separate calls do not draw on each other's budget. recurseDepth lets a caller that is
    // already inside an expansion carry its depth on.
    Budget budget;
    return Expand(context, value, recurseDepth, hasError, budget);
}

// Cuts an expansion that grew past the cap (at a character boundary) and stops the
// rest of the expansion: whatever it would add is past the cap too.
bool Context::CapOutput(std::string& out, std::string_view value, Budget& budget) {
    if (out.size() <= PROCESS_MAX_LENGTH) return false;
    // Steps back over UTF-8 continuation bytes (10xxxxxx). If the byte at the cap is the third of
    // a three-byte character, cut moves back two places and the whole character goes instead of
    // leaving half of it.
    size_t cut = PROCESS_MAX_LENGTH;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) cut--;
    out.resize(cut);
    // With no markers left, a further round that still holds markers returns empty text at once,
    // so the remaining work is short.
    budget.markers = 0;
    budget.logged = true;  // the markers left over are not a fault of their own
    if (!budget.overflowLogged)
        engine::Log::Error("Process has expanded past " + std::to_string(PROCESS_MAX_LENGTH) +
                           " characters, current string: " + std::string(value.substr(0, 256)));
    budget.overflowLogged = true;
    return true;
}

int Context::ProcessOrElse(std::string_view value, int orElse) {
    return NumberFormat::ParseInt(Process(value)).value_or(orElse);
}

// Replaces the innermost markers in one pass from left to right, then runs again on the result
// while markers are left. With i = "2" and a2 = "x", the text "[a[i]]" first becomes "[a2]": the
// outer bracket is copied, [i] is replaced and the final "]" follows as text. The next round turns
// it into "x".
std::string Context::Expand(const std::shared_ptr<Context>& context, std::string_view value, int depth,
                            bool& hasError, Budget& budget) {
    if (depth > PROCESS_RECURSE_MAX) {
        engine::Log::Error("Process has recursed too many times, current string: " + std::string(value));
        return "";
    }
    size_t first = value.find('[');
    if (first == std::string_view::npos || value.find(']') == std::string_view::npos)
        return std::string(value);
    // Tested once per round, after text without markers has been returned untouched. A single
    // round may therefore take the count below zero, by no more than the markers in its own text.
    if (budget.markers <= 0) {
        if (!budget.logged)
            engine::Log::Error("Process has expanded too many markers, current string: " +
                               std::string(value));
        budget.logged = true;
        return "";
    }

    // Clearing the flag loses no failure: a further round is entered only without one, and
    // expansions inside this round report through innerError.
    hasError = false;
    std::string out(value.substr(0, first));
    size_t pos = first;
    bool capped = CapOutput(out, value, budget);
    while (!capped && pos < value.size()) {
        size_t open = value.find('[', pos);
        if (open == std::string_view::npos) {
            out.append(value.substr(pos));
            capped = CapOutput(out, value, budget);
            break;
        }
        size_t close = std::string_view::npos;
        bool nested = false;
        int level = 1;
        // Finds the bracket that matches this one by counting levels, and notes whether another
        // marker opens before it.
        for (size_t i = open + 1; i < value.size(); i++) {
            if (value[i] == '[') {
                level++;
                nested = true;
            } else if (value[i] == ']') {
                if (level == 1) {
                    close = i;
                    break;
                }
                level--;
            }
        }
        if (close == std::string_view::npos) {
            // With no matching bracket the whole rest is text, including complete markers in it:
            // "[a [b]" comes out as it went in.
            out.append(value.substr(pos));
            capped = CapOutput(out, value, budget);
            break;
        }
        out.append(value.substr(pos, open - pos));
        if (nested) {
            // The inner markers are expanded in this pass; the outer one in the next.
            out += '[';
            pos = open + 1;
            continue;
        }
        budget.markers--;
        std::string_view content = value.substr(open + 1, close - open - 1);
        size_t colon = content.find(':');
        size_t at = content.find('@');
        // An "@" counts only before the first colon; after it, it belongs to the format.
        // "[hp@player:0]" looks up the container player and expands "[hp:0]" there.
        if (at != std::string_view::npos && (colon == std::string_view::npos || at < colon)) {
            size_t pathEnd = colon == std::string_view::npos ? content.size() : colon;
            std::shared_ptr<Context> target =
                context ? context->Exists(content.substr(at + 1, pathEnd - at - 1)) : nullptr;
            if (target) {
                std::string marker = "[" + std::string(content.substr(0, at));
                if (colon != std::string_view::npos) marker += ":" + std::string(content.substr(colon + 1));
                marker += "]";
                // A flag of its own: a clean inner marker must not hide an earlier failure.
                bool innerError = false;
                out += Expand(target, marker, depth + 1, innerError, budget);
                if (innerError) hasError = true;
            } else {
                // A space stands in for what was not found. The flag lets this pass finish but
                // prevents another round.
                out += ' ';
                hasError = true;
            }
        } else {
            std::string_view key = content.substr(0, colon);
            bool hasFormat = colon != std::string_view::npos;
            std::string_view format = hasFormat ? content.substr(colon + 1) : std::string_view();
            std::optional<std::string> text = context ? context->GetItem(key).ToText() : std::nullopt;
            // The default in the format is consulted when the key gives no text; a key with empty
            // text keeps it.
            if (!text && hasFormat) text = StringUtils::ExtractDefaultValue(format);
            if (text) {
                // A value may be a template too. It is expanded before the format is applied, so
                // the format works on the final text, and its keys are looked up from context, not
                // from the container the value came from.
                if (text->find('[') != std::string::npos) {
                    bool innerError = false;
                    *text = Expand(context, *text, depth + 1, innerError, budget);
                    if (innerError) hasError = true;
                }
                if (hasFormat) *text = StringUtils::ProcessTextFormat(*text, format);
                out += *text;
            } else {
                out += ' ';
                hasError = true;
            }
        }
        pos = close + 1;
        capped = CapOutput(out, value, budget);
    }
    // The cut may have split a marker, so the text is returned without another round.
    if (capped) return out;

    // A round that changed nothing (a "[" that is only text before a marker) would
    // give the same output in every further round and end as the empty text.
    if (hasError || out == value) return out;
    size_t firstOpen = out.find('[');
    if (firstOpen == std::string::npos) return out;
    size_t lastClose = out.rfind(']');
    if (lastClose != std::string::npos && firstOpen < lastClose)
        return Expand(context, out, depth + 1, hasError, budget);
    return out;
}

// ---- Binding ----

void Context::SetContextBinds(ContextBinds& binds, IContextBindable* bind,
                              const std::shared_ptr<Context>& parentContext, std::string_view contextPath,
                              std::string_view value) {
    // The old subscriptions go first, or dropping the list would leave them registered with no way
    // to undo them. bind must be the object they were made for, since RemoveBind is told which
    // subscriber to remove.
    if (!binds.empty()) RemoveContextBinds(binds, bind);
    ContextBinds list;
    Budget budget;
    BindWalk(bind, parentContext, contextPath, value, list, 0, budget);
    binds = std::move(list);
}

void Context::RemoveContextBinds(ContextBinds& binds, IContextBindable* bind) {
    // Taking the list out first means that a RemoveBind that leads back here finds binds empty.
    // clear() is needed because the contents of a moved-from vector are unspecified.
    ContextBinds taken = std::move(binds);
    binds.clear();
    for (auto& b : taken)
        if (b) b->RemoveBind(bind);
}

void Context::Bind(std::string_view key, IContextBindable* bind, ContextBinds& binds) {
    std::shared_ptr<ContextBase> child;
    // A key without a child gets no subscription, so the data has to be in the tree before the
    // template is bound.
    if (!TryGetValue(key, child)) return;
    std::shared_ptr<ContextBase> node = child->Add(key, bind);
    if (!node) return;
    // Add may answer with another node than child. It has to take the child's place under the key,
    // or later writes through TryUpdate would go to a node without the subscriber.
    ReplaceWithBindNode(key, node);
    // The list shares ownership, so RemoveContextBinds can still reach the node after the tree has
    // dropped it.
    if (auto b = std::dynamic_pointer_cast<IContextBind>(node)) binds.push_back(std::move(b));
}

// Finds the node and subscribes nothing; BindWalk does that through Bind. A null parent means
// Root, and the fallback for a missing single key in BindLookup applies.
std::shared_ptr<ContextBase> Context::GetDataNodeAndBind(const std::shared_ptr<Context>& parentContext,
                                                         std::string_view contextPath) {
    std::shared_ptr<Context> start = parentContext ? parentContext : Root;
    start = StartOf(start, contextPath);
    return BindLookup(start, Split(contextPath));
}

std::shared_ptr<ContextBase> Context::GetDataNodeAndBind(const std::shared_ptr<Context>& parentContext,
                                                         const std::vector<std::string>& keys) {
    std::shared_ptr<Context> start = parentContext ? parentContext : Root;
    KeyViews views = Views(keys);
    // A slash is honoured on the first key alone; on later keys it is part of the name.
    if (!views.empty() && IsRooted(views[0])) {
        start = Root;
        views[0] = StripSlashes(views[0]);
    }
    return BindLookup(start, views);
}

// Follows the markers of value as Expand does, but subscribes bind to the nodes they name and
// collects the binds in list. For "[a[i]]" that is i; the key put together from its value is not
// subscribed. A marker that leads nowhere is skipped without an error, and stopping at the depth
// limit or on a spent budget keeps the binds made so far.
void Context::BindWalk(IContextBindable* bind, std::shared_ptr<Context> parentContext,
                       std::string_view contextPath, std::string_view value, ContextBinds& list, int depth,
                       Budget& budget) {
    if (depth > PROCESS_RECURSE_MAX) {
        engine::Log::Error("SetContextBinds has recursed too many times, current string: " +
                           std::string(value) + ", path: " + std::string(contextPath));
        return;
    }
    if (value.empty()) return;
    if (!parentContext) parentContext = Root;
    if (!parentContext) return;
    std::shared_ptr<Context> context = parentContext;
    if (!contextPath.empty()) {
        std::shared_ptr<ContextBase> node = GetDataNodeAndBind(parentContext, contextPath);
        context = node ? node->GetContext() : nullptr;
    }
    if (!context) return;
    size_t search = value.find('[');
    if (search == std::string_view::npos || value.find(']') == std::string_view::npos) return;

    while (true) {
        size_t open = value.find('[', search);
        if (open == std::string_view::npos) break;
        // A stray "]" before the marker is text.
        size_t close = value.find(']', open);
        if (close == std::string_view::npos) break;
        // With no further "[" inner is npos, which is greater than any close, so the marker counts
        // as innermost.
        size_t inner = value.find('[', open + 1);
        if (inner < close) {
            // Only innermost markers subscribe.
            search = open + 1;
            continue;
        }
        // Tested before each marker, unlike in Expand. The walks further out share the budget and
        // stop at their own next innermost marker.
        if (budget.markers <= 0) {
            if (!budget.logged)
                engine::Log::Error("SetContextBinds has walked too many markers, current string: " +
                                   std::string(value));
            budget.logged = true;
            return;
        }
        budget.markers--;
        std::string_view content = value.substr(open + 1, close - open - 1);
        size_t colon = content.find(':');
        size_t at = content.find('@');
        if (at != std::string_view::npos && (colon == std::string_view::npos || at < colon)) {
            size_t pathEnd = colon == std::string_view::npos ? content.size() : colon;
            std::shared_ptr<ContextBase> node =
                GetDataNodeAndBind(context, content.substr(at + 1, pathEnd - at - 1));
            if (std::shared_ptr<Context> target = node ? node->GetContext() : nullptr) {
                std::string marker = "[" + std::string(content.substr(0, at));
                if (colon != std::string_view::npos) marker += ":" + std::string(content.substr(colon + 1));
                marker += "]";
                BindWalk(bind, target, "", marker, list, depth + 1, budget);
            }
        } else {
            std::string_view key = content.substr(0, colon);
            std::shared_ptr<Context> container;
            size_t lastDot = key.rfind('.');
            // Bind takes a single key, so the path is cut at its last dot: "[a.b]" binds b in the
            // container a. "/a.b" comes this way too, with the slash left for GetDataNodeAndBind;
            // the branch below is for "/a".
            if (lastDot != std::string_view::npos) {
                std::shared_ptr<ContextBase> node = GetDataNodeAndBind(context, key.substr(0, lastDot));
                container = node ? node->GetContext() : nullptr;
                key = key.substr(lastDot + 1);
            } else if (IsRooted(key)) {
                container = Root;
                key = StripSlashes(key);
            } else {
                container = context;
            }
            if (container) {
                container->Bind(key, bind, list);
                // A text value with markers shows other nodes as well, so these are subscribed
                // too. The walk starts from context, matching Expand: if "[a.b]" holds "[c]", c is
                // looked up in context and not in a. A value that names itself is stopped by depth
                // and budget.
                ContextObject v = container->GetItem(key);
                if (const std::string* s = v.AsString(); s && s->find('[') != std::string::npos)
                    BindWalk(bind, context, "", *s, list, depth + 1, budget);
            }
        }
        search = close + 1;
    }
}
