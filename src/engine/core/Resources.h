#pragma once
// Assets loaded by resource path from assets/Resources, with a cache. Each asset
// kind derives from Asset and provides
//     static std::shared_ptr<T> LoadResource(const std::string& resourcePath);
// The cache holds one reference; UnloadUnusedAssets drops what nothing else holds.
// Paths are relative: "../" parts, absolute paths and backslashes are refused.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Asset {
public:
    using IsAssetType = void;
    virtual ~Asset() = default;
    std::string resourcePath;
};

class Resources {
public:
    // The assets folder (holding Resources/, Scenes/, StreamingAssets/).
    static void SetAssetsRoot(std::string dir);
    static const std::string& AssetsRoot();
    static std::string ResourcesRoot() { return AssetsRoot() + "/Resources"; }

    // True for a relative path that stays inside its folder.
    static bool IsSafeRelativePath(std::string_view path);
    // Full file path of a resource with one of the extensions (".json", ...), or
    // empty when none exists or the path is unsafe (logged).
    static std::string FindFile(std::string_view resourcePath, const std::vector<std::string>& extensions);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string key(path);
        auto& cache = Cache();
        auto it = cache.find({std::type_index(typeid(T)), key});
        if (it != cache.end()) return std::static_pointer_cast<T>(it->second);
        if (!IsSafeRelativePath(path)) {
            LogUnsafe(path);
            return nullptr;
        }
        std::shared_ptr<T> a = T::LoadResource(key);
        if (!a) return nullptr;
        a->resourcePath = key;
        cache[{std::type_index(typeid(T)), key}] = a;
        return a;
    }

    // Registers an asset made in code under a path (tests, generated content).
    template <class T>
    static void Add(std::string path, std::shared_ptr<T> a) {
        a->resourcePath = path;
        Cache()[{std::type_index(typeid(T)), path}] = a;
    }

    // Loads on a later frame (the file work is done then, on the main thread).
    template <class T>
    static std::shared_ptr<AsyncResult<std::shared_ptr<T>>> LoadAsync(std::string path) {
        auto op = std::make_shared<AsyncResult<std::shared_ptr<T>>>();
        Defer([op, path] {
            auto a = Load<T>(path);
            op->Finish(a, a ? "" : "could not load \"" + path + "\"");
        });
        return op;
    }

    // Drops every cached asset that nothing else references. Returns how many.
    static size_t UnloadUnusedAssets();
    // Drops one asset from the cache (the holders keep theirs).
    static void Unload(const std::string& path);
    static void ClearCache();
    static size_t CachedCount() { return Cache().size(); }

    // Work queued for the next frame's asynchronous step. Safe to call from any thread (a
    // worker hands its result to the main thread this way); work queued while the step runs
    // waits for the next frame, so it never runs inside the call that queued it.
    static void Defer(std::function<void()> fn);
    // Work for a worker thread (it must touch nothing the main thread uses). What it returns
    // runs on the main thread, in the asynchronous step of the first frame after it is done.
    // Safe to call from any thread.
    static void RunInBackground(std::function<std::function<void()>()> work);
    // The frame's asynchronous step, on the main thread: queued work, then finished
    // background work.
    static void RunDeferred();
    static size_t BackgroundCount();

private:
    static void LogUnsafe(std::string_view path);
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<Asset>>& Cache();
};

// A text asset (".txt", ".json", ".bytes", ".ini").
class TextAsset : public Asset {
public:
    std::string text;
    static std::shared_ptr<TextAsset> LoadResource(const std::string& path);
};

}  // namespace engine
