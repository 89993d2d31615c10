#pragma once

// The HTTP side of the MCP server: one listening socket, requests served
// concurrently on a pool of worker threads, each handed to one handler.
//
// One reading thread gathers every connection's bytes without blocking and
// gives a connection to a worker only once a whole request has arrived, so
// a client that trickles its request, or opens connections and sends
// nothing, holds a few bytes of memory and no worker. A request must arrive
// whole within a deadline from its first byte, an idle connection is closed
// after a while, and the connections of one peer and of all peers are
// bounded (see THttpLimits).
//
// The handler sees the request line and headers, and reads the body itself
// through ReadBody with a limit. A body announced larger than the listener's
// body limit is handed over unread, so that the handler can refuse it by
// its announced length. When a request announced a body that the handler
// did not read, the connection is closed after the response, so the unread
// bytes are never taken for the next request.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kel::Mcp {

enum class TBodyRead : std::uint8_t { brOk, brTooLarge, brFailed };

class THttpRequest {
public:
    virtual ~THttpRequest() = default;
    virtual const std::string& Method() const = 0;
    virtual const std::string& Path() const = 0;
    // The first value of a header (names ignore case), or "".
    virtual std::string Header(const std::string& name) const = 0;
    virtual bool HasHeader(const std::string& name) const = 0;
    // Reads the whole body; stops as soon as it would exceed maxBytes
    // (no limit when maxBytes is 0).
    virtual TBodyRead ReadBody(std::string& body, std::uint64_t maxBytes) = 0;
};

struct THttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool closeConnection = false;

    void SetHeader(const std::string& name, const std::string& value);
};

using THttpHandler = std::function<void(THttpRequest& request, THttpResponse& response)>;

struct THttpLimits {
    int workerThreads = 16;
    // All connections, and those of one remote address; more are refused
    // with 503 as they arrive.
    std::size_t maxConnections = 1024;
    std::size_t maxConnectionsPerPeer = 256;
    // From a request's first byte to its last (headers and body).
    std::chrono::milliseconds requestDeadline{10000};
    // A kept-alive connection without a new request.
    std::chrono::milliseconds idleTimeout{5000};
    // For writing one response.
    std::chrono::milliseconds writeDeadline{10000};
    std::size_t maxHeaderBytes = 65536;
    // Bodies announced larger are handed over unread; 0: 64 MiB.
    std::uint64_t maxBodyBytes = 0;
};

class THttpListener {
public:
    explicit THttpListener(THttpHandler handler);
    ~THttpListener();
    THttpListener(const THttpListener&) = delete;
    THttpListener& operator=(const THttpListener&) = delete;

    // Binds and starts serving on a thread of its own; returns the port
    // bound (a free one when port is 0). Raises EKELError when the address
    // cannot be bound.
    int Start(const std::string& address, int port, const THttpLimits& limits = {});
    // Stops accepting, and returns once every worker has finished. While
    // waiting it calls `idle` (the server pumps the main thread with it, so
    // that workers blocked on a hand-over can finish).
    void Stop(const std::function<void()>& idle);
    bool Running() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> fImpl;
};

}  // namespace Kel::Mcp
