// The HTTP side of the server, over real loopback connections.
#include <atomic>

#include "json/base64.h"
#include "mcp/mcp_test_support.h"

namespace Kel::Testing::McpServer {
namespace {

// A ping with id 7, forty bytes long; BodyLimitToTheByte uses its size as the exact body limit,
// and the logging test expects that size in the log line "(40 bytes)".
const std::string kPing = R"({"jsonrpc":"2.0","id":7,"method":"ping"})";

class Transport : public ServerFixture {
protected:
    // The base SetUp runs first so the document and log hooks exist. The token and origins go in
    // before StartServer, because the tests below stop the server before changing any setting.
    void SetUp() override {
        ServerFixture::SetUp();
        server.SetAuthToken("s3cret-Token");
        // The list is split on semicolons with the spaces around each entry dropped; the cases
        // below show both entries matched and the scheme and host compared without regard to case.
        server.SetAllowedOrigins(" https://app.example ; http://tool.test:8080");
        StartServer();
    }
    // Headers that pass the token check. The cases show that the scheme word may be in lower case,
    // while the token itself must match exactly, with no extra characters.
    httplib::Headers Auth() const { return {{"Authorization", "Bearer s3cret-Token"}}; }
    // The Host header a client of this loopback server sends.
    std::string Host() const { return "127.0.0.1:" + std::to_string(server.Port()); }
};

// One row of the table: the request to send, the status it must get and, when exactBody is not
// empty, the whole reply body byte for byte.
struct THttpCase {
    const char* name;
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    int status;
    std::string exactBody;  // "" = not checked
};

// The row order also fixes the order of the checks: the path is tested before the origin, and the
// origin before the token. So "/other" with no token gets 404, not 401, and a foreign origin with
// no token gets 403.
TEST_F(Transport, RequestsAreCheckedInOrder) {
    const httplib::Headers auth = Auth();
    // Adds the valid Authorization header to a row's own headers, so the row fails only on the
    // check it aims at.
    auto with = [&](httplib::Headers h) {
        h.insert(auth.begin(), auth.end());
        return h;
    };
    const std::vector<THttpCase> cases = {
        {"endpoint path ignores case", "POST", "/MCP", auth, kPing, 200, R"({"jsonrpc":"2.0","id":7,"result":{}})"},
        {"other path", "POST", "/mcp/x", auth, kPing, 404, R"({"error":"MCP endpoint not found"})"},
        {"path before token", "POST", "/other", {}, kPing, 404, R"({"error":"MCP endpoint not found"})"},
        {"foreign origin", "POST", "/mcp", with({{"Origin", "http://evil.test"}}), kPing, 403,
         R"({"error":"Origin not allowed"})"},
        {"origin before token", "POST", "/mcp", {{"Origin", "http://localhost:1"}}, kPing, 403,
         R"({"error":"Origin not allowed"})"},
        {"listed origin, other case", "POST", "/mcp", with({{"Origin", "HTTPS://APP.EXAMPLE"}}), kPing, 200, ""},
        {"second listed origin", "POST", "/mcp", with({{"Origin", "http://tool.test:8080"}}), kPing, 200, ""},
        {"options without token", "OPTIONS", "/mcp", {}, "", 204, ""},
        {"no token", "POST", "/mcp", {}, kPing, 401, R"({"error":"Unauthorized"})"},
        {"lower-case bearer word", "POST", "/mcp", {{"Authorization", "bearer s3cret-Token"}}, kPing, 200, ""},
        {"token in other case", "POST", "/mcp", {{"Authorization", "Bearer S3CRET-TOKEN"}}, kPing, 401, ""},
        {"token with a tail", "POST", "/mcp", {{"Authorization", "Bearer s3cret-Token2"}}, kPing, 401, ""},
        {"bare scheme", "POST", "/mcp", {{"Authorization", "Bearer "}}, kPing, 401, ""},
        {"delete", "DELETE", "/mcp", auth, "", 405, R"({"error":"This server does not use transport sessions"})"},
        {"get (SSE probe)", "GET", "/mcp", with({{"Accept", "text/event-stream"}}), "", 405,
         R"({"error":"Method not allowed"})"},
        {"put", "PUT", "/mcp", auth, kPing, 405, R"({"error":"Method not allowed"})"},
        {"empty body", "POST", "/mcp", auth, "", 400, R"({"error":"Empty request body"})"},
        {"not json", "POST", "/mcp", auth, "{nope", 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})"},
        {"scalar", "POST", "/mcp", auth, "42", 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid request"}})"},
        {"empty batch", "POST", "/mcp", auth, "[]", 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Empty batch"}})"},
        {"batch under the modern version", "POST", "/mcp", with({{"MCP-Protocol-Version", "2026-07-28"}}),
         "[" + kPing + "]", 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"JSON-RPC batches are not supported by MCP 2026-07-28"}})"},
        {"notification batch", "POST", "/mcp", auth,
         R"([{"jsonrpc":"2.0","method":"notifications/initialized"},{"jsonrpc":"2.0","method":"notifications/x"}])",
         202, ""},
        {"mixed batch", "POST", "/mcp", auth,
         R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","method":"notifications/initialized"},3,{"jsonrpc":"2.0","id":"b","method":"resources/list"}])",
         200,
         R"([{"jsonrpc":"2.0","id":1,"result":{}},{"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid request"}},{"jsonrpc":"2.0","id":"b","result":{"resources":[]}}])"},
        {"legacy unknown version", "POST", "/mcp", with({{"MCP-Protocol-Version", "2099-01-01"}}), kPing, 400,
         R"({"jsonrpc":"2.0","id":7,"error":{"code":-32022,"message":"Unsupported protocol version","data":{"supported":["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"],"requested":"2099-01-01"}}})"},
        {"legacy known version", "POST", "/mcp", with({{"MCP-Protocol-Version", "2024-11-05"}}), kPing, 200, ""},
        {"header names in any case", "POST", "/mcp",
         {{"aUTHORIZATION", "Bearer s3cret-Token"}, {"mcp-protocol-version", "2099-01-01"}}, kPing, 400,
         R"({"jsonrpc":"2.0","id":7,"error":{"code":-32022,"message":"Unsupported protocol version","data":{"supported":["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"],"requested":"2099-01-01"}}})"},
        {"unknown method without id", "POST", "/mcp", auth, R"({"jsonrpc":"2.0","method":"nothing/here"})", 202, ""},
        {"unknown method", "POST", "/mcp", auth, R"({"jsonrpc":"2.0","id":2,"method":"nothing/here"})", 200,
         R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found: nothing/here"}})"},
        {"wrong jsonrpc", "POST", "/mcp", auth, R"({"jsonrpc":"1.0","id":3,"method":"ping"})", 200,
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32600,"message":"Invalid or missing jsonrpc version"}})"},
        {"missing method", "POST", "/mcp", auth, R"({"jsonrpc":"2.0","id":4})", 200,
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32600,"message":"Missing method"}})"},
        {"missing method, no id", "POST", "/mcp", auth, R"({"jsonrpc":"2.0"})", 202, ""},
        {"handler exception", "POST", "/mcp", auth,
         R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"explode"}})", 500,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32603,"message":"tool failed on purpose"}})"},
    };
    // Each row goes through Send, which pumps the main thread; without that the "explode" tool
    // call would never run its handler.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TReply reply = Send(c.method, c.body, c.headers, c.path);
        EXPECT_EQ(reply.status, c.status);
        if (!c.exactBody.empty()) EXPECT_EQ(reply.body, c.exactBody);
        // Every reply that has a body is JSON, the plain {"error":...} replies included.
        if (!reply.body.empty()) EXPECT_EQ(reply.Header("Content-Type"), "application/json");
        // CORS headers appear only once the path and origin checks pass: 404 and 403 replies lack
        // them, while 401, 405 and the 204 preflight all carry them.
        const bool pastOrigin = c.status != 404 && c.status != 403;
        EXPECT_EQ(reply.Header("Access-Control-Allow-Methods"), pastOrigin ? "POST, OPTIONS" : "");
        if (c.status == 401) EXPECT_EQ(reply.Header("WWW-Authenticate"), "Bearer");
        // 202 (notifications only, nothing to answer) and 204 (preflight) must come back with no
        // body.
        if (c.status == 202 || c.status == 204) EXPECT_EQ(reply.body, "");
    }
}

