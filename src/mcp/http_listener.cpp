#include "mcp/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <httplib.h>

#include "core/errors.h"

namespace Kel::Mcp {

void THttpResponse::SetHeader(const std::string& name, const std::string& value) {
    for (auto& [key, old] : headers) {
        if (key == name) {
            old = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kMaxRequestsPerConnection = 1000;
constexpr std::uint64_t kDefaultBodyCap = 64ull << 20;
// Bytes read from one connection per turn of the reading loop, so that one
// fast sender cannot starve the others.
constexpr std::size_t kReadTurn = 65536;
constexpr int kListenBacklog = 512;
// Bytes of unfinished requests held at once, and the size from which a
// request counts as large when that budget is exceeded.
constexpr std::size_t kBufferedBudget = 256u << 20;
constexpr std::size_t kLargeBuffer = 1u << 20;
// How long a worker waits on a kept-alive connection for the client's next
// request before handing the connection back to the reading thread.
constexpr std::chrono::microseconds kFollowUpWait{2000};

// Set by a handler on its worker when the connection must not carry
// another request.
thread_local bool tCloseAfterResponse = false;

int RemainingMs(TClock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool WaitFor(int fd, short events, TClock::time_point until) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, RemainingMs(until));
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

void AddressOf(bool peer, int fd, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ip.clear();
    port = 0;
    if (r != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
        port = ntohs(a->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// One stream per request, over the bytes the reading thread gathered (the
// whole request, perhaps more that a client sent ahead) and then the socket,
// within the request's deadline. What the library writes (the headers, then
// the body, in separate calls) is held until the response is complete, so
// that a response leaves in one segment: with TCP_NODELAY and separate
// writes the client would see two, and each write would be a system call of
// its own.
class TSocketStream final : public httplib::Stream {
public:
    TSocketStream(int fd, std::string received, TClock::time_point readUntil, TClock::time_point writeUntil)
        : fFd(fd), fBuffer(std::move(received)), fReadUntil(readUntil), fWriteUntil(writeUntil) {}

    bool HasBuffered() const { return fPos < fBuffer.size(); }
    // What the client sent beyond the request just served.
    std::string TakeUnread() {
        std::string rest = fBuffer.substr(fPos);
        fBuffer.clear();
        fPos = 0;
        return rest;
    }
    bool Failed() const { return fFailed; }

    bool is_readable() const override { return HasBuffered() || WaitFor(fFd, POLLIN, fReadUntil); }
    bool is_writable() const override { return WaitFor(fFd, POLLOUT, fWriteUntil); }

    ssize_t read(char* ptr, size_t size) override {
        if (!HasBuffered()) {
            fBuffer.resize(kReadChunk);
            ssize_t got = Receive(MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                got = WaitFor(fFd, POLLIN, fReadUntil) ? Receive(MSG_DONTWAIT) : -1;
            }
            if (got <= 0) {
                fBuffer.clear();
                fPos = 0;
                return got;
            }
            fBuffer.resize(static_cast<size_t>(got));
            fPos = 0;
        }
        const size_t n = std::min(size, fBuffer.size() - fPos);
        std::memcpy(ptr, fBuffer.data() + fPos, n);
        fPos += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (fFailed) return -1;
        fOut.append(ptr, size);
        if (fOut.size() >= kWriteChunk && !Flush()) return -1;
        return static_cast<ssize_t>(size);
    }

    // Sends what is held; false once the connection failed.
    bool Flush() {
        size_t sent = 0;
        while (!fFailed && sent < fOut.size()) {
            const ssize_t n = ::send(fFd, fOut.data() + sent, fOut.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // A full send buffer: wait until the client reads, within the deadline.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && is_writable()) continue;
            if (n <= 0) {
                fFailed = true;
                break;
            }
            sent += static_cast<size_t>(n);
        }
        fOut.clear();
        return !fFailed;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(true, fFd, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(false, fFd, ip, port); }
    socket_t socket() const override { return fFd; }

private:
    static constexpr size_t kReadChunk = 16384;
    static constexpr size_t kWriteChunk = 65536;

    ssize_t Receive(int flags) {
        ssize_t got;
        do {
            got = ::recv(fFd, fBuffer.data(), fBuffer.size(), flags);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    int fFd;
    std::string fBuffer;
    size_t fPos = 0;
    std::string fOut;
    bool fFailed = false;
    TClock::time_point fReadUntil;
    TClock::time_point fWriteUntil;
};

// The library parses a request and writes its response; the listener owns
// the sockets and threads.
class TServer final : public httplib::Server {
public:
    bool ProcessOne(TSocketStream& stream, bool lastOne, bool& closed) {
        return process_request(stream, lastOne, closed, nullptr);
    }
};

// ------------------------------------------------- whether a request is whole

enum class TScan : std::uint8_t { tsNeedMore, tsComplete, tsBad, tsHeadersTooLarge, tsBodyTooLarge };

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool ContainsText(std::string_view text, std::string_view word) {
    for (size_t i = 0; i + word.size() <= text.size(); ++i)
        if (EqualsText(text.substr(i, word.size()), word)) return true;
    return false;
}

std::string_view TrimBlanks(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

// Where a chunked body whose first chunk starts at `at` ends, or tsNeedMore
// / tsBad / tsBodyTooLarge.
TScan ScanChunked(std::string_view buffer, size_t at, std::uint64_t cap) {
    std::uint64_t total = 0;
    for (;;) {
        const size_t lineEnd = buffer.find("\r\n", at);
        if (lineEnd == std::string_view::npos) return buffer.size() - at > 1024 ? TScan::tsBad : TScan::tsNeedMore;
        std::string_view line = buffer.substr(at, lineEnd - at);
        if (const size_t ext = line.find(';'); ext != std::string_view::npos) line = line.substr(0, ext);
        line = TrimBlanks(line);
        if (line.empty() || line.size() > 15) return TScan::tsBad;
        std::uint64_t size = 0;
        for (char c : line) {
            const char l = Lower(c);
            const int digit = l >= '0' && l <= '9' ? l - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
            if (digit < 0) return TScan::tsBad;
            size = size * 16 + static_cast<std::uint64_t>(digit);
        }
        at = lineEnd + 2;
        if (size == 0) {
            // Trailer lines, then an empty line.
            for (;;) {
                const size_t end = buffer.find("\r\n", at);
                if (end == std::string_view::npos)
                    return buffer.size() - at > 8192 ? TScan::tsBad : TScan::tsNeedMore;
                if (end == at) return TScan::tsComplete;
                at = end + 2;
            }
        }
        total += size;
        if (total > cap) return TScan::tsBodyTooLarge;
        if (buffer.size() < at + size + 2) return TScan::tsNeedMore;
        if (buffer.substr(at + size, 2) != "\r\n") return TScan::tsBad;
        at += size + 2;
    }
}

// Whether the buffer holds a whole request. A body announced larger than
// the cap counts as whole once the headers are in: it is handed over unread.
TScan ScanRequest(std::string_view buffer, size_t maxHeaderBytes, std::uint64_t cap) {
    const size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string_view::npos)
        return buffer.size() > maxHeaderBytes ? TScan::tsHeadersTooLarge : TScan::tsNeedMore;
    if (headEnd + 4 > maxHeaderBytes) return TScan::tsHeadersTooLarge;
    const std::string_view head = buffer.substr(0, headEnd + 2);
    bool chunked = false;
    bool haveLength = false;
    std::uint64_t length = 0;
    size_t at = head.find("\r\n") + 2;
    while (at < head.size()) {
        const size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end - at);
        at = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = TrimBlanks(line.substr(0, colon));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (EqualsText(name, "Transfer-Encoding")) {
            chunked = chunked || ContainsText(value, "chunked");
        } else if (EqualsText(name, "Content-Length")) {
            if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return TScan::tsBad;
            const std::uint64_t v = std::stoull(std::string(value));
            if (haveLength && v != length) return TScan::tsBad;
            haveLength = true;
            length = v;
        }
    }
    const size_t bodyStart = headEnd + 4;
    if (chunked) return ScanChunked(buffer, bodyStart, cap);
    if (!haveLength || length > cap) return TScan::tsComplete;
    return buffer.size() - bodyStart >= length ? TScan::tsComplete : TScan::tsNeedMore;
}

// A response the reading thread sends itself before ending a connection;
// the connection is then shut for writing and left to linger.
void SendRefusal(int fd, int status, const char* reason, const char* message) {
    const std::string body = std::string("{\"error\":\"") + message + "\"}";
    const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                             "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body;
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
}

// A connection we end after answering may still have bytes on their way
// from a client that is sending a body we refused. Closing at once would
// reset it, and a reset can throw away our answer before the client reads
// it. So its rest is read and dropped, within bounds, until the client
// closes too.
struct TLingering {
    int fd = -1;
    TClock::time_point until;
    std::size_t dropped = 0;
};
constexpr auto kLingerTime = std::chrono::seconds(5);
constexpr std::size_t kLingerBytes = 64u << 20;
constexpr std::size_t kMaxLingering = 1024;

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The first header of that name. A scan of the few headers a request has,
// comparing ASCII letters, costs less than the library's lookup, which
// lowers every character of every name it compares through the C locale.
const std::string* FindHeader(const httplib::Request& req, const std::string& name) {
    for (const auto& [key, value] : req.headers)
        if (SameName(key, name)) return &value;
    return nullptr;
}

std::string HeaderValue(const httplib::Request& req, const std::string& name) {
    const std::string* value = FindHeader(req, name);
    return value ? *value : std::string();
}

bool AnnouncesBody(const httplib::Request& req) {
    if (HeaderValue(req, "Transfer-Encoding").find("chunked") != std::string::npos) return true;
    const std::string length = HeaderValue(req, "Content-Length");
    return !length.empty() && length.find_first_not_of('0') != std::string::npos;
}

class TRequest final : public THttpRequest {
public:
    TRequest(const httplib::Request& req, const httplib::ContentReader* reader) : fReq(req), fReader(reader) {}

    const std::string& Method() const override { return fReq.method; }
    const std::string& Path() const override { return fReq.path; }
    std::string Header(const std::string& name) const override { return HeaderValue(fReq, name); }
    bool HasHeader(const std::string& name) const override { return FindHeader(fReq, name) != nullptr; }

    TBodyRead ReadBody(std::string& body, std::uint64_t maxBytes) override {
        body.clear();
        if (fRead) return TBodyRead::brFailed;
        fRead = true;
        if (!fReader) return AnnouncesBody(fReq) ? TBodyRead::brFailed : TBodyRead::brOk;
        bool tooLarge = false;
        const bool complete = (*fReader)([&](const char* data, size_t length) {
            if (maxBytes > 0 && body.size() + length > maxBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) return TBodyRead::brTooLarge;
        fComplete = complete;
        return complete ? TBodyRead::brOk : TBodyRead::brFailed;
    }

    // Whether the connection still has request bytes nobody consumed.
    bool LeavesBodyUnread() const { return AnnouncesBody(fReq) && !fComplete; }

private:
    const httplib::Request& fReq;
    const httplib::ContentReader* fReader;
    bool fRead = false;
    bool fComplete = false;
};

struct TConnection {
    int fd = -1;
    std::string peer;
    std::string buffer;
    TClock::time_point since;  // the request's first byte, or when the connection became idle
    int served = 0;
};

}  // namespace

struct THttpListener::TImpl {
    THttpHandler handler;
    THttpLimits limits;
    std::uint64_t bodyCap = kDefaultBodyCap;
    TServer server;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread reader;
    std::vector<std::thread> workers;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};

    std::mutex lock;  // guards what follows
    std::condition_variable work;
    std::deque<TConnection> ready;     // whole requests waiting for a worker
    std::vector<TConnection> returned;  // kept-alive connections back from workers
    std::vector<int> toLinger;          // connections workers ended after answering
    std::map<std::string, std::size_t> perPeer;
    std::size_t open = 0;
    int busyWorkers = 0;

    std::vector<TLingering> lingering;  // the reading thread's own

    TImpl() {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "POST") return httplib::Server::HandlerResponse::Unhandled;
            Serve(req, res, nullptr);
            return httplib::Server::HandlerResponse::Handled;
        });
        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) { Serve(req, res, &reader); });
        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res, nullptr); });
    }

    void Serve(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
        TRequest request(req, reader);
        THttpResponse response;
        try {
            handler(request, response);
        } catch (...) {
            response = THttpResponse{};
            response.status = 500;
        }
        res.status = response.status;
        for (const auto& [name, value] : response.headers) res.set_header(name, value);
        if (!response.body.empty() || !response.contentType.empty())
            res.set_content(response.body, response.contentType);
        if (response.closeConnection || request.LeavesBodyUnread()) {
            tCloseAfterResponse = true;
            // Makes the library answer "Connection: close" instead of offering keep-alive.
            const_cast<httplib::Request&>(req).set_header("Connection", "close");
        }
    }

    void Wake() const {
        const char byte = 1;
        (void)!::write(wakeWrite, &byte, 1);
    }

    void Forget(const TConnection& c) {
        std::lock_guard guard(lock);
        --open;
        const auto it = perPeer.find(c.peer);
        if (it != perPeer.end() && --it->second == 0) perPeer.erase(it);
    }

    void Close(TConnection& c) {
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
        Forget(c);
        c.fd = -1;
    }

    // A worker's end of a connection whose answer went out whole.
    void EndAnswered(TConnection& c) {
        ::shutdown(c.fd, SHUT_WR);
        Forget(c);
        {
            std::lock_guard guard(lock);
            toLinger.push_back(c.fd);
        }
        c.fd = -1;
        Wake();
    }

    // Reading thread only.
    void Linger(int fd) {
        if (lingering.size() >= kMaxLingering) {
            ::close(fd);
            return;
        }
        lingering.push_back({fd, TClock::now() + kLingerTime, 0});
    }

    void Refuse(int fd, int status, const char* reason, const char* message) {
        SendRefusal(fd, status, reason, message);
        Linger(fd);
    }

    // Drops what arrived on lingering connections; closes those whose
    // client has closed, or which ran out of time or bytes.
    void Drop(TLingering& l, bool readable, TClock::time_point now) {
        bool done = now >= l.until;
        if (readable && !done) {
            char chunk[16384];
            for (;;) {
                const ssize_t got = ::recv(l.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (got <= 0) {
                    done = true;
                    break;
                }
                l.dropped += static_cast<std::size_t>(got);
                if (l.dropped > kLingerBytes) {
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            ::close(l.fd);
            l.fd = -1;
        }
    }

    // ------------------------------------------------------------- reading

    void Accept(std::vector<TConnection>& waiting) {
        for (;;) {
            sockaddr_storage address{};
            socklen_t length = sizeof(address);
            const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // EAGAIN, or out of descriptors: the backlog waits
            }
            TConnection c;
            c.fd = fd;
            int ignored = 0;
            AddressOf(true, fd, c.peer, ignored);
            bool refused;
            {
                std::lock_guard guard(lock);
                refused = open >= limits.maxConnections || perPeer[c.peer] >= limits.maxConnectionsPerPeer;
                if (!refused) {
                    ++open;
                    ++perPeer[c.peer];
                } else if (perPeer[c.peer] == 0) {
                    perPeer.erase(c.peer);
                }
            }
            if (refused) {
                Refuse(fd, 503, "Service Unavailable", "Too many connections");
                continue;
            }
            // A response goes out as soon as it is complete; with Nagle's
            // algorithm the tail of a long one would wait for the client's
            // delayed acknowledgement of the part before.
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
            c.since = TClock::now();
            waiting.push_back(std::move(c));
        }
    }

    // Reads what the connection has; false when it ended.
    bool Receive(TConnection& c) {
        char chunk[16384];
        size_t taken = 0;
        while (taken < kReadTurn) {
            const ssize_t got = ::recv(c.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
            if (got == 0) return false;
            if (c.buffer.empty()) c.since = TClock::now();
            c.buffer.append(chunk, static_cast<size_t>(got));
            taken += static_cast<size_t>(got);
        }
        return true;
    }

    // Hands a whole request to the workers, refuses a bad one, or leaves
    // the connection waiting; true when it left the waiting list.
    bool Advance(TConnection& c) {
        if (c.buffer.empty()) return false;
        switch (ScanRequest(c.buffer, limits.maxHeaderBytes, bodyCap)) {
            case TScan::tsNeedMore: return false;
            case TScan::tsComplete: {
                std::lock_guard guard(lock);
                ready.push_back(std::move(c));
                work.notify_one();
                return true;
            }
            case TScan::tsBad: Refuse(c.fd, 400, "Bad Request", "Malformed request"); break;
            case TScan::tsHeadersTooLarge:
                Refuse(c.fd, 431, "Request Header Fields Too Large", "Request headers too large");
                break;
            case TScan::tsBodyTooLarge: Refuse(c.fd, 413, "Payload Too Large", "Request body too large"); break;
        }
        Forget(c);
        return true;
    }

    TClock::time_point Deadline(const TConnection& c) const {
        return c.since + (c.buffer.empty() ? limits.idleTimeout : limits.requestDeadline);
    }

    void ReadLoop() {
        std::vector<TConnection> waiting;
        std::vector<pollfd> polled;
        while (!stopping) {
            {
                std::lock_guard guard(lock);
                for (auto& c : returned) waiting.push_back(std::move(c));
                returned.clear();
                for (int fd : toLinger) Linger(fd);
                toLinger.clear();
            }
            // Requests a client sent ahead on a kept-alive connection.
            std::erase_if(waiting, [&](TConnection& c) { return Advance(c); });

            polled.clear();
            polled.push_back({wakeRead, POLLIN, 0});
            polled.push_back({listenFd, POLLIN, 0});
            TClock::time_point next = TClock::now() + std::chrono::seconds(1);
            std::size_t buffered = 0;
            for (const auto& c : waiting) buffered += c.buffer.size();
            // Many large bodies arriving at once would hold all their bytes;
            // beyond the budget the large ones wait (and may run out of time)
            // while small requests still come in.
            const bool overBudget = buffered > kBufferedBudget;
            for (const auto& c : waiting) {
                const bool large = c.buffer.size() > kLargeBuffer;
                polled.push_back({c.fd, static_cast<short>(overBudget && large ? 0 : POLLIN), 0});
                next = std::min(next, Deadline(c));
            }
            const size_t lingeringPolled = lingering.size();
            for (const auto& l : lingering) {
                polled.push_back({l.fd, POLLIN, 0});
                next = std::min(next, l.until);
            }
            const int r = ::poll(polled.data(), polled.size(), RemainingMs(next) + 1);
            if (r < 0 && errno != EINTR) break;
            if (polled[0].revents & POLLIN) {
                char drain[64];
                while (::read(wakeRead, drain, sizeof(drain)) > 0) {
                }
            }
            const size_t known = waiting.size();
            if (polled[1].revents & POLLIN) Accept(waiting);
            const auto now = TClock::now();
            for (size_t i = 0; i < known; ++i) {
                TConnection& c = waiting[i];
                if (polled[i + 2].revents != 0 && !Receive(c)) {
                    Close(c);
                    continue;
                }
                if (Advance(c)) {
                    c.fd = -1;
                    continue;
                }
                if (now >= Deadline(c)) {
                    if (c.buffer.empty()) {
                        Close(c);
                    } else {
                        Refuse(c.fd, 408, "Request Timeout", "Request not received in time");
                        Forget(c);
                        c.fd = -1;
                    }
                }
            }
            std::erase_if(waiting, [](const TConnection& c) { return c.fd < 0; });
            for (size_t i = 0; i < lingeringPolled; ++i)
                Drop(lingering[i], polled[i + 2 + known].revents != 0, now);
            std::erase_if(lingering, [](const TLingering& l) { return l.fd < 0; });
        }
        for (auto& c : waiting) Close(c);
        for (auto& l : lingering) ::close(l.fd);
        lingering.clear();
    }

    // ------------------------------------------------------------- serving

    void WorkLoop() {
        for (;;) {
            TConnection c;
            {
                std::unique_lock guard(lock);
                work.wait(guard, [&] { return stopping || !ready.empty(); });
                // Once stopping, what is queued is dropped: Stop may already
                // have stopped pumping the main thread a call would wait for.
                if (stopping || ready.empty()) return;
                c = std::move(ready.front());
                ready.pop_front();
                ++busyWorkers;
            }
            ServeOne(c);
            std::lock_guard guard(lock);
            --busyWorkers;
        }
    }

    void ServeOne(TConnection& c) {
        for (;;) {
            const auto now = TClock::now();
            TSocketStream stream(c.fd, std::move(c.buffer), c.since + limits.requestDeadline,
                                 now + limits.writeDeadline);
            ++c.served;
            const bool lastOne = c.served >= kMaxRequestsPerConnection || stopping;
            bool closed = false;
            tCloseAfterResponse = false;
            const bool ok = server.ProcessOne(stream, lastOne, closed);
            stream.Flush();
            if (stream.Failed() || stopping) {
                Close(c);
                return;
            }
            if (!ok || closed || lastOne || tCloseAfterResponse) {
                EndAnswered(c);
                return;
            }
            c.buffer = stream.TakeUnread();
            c.since = TClock::now();
            if (!NextRequestFollows(c)) break;
        }
        {
            std::lock_guard guard(lock);
            returned.push_back(std::move(c));
        }
        Wake();
    }

    // A client that sends its next request as soon as it has the answer
    // (the common case for MCP clients) is served by the same worker: the
    // round trip through the reading thread costs a wake-up, a poll, a lock
    // and a hand-over per request. The worker waits only briefly, only for
    // a whole request, and only while no other request is queued, so that
    // slow or idle clients still hold no worker.
    bool NextRequestFollows(TConnection& c) {
        const auto until = TClock::now() + kFollowUpWait;
        for (;;) {
            if (!c.buffer.empty()) {
                // A bad request is the reading thread's to refuse.
                const TScan scan = ScanRequest(c.buffer, limits.maxHeaderBytes, bodyCap);
                if (scan != TScan::tsNeedMore) return scan == TScan::tsComplete;
            }
            {
                std::lock_guard guard(lock);
                if (stopping || !ready.empty()) return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - TClock::now());
            if (left.count() <= 0) return false;
            pollfd p{c.fd, POLLIN, 0};
            const timespec wait{0, static_cast<long>(left.count()) * 1000};
            const int r = ::ppoll(&p, 1, &wait, nullptr);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0 || (p.revents & POLLIN) == 0) return false;
            // An ended or failed connection goes back to the reading
            // thread, which closes it.
            if (!Receive(c) || c.buffer.size() > kLargeBuffer) return false;
        }
    }
};

THttpListener::THttpListener(THttpHandler handler) : fImpl(std::make_unique<TImpl>()) {
    fImpl->handler = std::move(handler);
}

THttpListener::~THttpListener() {
    Stop([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

bool THttpListener::Running() const { return fImpl->running; }

namespace {

int Listen(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        throw EKELError("Could not resolve the listening address " + address);
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Not SO_REUSEPORT, which would let a second listener (another
        // process of the same user) share the port and its clients.
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kListenBacklog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        throw EKELError(port == 0 ? "Could not listen on " + address
                                  : "Could not listen on " + address + ":" + std::to_string(port));
    return fd;
}

// Descriptors the process may still open, less a reserve for files.
std::size_t DescriptorBudget() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 16;
    return limit.rlim_cur > 128 ? static_cast<std::size_t>(limit.rlim_cur - 64) : 64;
}

}  // namespace

int THttpListener::Start(const std::string& address, int port, const THttpLimits& limits) {
    if (fImpl->running) throw EKELInvalidOperation("The HTTP listener is already running");
    TImpl& impl = *fImpl;
    impl.limits = limits;
    impl.limits.maxConnections = std::min(limits.maxConnections, DescriptorBudget());
    impl.limits.workerThreads = std::max(1, limits.workerThreads);
    impl.bodyCap = limits.maxBodyBytes > 0 ? limits.maxBodyBytes : kDefaultBodyCap;
    impl.listenFd = Listen(address, port);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(impl.listenFd);
        throw EKELError("Could not create the listener's wake-up pipe");
    }
    impl.wakeRead = pipeFds[0];
    impl.wakeWrite = pipeFds[1];
    std::string ip;
    int bound = 0;
    AddressOf(false, impl.listenFd, ip, bound);
    impl.stopping = false;
    impl.running = true;
    impl.reader = std::thread([&impl] { impl.ReadLoop(); });
    for (int i = 0; i < impl.limits.workerThreads; ++i) impl.workers.emplace_back([&impl] { impl.WorkLoop(); });
    return bound;
}

void THttpListener::Stop(const std::function<void()>& idle) {
    TImpl& impl = *fImpl;
    if (!impl.running) return;
    {
        std::lock_guard guard(impl.lock);
        impl.stopping = true;
    }
    impl.work.notify_all();
    impl.Wake();
    if (impl.reader.joinable()) impl.reader.join();
    ::close(impl.listenFd);
    impl.listenFd = -1;
    // Workers finish the requests they hold; those blocked on a hand-over
    // to the main thread need `idle` to pump it.
    for (;;) {
        {
            std::lock_guard guard(impl.lock);
            if (impl.busyWorkers == 0) break;
        }
        idle();
    }
    for (auto& worker : impl.workers) worker.join();
    impl.workers.clear();
    // Whole requests no worker took are dropped with their connections.
    std::deque<TConnection> left;
    std::vector<TConnection> back;
    {
        std::lock_guard guard(impl.lock);
        left.swap(impl.ready);
        back.swap(impl.returned);
    }
    for (auto& c : left) impl.Close(c);
    for (auto& c : back) impl.Close(c);
    for (int fd : impl.toLinger) ::close(fd);
    impl.toLinger.clear();
    ::close(impl.wakeRead);
    ::close(impl.wakeWrite);
    impl.wakeRead = impl.wakeWrite = -1;
    impl.running = false;
}

}  // namespace Kel::Mcp
