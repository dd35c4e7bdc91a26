#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Time::Reset() {
    time_ = unscaledTime_ = realtime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inFixed_ = false;
}

// ---------------------------------------------------------------- building objects

namespace {

struct ParsedFile {
    Json doc;
    std::string error;
};

ParsedFile ReadJsonFile(const std::string& path) {
    ParsedFile r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot open " + path;
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        r.doc = Json::parse(ss.str());
    } catch (const std::exception& e) {
        r.error = path + ": " + e.what();
    }
    return r;
}

// Resolves {"ref": "path:Type"} inside the file being built. A path is looked up
// first under the top-level object that holds the reference, then from the file's
// top level; an empty path names that top-level object.
class BuildContext : public LoadContext {
public:
    std::map<std::string, Object*> paths;
    std::string holderTop;

    Handled* ResolveRef(const std::string& ref) override {
        std::string path = ref, type;
        auto colon = ref.rfind(':');
        if (colon != std::string::npos) {
            path = ref.substr(0, colon);
            type = ref.substr(colon + 1);
        }
        Object* o = nullptr;
        if (!holderTop.empty()) {
            auto it = paths.find(path.empty() ? holderTop : holderTop + "/" + path);
            if (it != paths.end()) o = it->second;
        }
        if (!o) {
            auto it = paths.find(path);
            if (it != paths.end()) o = it->second;
        }
        if (!o) return nullptr;
        if (type.empty()) return o;
        for (auto& c : o->components())
            if (type == c->TypeName()) return c.get();
        return nullptr;
    }
};

struct PendingComponent {
    Component* c;
    const Json* desc;
    std::string top;
};

bool ReadRotation(const Json& j, Quat& q) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    if (j.size() == 3)
        q = Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    else
        q = Quat{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}.Normalized();
    return true;
}