// A loopback origin on the server's own port is accepted for a preflight even though it is not in
// the allowed list, and it is echoed back exactly as sent, capital scheme included.
TEST_F(Transport, PreflightFromLocalOriginEchoesIt) {
    const std::string origin = "http://localhost:" + std::to_string(server.Port());
    for (const std::string& o : {origin, "HTTPS://127.0.0.1:" + std::to_string(server.Port())}) {
        const TReply reply = Send("OPTIONS", "", {{"Origin", o}});
        EXPECT_EQ(reply.status, 204);
        EXPECT_EQ(reply.Header("Access-Control-Allow-Origin"), o);
        // The allowed origin depends on the request, so the reply marks itself as varying by
        // Origin.
        EXPECT_EQ(reply.Header("Vary"), "Origin");
        EXPECT_EQ(reply.Header("Access-Control-Allow-Methods"), "POST, OPTIONS");
        EXPECT_EQ(reply.Header("Access-Control-Allow-Headers"),
                  "Content-Type, Authorization, Accept, MCP-Protocol-Version, Mcp-Method, Mcp-Name");
    }
    // Same host on another port is another origin.
    EXPECT_EQ(Send("OPTIONS", "", {{"Origin", "http://localhost:1"}}).status, 403);
}

// The limit is set to kPing's forty bytes. The exact body passes, and the same body with one
// trailing space (41 bytes) is refused with 413 and a JSON error.
TEST_F(Transport, BodyLimitToTheByte) {
    // The limit is changed only while the server is stopped, and then it is started again.
    server.Stop();
    const std::string body = kPing;  // its size is the limit
    server.SetMaxRequestBytes(static_cast<int>(body.size()));
    server.Start();
    EXPECT_EQ(Post(body, Auth()).status, 200);
    const std::string padded = body + " ";
    const TReply over = Post(padded, Auth());
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(over.body, R"({"error":"Request body too large"})");

    // A chunked body has no length up front: the limit holds while reading.
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: " + Host() + "\r\nAuthorization: Bearer s3cret-Token\r\n"
                             "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Builds a single-chunk body: a hex size line, the payload, then the zero-size last chunk. For
    // kPing the size line is "28" (40), and for the padded body it is "29".
    auto chunked = [&](const std::string& payload) {
        char size[16];
        std::snprintf(size, sizeof(size), "%zx", payload.size());
        return head + size + "\r\n" + payload + "\r\n0\r\n\r\n";
    };
    EXPECT_NE(RawExchange(server.Port(), chunked(body)).find("HTTP/1.1 200"), std::string::npos);
    // The padded chunked body breaks the 40-byte limit while it is being read. The server answers
    // 413 and closes the connection, which RawExchange marks as "[closed]".
    const std::string refused = RawExchange(server.Port(), chunked(padded));
    EXPECT_NE(refused.find("HTTP/1.1 413"), std::string::npos) << refused;
    EXPECT_NE(refused.find("[closed]"), std::string::npos) << refused;

    // Refused from the announced length alone, without waiting for the body.
    const std::string huge = RawExchange(server.Port(),
                                         "POST /mcp HTTP/1.1\r\nHost: " + Host() + "\r\nAuthorization: Bearer s3cret-Token\r\n"
                                         "Content-Length: 99999999999\r\n\r\n");
    // The announced length is far past the limit and no body bytes follow, so a 413 here can only
    // come from the header. The close shows that the connection is not held open for the unread
    // body.
    EXPECT_NE(huge.find("HTTP/1.1 413"), std::string::npos) << huge;
    EXPECT_NE(huge.find("[closed]"), std::string::npos) << huge;
}

