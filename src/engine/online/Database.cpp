/*
 * Checks each request, then hands it to the Read, Query or Write of the derived database together
 * with the session of that moment. A request that fails a check has its task settled here and
 * never reaches those methods. The three writing calls meet in Put, where a null tree means
 * deletion.
 */
#include "engine/online/Database.h"

#include "engine/online/DatabasePath.h"
#include "engine/online/DatabaseValue.h"

namespace engine::online {

// True means `done` is already settled and the caller must not start the request; `keys` is filled
// only when the answer is false.
template <class T>
bool Database::Refused(const std::string& path, std::vector<std::string>& keys, TaskSource<T>& done) {
    std::string error;
    auto split = DatabasePath::Split(path, &error);
    if (!split) {
        done.SetError(error);
        return true;
    }
    // Taken after the path check, so a bad path does not use up a queued fault.
    if (auto fault = faults_.Take()) {
        if (fault->cancel)
            done.SetCanceled();
        else
            done.SetError(fault->error);
        return true;
    }
    keys = std::move(*split);
    return false;
}

Task<DataSnapshot> Database::GetValue(const std::string& path) {
    TaskSource<DataSnapshot> done;
    std::vector<std::string> keys;
    if (!Refused(path, keys, done)) Read(keys, Session(), done);
    return done.GetTask();
}

Task<DataSnapshot> Database::GetOrderedChildren(const std::string& path, const std::string& orderByChild,
                                                int limitToLast) {
    TaskSource<DataSnapshot> done;
    // The child name and the limit are checked before Refused, so these errors leave queued faults
    // in place too.
    if (std::string why = DatabasePath::KeyProblem(orderByChild); !why.empty()) {
        done.SetError("Invalid order child: " + why);
        return done.GetTask();
    }
    if (limitToLast < 1) {
        done.SetError("Invalid limit: " + std::to_string(limitToLast) + " (at least 1)");
        return done.GetTask();
    }
    std::vector<std::string> keys;
    if (!Refused(path, keys, done)) Query(keys, orderByChild, limitToLast, Session(), done);
    return done.GetTask();
}

Task<Done> Database::Put(const std::string& path, std::optional<Json> tree, const std::string& error) {
    TaskSource<Done> done;
    // No tree means the text could not be turned into one, which is different from a tree holding
    // null: that one passes and deletes.
    if (!tree) {
        done.SetError(error);
        return done.GetTask();
    }
    std::vector<std::string> keys;
    if (!Refused(path, keys, done)) Write(keys, std::move(*tree), Session(), done);
    return done.GetTask();
}

Task<Done> Database::SetRawJsonValue(const std::string& path, const std::string& json) {
    std::string error;
    auto tree = DatabaseValue::FromJsonText(json, &error);
    return Put(path, std::move(tree), error);
}

Task<Done> Database::SetValue(const std::string& path, const std::string& text) {
    // The text is stored as a string and not parsed, so "12" stays a string and does not become a
    // number.
    return Put(path, Json(text), {});
}

Task<Done> Database::RemoveValue(const std::string& path) { return Put(path, Json(nullptr), {}); }

}  // namespace engine::online
