// The server under hostile requests: each row is something that once
// crashed, froze or bloated a running server. After every one the server
// must still answer a normal request promptly.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/cancellation.h"
#include "mcp/http_listener.h"
#include "mcp/mcp_test_support.h"

namespace Kel::Testing::McpServer {
namespace {

using TClock = std::chrono::steady_clock;

// The liveness probe. Its fixed id 7 lets ExpectAlive compare the whole reply exactly.
const std::string kPing = R"({"jsonrpc":"2.0","id":7,"method":"ping"})";

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Depth n gives n opening brackets followed by n closing ones, so DeepArray(3) is [[[]]].
std::string DeepArray(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Nests {"a": depth times around 1 and closes with depth braces, so DeepObject(2) is
// {"a":{"a":1}}.
std::string DeepObject(std::size_t depth) { return Repeat("{\"a\":", depth) + "1" + std::string(depth, '}'); }

// Builds count distinct keys, key0 to key(count-1), each set to its index. The trailing comma is
// overwritten with the closing brace.
std::string ManyKeys(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

// Builds a JSON array of count copies of element, putting commas only between them.
std::string Batch(const std::string& element, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + element;
    return text + "]";
}

// Registers two extra tools before StartServer, so they appear in tools/list and can be called by
// the tests below.
class Hostile : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // spin opens an update bracket, makes one item and raises spinning, then loops until
        // CheckCancelled throws. It never returns normally, so it ends only through a budget, a
        // cancel or a stop.
        server.RegisterTool("spin", "Works until cancelled", TJsonValue(),
                            [this](Kel::Base::TLVXBaseLabel& label, const TJsonValue&) -> TJsonValue {
                                label.BeginUpdate();
                                label.CreateItem<Kel::Testing::TestLine>();
                                spinning = true;
                                for (;;) {
                                    Kel::CheckCancelled();
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                }
                            });
        // Each set_big answer carries 4000 characters, so a few of them in one batch pass a small
        // answer limit.
        server.RegisterTool("set_big", "Answers a long text", TJsonValue(),
                            [](Kel::Base::TLVXBaseLabel&, const TJsonValue&) {
                                return Kel::Mcp::MakeTextContent(std::string(4000, 'x'), false);
                            });
        StartServer();
    }

    // A ping answered within a second: the server is alive and not blocked.
    void ExpectAlive() {
        const auto start = TClock::now();
        const TReply reply = Post(kPing);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, R"({"jsonrpc":"2.0","id":7,"result":{}})");
        EXPECT_LT(took.count(), 1000);
    }

    // Set on the thread that runs the spin handler, and polled by other threads to know the call
    // is inside its loop before they cancel or stop it.
    std::atomic<bool> spinning{false};
};

// One hostile row. When part is set, expected need only occur somewhere in the body, for replies
// too long to compare in full.
struct THostileCase {
    const char* name;
    std::string body;
    httplib::Headers headers;
    int status;
    std::string expected;  // exact body, or a part of it when `part`
    bool part = false;
};

TEST_F(Hostile, RequestsThatOnceHurtTheServerAreAnsweredAndItStaysAlive) {
    // The server's own port, used by the Host rows: a loopback name is admitted only with this
    // port.
    const std::string port = std::to_string(server.Port());
    // The depth limit of 256 is checked before dispatch. All three nesting rows therefore get this
    // same reply with a null id, whichever field is deep and whether or not the tool exists.
    const std::string tooDeep =
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid request: JSON is nested deeper than 256 levels"}})";
    // clang-format off
    const std::vector<THostileCase> cases = {
        {"id nested 70,000 deep", R"({"jsonrpc":"2.0","id":)" + DeepArray(70000) + R"(,"method":"ping"})", {}, 400, tooDeep},
        {"arguments nested 100,000 deep, unknown tool",
         R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"nope","arguments":)" + DeepObject(100000) + "}}",
         {}, 400, tooDeep},
        {"arguments nested 100,000 deep, known tool",
         R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_items","arguments":{"x":)" + DeepArray(100000) + "}}}",
         {}, 400, tooDeep},
        {"a request of 40,000 distinct keys",
         R"({"jsonrpc":"2.0","id":2,"method":"ping","params":)" + ManyKeys(40000) + "}", {}, 200,
         R"({"jsonrpc":"2.0","id":2,"result":{}})"},
        {"tool arguments of 100,000 distinct keys",
         R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"list_items","arguments":)" + ManyKeys(100000) + "}}",
         {}, 200, R"({"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"0"}]}})"},
        {"a batch over the limit", Batch(kPing, 101), {}, 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batch too large: at most 100 requests"}})"},
        {"a batch at the limit", Batch(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})", 100), {}, 200, R"("name":"spin")", true},
        {"id beyond 64 bits echoed as sent", R"({"jsonrpc":"2.0","id":18446744073709551616,"method":"ping"})", {}, 200,
         R"({"jsonrpc":"2.0","id":18446744073709551616,"result":{}})"},
        {"fraction and exponent ids echoed as sent", R"([{"jsonrpc":"2.0","id":1.50,"method":"ping"},{"jsonrpc":"2.0","id":-2E+3,"method":"nope"}])",
         {}, 200, R"([{"jsonrpc":"2.0","id":1.50,"result":{}},{"jsonrpc":"2.0","id":-2E+3,"error":{"code":-32601,"message":"Method not found: nope"}}])"},
        {"a string id that looks like a placeholder stays a string",
         R"({"jsonrpc":"2.0","id":"lavix-raw-id:0:0","method":"ping"})", {}, 200,
         R"({"jsonrpc":"2.0","id":"lavix-raw-id:0:0","result":{}})"},
        {"a JSON-RPC response posted by the client", R"({"jsonrpc":"2.0","id":5,"result":{}})", {}, 202, ""},
        {"an error response posted by the client", R"({"jsonrpc":"2.0","id":5,"error":{"code":1,"message":"x"}})", {}, 202, ""},
        {"foreign Host header", kPing, {{"Host", "evil.example"}}, 403, R"({"error":"Host not allowed"})"},
        {"foreign Host with our port", kPing, {{"Host", "evil.example:" + port}}, 403, R"({"error":"Host not allowed"})"},
        {"loopback Host on another port", kPing, {{"Host", "localhost:1"}}, 403, R"({"error":"Host not allowed"})"},
        {"localhost Host with our port", kPing, {{"Host", "LOCALHOST:" + port}}, 200, R"({"jsonrpc":"2.0","id":7,"result":{}})"},
        {"IPv6 loopback Host", kPing, {{"Host", "[::1]:" + port}}, 200, R"({"jsonrpc":"2.0","id":7,"result":{}})"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is posted with its own headers. The Host rows show that matching ignores letter
        // case and that a loopback name with another port is refused.
        const TReply reply = Post(c.body, c.headers);
        EXPECT_EQ(reply.status, c.status);
        // The batch of 100 tools/list answers is too long to compare in full, so the test only
        // looks for the spin tool's name.
        if (c.part)
            EXPECT_NE(reply.body.find(c.expected), std::string::npos) << reply.body.substr(0, 300);
        else
            EXPECT_EQ(reply.body, c.expected);
        // A ping after every row shows that a row neither killed the server nor left a worker
        // busy.
        ExpectAlive();
    }
}

