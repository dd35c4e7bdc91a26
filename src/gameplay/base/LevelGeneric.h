#pragma once
// A level P whose items share the base C: keeps the items in order of adoption, steps them
// every frame before the level's own work, removes the deleted ones, spawns items and plain
// objects from templates found by resource path (cached for the level's life, a failed load
// included), and forwards pointer input while the level runs.
//
// A level may run one tutorial script at a time (LoadTutorial); it is stepped after the
// items each frame and unloaded when the level ends.
//
// The frame walk compacts the list in place: items are stepped up to the count taken at the
// start, so an item adopted during the walk is first stepped in the next frame, after the
// items kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "gameplay/base/Level.h"
#include "gameplay/base/Tutorial.h"

namespace Base {

template <class P, class C>
class LevelGeneric : public Level {
public:
    std::string templatePath;  // the resource folder that template paths are relative to
    bool autoAddLevelItems = true;

    template <class V>
    void Fields(V& v) {
        Level::Fields(v);
        v("templatePath", templatePath);
        v("autoAddLevelItems", autoAddLevelItems);
    }

    void Awake() override {
        Level::Awake();
        templateCache.clear();
        templateGroups.clear();
        levelItems.clear();
    }
    void OnDestroy() override {
        levelItems.clear();
        tutorial.reset();
    }

    // Adopts every active item in the loaded scenes (when autoAddLevelItems), then takes
    // pointer input.
    void BeginLevel(bool isRefresh) override {
        if (autoAddLevelItems)
            for (C* item : engine::FindObjectsOfType<C>())
                if (item->isActiveAndEnabled()) AddItem(item);
        processTouch = true;
    }

    void EndLevel(bool isRefresh) override {
        processTouch = false;
        std::vector<engine::Ref<C>> items = levelItems;
        for (auto& ref : items)
            if (C* item = ref.Get()) item->EndLevel();
        UnloadTutorial();
    }

    void UpdateLevel(float dt) override {
        const size_t count = levelItems.size();
        size_t write = 0;
        for (size_t i = 0; i < count; ++i) {
            C* item = levelItems[i].Get();
            if (!item) continue;  // its object was destroyed
            if (item->IsDeleted()) {
                item->SetLevel(nullptr);
                item->EndLevel();
                engine::Object::Destroy(item->gameObject());
                continue;
            }
            item->UpdateLevel(dt);
            if (write != i) levelItems[write] = levelItems[i];
            ++write;
        }
        if (write < count) levelItems.erase(levelItems.begin() + write, levelItems.begin() + count);
        if (tutorial) tutorial->Advance(dt);
    }

    void FixedUpdateLevel(float dt) override {
        const size_t count = levelItems.size();
        for (size_t i = 0; i < count && i < levelItems.size(); ++i) {
            C* item = levelItems[i].Get();
            if (item && !item->IsDeleted()) item->FixedUpdateLevel(dt);
        }
    }

    void LateUpdateLevel(float dt) override {
        const size_t count = levelItems.size();
        for (size_t i = 0; i < count && i < levelItems.size(); ++i) {
            C* item = levelItems[i].Get();
            if (item && !item->IsDeleted()) item->LateUpdateLevel(dt);
        }
    }

    // Destroys the objects of the items marked deleted; they leave the list at the next step.
    void Cleanup() override {
        for (auto& ref : levelItems)
            if (C* item = ref.Get(); item && item->IsDeleted()) engine::Object::Destroy(item->gameObject());
    }

    void SetTemplatePath(std::string path) { templatePath = std::move(path); }

    std::shared_ptr<engine::Template> GetTemplate(const std::string& path) {
        auto it = templateCache.find(path);
        if (it != templateCache.end()) return it->second;
        std::string full = templatePath.empty() ? path : templatePath + "/" + path;
        auto t = engine::Resources::Load<engine::Template>(full);
        templateCache[path] = t;  // a miss stays a miss for the level's life
        return t;
    }

