#include "engine/online/RestDatabase.h"

#include <algorithm>

#include "engine/data/SafeJson.h"
#include "engine/online/DatabaseOrder.h"
#include "engine/online/DatabaseValue.h"

namespace engine::online {
namespace {

std::string PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// What the service's refusal says, or what went wrong on the way.
std::string Failure(const HttpResponse& r) {
    if (r.networkError) return "Database request failed: " + r.error;
    if (auto body = SafeJson::Parse(r.body); body && body->is_object()) {
        auto it = body->find("error");
        if (it != body->end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    }
    return "Database request failed: HTTP " + std::to_string(r.code);
}

// The reply's value in tree form, or why it is not one.
std::optional<Json> ReplyTree(const HttpResponse& r, std::string& error) {
    auto tree = DatabaseValue::FromJsonText(r.body, &error);
    if (!tree) error = "Database reply unreadable: " + error;
    return tree;
}

}  // namespace

RestDatabase::RestDatabase(Options options, HttpClient& http, std::function<AuthSession()> session)
    : options_(std::move(options)),
      http_(http),
      session_(std::move(session)),
      pending_(std::make_shared<std::map<HttpClient::RequestId, std::function<void()>>>()) {
    while (!options_.baseUrl.empty() && options_.baseUrl.back() == '/') options_.baseUrl.pop_back();
}

RestDatabase::~RestDatabase() {
    auto pending = std::move(*pending_);
    pending_->clear();
    for (auto& [id, cancel] : pending) {
        http_.Cancel(id);
        cancel();
    }
}

std::string RestDatabase::Url(const std::vector<std::string>& keys, const std::string& query) const {
    std::string url = options_.baseUrl;
    for (auto& k : keys) url += "/" + PercentEncode(k);
    url += ".json";
    if (!query.empty()) url += "?" + query;
    return url;
}

void RestDatabase::Send(HttpRequest request, const AuthSession& session, Reply reply,
                        std::function<void()> cancel) {
    request.timeoutSeconds = options_.timeoutSeconds;
    if (!session.token.empty()) request.SetHeader("Authorization", "Bearer " + session.token);
    auto pending = pending_;
    auto id = std::make_shared<HttpClient::RequestId>(0);
    *id = http_.Send(std::move(request), [pending, id, reply = std::move(reply)](const HttpResponse& r) {
        pending->erase(*id);
        reply(r);
    });
    (*pending_)[*id] = std::move(cancel);
}

void RestDatabase::Read(const std::vector<std::string>& keys, const AuthSession& session,
                        TaskSource<DataSnapshot> done) {
    HttpRequest request;
    request.url = Url(keys);
    Send(
        std::move(request), session,
        [done, key = keys.back()](const HttpResponse& r) mutable {
            if (!r.Succeeded()) return void(done.SetError(Failure(r)));
            std::string error;
            auto tree = ReplyTree(r, error);
            if (!tree) return void(done.SetError(error));
            done.SetResult(DataSnapshot(key, std::move(*tree)));
        },
        [done]() mutable { done.SetCanceled(); });
}

void RestDatabase::Query(const std::vector<std::string>& keys, const std::string& child, int limitToLast,
                         const AuthSession& session, TaskSource<DataSnapshot> done) {
    HttpRequest request;
    request.url = Url(
        keys, "orderBy=" + PercentEncode(Json(child).dump()) + "&limitToLast=" + std::to_string(limitToLast));
    Send(
        std::move(request), session,
        [done, key = keys.back(), child, limitToLast](const HttpResponse& r) mutable {
            if (!r.Succeeded()) return void(done.SetError(Failure(r)));
            std::string error;
            auto tree = ReplyTree(r, error);
            if (!tree) return void(done.SetError(error));
            std::vector<std::string> order;
            if (tree->is_object()) {
                for (auto& [k, v] : tree->items()) order.push_back(k);
                auto childOf = [&](const std::string& k) {
                    const Json& v = (*tree)[k];
                    if (!v.is_object()) return Json(nullptr);
                    auto it = v.find(child);
                    return it == v.end() ? Json(nullptr) : *it;
                };
                std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
                    int c = DatabaseOrder::CompareValues(childOf(a), childOf(b));
                    return c != 0 ? c < 0 : DatabaseOrder::CompareKeys(a, b) < 0;
                });
                // The service keeps to the limit; a looser one is held to it here.
                if (order.size() > size_t(limitToLast)) {
                    for (size_t i = 0; i < order.size() - size_t(limitToLast); i++) tree->erase(order[i]);
                    order.erase(order.begin(), order.end() - limitToLast);
                }
            }
            done.SetResult(DataSnapshot(key, std::move(*tree), std::move(order)));
        },
        [done]() mutable { done.SetCanceled(); });
}

void RestDatabase::Write(const std::vector<std::string>& keys, Json tree, const AuthSession& session,
                         TaskSource<Done> done) {
    HttpRequest request;
    request.url = Url(keys);
    if (tree.is_null()) {
        request.method = "DELETE";
    } else {
        request.method = "PUT";
        request.body = SafeJson::Dump(tree);
        request.SetHeader("Content-Type", "application/json");
    }
    Send(
        std::move(request), session,
        [done](const HttpResponse& r) mutable {
            if (!r.Succeeded()) return void(done.SetError(Failure(r)));
            done.SetResult(Done{});
        },
        [done]() mutable { done.SetCanceled(); });
}

}  // namespace engine::online