// The refused request carries a full, authorized request as its body; if the server kept reading
// after refusing it, that inner request would be answered with 200.
TEST_F(Transport, UnreadBodyOfARefusedRequestIsNeverTakenForARequest) {
    // The body of the refused request is itself a well-formed request.
    const std::string smuggled = "POST /mcp HTTP/1.1\r\nHost: " + Host() + "\r\nAuthorization: Bearer s3cret-Token\r\n"
                                 "Content-Type: application/json\r\nContent-Length: " +
                                 std::to_string(kPing.size()) + "\r\n\r\n" + kPing;
    // It has no Authorization header, so it gets 401, and its Content-Length covers the whole
    // inner request.
    const std::string refused = "POST /mcp HTTP/1.1\r\nHost: " + Host() + "\r\nContent-Length: " +
                                std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled;
    const std::string answer = RawExchange(server.Port(), refused);
    EXPECT_NE(answer.find("HTTP/1.1 401"), std::string::npos) << answer;
    // Answering 401 and then closing, instead of parsing on, is what keeps the leftover bytes from
    // being read as a second request.
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
    EXPECT_NE(answer.find("[closed]"), std::string::npos) << answer;

    // Accepted requests keep the connection, pipelined ones included.
    const std::string two = smuggled + smuggled;
    // Two accepted requests sent back to back on one connection must both be answered.
    const std::string both = RawExchange(server.Port(), two);
    std::size_t count = 0;
    // Counts the status lines, restarting each search one byte after the last hit.
    for (std::size_t at = both.find("HTTP/1.1 200"); at != std::string::npos; at = both.find("HTTP/1.1 200", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << both;
}

// By default only the body size is logged. After SetLogPayloads(true) the request and the reply
// are logged with ">>" and "<<" prefixes. In neither mode may any line hold the token.
TEST_F(Transport, LogsSizesOrPayloadsButNeverTheToken) {
    Post(kPing, Auth());
    {
        // log is read under logLock, the fixture's lock for that list.
        std::lock_guard guard(logLock);
        EXPECT_NE(std::find(log.begin(), log.end(), "MCP request received (" + std::to_string(kPing.size()) + " bytes)"),
                  log.end());
    }
    // Payload logging is switched only while the server is stopped.
    server.Stop();
    server.SetLogPayloads(true);
    server.Start();
    Post(kPing, Auth());
    std::lock_guard guard(logLock);
    EXPECT_NE(std::find(log.begin(), log.end(), ">> " + kPing), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), R"(<< {"jsonrpc":"2.0","id":7,"result":{}})"), log.end());
    // Every line, from both runs, is searched for a fragment of the token.
    for (const auto& line : log) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// No token and no origins are set, so requests here need no Authorization header.
class OpenServer : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        StartServer();
    }
};

