#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/net/CurlApi.h"

namespace engine {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The characters HTTP allows in a method or a header name.
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// A header value may not break the request apart.
bool IsHeaderValue(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == s.npos; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsHttps(std::string_view url) { return url.size() >= 8 && SameName(url.substr(0, 8), "https://"); }

// Empty when the address is one we may send to.
std::string CheckUrl(const CurlApi& api, const std::string& url) {
    CURLU* u = api.url();
    if (!u) return "out of memory";
    std::string failure;
    CURLUcode rc = api.url_set(u, CURLUPART_URL, url.c_str(), 0);
    if (rc != CURLUE_OK) {
        failure = std::string("Invalid URL: ") + api.url_strerror(rc);
    } else {
        char* scheme = nullptr;
        if (api.url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
            failure = "Invalid URL: no scheme";
        } else {
            std::string s(scheme);
            if (!SameName(s, "http") && !SameName(s, "https")) failure = "Unsupported URL scheme: " + s;
        }
        api.free(scheme);
    }
    api.url_cleanup(u);
    return failure;
}

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    HttpResponse response;
    Callback done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    bool fileOpened = false;     // we created or truncated request.downloadPath
    size_t fileBytes = 0;        // written to the file so far
    std::uint64_t received = 0;  // body bytes of the current answer
    bool tooLarge = false;
    bool wentHttps = false;   // the request started on https or has reached it
    bool downgraded = false;  // a redirect after https led to plain http
    std::string statusLine;   // of the last answer
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLM* multi = nullptr;  // set while the easy handle is added to it

    ~Transfer() { Release(); }

    // Frees the curl handles and closes the file; false when closing the file failed.
    bool Release() {
        // Handles exist only once the library is loaded.
        const CurlApi* api = CurlApi::Get();
        if (easy && multi) api->multi_remove_handle(multi, easy);
        multi = nullptr;
        if (easy) api->easy_cleanup(easy);
        easy = nullptr;
        if (headers) api->slist_free_all(headers);
        headers = nullptr;
        bool closed = true;
        if (file) closed = std::fclose(file) == 0;
        file = nullptr;
        return closed;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line = Trim(std::string_view(data, size * count));
        if (line.starts_with("HTTP/")) {
            // A new answer (after a redirect or a 100 Continue): keep only the last one's.
            t->response.headers.clear();
            t->received = 0;
            t->statusLine = std::string(line);
        } else if (size_t colon = line.find(':'); colon != line.npos && colon > 0) {
            t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    size_t Cap() const {
        return request.downloadPath.empty() ? request.maxBufferBytes : request.maxDownloadBytes;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        size_t held = t->file ? t->fileBytes : t->response.body.size();
        if (n > t->Cap() - held) {
            t->tooLarge = true;
            // A refused body is worth nothing, and near the cap it is large: free it now,
            // not when the callback has run.
            std::string().swap(t->response.body);
            return 0;  // aborts the transfer
        }
        if (t->file) {
            size_t written = std::fwrite(data, 1, n, t->file);
            t->fileBytes += written;
            t->received += written;
            return written;
        }
        t->response.body.append(data, n);
        t->received += n;
        return n;
    }

    // curl itself refuses a redirect to a scheme outside the request's list, before it
    // connects; the last answer's Location tells whether that was a step down to http (a
    // relative one keeps the scheme).
    bool RefusedToHttp(int curlResult) const {
        if (curlResult != CURLE_UNSUPPORTED_PROTOCOL || !wentHttps) return false;
        const std::string* next = response.Header("Location");
        return next && next->size() >= 7 && SameName(std::string_view(*next).substr(0, 7), "http://");
    }

    // Before each request goes out, the first and each redirect: once a hop has used
    // https, a later hop over plain http would send what followed (headers, body, the
    // address itself) in the clear, so it is stopped before it is sent.
    static int OnPrereq(void* user, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(user);
        const char* scheme = nullptr;
        if (CurlApi::Get()->easy_getinfo(t->easy, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme)
            return CURL_PREREQFUNC_ABORT;
        if (SameName(scheme, "https")) {
            t->wentHttps = true;
        } else if (t->wentHttps) {
            t->downgraded = true;
            return CURL_PREREQFUNC_ABORT;
        }
        return CURL_PREREQFUNC_OK;
    }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

// The library is loaded by the first request, not by the client.
HttpClient::HttpClient(const Options& options) : options_(options) {}

HttpClient::~HttpClient() {
    while (!transfers_.empty()) Cancel(transfers_.begin()->first);
    if (multi_) CurlApi::Get()->multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    t->done = std::move(done);
    const HttpRequest& r = t->request;

    const CurlApi* api = CurlApi::Get();
    if (api && !multi_) multi_ = api->multi_init();
    std::string failure = api ? CheckUrl(*api, r.url) : "the HTTP library cannot be loaded";
    if (failure.empty() && !IsToken(r.method)) failure = "Invalid method";
    for (const auto& [name, value] : r.headers) {
        if (failure.empty() && (!IsToken(name) || !IsHeaderValue(value))) failure = "Invalid header " + name;
    }
    if (failure.empty() && !multi_) failure = "HTTP client not initialised";
    if (failure.empty()) {
        t->easy = api->easy_init();
        if (!t->easy) failure = "out of memory";
    }

    if (failure.empty()) {
        CURL* e = t->easy;
        bool ok = true;
        auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
        set(api->easy_setopt(e, CURLOPT_URL, r.url.c_str()));
        set(api->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        // A request that starts on https may only be redirected to https; one that starts
        // on http is held to that once it reaches https by OnPrereq.
        t->wentHttps = IsHttps(r.url);
        set(api->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t->wentHttps ? "https" : "http,https"));
        set(api->easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::OnPrereq));
        set(api->easy_setopt(e, CURLOPT_PREREQDATA, t.get()));
        set(api->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
        set(api->easy_setopt(e, CURLOPT_MAXREDIRS, 10L));
        set(api->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(api->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!options_.caFile.empty()) set(api->easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str()));
        set(api->easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(api->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(options_.connectTimeoutSeconds)));
        set(api->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options_.stallBytesPerSecond));
        set(api->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(options_.stallSeconds)));
        if (r.timeoutSeconds > 0) set(api->easy_setopt(e, CURLOPT_TIMEOUT, long(r.timeoutSeconds)));
        set(api->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer));
        set(api->easy_setopt(e, CURLOPT_PRIVATE, t.get()));
        set(api->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
        set(api->easy_setopt(e, CURLOPT_HEADERDATA, t.get()));
        set(api->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnData));
        set(api->easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
        // A reply that announces a length past the cap is refused before its body comes;
        // OnData holds the cap for those that do not announce one. A HEAD answer announces
        // the length of a body it does not carry.
        if (r.method != "HEAD") {
            const curl_off_t cap = curl_off_t(std::min<size_t>(t->Cap(), INT64_MAX));
            set(api->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, cap));
        }

        // The method, and the body when there is one. curl would add a form content
        // type to any upload and an "Expect" handshake to large ones; neither is wanted.
        bool upload = !r.body.empty() || r.method == "POST";
        bool hasContentType = false, hasExpect = false;
        for (const auto& [name, value] : r.headers) {
            hasContentType = hasContentType || SameName(name, "Content-Type");
            hasExpect = hasExpect || SameName(name, "Expect");
        }
        if (upload) {
            set(api->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size())));
            set(api->easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
            if (r.method != "POST") set(api->easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str()));
        } else if (r.method == "GET") {
            set(api->easy_setopt(e, CURLOPT_HTTPGET, 1L));
        } else if (r.method == "HEAD") {
            set(api->easy_setopt(e, CURLOPT_NOBODY, 1L));
        } else {
            set(api->easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str()));
        }

