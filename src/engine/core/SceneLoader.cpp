/*
 * Turns scene JSON into object trees, hands them to the world and only then awakes them. Load and
 * LoadFromText do this at once; LoadAsync reads and parses on another thread, and FinishLoads does
 * the building on a later frame. Unloading runs in stages: UnloadAsync marks the scene and
 * destroys its roots, SceneRemoved notes that it has left the world, and CompleteUnloads finishes
 * the operation. Instances of templates and copies of live objects share the last steps, Place and
 * then Awaken.
 */
#include "engine/core/SceneLoader.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"

namespace engine {

// Failures come back in the error field and are not logged here, since this also runs on
// LoadAsync's worker thread; the callers log them.
SceneLoader::ParsedFile SceneLoader::ReadJsonFile(const std::string& path) {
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

std::string SceneLoader::ScenePath(std::string_view name) {
    std::string n(name);
    // "Scenes/Town.json", "Town.json" and "Town" all become "Town", and so name the same file. The
    // path check below sees the stripped name.
    if (n.rfind("Scenes/", 0) == 0) n = n.substr(7);
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") n = n.substr(0, n.size() - 5);
    if (!Resources::IsSafeRelativePath(n)) {
        Log::Error("[Scene] refused scene name \"" + std::string(name) + "\": it leaves the assets folder");
        return {};
    }
    return Resources::AssetsRoot() + "/Scenes/" + n + ".json";
}

Scene* SceneLoader::AddLoadedScene(std::unique_ptr<Scene> s, World::LoadMode mode) {
    if (mode == World::LoadMode::Single) {
        // Runs before the new scene is added, so the new one is not unloaded with the rest.
        // Persistent scenes stay.
        for (auto& old : world_.scenes_)
            if (!old->persistent_ && !old->unloading_) UnloadAsync(old.get());
    }
    s->handle_ = world_.nextSceneHandle_++;
    s->loaded_ = true;
    Scene* p = world_.AddScene(std::move(s));
    // An additive load leaves the active scene alone unless there is none or it is being unloaded.
    if (mode == World::LoadMode::Single || !world_.active_ || world_.active_->unloading_) world_.active_ = p;
    return p;
}

Scene* SceneLoader::Build(const Json& doc, std::string name, const std::string& fileName,
                          World::LoadMode mode) {
    try {
        return BuildUnguarded(doc, std::move(name), fileName, mode);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + fileName + ": " + e.what());
        return nullptr;
    }
}

Scene* SceneLoader::BuildUnguarded(const Json& doc, std::string name, const std::string& fileName,
                                   World::LoadMode mode) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("[Scene] " + fileName + ": expected {\"objects\": [...]}");
        return nullptr;
    }
    ObjectBuilder b(fileName);
    std::vector<std::unique_ptr<Object>> roots;
    for (auto& od : doc["objects"]) {
        auto o = b.Create(od);
        if (o) roots.push_back(std::move(o));
    }
    // An unknown top-level key counts as an error, so it fails the whole load.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") b.AddError(fileName + ": unknown key \"" + it.key() + "\"");
    // Fields are loaded only after every object in the file has been created, and not at all if an
    // error is already recorded.
    if (!b.Failed()) b.LoadFields();
    if (b.Failed()) {
        b.LogErrors();
        return nullptr;  // the built objects are freed without any call
    }
    auto s = std::make_unique<Scene>(std::move(name));
    // The scene has no world yet, so AddRoot does not call TreeEntered for these roots.
    for (auto& r : roots) s->AddRoot(std::move(r));
    Scene* scene = AddLoadedScene(std::move(s), mode);
    // GetRootObjects returns a separate list, so roots added or removed by code that runs during
    // awaking do not disturb this loop.
    for (auto* r : scene->GetRootObjects()) world_.AwakeTree(r);
    return scene;
}

Scene* SceneLoader::Load(std::string_view name, World::LoadMode mode) {
    std::string file = ScenePath(name);
    if (file.empty()) return nullptr;
    ParsedFile pf = ReadJsonFile(file);
    if (!pf.error.empty()) {
        Log::Error("[Scene] " + pf.error);
        return nullptr;
    }
    std::string n(name);
    if (n.rfind("Scenes/", 0) == 0) n = n.substr(7);
    return Build(pf.doc, n, file, mode);
}

Scene* SceneLoader::LoadFromText(const std::string& text, std::string name, World::LoadMode mode) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + name + ": " + e.what());
        return nullptr;
    }
    return Build(doc, name, name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string name, World::LoadMode mode) {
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
        // A future that is already ready sends the refusal through FinishLoads like a failed read,
        // so it too is reported in request order.
        pr.set_value({Json(), "unsafe scene name"});
        p->future = pr.get_future();
    } else {
        std::string file = p->file;
        // launch::async is required: a deferred task would never report ready to the poll in
        // FinishLoads and would block the queue. The lambda holds its own copy of the path and
        // touches no loader state.
        p->future = std::async(std::launch::async, [file] { return ReadJsonFile(file); });
    }
    pendingLoads_.push_back(p);
    return op;
}

