#pragma once
// The embedded cloud: one SQLite file (by default "cloud.db" in the persistent-data folder)
// holding the database's nodes, the accounts, their identities, the default app's session
// and the local sign-in providers' accounts. All of its work runs on one worker thread, in
// the order posted; what a job answers goes back to the main thread through tasks.
//
// Opening never stops the game: a file that is not a readable database of ours is moved
// aside as "<name>.corrupt" and a fresh one started; one that cannot be opened at all
// leaves the cloud in memory for the run, with an error line.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/online/AuthUser.h"
#include "engine/online/SerialWorker.h"

struct sqlite3;

namespace engine::online {

class LocalAccountStore;
class LocalNodeStore;

class LocalCloudFile {
public:
    static constexpr const char* kFileName = "cloud.db";

    explicit LocalCloudFile(const std::string& path);
    ~LocalCloudFile();
    LocalCloudFile(const LocalCloudFile&) = delete;
    LocalCloudFile& operator=(const LocalCloudFile&) = delete;

    // Runs the job on the worker thread, after every job posted before it.
    void Post(std::function<void(LocalCloudFile&)> job);
    // Waits until the jobs posted so far have run.
    void Flush() { worker_->Flush(); }

    // On the worker thread only.
    LocalNodeStore& nodes() { return *nodes_; }
    LocalAccountStore& accounts() { return *accounts_; }

    bool IsPersistent() const { return persistent_; }
    bool IsUsable() const { return usable_; }
    const std::string& Path() const { return path_; }
    // The default app's user as an earlier run left it signed in, read at open.
    struct SavedSession {
        AuthUser user;
        std::string token;
    };
    const std::optional<SavedSession>& SavedDefaultSession() const { return saved_; }

private:
    enum class Opened { Ok, Corrupt, Failed };
    Opened TryOpen(const std::string& file);
    void Close();
    void MoveAside();
    // Ends the reads that statements left open (after each job).
    void EndReads();

    std::string path_;
    bool persistent_ = false;
    bool usable_ = false;
    sqlite3* db_ = nullptr;
    std::unique_ptr<LocalNodeStore> nodes_;
    std::unique_ptr<LocalAccountStore> accounts_;
    std::optional<SavedSession> saved_;
    // Last, so that it stops (finishing its jobs) before the stores and the file close.
    std::unique_ptr<SerialWorker> worker_;
};

}  // namespace engine::online
