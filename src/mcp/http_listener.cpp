#include "mcp/http_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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

constexpr int kWorkerThreads = 32;
constexpr int kMaxRequestsPerConnection = 1000;
constexpr auto kKeepAlive = std::chrono::seconds(5);
constexpr int kReadTimeoutMs = 10000;
constexpr int kWriteTimeoutMs = 10000;
// How often a worker waiting for the next request on a kept-alive
// connection looks whether the server is stopping.
constexpr int kStopPollMs = 50;

// Set by a handler on its worker when the connection must not carry
// another request.
thread_local bool tCloseAfterResponse = false;

bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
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

// One stream per connection, buffered both ways. Bytes a client sent ahead
// (pipelining) belong to the connection and not to one request. What the
// library writes (the headers, then the body, in separate calls) is held
// until the connection reads again or ends, so that a response leaves in
// one segment: with TCP_NODELAY and separate writes the client would see
// two, and each write would be a system call of its own.
class TSocketStream final : public httplib::Stream {
public:
    explicit TSocketStream(int fd) : fFd(fd) {}

    bool HasBuffered() const { return fPos < fBuffer.size(); }

    bool is_readable() const override { return HasBuffered() || WaitFor(fFd, POLLIN, kReadTimeoutMs); }
    bool is_writable() const override { return WaitFor(fFd, POLLOUT, kWriteTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override {
        if (!HasBuffered()) {
            if (!Flush()) return -1;
            fBuffer.resize(kReadChunk);
            // Usually the caller has just seen the socket readable, so the
            // first attempt does not wait; only an empty socket is polled.
            ssize_t got = Receive(MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                got = WaitFor(fFd, POLLIN, kReadTimeoutMs) ? Receive(0) : -1;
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
            // A full send buffer: wait until the client reads, within the timeout.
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
};

// The listener's own connection loop replaces the library's so that a
// handler can end a connection after its response (see the header).
class TServer final : public httplib::Server {
private:
    bool WaitForRequest(TSocketStream& stream) const {
        if (!stream.Flush()) return false;
        if (stream.HasBuffered()) return true;
        const auto until = std::chrono::steady_clock::now() + kKeepAlive;
        while (svr_sock_ != INVALID_SOCKET) {
            if (WaitFor(stream.socket(), POLLIN, kStopPollMs)) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
        return false;
    }

    bool process_and_close_socket(socket_t sock) override {
        bool ok = true;
        {
            // A response goes out as soon as it is complete; with Nagle's
            // algorithm the tail of a long one would wait for the client's
            // delayed acknowledgement of the part before.
            int yes = 1;
            ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
            TSocketStream stream(sock);
            for (int left = kMaxRequestsPerConnection; left > 0; --left) {
                if (!WaitForRequest(stream)) break;
                const bool lastOne = left == 1 || svr_sock_ == INVALID_SOCKET;
                bool closed = false;
                tCloseAfterResponse = false;
                ok = process_request(stream, lastOne, closed, nullptr);
                if (!ok || closed || tCloseAfterResponse) break;
            }
            stream.Flush();
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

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

}  // namespace

struct THttpListener::TImpl {
    THttpHandler handler;
    std::unique_ptr<TServer> server;
    std::thread thread;
    std::atomic<bool> finished{true};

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
};

THttpListener::THttpListener(THttpHandler handler) : fImpl(std::make_unique<TImpl>()) {
    fImpl->handler = std::move(handler);
}

THttpListener::~THttpListener() {
    Stop([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

bool THttpListener::Running() const { return fImpl->server != nullptr; }

int THttpListener::Start(const std::string& address, int port) {
    if (fImpl->server) throw EKELInvalidOperation("The HTTP listener is already running");
    auto server = std::make_unique<TServer>();
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // The library would also set SO_REUSEPORT, which lets a second listener
    // (another process of the same user) share the port and its clients.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    TImpl* impl = fImpl.get();
    server->set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "POST") return httplib::Server::HandlerResponse::Unhandled;
        impl->Serve(req, res, nullptr);
        return httplib::Server::HandlerResponse::Handled;
    });
    server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) { impl->Serve(req, res, &reader); });
    server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res, nullptr); });

    int bound = port;
    if (port == 0) {
        bound = server->bind_to_any_port(address);
        if (bound <= 0) throw EKELError("Could not listen on " + address);
    } else if (!server->bind_to_port(address, port)) {
        throw EKELError("Could not listen on " + address + ":" + std::to_string(port));
    }
    fImpl->finished = false;
    TServer* raw = server.get();
    fImpl->thread = std::thread([impl, raw] {
        raw->listen_after_bind();
        impl->finished = true;
    });
    // stop() only takes effect once the loop runs.
    while (!raw->is_running() && !fImpl->finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fImpl->server = std::move(server);
    return bound;
}

void THttpListener::Stop(const std::function<void()>& idle) {
    if (!fImpl->server) return;
    fImpl->server->stop();
    while (!fImpl->finished) idle();
    if (fImpl->thread.joinable()) fImpl->thread.join();
    fImpl->server.reset();
}

}  // namespace Kel::Mcp
