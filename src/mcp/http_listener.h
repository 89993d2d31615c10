#pragma once

// The HTTP side of the MCP server: one listening socket, requests served
// concurrently on a pool of worker threads, each handed to one handler.
//
// The handler sees the request line and headers before any of the body has
// been read, and reads the body itself through ReadBody with a limit, so
// that an oversized or unwanted body is refused without being read. When a
// request announced a body that the handler did not read, the connection is
// closed after the response, so the unread bytes are never taken for the
// next request.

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

class THttpListener {
public:
    explicit THttpListener(THttpHandler handler);
    ~THttpListener();
    THttpListener(const THttpListener&) = delete;
    THttpListener& operator=(const THttpListener&) = delete;

    // Binds and starts serving on a thread of its own; returns the port
    // bound (a free one when port is 0). Raises EKELError when the address
    // cannot be bound.
    int Start(const std::string& address, int port);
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
