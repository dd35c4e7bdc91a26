#pragma once
// The cloud database of one app: a JSON tree addressed by paths (DatabasePath), read and
// written asynchronously; every answer arrives on the main thread (Task).
//
//  - GetValue: the value at a path, once.
//  - GetOrderedChildren: the children of a path ordered by one child key of theirs
//    (DatabaseOrder) and limited to the last `limitToLast`, in that order.
//  - SetRawJsonValue: replaces the value at a path with JSON text brought to tree form
//    (DatabaseValue): nulls are dropped, an empty value deletes, and parents left empty vanish.
//  - SetValue: a string value. RemoveValue: deletes, and parents left empty vanish.
//
// A path or a child key that the database refuses, a limit below 1 or a value that is not
// JSON ends the task faulted without anything being sent or done. Requests act for the
// app's current user at the time of the call; what the user may read and write is the
// database's rules' to say ("Permission denied"). Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/online/AuthUser.h"
#include "engine/online/DataSnapshot.h"
#include "engine/online/FaultInjector.h"
#include "engine/online/Task.h"

namespace engine::online {

class Database {
public:
    virtual ~Database() = default;

    Task<DataSnapshot> GetValue(const std::string& path);
    Task<DataSnapshot> GetOrderedChildren(const std::string& path, const std::string& orderByChild,
                                          int limitToLast);
    Task<Done> SetRawJsonValue(const std::string& path, const std::string& json);
    Task<Done> SetValue(const std::string& path, const std::string& text);
    Task<Done> RemoveValue(const std::string& path);

    // Tests: the next request ends as queued, without being sent.
    FaultInjector& faults() { return faults_; }

protected:
    // Called with checked paths; `session` is the user the request acts for.
    virtual void Read(const std::vector<std::string>& keys, const AuthSession& session,
                      TaskSource<DataSnapshot> done) = 0;
    virtual void Query(const std::vector<std::string>& keys, const std::string& child, int limitToLast,
                       const AuthSession& session, TaskSource<DataSnapshot> done) = 0;
    // A null tree deletes.
    virtual void Write(const std::vector<std::string>& keys, Json tree, const AuthSession& session,
                       TaskSource<Done> done) = 0;
    virtual AuthSession Session() const = 0;

private:
    template <class T>
    bool Refused(const std::string& path, std::vector<std::string>& keys, TaskSource<T>& done);
    Task<Done> Put(const std::string& path, std::optional<Json> tree, const std::string& error);
    FaultInjector faults_;
};

}  // namespace engine::online