TEST_F(Hostile, AllowedHostsAdmitAProxyName) {
    // The server is stopped before the change and started after it, so the new host list is in
    // place when requests arrive.
    server.Stop();
    // Entries are separated by semicolons, with the spaces around them ignored. An entry with a
    // port admits that name only with that port, as the refusal of proxy.example without a port
    // shows below.
    server.SetAllowedHosts("mcp.internal.example ; proxy.example:8443");
    server.Start();
    for (const char* host : {"mcp.internal.example", "PROXY.example:8443"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(Post(kPing, {{"Host", host}}).status, 200);
    }
    EXPECT_EQ(Post(kPing, {{"Host", "proxy.example"}}).status, 403);
}

TEST_F(Hostile, ABatchAnswerBeyondItsLimitIsRefused) {
    server.Stop();
    // Worked number: each set_big answer holds 4000 characters plus its envelope. Two answers stay
    // under 10000 bytes and the third passes it, so the refusal reports 3 of 5 requests.
    server.SetMaxAnswerBytes(10000);
    server.Start();
    const TReply reply = Post(Batch(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"set_big"}})", 5));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body,
              R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batch answer too large: over 10000 bytes after 3 of 5 requests; send fewer calls per batch"}})");
    ExpectAlive();
}

TEST_F(Hostile, ACallOverItsBudgetEndsAsAToolErrorWithTheBracketClosed) {
    server.Stop();
    // A budget of 200 ms cancels spin. The result is expected to be a tool error with isError
    // inside an HTTP 200 reply, not a JSON-RPC error.
    server.SetToolCallBudget(200);
    server.Start();
    const TReply reply = Post(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"spin"}})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body,
              R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"Error: Tool call cancelled: it took longer than its budget of 200 ms"}],"isError":true}})");
    // The update the handler opened is closed; what it made is kept whole.
    EXPECT_FALSE(document.HasState(Kel::Types::TLavixState::lsUpdating));
    EXPECT_EQ(document.GetItemsCount(), 1);
    ExpectAlive();
}