        auto add = [&](const std::string& line) {
            curl_slist* next = api->slist_append(t->headers, line.c_str());
            if (next) {
                t->headers = next;
            } else {
                ok = false;
            }
        };
        for (const auto& [name, value] : r.headers) add(value.empty() ? name + ";" : name + ": " + value);
        if (upload && !hasContentType) add("Content-Type:");
        if (!hasExpect) add("Expect:");
        set(api->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers));
        if (!ok) failure = "could not set up the request";
    }

    if (failure.empty() && !r.downloadPath.empty()) {
        t->file = std::fopen(r.downloadPath.c_str(), "wb");
        if (t->file) {
            t->fileOpened = true;
        } else {
            failure = "Cannot open " + r.downloadPath + " for writing";
        }
    }
    if (failure.empty()) {
        if (api->multi_add_handle(static_cast<CURLM*>(multi_), t->easy) == CURLM_OK) {
            t->multi = static_cast<CURLM*>(multi_);
        } else {
            failure = "could not start the request";
        }
    }

    RequestId id = t->id;
    if (!failure.empty()) {
        t->Release();
        if (t->fileOpened) std::remove(t->request.downloadPath.c_str());
        t->fileOpened = false;
        t->response.networkError = true;
        t->response.error = failure;
        finished_.push_back(id);
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

void HttpClient::Finish(Transfer& t, int curlResult) {
    long code = 0;
    CurlApi::Get()->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    bool fileFailed = !t.Release();

    HttpResponse& r = t.response;
    r.code = code;
    if (curlResult != CURLE_OK) {
        r.networkError = true;
        // What came before the failure is not the reply.
        std::string().swap(r.body);
        if (t.tooLarge || curlResult == CURLE_FILESIZE_EXCEEDED) {
            r.error = "Reply larger than " + std::to_string(t.Cap()) + " bytes";
        } else if (t.downgraded || t.RefusedToHttp(curlResult)) {
            r.error = "Redirect from https to http refused";
        } else if (t.errorBuffer[0] != '\0') {
            r.error = t.errorBuffer;
        } else {
            r.error = CurlApi::Get()->easy_strerror(CURLcode(curlResult));
        }
    } else if (fileFailed) {
        r.networkError = true;
        r.error = "Writing " + t.request.downloadPath + " failed";
    } else if (code >= 400) {
        r.httpError = true;
        r.error = t.statusLine.empty() ? "HTTP " + std::to_string(code) : t.statusLine;
    }
    if (!r.Succeeded() && t.fileOpened) {
        std::remove(t.request.downloadPath.c_str());
        t.fileOpened = false;
    }
}

bool HttpClient::Cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    Transfer& t = *it->second;
    t.Release();
    if (t.fileOpened) std::remove(t.request.downloadPath.c_str());
    transfers_.erase(it);
    return true;
}

float HttpClient::Progress::Fraction() const {
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(total)));
}

std::optional<HttpClient::Progress> HttpClient::GetProgress(RequestId id) const {
    auto it = transfers_.find(id);
    if (it == transfers_.end() || !it->second->easy) return std::nullopt;
    const Transfer& t = *it->second;
    Progress p;
    p.received = t.received;
    curl_off_t length = -1;
    if (CurlApi::Get()->easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length >= 0)
        p.total = static_cast<std::int64_t>(length);
    return p;
}

void HttpClient::Poll() {
    if (polling_ || !multi_) return;
    polling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};

    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    CurlApi::Get()->multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = CurlApi::Get()->multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        CurlApi::Get()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        CURLcode result = msg->data.result;
        if (!t) continue;
        Finish(*t, result);
        finished_.push_back(t->id);
    }

    // Requests that callbacks send or cancel from here on are seen by the next Poll.
    std::vector<RequestId> ready = std::move(finished_);
    finished_.clear();
    for (RequestId id : ready) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;  // cancelled meanwhile
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (t->done) t->done(t->response);
    }
}

}  // namespace engine
