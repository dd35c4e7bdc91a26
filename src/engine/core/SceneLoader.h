#pragma once
// Engine internal: the world's scene building. Loads scene files (now, or read off the main
// thread and built on a later frame), unloads scenes, and instantiates templates and copies
// of live objects. World's scene and Instantiate calls come here; the rules they keep are in
// World.h.
//
// Whatever is built is complete before anything in it is awoken: every object, component and
// field first, then Awake and OnEnable over the placed tree. A file with any error builds
// nothing (the errors are logged, naming file and field).
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // assets/Scenes/<name>.json; empty (logged) for a name that leaves the assets folder.
    static std::string ScenePath(std::string_view name);
    Scene* Load(std::string_view name, World::LoadMode mode);
    Scene* LoadFromText(const std::string& text, std::string name, World::LoadMode mode);
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string name, World::LoadMode mode);
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene* s);

    // Frame steps, early in the frame: unloads whose scene left the list last frame complete,
    // then the file reads that are done are built, in request order.
    void CompleteUnloads();
    void FinishLoads();
    // The scene left the world's list; its unload completes on the next frame.
    void SceneRemoved(const Scene* s);

    Object* InstantiateJson(const Json& desc, const std::string& fileName, Transform* parent);
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    Object* Instantiate(const Template& t, Transform* parent, const std::optional<Pose>& pose);
    Object* Instantiate(const Object& original, Transform* parent, const std::optional<Pose>& pose);

private:
    struct ParsedFile {
        Json doc;
        std::string error;
    };
    struct PendingLoad {
        std::string name;
        std::string file;
        World::LoadMode mode;
        std::future<ParsedFile> future;
        std::shared_ptr<SceneLoadOperation> op;
    };
    static ParsedFile ReadJsonFile(const std::string& path);
    Scene* AddLoadedScene(std::unique_ptr<Scene> s, World::LoadMode mode);
    Scene* Build(const Json& doc, std::string name, const std::string& fileName, World::LoadMode mode);
    Scene* BuildUnguarded(const Json& doc, std::string name, const std::string& fileName,
                          World::LoadMode mode);
    Object* InstantiateJsonUnguarded(const Json& desc, const std::string& fileName, Transform* parent);
    // Puts a new tree under parent, or at the root of the active scene.
    Object* Place(std::unique_ptr<Object> root, Transform* parent);
    // Moves a placed tree to its pose and awakes it if it is active.
    Object* Awaken(Object* root, const std::optional<Pose>& pose);

    World& world_;
    std::vector<std::shared_ptr<PendingLoad>> pendingLoads_;
    // An unload whose scene has left the list holds a null scene until it completes.
    std::vector<std::pair<const Scene*, std::shared_ptr<AsyncOperation>>> unloadOps_;
};

}  // namespace engine