TEST_F(Hostile, ARunningCallCanBeCancelledFromAnotherThread) {
    // With a budget of 0, the call is expected to run until something else ends it, here the
    // canceller thread.
    server.SetToolCallBudget(0);
    // Waits for spinning, so the cancel reaches a call that is already inside its loop rather than
    // one still arriving.
    std::thread canceller([this] {
        while (!spinning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.CancelRunningCall("Stopped by the operator");
    });
    const TReply reply = Post(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"spin"}})");
    canceller.join();
    // The cancel message given by the operator is expected to appear as the tool error's text.
    EXPECT_NE(reply.body.find(R"("text":"Error: Stopped by the operator"}],"isError":true)"), std::string::npos)
        << reply.body;
    EXPECT_FALSE(document.HasState(Kel::Types::TLavixState::lsUpdating));
    ExpectAlive();
}

TEST_F(Hostile, StoppingEndsARunningCallPromptly) {
    server.SetToolCallBudget(0);
    // The call is sent from another thread, because this thread must keep pumping main-thread
    // hand-overs while the call runs and while Stop works.
    auto pending = std::async(std::launch::async, [this] {
        return SendOn(server.Port(), "POST", "/mcp", {},
                      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"spin"}})");
    });
    std::atomic<long long> stopMs{-1};
    // Stop is timed on its own thread once spin is running, measuring how long it takes to end the
    // running call.
    std::thread stopper([&] {
        while (!spinning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = TClock::now();
        server.Stop();
        stopMs = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
    });
    while (stopMs < 0) Kel::Mcp::TMainThread::WaitAndPump(std::chrono::milliseconds(5));
    stopper.join();
    EXPECT_LT(stopMs.load(), 1000);
    // The pending caller is expected to receive a tool error saying the server is stopping, not a
    // dropped connection.
    EXPECT_NE(pending.get().body.find("Error: The server is stopping"), std::string::npos);
    EXPECT_FALSE(document.HasState(Kel::Types::TLavixState::lsUpdating));
    server.Start();
}

TEST_F(Hostile, TricklingAndIdleConnectionsHoldNoWorker) {
    // Slowloris: far more connections than workers, each sending a byte now
    // and then and never finishing its request.
    std::vector<int> slow;
    // Opens 200 connections, far more than the server has workers, and keeps every one of them
    // open.
    for (int i = 0; i < 200; ++i) {
        const int fd = ConnectTo(server.Port());
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
    }
    for (int round = 0; round < 3; ++round) {
        // Sends "P" and then "O", the first bytes of a request line, so no request ever completes.
        // A ping must still be answered after each round.
        for (int fd : slow) SendAll(fd, round == 0 ? "P" : "O");
        ExpectAlive();
    }
    for (int fd : slow) ::close(fd);
}