bool ReadVec3(const Json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (auto& x : j)
        if (!x.is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

}  // namespace

class ObjectBuilder {
public:
    BuildContext ctx;
    std::vector<PendingComponent> comps;

    std::unique_ptr<Object> Create(const Json& d, const std::string& parentPath, const std::string& top) {
        if (!d.is_object()) {
            ctx.errors.push_back(ctx.file + ": an object entry is not a JSON object");
            return nullptr;
        }
        static const std::set<std::string> known = {"name",      "active",     "tag",     "layer",
                                                    "transform", "components", "children"};
        // A name of another kind is an error below; it must not throw here.
        std::string name =
            d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "Object";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.where = path;
        for (auto it = d.begin(); it != d.end(); ++it)
            if (!known.count(it.key())) ctx.Error(it.key(), "unknown object key");
        if (d.contains("name") && !d["name"].is_string()) ctx.Error("name", "expected a string");
        auto o = std::make_unique<Object>(name);
        if (!ctx.paths.count(path)) ctx.paths[path] = o.get();
        std::string myTop = top.empty() ? path : top;
        if (d.contains("active")) {
            if (d["active"].is_boolean())
                o->active_ = d["active"].get<bool>();
            else
                ctx.Error("active", "expected a boolean");
        }
        if (d.contains("tag") && d["tag"].is_string()) o->tag_ = d["tag"].get<std::string>();
        if (d.contains("layer") && d["layer"].is_number_integer()) o->layer = d["layer"].get<int>();
        if (d.contains("transform")) {
            const Json& t = d["transform"];
            Vec3 v;
            Quat q;
            if (!t.is_object())
                ctx.Error("transform", "expected an object");
            else {
                for (auto it = t.begin(); it != t.end(); ++it) {
                    const std::string& k = it.key();
                    if (k == "position") {
                        if (ReadVec3(*it, v))
                            o->transform_.localPosition_ = v;
                        else
                            ctx.Error("transform.position", "expected [x, y, z]");
                    } else if (k == "rotation") {
                        if (ReadRotation(*it, q))
                            o->transform_.localRotation_ = q;
                        else
                            ctx.Error("transform.rotation", "expected [x, y, z] degrees or [x, y, z, w]");
                    } else if (k == "scale") {
                        if (ReadVec3(*it, v))
                            o->transform_.localScale_ = v;
                        else
                            ctx.Error("transform.scale", "expected [x, y, z]");
                    } else {
                        ctx.Error("transform." + k, "unknown transform key");
                    }
                }
            }
        }
        if (d.contains("components")) {
            const Json& cs = d["components"];
            if (!cs.is_array())
                ctx.Error("components", "expected an array");
            else {
                for (auto& cd : cs) {
                    if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
                        ctx.Error("components", "a component needs a \"type\"");
                        continue;
                    }
                    std::string type = cd["type"].get<std::string>();
                    const ComponentType* t = TypeRegistry::Find(type);
                    if (!t) {
                        ctx.Error("components", "unknown component type \"" + type + "\"");
                        continue;
                    }
                    auto c = t->create();
                    c->owner_ = o.get();
                    c->bornFrame_ = Time::frameCount();
                    if (cd.contains("enabled")) {
                        if (cd["enabled"].is_boolean())
                            c->enabled_ = cd["enabled"].get<bool>();
                        else
                            ctx.Error(type + ".enabled", "expected a boolean");
                    }
                    comps.push_back({c.get(), &cd, myTop});
                    o->components_.push_back(std::move(c));
                    o->ComponentsChanged();
                }
            }
        }
        if (d.contains("children")) {
            const Json& ch = d["children"];
            if (!ch.is_array())
                ctx.Error("children", "expected an array");
            else {
                for (auto& cd : ch) {
                    auto c = Create(cd, path, myTop);
                    if (!c) continue;
                    c->parent_ = o.get();
                    o->children_.push_back(std::move(c));
                }
            }
        }
        return o;
    }

    void LoadFields() {
        for (auto& p : comps) {
            ctx.holderTop = p.top;
            ctx.where = p.c->gameObject()->Path() + ":" + p.c->TypeName();
            const ComponentType* t = TypeRegistry::Find(p.c->TypeName());
            if (t && t->load) t->load(p.c, *p.desc, ctx);
        }
    }

    static std::unique_ptr<Object> CloneTree(const Object& src, CopyContext& ctx,
                                             std::vector<std::pair<const Component*, Component*>>& pairs) {
        auto o = std::make_unique<Object>(src.name());
        o->SetTag(src.tag());
        o->layer = src.layer;
        ctx.remap[&src] = o.get();
        auto& t = o->transform();
        t.SetLocalPositionAndRotation(src.transform().localPosition(), src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        for (auto& c : src.components()) {
            if (c->destroyed()) continue;
            const ComponentType* type = TypeRegistry::Find(c->TypeName());
            if (!type) {
                Log::Error(std::string("[Object] cannot copy unregistered component type ") + c->TypeName());
                continue;
            }
            auto copy = type->create();
            ctx.remap[c.get()] = copy.get();
            pairs.push_back({c.get(), copy.get()});
            copy->owner_ = o.get();
            copy->enabled_ = c->enabled();
            copy->bornFrame_ = Time::frameCount();
            o->components_.push_back(std::move(copy));
            o->ComponentsChanged();
        }
        for (auto& ch : src.children()) {
            if (ch->destroyed()) continue;
            auto cc = CloneTree(*ch, ctx, pairs);
            cc->parent_ = o.get();
            o->children_.push_back(std::move(cc));
        }
        o->active_ = src.activeSelf();
        return o;
    }

    bool Failed() const { return !ctx.errors.empty(); }
    void LogErrors() const {
        for (auto& e : ctx.errors) Log::Error("[Scene] " + e);
    }
};

// ---------------------------------------------------------------- world

struct World::PendingLoad {
    std::string name;
    std::string file;
    LoadMode mode;
    std::future<ParsedFile> future;
    std::shared_ptr<SceneLoadOperation> op;
};

RoutineState::~RoutineState() {
    if (root) root.destroy();
}

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current_) Log::Error("[World] a second world was created; the first is replaced");
    current_ = this;
    Time::Reset();
    auto p = std::make_unique<Scene>("DontDestroyOnLoad");
    p->persistent_ = true;
    p->loaded_ = true;
    p->handle_ = nextSceneHandle_++;
    persistent_ = p.get();
    scenes_.push_back(std::move(p));
    active_ = CreateScene("Untitled");
}

