/*
 * Finds resource files under the assets root, keeps loaded assets in a cache keyed by type and
 * path, and runs deferred and background work. Worker threads and the main thread meet only in the
 * two queues behind QueueLock; the cache has no lock of its own. RunDeferred drains both queues,
 * and work that was not ready or was queued meanwhile waits for the next call.
 */
#include "engine/core/Resources.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& RootRef() {
    // Chosen once, on first use: the environment variable, then the compiled-in folder, then
    // "assets". SetAssetsRoot replaces the result.
    static std::string root = [] {
        if (const char* e = std::getenv("DG_ASSETS_DIR")) return std::string(e);
#ifdef DG_ASSETS_DIR
        return std::string(DG_ASSETS_DIR);
#else
        return std::string("assets");
#endif
    }();
    return root;
}
// One lock over the deferred queue and the background jobs: workers post to both.
std::mutex& QueueLock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& DeferredQueue() {
    static std::vector<std::function<void()>> q;
    return q;
}
std::vector<std::future<std::function<void()>>>& BackgroundJobs() {
    static std::vector<std::future<std::function<void()>>> jobs;
    return jobs;
}
}  // namespace

void Resources::SetAssetsRoot(std::string dir) { RootRef() = std::move(dir); }
const std::string& Resources::AssetsRoot() { return RootRef(); }

bool Resources::IsSafeRelativePath(std::string_view p) {
    if (p.empty()) return false;
    if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find(':') != std::string_view::npos)
        return false;
    if (p.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Each part between slashes is compared whole, so "a/../b" is refused while "a..b" passes. The
    // <= lets a path ending in a slash yield one last empty part.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

void Resources::LogUnsafe(std::string_view path) {
    Log::Error("[Resources] refused resource path \"" + std::string(path) +
               "\": it leaves the assets folder");
}

std::string Resources::FindFile(std::string_view resourcePath, const std::vector<std::string>& exts) {
    if (!IsSafeRelativePath(resourcePath)) {
        LogUnsafe(resourcePath);
        return {};
    }
    std::string base = ResourcesRoot() + "/" + std::string(resourcePath);
    std::error_code ec;
    // The order of exts decides which file wins when several exist. Passing ec keeps a file system
    // error from throwing; it just counts as no match.
    for (auto& e : exts) {
        std::string f = base + e;
        if (std::filesystem::is_regular_file(f, ec)) return f;
    }
    return {};
}

std::map<Resources::Key, std::shared_ptr<Asset>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<Asset>> c;
    return c;
}

size_t Resources::UnloadUnusedAssets() {
    size_t n = 0;
    auto& c = Cache();
    // Repeat: dropping one asset can free others it held.
    bool again = true;
    // If a cached material holds a cached texture that sorts before it, the first pass sees two
    // references to the texture and drops only the material; the second pass drops the texture.
    while (again) {
        again = false;
        for (auto it = c.begin(); it != c.end();) {
            if (it->second.use_count() == 1) {
                it = c.erase(it);
                n++;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return n;
}

void Resources::Unload(const std::string& path) {
    auto& c = Cache();
    // The key starts with the type, so the same path may be cached under several types; the full
    // scan drops them all.
    for (auto it = c.begin(); it != c.end();) {
        if (it->first.second == path)
            it = c.erase(it);
        else
            ++it;
    }
}

void Resources::ClearCache() { Cache().clear(); }

void Resources::Defer(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(QueueLock());
    DeferredQueue().push_back(std::move(fn));
}

void Resources::RunInBackground(std::function<std::function<void()>()> work) {
    auto job = std::async(std::launch::async, std::move(work));
    std::lock_guard<std::mutex> lock(QueueLock());
    // The future has to be kept: destroying one that came from std::async would block until the
    // work ended.
    BackgroundJobs().push_back(std::move(job));
}

size_t Resources::BackgroundCount() {
    std::lock_guard<std::mutex> lock(QueueLock());
    return BackgroundJobs().size();
}

void Resources::RunDeferred() {
    // Everything is taken out under the lock and run outside it: the work may queue more.
    std::vector<std::function<void()>> q;
    std::vector<std::future<std::function<void()>>> ready;
    {
        std::lock_guard<std::mutex> lock(QueueLock());
        q.swap(DeferredQueue());
        auto& jobs = BackgroundJobs();
        for (auto it = jobs.begin(); it != jobs.end();) {
            // A zero wait only polls, so unfinished jobs stay queued and the frame is not held up.
            if (it->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                ready.push_back(std::move(*it));
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& f : q) f();
    // Finished jobs were taken out first: a finisher may start new background work.
    std::vector<std::function<void()>> finishers;
    for (auto& job : ready) {
        try {
            // get() rethrows what the worker threw, so one failed job is logged and the rest still
            // finish. An empty function means there is nothing to run here.
            if (auto finish = job.get()) finishers.push_back(std::move(finish));
        } catch (const std::exception& e) {
            Log::Error(std::string("[Resources] background work failed: ") + e.what());
        } catch (...) {
            Log::Error("[Resources] background work failed");
        }
    }
    for (auto& f : finishers) f();
}

std::shared_ptr<TextAsset> TextAsset::LoadResource(const std::string& path) {
    // The empty extension comes last, so a path that already carries its extension is found too.
    std::string f = Resources::FindFile(path, {".txt", ".json", ".bytes", ".ini", ""});
    if (f.empty()) return nullptr;
    std::ifstream in(f, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto a = std::make_shared<TextAsset>();
    a->text = ss.str();
    return a;
}

}  // namespace engine
