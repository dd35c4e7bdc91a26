#pragma once
// The outcome of a finished HttpClient request.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    // No HTTP answer: refused or malformed address, no connection, name resolution,
    // time-out, stall, TLS or certificate failure, a file or size problem.
    bool networkError = false;
    // An answer with a status of 400 or above.
    bool httpError = false;
    long code = 0;      // the HTTP status; 0 when no answer came
    std::string error;  // what went wrong, for log lines; empty on success
    std::vector<std::pair<std::string, std::string>> headers;  // of the final answer, in order
    std::string body;  // the buffered reply (bytes); empty for a file download and on a network error

    bool Succeeded() const { return !networkError && !httpError; }
    // The last header of that name (without regard to case); null when absent.
    const std::string* Header(std::string_view name) const;
};

}  // namespace engine
