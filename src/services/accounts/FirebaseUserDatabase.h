#pragma once
// The user-data store for a record type T (a FirebaseUserData with a field visitor): the
// device copy, its owner, and the copy pulled from the account at sign-in.
//
// A device copy that cannot be read (not JSON, or not a record of this shape) is kept
// aside under "user_data.damaged" (then ".1", ".2", ...) with a log line, and a fresh
// record takes its place: the game starts, and what the player had is not gone.
//
// Pushes go to the database the account manager hands out at the time; with none (the
// cloud services are not on this device) the record lives on the device only.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/online/Database.h"
#include "engine/online/DatabasePath.h"
#include "services/accounts/UserDatabase.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace Orvane::Accounts {

template <class T>
class FirebaseUserDatabase : public UserDatabase {
public:
    static constexpr const char* UserDataSaveString = "user_data";
    static constexpr const char* UserDataIdSaveString = "user_data_id";
    static constexpr const char* DamagedSuffix = ".damaged";

    using UserDatabase::Init;

    T* GetLocal() { return data.get(); }
    const T* GetRemote() const { return remoteData.get(); }

    void MarkUserDataChanged() override {
        if (data->version < std::numeric_limits<int32_t>::max()) data->version++;
        if (saveUid.empty())
            SaveLocal();
        else
            PushData(true);
    }
    bool HasAnonymousData() const override { return saveUid.empty() && data->version > 0; }
    void ClearRemoteData() override { remoteData.reset(); }
    bool HasRemoteData() const override { return remoteData != nullptr; }
    const std::string& SaveUid() const override { return saveUid; }

    void MergeRemoteData(const std::string& userId) override { MergeRemoteData(userId, remoteData.get()); }
    void MergeRemoteData(const std::string& userId, const T* otherData) {
        if (saveUid != userId) {
            // Unchanged guest data, or another account's: the account's record replaces it.
            saveUid = userId;
            if (otherData) data->Copy(*otherData);
            SaveLocal();
            return;
        }
        if (data->Merge(otherData))
            SaveLocal();
        else
            PushData(false);  // as new or newer: the device copy goes up
    }
    void NewRemoteData(const std::string& userId) override {
        if (saveUid.empty()) {
            saveUid = userId;  // the guest's record becomes the account's
            PushData(true);
        } else if (saveUid == userId) {
            PushData(false);
        } else {
            saveUid = userId;  // another account's record is not carried over
            data->Reset();
            PushData(true);
        }
    }
    void ForceLocalData(const std::string& userId) override {
        saveUid = userId;
        PushData(true);
    }
    void ForceRemoteData(const std::string& userId) override { ForceRemoteData(userId, remoteData.get()); }
    void ForceRemoteData(const std::string& userId, const T* otherData) {
        saveUid = userId;
        if (otherData) data->Copy(*otherData);
        SaveLocal();
    }

    void PullData(engine::online::Database& database, const std::string& userId,
                  std::function<void(PullResult)> onFinished) override {
        remoteData.reset();
        if (!IsSafeUserId(userId)) {
            Logger::Error("Database error : no record is read for an unusable user id");
            if (onFinished) onFinished(PullResult::Failed);
            return;
        }
        // The store lives for the run; `alive` keeps a late answer off a store that is gone.
        std::weak_ptr<bool> alive = alive_;
        database.GetValue(engine::online::DatabasePath::Child(path, userId))
            .ContinueWith(
                [this, alive, onFinished](const engine::online::Task<engine::online::DataSnapshot>& t) {
                    if (alive.expired()) return;
                    PullResult result = TakePulled(t);
                    if (onFinished) onFinished(result);
                });
    }

    // The record from JSON text; nothing (with the reason) when it is not one.
    static std::unique_ptr<T> DeserializeData(const std::string& json, std::string* error = nullptr) {
        auto j = JsonRecord::Parse(json, error);
        if (!j) return nullptr;
        auto out = std::make_unique<T>();
        if (!JsonRecord::FromJson(*j, *out, error)) return nullptr;
        return out;
    }
    static std::string SerializeData(const T& record) { return JsonRecord::ToText(record); }

    void SaveLocal() { SaveLocalJson(SerializeData(*data)); }
    void SaveLocalJson(const std::string& json) {
        OfflineData::SetString(UserDataSaveString, json);
        OfflineData::SetString(UserDataIdSaveString, saveUid);
    }
    void PushData(bool saveLocal) {
        const std::string json = SerializeData(*data);
        if (saveLocal) SaveLocalJson(json);
        if (saveUid.empty()) return;
        engine::online::Database* db = CurrentDatabase();
        if (!db) return;
        if (!IsSafeUserId(saveUid)) {
            Logger::Error("the record's owner is not a usable user id; it is kept on the device only");
            return;
        }
        // Not awaited: a failed write leaves the account's record as it was, and the next
        // change writes it again.
        db->SetRawJsonValue(engine::online::DatabasePath::Child(path, saveUid), json);
    }

protected:
    FirebaseUserData* LocalRecord() override { return data.get(); }
    FirebaseUserData* RemoteRecord() override { return remoteData.get(); }

    void LoadLocal() override {
        const std::string text = OfflineData::GetString(UserDataSaveString);
        std::string why;
        std::unique_ptr<T> read;
        if (!text.empty()) read = DeserializeData(text, &why);
        if (read) {
            data = std::move(read);
        } else {
            if (!text.empty()) KeepAside(text, why);
            data = std::make_unique<T>();
        }
        saveUid = OfflineData::GetString(UserDataIdSaveString);
        if (!read) SaveLocal();
    }

private:
    PullResult TakePulled(const engine::online::Task<engine::online::DataSnapshot>& t) {
        if (t.IsCanceled()) {
            Logger::Error("Database query was canceled.");
            return PullResult::Failed;
        }
        if (t.IsFaulted()) {
            Logger::Error("Database error :" + t.Error());
            return PullResult::Failed;
        }
        const std::string json = t.Result().Exists() ? t.Result().GetRawJsonValue() : std::string();
        if (json.empty() || json == "null") return PullResult::Absent;
        std::string why;
        remoteData = DeserializeData(json, &why);
        if (!remoteData) {
            // The account holds something that is not a record: nothing may be written over it.
            Logger::Error("Database error :the account's record cannot be read (" + why + ")");
            return PullResult::Failed;
        }
        return PullResult::Found;
    }

    void KeepAside(const std::string& text, const std::string& why) {
        std::string aside = std::string(UserDataSaveString) + DamagedSuffix;
        for (int n = 1; OfflineData::ContainsKey(aside); ++n)
            aside = std::string(UserDataSaveString) + DamagedSuffix + "." + std::to_string(n);
        OfflineData::SetString(aside, text);
        Logger::Error("the player's record on the device cannot be read (" + why + "); it is kept as " +
                      aside + " and a fresh record is used");
    }

    std::unique_ptr<T> data = std::make_unique<T>();
    std::unique_ptr<T> remoteData;
    std::string saveUid;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Orvane::Accounts
