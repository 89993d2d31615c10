#pragma once

// A running MCP server on a free loopback port over a test document, and
// clients that talk to it over real HTTP while the test's thread (the
// library's main thread) pumps the tool calls handed to it.

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <gtest/gtest.h>

#include "document/test_host.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_server.h"

namespace Kel::Testing::McpServer {

using Kel::Mcp::TJsonValue;
using Kel::Mcp::TLVXMCPServer;

struct TReply {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    TJsonValue Json() const { return TJsonValue::parse(body); }
};

// Runs `work` on another thread and pumps the main thread until it is done.
template <class Work>
auto WhilePumping(Work work) {
    auto future = std::async(std::launch::async, std::move(work));
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        Kel::Mcp::TMainThread::WaitAndPump(std::chrono::milliseconds(5));
    return future.get();
}

inline TReply SendOn(int port, const std::string& method, const std::string& path, const httplib::Headers& headers,
                     const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    if (!body.empty() && !request.has_header("Content-Type")) request.set_header("Content-Type", "application/json");
    auto result = client.send(request);
    TReply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.headers = result->headers;
    return reply;
}

// Bytes written on one connection as they are; returns what came back
// until the server closed the connection or fell silent.
std::string RawExchange(int port, const std::string& bytes, int quietMs = 500);
// The pieces of it, for tests that hold connections open: a loopback
// connection (-1 when refused), bytes sent whole, and what arrives until
// the server closes ("[closed]" appended) or is quiet for quietMs ("[silent]").
int ConnectTo(int port);
void SendAll(int fd, const std::string& bytes);
std::string Drain(int fd, int quietMs);

// Builds a modern (2026-07-28) request with its matching headers.
struct TModern {
    TJsonValue body;
    httplib::Headers headers;
};
TModern ModernRequest(const std::string& method, TJsonValue params, int id = 1);

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void StartServer();

    TReply Post(const std::string& body, httplib::Headers headers = {}, const std::string& path = "/mcp") {
        return WhilePumping([=, this] { return SendOn(server.Port(), "POST", path, headers, body); });
    }
    TReply Send(const std::string& method, const std::string& body, httplib::Headers headers = {},
                const std::string& path = "/mcp") {
        return WhilePumping([=, this] { return SendOn(server.Port(), method, path, headers, body); });
    }
    TReply PostJson(const TJsonValue& body, httplib::Headers headers = {}) { return Post(body.dump(), headers); }

    Kel::Testing::TestDocument document;
    TLVXMCPServer server;
    std::vector<std::string> log;
    std::mutex logLock;
    std::thread::id handlerThread;
    int changes = 0;
};

}  // namespace Kel::Testing::McpServer