World::~World() {
    routines_.clear();
    for (int pass = 0; pass < 8; pass++) {
        bool any = false;
        for (auto& s : scenes_)
            for (auto& r : s->roots_)
                if (!r->destroyed_) {
                    Object::Destroy(r.get());
                    any = true;
                }
        FlushDestroyed();
        if (!any) break;
    }
    routines_.clear();
    scenes_.clear();
    Resources::ClearCache();
    Time::Reset();
    if (current_ == this) current_ = nullptr;
}

void World::LogException(Component* c, const char* what, const char* message) {
    Log::Error(std::string("[Engine] exception in ") + (c ? c->DebugName() : std::string("?")) + "." + what +
               ": " + message);
}

Scene* World::CreateScene(std::string name) {
    auto s = std::make_unique<Scene>(std::move(name));
    s->loaded_ = true;
    s->handle_ = nextSceneHandle_++;
    Scene* p = s.get();
    scenes_.push_back(std::move(s));
    StructureChanged();
    return p;
}

void World::SetActiveScene(Scene* s) {
    if (s && s->loaded_ && !s->unloading_) active_ = s;
}

Scene* World::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

std::string World::ScenePath(std::string_view name) {
    std::string n(name);
    if (n.rfind("Scenes/", 0) == 0) n = n.substr(7);
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") n = n.substr(0, n.size() - 5);
    if (!Resources::IsSafeRelativePath(n)) {
        Log::Error("[Scene] refused scene name \"" + std::string(name) + "\": it leaves the assets folder");
        return {};
    }
    return Resources::AssetsRoot() + "/Scenes/" + n + ".json";
}

Scene* World::AddLoadedScene(std::unique_ptr<Scene> s, LoadMode mode) {
    if (mode == LoadMode::Single) {
        for (auto& old : scenes_)
            if (!old->persistent_ && !old->unloading_) UnloadSceneAsync(old.get());
    }
    s->handle_ = nextSceneHandle_++;
    s->loaded_ = true;
    Scene* p = s.get();
    scenes_.push_back(std::move(s));
    if (mode == LoadMode::Single || !active_ || active_->unloading_) active_ = p;
    StructureChanged();
    return p;
}

Scene* World::BuildScene(const Json& doc, std::string name, const std::string& fileName, LoadMode mode) {
    try {
        return BuildSceneUnguarded(doc, std::move(name), fileName, mode);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + fileName + ": " + e.what());
        return nullptr;
    }
}

Scene* World::BuildSceneUnguarded(const Json& doc, std::string name, const std::string& fileName,
                                  LoadMode mode) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("[Scene] " + fileName + ": expected {\"objects\": [...]}");
        return nullptr;
    }
    ObjectBuilder b;
    b.ctx.file = fileName;
    std::vector<std::unique_ptr<Object>> roots;
    for (auto& od : doc["objects"]) {
        auto o = b.Create(od, "", "");
        if (o) roots.push_back(std::move(o));
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") b.ctx.errors.push_back(fileName + ": unknown key \"" + it.key() + "\"");
    if (!b.Failed()) b.LoadFields();
    if (b.Failed()) {
        b.LogErrors();
        return nullptr;  // the built objects are freed without any call
    }
    auto s = std::make_unique<Scene>(std::move(name));
    for (auto& r : roots) s->AddRoot(std::move(r));
    Scene* scene = AddLoadedScene(std::move(s), mode);
    for (auto* r : scene->GetRootObjects()) AwakeTree(r);
    return scene;
}