// Through initialize, a requested version that is one of the older listed ones is echoed back. The
// modern version, an unknown one and an empty one all get the server's default instead.
TEST_F(OpenServer, LegacyHandshakeNegotiatesTheVersion) {
    struct {
        const char* asked;
        const char* agreed;
    } const cases[] = {{"2026-07-28", "2025-11-25"}, {"2024-11-05", "2024-11-05"}, {"2025-03-26", "2025-03-26"},
                       {"1999-01-01", "2025-11-25"}, {"", "2025-11-25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Every initialize must replace the session id, so the id is compared with the one from
        // before the call.
        const std::string before = server.SessionId();
        TJsonValue request = {{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"},
                              {"params", {{"protocolVersion", c.asked}, {"capabilities", TJsonValue::object()}}}};
        const TReply reply = PostJson(request);
        ASSERT_EQ(reply.status, 200);
        const TJsonValue result = reply.Json()["result"];
        EXPECT_EQ(result["protocolVersion"], c.agreed);
        EXPECT_EQ(result["serverInfo"], (TJsonValue{{"name", "Lavix-mcp"}, {"version", "1.0.0"}}));
        EXPECT_EQ(result["capabilities"].dump(), R"({"tools":{"listChanged":false}})");
        EXPECT_EQ(result["instructions"], TLVXMCPServer::DefaultInstructions());
        EXPECT_EQ(server.ProtocolVersion(), c.agreed);
        EXPECT_NE(server.SessionId(), before);
        EXPECT_EQ(reply.body.find("{B"), std::string::npos);  // the session id stays inside
    }
    // initialize alone does not set Initialized. Only the notifications/initialized notification
    // does, and Stop clears it again.
    EXPECT_FALSE(server.Initialized());
    EXPECT_EQ(Post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})").status, 202);
    EXPECT_TRUE(server.Initialized());
    server.Stop();
    EXPECT_FALSE(server.Initialized());
    // Started again so that the server is running when the test ends, as it was at the start.
    server.Start();
}

// A modern request must name the same modern version in the header and in params._meta, carry a
// clientCapabilities object, and have an Mcp-Method that matches the method exactly. Its Mcp-Name
// must match the tool name, either plain or base64-wrapped, and its Accept header must list both
// media types in any case.
TEST_F(OpenServer, ModernRequestsAreValidatedAgainstTheirHeaders) {
    auto call = ModernRequest("tools/call", {{"name", "list_items"}});
    const TJsonValue good = call.body;
    // Replaces one header, or removes it when value is null.
    auto headersWith = [&](const char* name, const char* value) {
        httplib::Headers h = call.headers;
        h.erase(name);
        if (value) h.emplace(name, value);
        return h;
    };
    // Sets one _meta key, or erases it when given a null JSON value.
    auto bodyWithMeta = [&](const char* key, TJsonValue value) {
        TJsonValue b = good;
        if (value.is_null())
            b["params"]["_meta"].erase(key);
        else
            b["params"]["_meta"][key] = value;
        return b;
    };
    // The tool name's ten bytes, base64-encoded and wrapped in "=?base64?" and "?=", the wrapped
    // form that Mcp-Name also accepts.
    const std::string encoded =
        "=?base64?" + Kel::Json::EncodeBase64(std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>("list_items"), 10)) + "?=";
    struct TCase {
        const char* name;
        TJsonValue body;
        httplib::Headers headers;
        int status;
        int code;  // 0 = success
        const char* message;
    };
    // Each error code belongs to one kind of fault: -32020 for headers that disagree or are
    // missing, -32022 for a version the modern shape does not allow, -32021 for missing
    // capabilities, and -32600 for a bad Accept header.
    const std::vector<TCase> cases = {
        {"valid", good, call.headers, 200, 0, ""},
        {"base64 name", good, headersWith("Mcp-Name", encoded.c_str()), 200, 0, ""},
        {"header version missing", good, headersWith("MCP-Protocol-Version", nullptr), 400, -32020,
         "Header mismatch: protocol version is required in both HTTP header and request _meta"},
        {"meta version missing", bodyWithMeta("io.modelcontextprotocol/protocolVersion", nullptr), call.headers, 400,
         -32020, "Header mismatch: protocol version is required in both HTTP header and request _meta"},
        {"versions differ", bodyWithMeta("io.modelcontextprotocol/protocolVersion", "2025-11-25"), call.headers, 400,
         -32020, "Header mismatch: MCP-Protocol-Version does not match request _meta"},
        {"both name an older version", bodyWithMeta("io.modelcontextprotocol/protocolVersion", "2025-11-25"),
         headersWith("MCP-Protocol-Version", "2025-11-25"), 400, -32022, "Unsupported protocol version"},
        {"no capabilities", bodyWithMeta("io.modelcontextprotocol/clientCapabilities", nullptr), call.headers, 400,
         -32021, "Missing required client capability metadata"},
        {"capabilities not an object", bodyWithMeta("io.modelcontextprotocol/clientCapabilities", "x"), call.headers,
         400, -32021, "Missing required client capability metadata"},
        {"no method header", good, headersWith("Mcp-Method", nullptr), 400, -32020,
         "Header mismatch: Mcp-Method does not match the JSON-RPC method"},
        {"method header in other case", good, headersWith("Mcp-Method", "Tools/Call"), 400, -32020,
         "Header mismatch: Mcp-Method does not match the JSON-RPC method"},
        {"other tool name", good, headersWith("Mcp-Name", "add_line"), 400, -32020,
         "Header mismatch: Mcp-Name does not match the tool name"},
        {"base64 of another name", good, headersWith("Mcp-Name", "=?base64?YWRkX2xpbmU=?="), 400, -32020,
         "Header mismatch: Mcp-Name does not match the tool name"},
        {"accept without event stream", good, headersWith("Accept", "application/json"), 400, -32600,
         "Accept must include application/json and text/event-stream"},
        {"accept in capitals", good, headersWith("Accept", "TEXT/EVENT-STREAM, Application/JSON"), 200, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TReply reply = PostJson(c.body, c.headers);
        EXPECT_EQ(reply.status, c.status);
        const TJsonValue answer = reply.Json();
        // A success carries resultType "complete" and the server info inside the result's _meta.
        if (c.code == 0) {
            EXPECT_EQ(answer["result"]["resultType"], "complete");
            EXPECT_EQ(answer["result"]["_meta"]["io.modelcontextprotocol/serverInfo"]["name"], "Lavix-mcp");
        } else {
            EXPECT_EQ(answer["error"]["code"], c.code);
            EXPECT_EQ(answer["error"]["message"], c.message);
            // An error reply must never also carry a result.
            EXPECT_FALSE(answer.contains("result"));
        }
    }
    // The content type is checked before the headers.
    httplib::Headers plain = call.headers;
    // Any headers that are otherwise valid are kept. SendOn adds the JSON Content-Type only when
    // none is present, so text/plain reaches the server.
    plain.emplace("Content-Type", "text/plain");
    const TReply wrongType = Post(good.dump(), plain);
    // 415 comes before any of the header checks above, even though every other header here is
    // correct.
    EXPECT_EQ(wrongType.status, 415);
    EXPECT_EQ(wrongType.Json()["error"]["message"], "Content-Type must be application/json");
}

TEST_F(OpenServer, ModernDiscoveryListsAndUnknownMethods) {
    auto discover = ModernRequest("server/discover", TJsonValue::object());
    TReply reply = PostJson(discover.body, discover.headers);
    ASSERT_EQ(reply.status, 200);
    TJsonValue result = reply.Json()["result"];
    EXPECT_EQ(result["supportedVersions"].dump(),
              R"(["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"])");
    // 300000 ms is the default ToolListCacheTTL shown in the Defaults test.
    EXPECT_EQ(result["ttlMs"], 300000);
    EXPECT_EQ(result["cacheScope"], "private");
    EXPECT_EQ(result["instructions"], TLVXMCPServer::DefaultInstructions());

    auto list = ModernRequest("tools/list", TJsonValue::object());
    result = PostJson(list.body, list.headers).Json()["result"];
    // The fixture's server offers exactly three tools.
    EXPECT_EQ(result["tools"].size(), 3u);
    EXPECT_EQ(result["cacheScope"], "private");

    // Legacy-only methods are unknown to modern clients: 404 with the error.
    for (const char* method : {"initialize", "ping", "no/such"}) {
        // initialize and ping exist only in the legacy protocol. Under modern headers they get 404
        // and a JSON-RPC error, the same as a method that does not exist.
        auto m = ModernRequest(method, TJsonValue::object());
        reply = PostJson(m.body, m.headers);
        EXPECT_EQ(reply.status, 404) << method;
        EXPECT_EQ(reply.Json()["error"]["message"], std::string("Method not found: ") + method);
        EXPECT_FALSE(reply.Json()["error"].contains("resultType"));
    }
    auto note = ModernRequest("notifications/initialized", TJsonValue::object());
    // Without an id the request becomes a notification and gets 202. Sent in the modern form, it
    // leaves Initialized false.
    note.body.erase("id");
    EXPECT_EQ(PostJson(note.body, note.headers).status, 202);
    EXPECT_FALSE(server.Initialized());
}

// No pumping happens at first, so the tool call stays queued for the main thread while the other
// requests go through.
TEST_F(OpenServer, ToolCallsRunOnTheMainThreadWhileOtherRequestsProceed) {
    const int port = server.Port();
    const std::string call =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ADD_LINE","arguments":{"tag":"t"}}})";
    // Nobody pumps yet: the call waits for the main thread.
    auto pending = std::async(std::launch::async, [&] { return SendOn(port, "POST", "/mcp", {}, call); });
    // Gives the call time to reach the server. The future still being unfinished shows that the
    // call waits for a pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // Other requests do not wait for it, several at a time.
    std::vector<std::future<TReply>> others;
    // Eight tools/list requests run at the same time and are all answered while the call is still
    // queued, so listing does not need the main thread.
    for (int i = 0; i < 8; ++i)
        others.push_back(std::async(std::launch::async, [&] {
            return SendOn(port, "POST", "/mcp", {}, R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})");
        }));
    for (auto& f : others) EXPECT_EQ(f.get().status, 200);
    // No item yet, which shows that the tool has not run before the pumping.
    EXPECT_EQ(document.GetItemsCount(), 0);
    // Once pumped, the handler runs here, on the main thread.
    while (pending.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        Kel::Mcp::TMainThread::WaitAndPump(std::chrono::milliseconds(5));
    // The tool was named in capitals ("ADD_LINE"), so this reply also shows that tool names are
    // matched without regard to case.
    const TReply reply = pending.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"added t"}]}})");
    // handlerThread is recorded by the fixture's tool handler, and it must be this thread, the one
    // that pumped.
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(document.GetItemsCount(), 1);
    // The document must not be left in its updating state after the tool runs.
    EXPECT_FALSE(document.HasState(Kel::Types::TLavixState::lsUpdating));
}