// Most HTTP clients send a whole body before they read. One refused for its
// size still gets to send it, reads the refusal and sees the connection
// closed, not reset.
TEST_F(Hostile, ARefusedBodyStillArrivingIsDrainedSoTheClientHearsTheRefusal) {
    // A request head without framing. Each case appends its own Content-Length or chunked header
    // announcing a body over the limit.
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                             "\r\nContent-Type: application/json\r\n";
    // clang-format off
    const struct { const char* name; std::string start; } cases[] = {
        {"a length beyond the request limit", head + "Content-Length: 9000000\r\n\r\n"},
        {"a chunk beyond the request limit", head + "Transfer-Encoding: chunked\r\n\r\n895440\r\n"},
    };
    // clang-format on
    // The whole announced body: more than the socket buffers between the
    // two ends hold, so a server that stopped reading would stall and then
    // reset the sender.
    constexpr std::size_t kBody = 9'000'000;
    // The body is sent in 64 KiB pieces until 9,000,000 bytes have gone or a send fails.
    const std::string piece(64 * 1024, ' ');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ConnectTo(server.Port());
        ASSERT_GE(fd, 0);
        SendAll(fd, c.start);
        int sendError = 0;
        for (std::size_t sent = 0; sent < kBody && sendError == 0;) {
            // MSG_NOSIGNAL makes a reset connection return EPIPE in errno instead of raising
            // SIGPIPE, which would kill the test process.
            const ssize_t n = ::send(fd, piece.data(), std::min(piece.size(), kBody - sent), MSG_NOSIGNAL);
            if (n < 0)
                sendError = errno;
            else
                sent += static_cast<std::size_t>(n);
        }
        // A send error of zero means the server kept reading the whole refused body instead of
        // resetting the connection.
        EXPECT_EQ(sendError, 0) << std::strerror(sendError);
        std::string reply;
        int readError = 0;
        char buffer[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Waits up to 3 seconds for each read. A timeout appends [silent] and ends the loop,
            // so the status check fails with the reply shown.
            if (::poll(&p, 1, 3000) <= 0) {
                reply += "[silent]";
                break;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            // A negative result records errno, such as a reset. Zero means the server closed the
            // connection in an orderly way, which ends the loop normally.
            if (n < 0) readError = errno;
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(readError, 0) << std::strerror(readError);
        // The refusal is expected to start with a 413 status line and to name the reason in its
        // body.
        EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply;
        EXPECT_NE(reply.find("Request body too large"), std::string::npos) << reply;
        ::close(fd);
    }
    ExpectAlive();
}

// The listener's own limits, with short times.
class Listener : public ::testing::Test {
protected:
    // Port 0 lets the listener choose a free port, which Start returns.
    void StartWith(const Kel::Mcp::THttpLimits& limits) {
        port = listener.Start("127.0.0.1", 0, limits);
    }
    // The handler reads the body and answers "got N", where N is the number of body bytes it
    // received, so tests can see how much of each request reached it.
    Kel::Mcp::THttpListener listener{[](Kel::Mcp::THttpRequest& request, Kel::Mcp::THttpResponse& response) {
        std::string body;
        request.ReadBody(body, 0);
        response.status = 200;
        response.contentType = "text/plain";
        response.body = "got " + std::to_string(body.size());
    }};
    int port = 0;
    ~Listener() override { listener.Stop([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }); }
};

TEST_F(Listener, ARequestMustArriveWholeWithinItsDeadline) {
    Kel::Mcp::THttpLimits limits;
    // The whole request must arrive within 300 ms, and a silent connection is dropped after 200
    // ms.
    limits.requestDeadline = std::chrono::milliseconds(300);
    limits.idleTimeout = std::chrono::milliseconds(200);
    StartWith(limits);
    const int trickling = ConnectTo(port);
    const int idle = ConnectTo(port);
    const auto start = TClock::now();
    // The headers never end, so this request can never be complete.
    SendAll(trickling, "POST /x HTTP/1.1\r\nHost: a\r\n");
    std::string received;
    // Each byte would have reset a read timer; it must not reset the deadline.
    for (int i = 0; i < 10 && received.empty(); ++i) {
        SendAll(trickling, "X");
        pollfd p{trickling, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) received = Drain(trickling, 200);
    }
    // The trickling connection is expected to get a 408 status and then be closed.
    EXPECT_EQ(received.rfind("HTTP/1.1 408", 0), 0u) << received;
    EXPECT_NE(received.find("[closed]"), std::string::npos);
    // The idle connection sends nothing and is expected to be closed by the idle timeout without
    // any reply.
    EXPECT_EQ(Drain(idle, 1000), "[closed]");
    // Both connections must be ended well within 1500 ms, far less than the 10 rounds would take
    // if only idle time counted.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count(), 1500);
    ::close(trickling);
    ::close(idle);
}

TEST_F(Listener, ConnectionsOfOnePeerAreBounded) {
    Kel::Mcp::THttpLimits limits;
    limits.maxConnectionsPerPeer = 3;
    StartWith(limits);
    std::vector<int> open;
    // Three connections fill the per-peer limit, so the fourth is expected to be refused at once
    // with 503.
    for (int i = 0; i < 3; ++i) open.push_back(ConnectTo(port));
    const int extra = ConnectTo(port);
    const std::string refused = Drain(extra, 1000);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_NE(refused.find(R"({"error":"Too many connections"})"), std::string::npos);
    ::close(extra);
    // A connection that ends makes room for another.
    ::close(open.back());
    open.pop_back();
    // Gives the listener time to notice the closed connection and free its slot before the next
    // connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A fresh connection is served normally, and its 3-byte body comes back as "got 3".
    const std::string served = RawExchange(port, "POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc", 300);
    EXPECT_EQ(served.rfind("HTTP/1.1 200", 0), 0u) << served;
    EXPECT_NE(served.find("got 3"), std::string::npos);
    for (int fd : open) ::close(fd);
}

// A kept-alive connection whose client sends its next request at once, in
// parts, or malformed: the worker that answered serves what follows whole,
// and hands everything else back to the reading thread, which waits for the
// rest or refuses it.
TEST_F(Listener, KeptAliveConnectionsCarryRequestsHoweverTheyFollow) {
    // Default limits. This test is about how requests follow one another on one connection, not
    // about limits.
    StartWith({});
    const int fd = ConnectTo(port);
    ASSERT_GE(fd, 0);
    const std::string request = "POST /x HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc";
    // Reads until one answer is complete (the listener's answers end in their body).
    const auto answer = [&] {
        std::string reply;
        char buffer[4096];
        while (reply.find("got 3") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return reply + "[silent]";
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return reply + "[closed]";
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        return reply;
    };
    // Twenty complete requests are sent back to back on the same connection, each answered before
    // the next is sent.
    for (int i = 0; i < 20; ++i) {
        SendAll(fd, request);
        ASSERT_NE(answer().find("got 3"), std::string::npos) << "request " << i;
    }
    // Half a request, then the rest long after the worker stopped waiting.
    SendAll(fd, request.substr(0, 20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SendAll(fd, request.substr(20));
    EXPECT_NE(answer().find("got 3"), std::string::npos);
    // A malformed Content-Length on the same connection is expected to be refused with 400.
    SendAll(fd, "POST /x HTTP/1.1\r\nContent-Length: 1x\r\n\r\na");
    const std::string refused = Drain(fd, 1000);
    EXPECT_EQ(refused.rfind("HTTP/1.1 400", 0), 0u) << refused;
    ::close(fd);
}

TEST_F(Listener, MalformedFramingIsRefusedByTheReader) {
    StartWith({});
    // clang-format off
    const struct { const char* name; std::string bytes; const char* status; const char* body; } cases[] = {
        {"two different lengths", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "HTTP/1.1 400", "got"},
        {"a length that is no number", "POST /x HTTP/1.1\r\nContent-Length: 1x\r\n\r\na", "HTTP/1.1 400", "got"},
        {"a chunk size that is no number", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "HTTP/1.1 400", "got"},
        {"headers without end", "POST /x HTTP/1.1\r\nX: " + std::string(70000, 'a'), "HTTP/1.1 431", "got"},
        {"a chunked body, whole", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\nT: v\r\n\r\n", "HTTP/1.1 200", "got 5"},
        {"pipelined requests", "POST /x HTTP/1.1\r\nContent-Length: 1\r\n\r\naPOST /x HTTP/1.1\r\nContent-Length: 2\r\n\r\nbc", "HTTP/1.1 200", "got 2"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh connection and reads for up to 500 ms.
        const std::string reply = RawExchange(port, c.bytes, 500);
        EXPECT_EQ(reply.rfind(c.status, 0), 0u) << reply;
        // Only the 200 cases check the body. The chunked case must deliver 3 + 2 = 5 bytes despite
        // the chunk extension and the trailer. The pipelined case expects the second request's
        // answer, "got 2", to follow the first's.
        if (std::string(c.status) == "HTTP/1.1 200") EXPECT_NE(reply.find(c.body), std::string::npos) << reply;
    }
}

}  // namespace
}  // namespace Kel::Testing::McpServer