Scene* World::LoadScene(std::string_view name, LoadMode mode) {
    std::string file = ScenePath(name);
    if (file.empty()) return nullptr;
    ParsedFile pf = ReadJsonFile(file);
    if (!pf.error.empty()) {
        Log::Error("[Scene] " + pf.error);
        return nullptr;
    }
    std::string n(name);
    if (n.rfind("Scenes/", 0) == 0) n = n.substr(7);
    return BuildScene(pf.doc, n, file, mode);
}

Scene* World::LoadSceneFromText(const std::string& text, std::string name, LoadMode mode) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + name + ": " + e.what());
        return nullptr;
    }
    return BuildScene(doc, name, name, mode);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string name, LoadMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (name.rfind("Scenes/", 0) == 0) name = name.substr(7);
    op->name = name;
    auto p = std::make_shared<PendingLoad>();
    p->name = name;
    p->mode = mode;
    p->op = op;
    p->file = ScenePath(name);
    if (p->file.empty()) {
        std::promise<ParsedFile> pr;
        pr.set_value({Json(), "unsafe scene name"});
        p->future = pr.get_future();
    } else {
        std::string file = p->file;
        p->future = std::async(std::launch::async, [file] { return ReadJsonFile(file); });
    }
    pendingLoads_.push_back(p);
    return op;
}

void World::FinishPendingLoads() {
    // Loads finish in request order.
    while (!pendingLoads_.empty()) {
        auto& p = pendingLoads_.front();
        if (p->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
        auto pl = p;
        pendingLoads_.erase(pendingLoads_.begin());
        ParsedFile pf = pl->future.get();
        if (!pf.error.empty()) {
            Log::Error("[Scene] " + pf.error);
            pl->op->Complete(pf.error);
            continue;
        }
        Scene* s = BuildScene(pf.doc, pl->name, pl->file, pl->mode);
        pl->op->scene = s;
        pl->op->Complete(s ? "" : "scene \"" + pl->name + "\" failed to load");
    }
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* s) {
    auto op = std::make_shared<AsyncOperation>();
    if (!s || s->persistent_ || s->unloading_) {
        op->Complete(s && s->unloading_ ? "" : "scene cannot be unloaded");
        return op;
    }
    s->unloading_ = true;
    for (auto& r : s->roots_) Object::Destroy(r.get());
    if (active_ == s) {
        active_ = nullptr;
        for (auto& o : scenes_)
            if (!o->persistent_ && !o->unloading_) {
                active_ = o.get();
                break;
            }
        if (!active_) active_ = persistent_;
    }
    unloadOps_.push_back({s, op});
    return op;
}

// ---------------------------------------------------------------- instantiate

Object* World::InstantiateJson(const Json& desc, const std::string& fileName, Transform* parent) {
    try {
        return InstantiateJsonUnguarded(desc, fileName, parent);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + fileName + ": " + e.what());
        return nullptr;
    }
}

Object* World::InstantiateJsonUnguarded(const Json& desc, const std::string& fileName, Transform* parent) {
    ObjectBuilder b;
    b.ctx.file = fileName;
    auto root = b.Create(desc, "", "");
    if (root && !b.Failed()) b.LoadFields();
    if (!root || b.Failed()) {
        b.LogErrors();
        return nullptr;
    }
    root->name_ += "(Clone)";
    Object* r = root.get();
    if (parent)
        parent->gameObject()->AdoptChild(std::move(root));
    else
        (active_ ? active_ : persistent_)->AddRoot(std::move(root));
    StructureChanged();
    return r;
}

Object* World::Instantiate(const Template& t, Transform* parent) {
    Object* r = InstantiateJson(t.root, t.resourcePath, parent);
    if (r && r->activeInHierarchy()) AwakeTree(r);
    return r;
}

Object* World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    Object* r = InstantiateJson(t.root, t.resourcePath, parent);
    if (!r) return nullptr;
    r->transform().SetPositionAndRotation(position, rotation);
    if (r->activeInHierarchy()) AwakeTree(r);
    return r;
}

