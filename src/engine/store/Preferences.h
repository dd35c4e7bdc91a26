#pragma once
// The preferences store: small named settings (int, float, string) kept in a SQLite
// database in the persistent-data folder, one row a key. Every set is its own
// transaction and is on the disk when the call returns, so a crash loses nothing that
// was set. A key holds one type: a get of a key stored with another type answers the
// default, as a phone's preferences do.
//
// Opening never fails the game. A file that is not a sound database of ours is salvaged:
// every row that still reads (row by row, past damaged pages: PreferencesSalvage.h) goes
// into a fresh store that is renamed over it, and the damaged file (with its "-wal") is
// kept as "<name>.corrupt", or ".corrupt.1", ".corrupt.2", ... whichever name is free, so
// an earlier copy is never overwritten. One error line tells how many rows were kept and
// how many lost (the store counts its rows beside them for this). A file that cannot be
// opened at all (locked, folder not writable) or is no file (a folder, a named pipe, a
// device) is left untouched and the store runs in memory for this session, with an error
// line (and with the salvaged rows, when only writing the fresh store failed). Keys are
// always bound as SQL parameters.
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