void SceneLoader::FinishLoads() {
    // Loads finish in request order.
    while (!pendingLoads_.empty()) {
        auto& p = pendingLoads_.front();
        // Polls without blocking. A slow read at the front holds back later loads even if theirs
        // are done.
        if (p->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
        // Keeps the entry alive past the erase, which leaves p dangling. It is removed before
        // Build because code awoken there may request another load and change the list.
        auto pl = p;
        pendingLoads_.erase(pendingLoads_.begin());
        ParsedFile pf = pl->future.get();
        if (!pf.error.empty()) {
            Log::Error("[Scene] " + pf.error);
            pl->op->Complete(pf.error);
            continue;
        }
        Scene* s = Build(pf.doc, pl->name, pl->file, pl->mode);
        // Set before Complete, so whoever sees the operation done also finds its scene, or null on
        // failure.
        pl->op->scene = s;
        pl->op->Complete(s ? "" : "scene \"" + pl->name + "\" failed to load");
    }
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadAsync(Scene* s) {
    auto op = std::make_shared<AsyncOperation>();
    // These cases return an operation that is already complete: with an error for a null or
    // persistent scene, with an empty message for one already unloading.
    if (!s || s->persistent_ || s->unloading_) {
        op->Complete(s && s->unloading_ ? "" : "scene cannot be unloaded");
        return op;
    }
    // Set first, so that the search for a new active scene below passes this one over and a
    // repeated call destroys nothing twice.
    s->unloading_ = true;
    for (auto& r : s->roots_) Object::Destroy(r.get());
    if (world_.active_ == s) {
        world_.active_ = nullptr;
        for (auto& o : world_.scenes_)
            if (!o->persistent_ && !o->unloading_) {
                world_.active_ = o.get();
                break;
            }
        // With no other ordinary scene left, the persistent one becomes active.
        if (!world_.active_) world_.active_ = world_.persistent_;
    }
    unloadOps_.push_back({s, op});
    return op;
}

void SceneLoader::CompleteUnloads() {
    for (auto it = unloadOps_.begin(); it != unloadOps_.end();) {
        if (it->first == nullptr) {
            it->second->Complete();
            it = unloadOps_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneLoader::SceneRemoved(const Scene* s) {
    // Clearing the pointer marks the unload as ready to complete, and keeps a later scene
    // allocated at the same address from matching it.
    for (auto& [us, op] : unloadOps_)
        if (us == s) us = nullptr;
}

Object* SceneLoader::InstantiateJson(const Json& desc, const std::string& fileName, Transform* parent) {
    try {
        return InstantiateJsonUnguarded(desc, fileName, parent);
    } catch (const std::exception& e) {
        Log::Error("[Scene] " + fileName + ": " + e.what());
        return nullptr;
    }
}

Object* SceneLoader::InstantiateJsonUnguarded(const Json& desc, const std::string& fileName,
                                              Transform* parent) {
    ObjectBuilder b(fileName);
    auto root = b.Create(desc);
    if (root && !b.Failed()) b.LoadFields();
    // Nothing has been placed yet, so a failed description leaves the world unchanged.
    if (!root || b.Failed()) {
        b.LogErrors();
        return nullptr;
    }
    root->SetName(root->name() + "(Clone)");
    return Place(std::move(root), parent);
}

Object* SceneLoader::Place(std::unique_ptr<Object> root, Transform* parent) {
    // Taken before the move, which empties root; the parent or the scene owns the tree from then
    // on.
    Object* r = root.get();
    if (parent)
        parent->gameObject()->AdoptChild(std::move(root));
    else
        (world_.active_ ? world_.active_ : world_.persistent_)->AddRoot(std::move(root));
    return r;
}

Object* SceneLoader::Awaken(Object* root, const std::optional<Pose>& pose) {
    if (!root) return nullptr;
    // The pose is applied before awaking, so Awake code already sees it.
    if (pose) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    if (root->activeInHierarchy()) world_.AwakeTree(root);
    return root;
}

Object* SceneLoader::Instantiate(const Template& t, Transform* parent, const std::optional<Pose>& pose) {
    std::vector<std::string> errors;
    const Object* prepared = t.Prepared(&errors);
    if (!prepared) {
        ObjectBuilder::LogErrors(errors);
        return nullptr;
    }
    // Instance copies the prepared tree, which the template keeps for the next call.
    return Awaken(Place(ObjectBuilder::Instance(*prepared), parent), pose);
}

Object* SceneLoader::Instantiate(const Object& original, Transform* parent, const std::optional<Pose>& pose) {
    return Awaken(Place(ObjectBuilder::Copy(original), parent), pose);
}

}  // namespace engine