namespace {
// Copies a live object's tree with references inside the copy remapped to the copy.
std::unique_ptr<Object> CopyTree(const Object& original) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = ObjectBuilder::CloneTree(original, ctx, pairs);
    for (auto& [s, d] : pairs) {
        const ComponentType* type = TypeRegistry::Find(s->TypeName());
        if (type && type->copy) type->copy(s, d, ctx);
    }
    root->SetName(root->name() + "(Clone)");
    return root;
}
}  // namespace

Object* World::Instantiate(const Object& original, Transform* parent) {
    auto root = CopyTree(original);
    Object* r = root.get();
    if (parent)
        parent->gameObject()->AdoptChild(std::move(root));
    else
        (active_ ? active_ : persistent_)->AddRoot(std::move(root));
    StructureChanged();
    if (r->activeInHierarchy()) AwakeTree(r);
    return r;
}

Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent) {
    auto root = CopyTree(original);
    Object* r = root.get();
    if (parent)
        parent->gameObject()->AdoptChild(std::move(root));
    else
        (active_ ? active_ : persistent_)->AddRoot(std::move(root));
    StructureChanged();
    r->transform().SetPositionAndRotation(position, rotation);
    if (r->activeInHierarchy()) AwakeTree(r);
    return r;
}

// ---------------------------------------------------------------- life cycle

namespace {
std::vector<Object*> ChildSnapshot(const Object* o) {
    std::vector<Object*> out;
    out.reserve(o->children().size());
    for (auto& c : o->children()) out.push_back(c.get());
    return out;
}
}  // namespace

void World::AwakeTree(Object* o) {
    if (o->destroyed_ || !o->activeInHierarchy()) return;
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || o->destroyed_ || !o->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && o->activeInHierarchy()) {
            c->enableCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    // A snapshot: a child may move itself elsewhere in its Awake (persistent singletons do).
    for (Object* ch : ChildSnapshot(o)) AwakeTree(ch);
}

