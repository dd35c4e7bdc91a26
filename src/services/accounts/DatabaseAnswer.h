#pragma once
// How the account services take a cloud database answer that did not complete: one log line
// in the words the players' support knows, and true, so the caller ends its operation failed.
#include "engine/online/Task.h"
#include "shell/orvane/Logger.h"

namespace Orvane::Accounts {

template <class T>
bool LogIfNotCompleted(const engine::online::Task<T>& t) {
    if (t.IsCanceled()) {
        Logger::Error("Database query was canceled.");
        return true;
    }
    if (t.IsFaulted()) {
        Logger::Error("Database error :" + t.Error());
        return true;
    }
    return false;
}

}  // namespace Orvane::Accounts
