#pragma once
// A loaded scene: its root objects in file or creation order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class World;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool persistent() const { return persistent_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    std::vector<Object*> GetRootObjects() const;
    int handle() const { return handle_; }

    // Engine internals.
    void AddRoot(std::unique_ptr<Object> o, int index = -1);
    std::unique_ptr<Object> RemoveRoot(Object* o);

private:
    friend class World;
    friend class SceneLoader;
    friend class WalkOrder;
    World* world_ = nullptr;  // set while the scene is in the world's list
    std::string name_;
    bool loaded_ = false;
    bool persistent_ = false;
    bool unloading_ = false;
    int handle_ = 0;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