void World::OnComponentAttached(Component* c) {
    Object* o = c->owner_;
    if (!o->scene_ || o->destroyed_ || !o->activeInHierarchy()) return;
    c->awoken_ = true;
    Guard(c, "Awake", [&] { c->Awake(); });
    if (c->enabled_ && !c->destroyed_ && !c->enableCalled_ && o->activeInHierarchy()) {
        c->enableCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void World::SetActiveInternal(Object* o, bool active) {
    bool was = o->activeInHierarchy();
    o->active_ = active;
    bool now = o->activeInHierarchy();
    if (was != now) ApplyActiveChange(o, now);
}

void World::ApplyActiveChange(Object* o, bool nowActive) {
    if (nowActive)
        ActivateTree(o);
    else
        DeactivateTree(o);
}

void World::ActivateTree(Object* o) {
    if (!o->active_ || o->destroyed_) return;
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || !o->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && o->activeInHierarchy()) {
            c->enableCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    for (Object* ch : ChildSnapshot(o)) ActivateTree(ch);
}

void World::DeactivateTree(Object* o) {
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        StopRoutinesOf(c);
        if (c->enableCalled_ && !c->destroyed_) {
            c->enableCalled_ = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < o->children_.size(); i++) {
        Object* ch = o->children_[i].get();
        if (ch->active_) DeactivateTree(ch);
    }
}

void World::SetEnabledInternal(Component* c, bool e) {
    c->enabled_ = e;
    Object* o = c->owner_;
    if (!o || !o->scene_ || !o->activeInHierarchy() || o->destroyed_) return;
    if (e) {
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (!c->enableCalled_ && c->enabled_) {
            c->enableCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
    } else if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::QueueDestroy(Object* o) {
    destroyObjects_.push_back(o);
    StructureChanged();
}

void World::QueueDestroy(Component* c) {
    destroyComponents_.push_back(c);
    StructureChanged();
}

namespace {
void CallDestroyHooks(Object* o) {
    for (size_t i = 0; i < o->components().size(); i++) {
        Component* c = o->components()[i].get();
        if (c->enableCalled()) World::Guard(c, "OnDisable", [&] { c->OnDisable(); });
        if (c->awoken()) World::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (size_t i = 0; i < o->children().size(); i++) CallDestroyHooks(o->children()[i].get());
}
}  // namespace

void World::FlushDestroyed() {
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); guard++) {
        auto objs = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        // Decide what to free before freeing anything: an object whose ancestor is
        // also going is freed with it.
        std::vector<Object*> tops;
        for (Object* o : objs) {
            bool covered = false;
            for (Object* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) covered = true;
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        std::vector<Component*> lone;
        for (Component* c : comps)
            if (!c->owner_->destroyed_ && std::find(lone.begin(), lone.end(), c) == lone.end())
                lone.push_back(c);
        for (Component* c : lone) {
            if (c->enableCalled_) Guard(c, "OnDisable", [&] { c->OnDisable(); });
            c->enableCalled_ = false;
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        for (Object* o : tops) CallDestroyHooks(o);
        for (Component* c : lone) c->owner_->RemoveComponentNow(c);
        for (Object* o : tops) {
            if (o->parent_)
                o->parent_->DetachChild(o);
            else if (o->scene_)
                o->scene_->RemoveRoot(o);
        }
        StructureChanged();
    }
    // Scenes whose objects are all gone leave the list.
    for (auto it = scenes_.begin(); it != scenes_.end();) {
        Scene* s = it->get();
        if (s->unloading_ && s->roots_.empty()) {
            s->loaded_ = false;
            for (auto& [us, op] : unloadOps_)
                if (us == s) us = nullptr;  // completed on the next frame
            it = scenes_.erase(it);
            StructureChanged();
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- walking

void World::BuildWalk(Object* o, std::vector<Component*>& out) {
    for (auto& c : o->components_) out.push_back(c.get());
    for (auto& ch : o->children_) BuildWalk(ch.get(), out);
}

const std::vector<Component*>& World::WalkList() {
    if (walkVersion_ != structureVersion_) {
        walk_.clear();
        for (auto& s : scenes_)
            for (auto& r : s->roots_) BuildWalk(r.get(), walk_);
        walkVersion_ = structureVersion_;
    }
    return walk_;
}

const std::vector<ComponentAs>& World::TypedList(const std::type_info& type, void* (*cast)(Component*)) {
    TypedCache& cache = typed_[&type];
    if (cache.version != structureVersion_) {
        cache.entries.clear();
        for (Component* c : WalkList())
            if (void* t = CastComponent(c, type, cast)) cache.entries.push_back({c, t});
        cache.version = structureVersion_;
    }
    return cache.entries;
}

bool World::Live(const Component* c, bool includeInactive) {
    if (c->destroyed_ || c->owner_->destroyed_) return false;
    return includeInactive || c->owner_->activeInHierarchy();
}

void World::ForEachComponent(bool includeInactive, const std::function<void(Component*)>& fn) {
    std::vector<Component*> list = WalkList();
    for (Component* c : list)
        if (Live(c, includeInactive)) fn(c);
}

bool World::Eligible(Component* c) const {
    return !c->destroyed_ && c->enabled_ && c->started_ && c->bornFrame_ < Time::frameCount_ &&
           !c->owner_->destroyed_ && c->owner_->activeInHierarchy();
}

void World::RunStarts() {
    std::vector<Component*> list = WalkList();
    for (Component* c : list) {
        if (c->started_ || c->destroyed_ || !c->enabled_ || !c->awoken_) continue;
        if (c->bornFrame_ >= Time::frameCount_ || c->owner_->destroyed_ || !c->owner_->activeInHierarchy())
            continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

Object* World::Find(std::string_view path) const {
    std::string_view rootName = path.substr(0, path.find('/'));
    std::string_view rest =
        path.size() > rootName.size() ? path.substr(rootName.size() + 1) : std::string_view{};
    for (auto& s : scenes_)
        for (auto& r : s->roots_) {
            if (r->destroyed_ || !r->activeInHierarchy() || r->name_ != rootName) continue;
            if (rest.empty()) return r.get();
            Transform* t = r->transform_.Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
}

namespace {
Object* FindTagIn(Object* o, std::string_view tag) {
    if (o->destroyed() || !o->activeInHierarchy()) return nullptr;
    if (o->tag() == tag) return o;
    for (auto& c : o->children())
        if (Object* f = FindTagIn(c.get(), tag)) return f;
    return nullptr;
}
}  // namespace

Object* World::FindWithTag(std::string_view tag) const {
    for (auto& s : scenes_)
        for (auto& r : s->roots_)
            if (Object* f = FindTagIn(r.get(), tag)) return f;
    return nullptr;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Routine r, Component* host) {
    if (!r.Valid()) return {};
    if (host && (host->destroyed_ || !host->owner_->activeInHierarchy())) {
        Log::Warning("[Engine] routine not started: " + host->DebugName() + " is inactive or destroyed");
        return {};
    }
    auto h = r.Release();
    auto st = std::make_shared<RoutineState>();
    st->root = h;
    st->current = h;
    st->hasHost = host != nullptr;
    st->host = Ref<Component>(host);
    st->hostName = host ? host->DebugName() : "";
    h.promise().state = st.get();
    routines_.push_back(st);
    st->running = true;
    h.resume();
    st->running = false;
    if (h.done()) st->done = true;
    if (st->done || st->stopped) routines_.erase(std::find(routines_.begin(), routines_.end(), st));
    return RoutineHandle(st);
}

void World::StopRoutine(const RoutineHandle& rh) {
    auto st = rh.State();
    if (!st || st->done) return;
    st->stopped = true;
    if (st->running) return;  // freed once it is suspended
    auto it = std::find(routines_.begin(), routines_.end(), st);
    if (it != routines_.end()) routines_.erase(it);
}

void World::StopRoutinesOf(const Component* host) {
    for (auto it = routines_.begin(); it != routines_.end();) {
        RoutineState& s = **it;
        // Compared by handle: the host may already be marked destroyed.
        if (s.hasHost && s.host.GetHandle() == host->GetHandle()) {
            s.stopped = true;
            if (!s.running) {
                it = routines_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

bool World::RoutineWaitReady(const RoutineState& s, bool endOfFrame) const {
    const RoutineWait& w = s.wait;
    using K = RoutineWait::Kind;
    if (endOfFrame) return w.kind == K::EndOfFrame;
    if (w.kind == K::EndOfFrame) return false;
    int64_t f = Time::frameCount_;
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
            return f > w.frame;
        case K::ScaledTime:
            return f > w.frame && Time::time_ >= w.until;
        case K::RealTime:
            return f > w.frame && Time::unscaledTime_ >= w.until;
        case K::Predicate:
            return f > w.frame && (!w.predicate || w.predicate());
        case K::Async:
            return !w.op || w.op->isDone();
        default:
            return true;
    }
}

void World::RunRoutines(bool endOfFrame) {
    auto list = routines_;
    for (auto& sp : list) {
        RoutineState& s = *sp;
        if (s.done || s.stopped) continue;
        if (s.hasHost) {
            Component* h = s.host.Get();
            if (!h || !h->owner_->activeInHierarchy()) {
                s.stopped = true;
                continue;
            }
        }
        bool ready = false;
        try {
            ready = RoutineWaitReady(s, endOfFrame);
        } catch (const std::exception& e) {
            Log::Error("[Engine] routine wait of " + s.hostName + " threw: " + e.what());
            s.stopped = true;
        }
        if (!ready) continue;
        s.wait = {};
        s.running = true;
        s.current.resume();
        s.running = false;
        if (s.root.done()) s.done = true;
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done || s->stopped; }),
        routines_.end());
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("[Engine] exception in routine" + (state ? " of " + state->hostName : std::string()) +
                   ": " + e.what());
    } catch (...) {
        Log::Error("[Engine] unknown exception in routine" +
                   (state ? " of " + state->hostName : std::string()));
    }
}

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait w) {
    auto& st = h.promise().state;
    if (!st) {
        Log::Error("[Engine] a routine waited without being started; use StartRoutine");
        return;
    }
    w.frame = Time::frameCount();
    st->wait = std::move(w);
    st->current = h;
}
template <RoutineWait::Kind K>
void SimpleWait<K>::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = K;
    if constexpr (K == RoutineWait::Kind::ScaledTime) w.until = Time::timeAsDouble() + seconds;
    if constexpr (K == RoutineWait::Kind::RealTime) w.until = Time::unscaledTimeAsDouble() + seconds;
    SetWait(h, std::move(w));
}
template struct SimpleWait<RoutineWait::Kind::NextFrame>;
template struct SimpleWait<RoutineWait::Kind::EndOfFrame>;
template struct SimpleWait<RoutineWait::Kind::ScaledTime>;
template struct SimpleWait<RoutineWait::Kind::RealTime>;
}  // namespace detail

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = predicate;
    detail::SetWait(h, std::move(w));
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Async;
    w.op = op;
    detail::SetWait(h, std::move(w));
}

// ---------------------------------------------------------------- application events

void World::SendApplicationPause(bool paused) {
    ForEachComponent(false, [&](Component* c) {
        if (c->enabled_ && c->awoken_) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    });
}

void World::SendApplicationFocus(bool focused) {
    ForEachComponent(false, [&](Component* c) {
        if (c->enabled_ && c->awoken_)
            Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    });
}

void World::SendApplicationQuit() {
    ForEachComponent(true, [&](Component* c) {
        if (c->awoken_) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    });
}

// ---------------------------------------------------------------- the frame

void World::Tick() {
    double now = clock_->Now();
    double unscaled = lastNow_ < 0 ? 0.0 : std::max(0.0, now - lastNow_);
    lastNow_ = now;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = static_cast<float>(unscaled);
    Time::unscaledTime_ += unscaled;
    Time::realtime_ = now;
    double scaled = std::min(unscaled, static_cast<double>(Time::maximumDeltaTime_)) * Time::timeScale_;
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::time_ += scaled;

    onPollInput.Invoke();

    // Unload operations whose scene left the list last frame complete now.
    for (auto it = unloadOps_.begin(); it != unloadOps_.end();) {
        if (it->first == nullptr) {
            it->second->Complete();
            it = unloadOps_.erase(it);
        } else {
            ++it;
        }
    }
    Resources::RunDeferred();
    FinishPendingLoads();
    onAsyncStep.Invoke();

    RunStarts();

    fixedAccumulator_ += scaled;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime_ && steps < kMaxFixedSteps) {
        Time::inFixed_ = true;
        std::vector<Component*> list = WalkList();
        for (Component* c : list)
            if (Eligible(c)) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        Time::inFixed_ = false;
        fixedAccumulator_ -= Time::fixedDeltaTime_;
        steps++;
    }
    if (fixedAccumulator_ >= Time::fixedDeltaTime_) fixedAccumulator_ = 0;  // drop what cannot be caught up

    {
        std::vector<Component*> list = WalkList();
        for (Component* c : list)
            if (Eligible(c)) Guard(c, "Update", [&] { c->Update(); });
    }
    RunRoutines(false);
    {
        std::vector<Component*> list = WalkList();
        for (Component* c : list)
            if (Eligible(c)) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
    FlushDestroyed();
    onRender.Invoke();
    RunRoutines(true);
    FlushDestroyed();
    onPresent.Invoke();
    clock_->EndFrame();
}

void World::Run(int64_t maxFrames) {
    for (int64_t i = 0; (maxFrames <= 0 || i < maxFrames) && !quitRequested_; i++) Tick();
}

}  // namespace engine
