/*
 * Support for MCP server tests over a real loopback socket and through the fixture. RawExchange
 * connects, writes every byte, then reads until the server goes quiet or closes, and appends a
 * marker telling which happened. ModernRequest builds a body and headers that the server treats as
 * modern. ServerFixture points the server at port 0 and a test document, captures its log and
 * registers three tools in SetUp without starting it. Subclasses add their own tools and then call
 * StartServer, and TearDown stops the server.
 */
#include "mcp/mcp_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kel::Testing::McpServer {

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a closed peer into an
// error instead of SIGPIPE. On error it stops silently, so the failure shows only in what Drain
// then reads.
void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
}

// Reads until nothing arrives within quietMs, giving "[silent]", or until recv returns zero or an
// error, giving "[closed]". Tests can then tell a connection the server kept open from one it
// dropped.
std::string Drain(int fd, int quietMs) {
    std::string received;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0) return received + "[silent]";
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return received + "[closed]";
        received.append(buffer, static_cast<std::size_t>(n));
    }
}

// A failed connect yields an empty string. This cannot be mistaken for a drained reply, since
// every such reply ends in a marker.
std::string RawExchange(int port, const std::string& bytes, int quietMs) {
    const int fd = ConnectTo(port);
    if (fd < 0) return std::string();
    SendAll(fd, bytes);
    std::string received = Drain(fd, quietMs);
    ::close(fd);
    return received;
}

// Non-object params are replaced by an empty object so the _meta keys can be added. Those keys and
// the MCP-Protocol-Version header both mark the request as modern. Mcp-Name is sent only when
// params holds a string "name".
TModern ModernRequest(const std::string& method, TJsonValue params, int id) {
    TModern m;
    if (!params.is_object()) params = TJsonValue::object();
    params["_meta"]["io.modelcontextprotocol/protocolVersion"] = "2026-07-28";
    params["_meta"]["io.modelcontextprotocol/clientCapabilities"] = TJsonValue::object();
    m.body = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
    m.headers = {{"MCP-Protocol-Version", "2026-07-28"},
                 {"Mcp-Method", method},
                 {"Accept", "application/json, text/event-stream"}};
    if (params.contains("name") && params["name"].is_string())
        m.headers.emplace("Mcp-Name", params["name"].get<std::string>());
    return m;
}

// Port 0 and the test document are set before any tool is registered. Log lines are appended under
// logLock, so a test reading log can take the same lock.
void ServerFixture::SetUp() {
    server.SetPort(0);
    server.SetDrawLabel(&document);
    server.SetOnLog([this](TLVXMCPServer&, const std::string& message) {
        std::lock_guard guard(logLock);
        log.push_back(message);
    });
    // Answers with the document's item count and records the thread the handler ran on.
    server.RegisterTool("list_items", "Lists the items", {{"type", "object"}},
                        [this](Kel::Base::TLVXBaseLabel& label, const TJsonValue&) {
                            handlerThread = std::this_thread::get_id();
                            return Kel::Mcp::MakeTextContent(std::to_string(label.GetItemsCount()), false);
                        });
    // Opens an update and adds one line on each call, counting it in changes. The reply echoes the
    // "tag" argument, or nothing when it is absent.
    server.RegisterTool("add_line", "Adds a line", TJsonValue(),
                        [this](Kel::Base::TLVXBaseLabel& label, const TJsonValue& args) {
                            handlerThread = std::this_thread::get_id();
                            label.BeginUpdate();
                            label.CreateItem<Kel::Testing::TestLine>();
                            ++changes;
                            return Kel::Mcp::MakeTextContent("added " + args.value("tag", std::string()), false);
                        });
    // Throws on every call, to exercise the error path for a tool that fails.
    server.RegisterTool("explode", "Raises", TJsonValue(), [](Kel::Base::TLVXBaseLabel&, const TJsonValue&) -> TJsonValue {
        throw Kel::EKELError("tool failed on purpose");
    });
}

// Kept apart from SetUp so a subclass can register more tools before the server starts.
void ServerFixture::StartServer() { server.Start(); }

void ServerFixture::TearDown() { server.Stop(); }

}  // namespace Kel::Testing::McpServer