// Nobody pumps here, yet after Stop the waiting call returns 200 and its item exists, so Stop runs
// the queued call before it finishes.
TEST_F(OpenServer, StoppingCompletesCallsWaitingForTheMainThread) {
    const int port = server.Port();
    auto pending = std::async(std::launch::async, [&] {
        return SendOn(port, "POST", "/mcp", {},
                      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"add_line"}})");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    EXPECT_EQ(pending.get().status, 200);
    EXPECT_EQ(document.GetItemsCount(), 1);
    server.Start();
}

TEST(ServerLifeCycle, NonLocalBindNeedsAToken) {
    TLVXMCPServer server;
    // Port 0 lets the system pick a free port, and Port() reports the real one, as the start
    // message shows.
    server.SetPort(0);
    std::vector<std::string> log;
    server.SetOnLog([&](TLVXMCPServer&, const std::string& m) { log.push_back(m); });
    // Spaces and capitals around "localhost" still count as local, so both addresses start without
    // a token.
    for (const char* local : {"127.0.0.1", " LOCALHOST "}) {
        server.SetBindAddress(local);
        server.SetPort(0);
        server.Start();
        EXPECT_TRUE(server.Active());
        EXPECT_EQ(log.back(), "MCP server started on port " + std::to_string(server.Port()));
        server.Stop();
        EXPECT_EQ(log.back(), "MCP server stopped");
    }
    server.SetBindAddress("0.0.0.0");
    // A token made only of spaces counts as no token, so binding to every interface is refused.
    server.SetAuthToken("   ");
    try {
        server.Start();
        FAIL() << "started without a token";
    } catch (const Kel::Mcp::EMCPError& e) {
        EXPECT_STREQ(e.what(), "AuthToken is required when the MCP server is not bound to localhost");
    }
    EXPECT_FALSE(server.Active());
    server.SetAuthToken("t");
    // SetActive(true) starts the server the same way Start does, now that a token is set.
    server.SetActive(true);
    EXPECT_TRUE(server.Active());
    server.SetActive(false);
    EXPECT_FALSE(server.Active());
}

