#pragma once
// HTTP over libcurl's multi interface, driven by the frame loop: Send starts a
// request and returns at once, Poll (called once a frame on the main thread) moves
// every transfer on without blocking and calls the completion callbacks of those that
// finished, from inside Poll, on the main thread. A callback is never called from Send,
// not even for a request refused at once (that one completes on the next Poll).
//
// Every request:
//  - goes only to http:// or https:// (redirects too); other schemes are refused, and
//    once a request has reached https no redirect may take it back to plain http;
//  - checks the server's certificate and host name;
//  - holds its reply to a size cap, in memory or in a file (see HttpRequest); a reply
//    past the cap fails the request, and what had arrived is dropped at once;
//  - has a connect time-out and a stall abort (less than stallBytesPerSecond for
//    stallSeconds), besides its own overall time-out when it sets one.
// Cancel drops a request: its callback is never called and a partial download file
// is removed. Destroying the client cancels everything still running.
// GetProgress tells how much of a running request's reply has come (for progress bars),
// as of the last Poll.
//
// Main thread only; callbacks may Send and Cancel.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    struct Options {
        int connectTimeoutSeconds = 15;
        int stallSeconds = 30;
        long stallBytesPerSecond = 1;
        // A PEM file of certificates to trust instead of the system's (tests trust their
        // own loopback server this way); empty for the system's. Checks stay on either way.
        std::string caFile;
    };
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;
    struct Progress {
        std::uint64_t received = 0;  // reply body bytes so far (of the last answer, after redirects)
        std::int64_t total = -1;     // the announced length; -1 while unknown
        // received / total from 0 to 1; 0 while the total is unknown.
        float Fraction() const;
    };

    HttpClient();
    explicit HttpClient(const Options& options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The game's client, polled by the frame loop.
    static HttpClient& Shared();

    RequestId Send(HttpRequest request, Callback done);
    // True when the request was still pending (its callback will not be called).
    bool Cancel(RequestId id);
    void Poll();
    size_t PendingCount() const { return transfers_.size(); }
    // Nothing for a request that has finished, was cancelled or is unknown.
    std::optional<Progress> GetProgress(RequestId id) const;

private:
    struct Transfer;
    void Finish(Transfer& t, int curlResult);

    Options options_;
    void* multi_ = nullptr;  // CURLM*
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<RequestId> finished_;  // completed, callbacks not yet called
    bool polling_ = false;
};

}  // namespace engine