    void RegisterTemplateGroup(const std::string& groupName, const std::string& path) {
        templateGroups[groupName].push_back(path);
    }

    C* SpawnRandomGroupItem(const std::string& groupName, engine::Transform* parent) {
        auto it = templateGroups.find(groupName);
        if (it == templateGroups.end() || it->second.empty()) return nullptr;
        const std::string& path = it->second[engine::Random::Range(0, static_cast<int>(it->second.size()))];
        return SpawnItem(path, parent);
    }

    engine::Object* SpawnObject(const std::string& path, engine::Transform* parent) {
        auto t = GetTemplate(path);
        return t ? SpawnObject(*t, parent) : nullptr;
    }
    engine::Object* SpawnObject(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                                engine::Transform* parent) {
        auto t = GetTemplate(path);
        return t ? SpawnObject(*t, position, rotation, parent) : nullptr;
    }
    engine::Object* SpawnObject(const engine::Template& t, engine::Transform* parent) {
        return engine::Instantiate(t, parent);
    }
    engine::Object* SpawnObject(const engine::Template& t, engine::Vec3 position, engine::Quat rotation,
                                engine::Transform* parent) {
        return engine::Instantiate(t, position, rotation, parent);
    }

    C* SpawnItem(const std::string& path, engine::Transform* parent) {
        return Adopt(SpawnObject(path, parent));
    }
    C* SpawnItem(const std::string& path, engine::Vec3 position, engine::Quat rotation,
                 engine::Transform* parent) {
        return Adopt(SpawnObject(path, position, rotation, parent));
    }
    C* SpawnItem(const engine::Template& t, engine::Transform* parent) {
        return Adopt(SpawnObject(t, parent));
    }
    C* SpawnItem(const engine::Template& t, engine::Vec3 position, engine::Quat rotation,
                 engine::Transform* parent) {
        return Adopt(SpawnObject(t, position, rotation, parent));
    }

    // Makes the item this level's (none when this level is not a P), begins it, appends it.
    void AddItem(C* item) {
        if (!item) return;
        item->SetLevel(dynamic_cast<P*>(this));
        item->BeginLevel();
        levelItems.emplace_back(item);
    }

    const std::vector<engine::Ref<C>>& GetLevelItems() const { return levelItems; }

    // Unloads a running tutorial, then loads the script of that name; false (and no
    // tutorial) when there is none.
    bool LoadTutorial(const std::string& name) {
        UnloadTutorial();
        auto t = std::make_unique<Tutorial>(*this);
        if (!t->Load(name)) return false;
        tutorial = std::move(t);
        return true;
    }
    void UnloadTutorial() {
        if (!tutorial) return;
        std::unique_ptr<Tutorial> t = std::move(tutorial);
        t->Unload();
    }
    Tutorial* GetTutorial() const { return tutorial.get(); }

    // Entry points of the scene's pointer-event wiring; ignored unless the level runs.
    void OnPointerDown(const engine::PointerEventData& event) {
        if (processTouch) ProcessPointerDown(event);
    }
    void OnPointerUp(const engine::PointerEventData& event) {
        if (processTouch) ProcessPointerUp(event);
    }
    void OnDrag(const engine::PointerEventData& event) {
        if (processTouch) ProcessDrag(event);
    }

    virtual void ProcessPointerDown(const engine::PointerEventData& event) {}
    virtual void ProcessPointerUp(const engine::PointerEventData& event) {}
    virtual void ProcessDrag(const engine::PointerEventData& event) {}

protected:
    C* Adopt(engine::Object* o) {
        C* item = o ? o->GetComponent<C>() : nullptr;
        AddItem(item);
        return item;
    }

    std::map<std::string, std::shared_ptr<engine::Template>> templateCache;
    std::map<std::string, std::vector<std::string>> templateGroups;
    std::vector<engine::Ref<C>> levelItems;
    bool processTouch = false;
    std::unique_ptr<Tutorial> tutorial;
};

}  // namespace Base
