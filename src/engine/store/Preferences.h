#pragma once
// The preferences store: small named settings (int, float, string) kept in a SQLite
// database in the persistent-data folder, one row a key. Every set is its own
// transaction and is on the disk when the call returns, so a crash loses nothing that
// was set. A key holds one type: a get of a key stored with another type answers the
// default, as a phone's preferences do.
//
// Opening never fails the game. A file that is not a readable database of ours is
// logged, moved aside as "<name>.corrupt" (with its "-wal" as "<name>.corrupt-wal")
// and the store starts empty; a file that cannot be opened at all (locked, folder not
// writable) is left untouched and the store runs in memory for this session, with an
// error line. Keys are always bound as SQL parameters.
//
// Safe to call from any thread.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.db";

    // Creates the file (and its folder) when missing.
    explicit Preferences(const std::string& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // False (and an error line) when the database refused the write.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // False when the store fell back to memory and nothing set will outlive the run.
    bool IsPersistent() const;
    const std::string& Path() const;

    // The game's one store. OpenShared is called once at start-up; when nobody did,
    // the first use opens Folders::PersistentData() + "/" + kFileName. Open and close
    // only while no other thread uses the store.
    static Preferences& Shared();
    static void OpenShared(const std::string& path);
    static void CloseShared();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