TEST(ServerLifeCycle, Defaults) {
    TLVXMCPServer s;
    EXPECT_EQ(s.Port(), 3001);
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.ServerName(), "Lavix-mcp");
    EXPECT_EQ(s.ServerVersion(), "1.0.0");
    EXPECT_EQ(s.ProtocolVersion(), "2025-11-25");
    EXPECT_EQ(s.BindAddress(), "127.0.0.1");
    EXPECT_EQ(s.EndpointPath(), "/mcp");
    EXPECT_EQ(s.MaxRequestBytes(), 8388608);
    EXPECT_EQ(s.MaxAIImageBytes(), 20971520);
    EXPECT_EQ(s.ToolListCacheTTL(), 300000);
    EXPECT_EQ(s.AIProvider(), Kel::Mcp::TMCPAIProvider::aiAnthropic);
    EXPECT_EQ(s.AIModel(), "claude-sonnet-4-20250514");
    EXPECT_EQ(s.AIMaxTokens(), 4096);
    EXPECT_TRUE(s.AuthToken().empty() && s.AllowedOrigins().empty() && s.Instructions().empty());
    EXPECT_FALSE(s.LogPayloads());
    EXPECT_EQ(s.DrawLabel(), nullptr);
    // A session id of 38 characters exists from construction on, before any initialize.
    EXPECT_EQ(s.SessionId().size(), 38u);
}

// The second server asks for the port the first one already holds; the bind failure must throw and
// leave it inactive.
TEST(ServerLifeCycle, BindFailureLeavesTheServerInactive) {
    TLVXMCPServer first;
    first.SetPort(0);
    first.Start();
    TLVXMCPServer second;
    second.SetPort(first.Port());
    EXPECT_THROW(second.Start(), Kel::Mcp::EMCPError);
    EXPECT_FALSE(second.Active());
}

}  // namespace
}  // namespace Kel::Testing::McpServer
