// The AI chat client against small local fake providers, over HTTP and HTTPS.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "mcp/ai_client.h"
#include "mcp/mcp_server.h"

namespace {

using Kel::Mcp::TJsonValue;
using Kel::Mcp::TLVXMCPServer;
using Kel::Mcp::TMCPAIProvider;
using Kel::Mcp::Ai::TAIResponse;
using Kel::Mcp::Ai::TMCPAIClient;

// SetUp gives this key to the server. ExpectKeyNowhere and the Failures test check that it never
// appears in a returned error message or in any log line.
constexpr const char* kKey = "sk-test-KEY-123";

// A provider that records the last request and answers what it is told.
class FakeProvider {
public:
    // Accepts any httplib server, so the TLS test can pass an SSLServer built from its own
    // certificate. The default is a plain HTTP server.
    explicit FakeProvider(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : fServer(std::move(server)) {
        // A single handler serves every POST path. Under the lock it records the request's path,
        // headers and body, then replies with whatever status and answer the test has set at that
        // moment.
        fServer->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard guard(fLock);
            path = req.path;
            headers = req.headers;
            body = req.body;
            res.status = status;
            res.set_content(answer, "application/json");
        });
        // Binds to a free loopback port before listening, so the port is known before the listener
        // thread starts.
        port = fServer->bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs on its own thread. The loop after it waits for
        // is_running, so no test sends a request before the server accepts connections.
        fThread = std::thread([this] { fServer->listen_after_bind(); });
        while (!fServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Calls stop before join, because the listener thread returns from listen_after_bind only
    // after the server is stopped.
    ~FakeProvider() {
        fServer->stop();
        fThread.join();
    }
    // Returns an empty string when the header is absent. Tests use this to assert that a header
    // was not sent, as the Gemini test does with Authorization.
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
    TJsonValue Request() const { return TJsonValue::parse(body); }

    // These fields are public and are read by tests after Send has returned, once the handler has
    // already recorded the request they describe.
    int port = 0;
    int status = 200;
    std::string answer = "{}";
    std::string path;
    httplib::Headers headers;
    std::string body;

private:
    std::unique_ptr<httplib::Server> fServer;
    std::thread fThread;
    std::mutex fLock;
};

class AiClient : public ::testing::Test {
protected:
    // Every provider's base URL points at the same fake, so one fake serves all four providers and
    // the recorded path shows which request shape was used.
    void SetUp() override {
        server.SetAIApiKey(kKey);
        server.SetAIModel("model-x");
        server.SetAIMaxTokens(123);
        server.SetOnLog([this](TLVXMCPServer&, const std::string& m) { log.push_back(m); });
        const std::string url = "http://127.0.0.1:" + std::to_string(fake.port);
        settings.AnthropicBaseUrl = settings.OpenAIBaseUrl = settings.GeminiBaseUrl = settings.OpenRouterBaseUrl = url;
        settings.ReadTimeoutSeconds = 20;
    }
    // Sets the provider on the server and builds a fresh client on every call, so each send uses
    // the provider and settings as they are at that moment.
    TAIResponse Send(TMCPAIProvider provider, const TJsonValue& messages, const std::string& system = "",
                     const TJsonValue& tools = TJsonValue::array()) {
        server.SetAIProvider(provider);
        TMCPAIClient client(server, settings);
        return client.Send(messages, system, tools);
    }
    // Checks both the returned error and every captured log line, because text taken from a
    // provider's answer could reach either one.
    void ExpectKeyNowhere(const TAIResponse& r) {
        EXPECT_EQ(r.ErrorMessage.find(kKey), std::string::npos);
        for (const auto& line : log) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }

    FakeProvider fake;
    TLVXMCPServer server;
    Kel::Mcp::Ai::TAIClientSettings settings;
    std::vector<std::string> log;
};

// A canonical conversation: a user image with text, an assistant tool call carrying a thought
// signature and reasoning details, and that call's result. Each provider test checks how this
// conversation is translated.
TJsonValue Conversation() {
    TJsonValue messages = TJsonValue::array();
    // The image data contains a CRLF. The expected OpenAI and Gemini requests show "QUJDREVG", so
    // line breaks are expected to be stripped from image data.
    messages.push_back(TMCPAIClient::MakeUserImageMessage("what is this?", "QUJD\r\nREVG", "image/png"));
    messages.push_back(TMCPAIClient::MakeAssistantToolUse("let me look", "call_1", "list_items", R"({"a":1})", "sig",
                                                          TJsonValue::array({{{"r", 1}}})));
    messages.push_back(TMCPAIClient::MakeToolResult("call_1", "list_items", "3 items"));
    return messages;
}

// The second tool has no input_schema. The OpenAI test checks the empty object schema it is given
// instead.
TJsonValue Tools() {
    return TJsonValue::array({{{"name", "list_items"}, {"description", "d"}, {"input_schema", {{"type", "object"}}}},
                              {{"name", "bare"}, {"description", "e"}}});
}

// These are the canonical shapes. The Anthropic test shows they are sent to that provider
// unchanged.
TEST(AiMessages, CanonicalShapes) {
    EXPECT_EQ(TMCPAIClient::MakeUserMessage("hi").dump(), R"({"role":"user","content":"hi"})");
    // The image block is expected before the text block, and the CR and LF in the data are
    // expected to be removed.
    EXPECT_EQ(TMCPAIClient::MakeUserImageMessage("t", "AB\r\nCD\n", "image/png").dump(),
              R"({"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"ABCD"}},{"type":"text","text":"t"}]})");
    EXPECT_EQ(TMCPAIClient::MakeAssistantMessage("ok").dump(), R"({"role":"assistant","content":"ok"})");
    // Passing an empty reasoning array still adds reasoning_details. Omitting the argument leaves
    // the key out, as the line above shows.
    EXPECT_EQ(TMCPAIClient::MakeAssistantMessage("ok", TJsonValue::array()).dump(),
              R"({"role":"assistant","content":"ok","reasoning_details":[]})");
    // Empty text adds no text block, and the input string is parsed into a JSON object.
    EXPECT_EQ(TMCPAIClient::MakeAssistantToolUse("", "i", "n", R"({"x":2})").dump(),
              R"({"role":"assistant","content":[{"type":"tool_use","id":"i","name":"n","input":{"x":2}}]})");
    // An empty input string becomes {}, and a non-empty signature adds a thought_signature field.
    EXPECT_EQ(TMCPAIClient::MakeAssistantToolUse("t", "i", "n", "", "s").dump(),
              R"({"role":"assistant","content":[{"type":"text","text":"t"},{"type":"tool_use","id":"i","name":"n","input":{},"thought_signature":"s"}]})");
    // The second call's null arguments also become {}, and only that call carries a signature.
    std::vector<Kel::Mcp::Ai::TAIToolCall> calls = {{"a", "f", "", {{"k", 1}}}, {"b", "g", "sig", TJsonValue()}};
    EXPECT_EQ(TMCPAIClient::MakeAssistantToolUses("", calls).dump(),
              R"({"role":"assistant","content":[{"type":"tool_use","id":"a","name":"f","input":{"k":1}},{"type":"tool_use","id":"b","name":"g","input":{},"thought_signature":"sig"}]})");
    // A tool result goes into a user message and carries the tool's name as well as its id.
    EXPECT_EQ(TMCPAIClient::MakeToolResult("i", "n", "c").dump(),
              R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"i","tool_name":"n","content":"c"}]})");
}

TEST_F(AiClient, Anthropic) {
    // Text blocks are interleaved with tool_use blocks. The test expects the texts to be joined
    // into "Hello", both calls to be listed in order, and the second call, which has no input, to
    // get {}.
    fake.answer = R"({"content":[{"type":"text","text":"Hel"},{"type":"tool_use","id":"tu1","name":"add_line","input":{"x1":1}},{"type":"text","text":"lo"},{"type":"tool_use","id":"tu2","name":"list_items"}],"stop_reason":"tool_use"})";
    TAIResponse r = Send(TMCPAIProvider::aiAnthropic, Conversation(), "be brief", Tools());
    ASSERT_EQ(r.ErrorMessage, "");
    EXPECT_EQ(fake.path, "/v1/messages");
    EXPECT_EQ(fake.Header("x-api-key"), kKey);
    EXPECT_EQ(fake.Header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(fake.Header("Content-Type"), "application/json");
    const TJsonValue request = fake.Request();
    EXPECT_EQ(request["model"], "model-x");
    EXPECT_EQ(request["max_tokens"], 123);
    EXPECT_EQ(request["system"], "be brief");
    // The canonical messages and tools are expected to reach this provider exactly as built.
    EXPECT_EQ(request["messages"], Conversation());
    EXPECT_EQ(request["tools"], Tools());
    EXPECT_EQ(r.Text, "Hello");
    EXPECT_EQ(r.StopReason, "tool_use");
    EXPECT_TRUE(r.HasToolUse);
    ASSERT_EQ(r.ToolCalls.size(), 2u);
    EXPECT_EQ(r.ToolCalls[0].Arguments.dump(), R"({"x1":1})");
    EXPECT_EQ(r.ToolCalls[1].ID, "tu2");
    EXPECT_EQ(r.ToolCalls[1].Arguments.dump(), "{}");
    // The client is expected to log the HTTP status of each call through the server's log
    // callback.
    EXPECT_NE(std::find(log.begin(), log.end(), "AI API status: 200"), log.end());

    // The answer has no stop_reason, and the test expects it to read as end_turn. A send with no
    // system prompt and no tools is expected to leave both keys out of the request.
    fake.answer = R"({"content":[{"type":"text","text":"done"}]})";
    r = Send(TMCPAIProvider::aiAnthropic, TJsonValue::array({TMCPAIClient::MakeUserMessage("x")}));
    EXPECT_EQ(r.StopReason, "end_turn");
    EXPECT_FALSE(r.HasToolUse);
    const TJsonValue bare = fake.Request();
    EXPECT_FALSE(bare.contains("system"));
    EXPECT_FALSE(bare.contains("tools"));
    ExpectKeyNowhere(r);
}

TEST_F(AiClient, OpenAI) {
    // The first call's arguments are an empty string, which is expected to parse as {}. The second
    // call's arguments are a JSON string that is expected to parse into an object.
    fake.answer = R"({"choices":[{"finish_reason":"tool_calls","message":{"content":"thinking","tool_calls":[{"id":"c1","type":"function","function":{"name":"list_items","arguments":""}},{"id":"c2","type":"function","function":{"name":"add_line","arguments":"{\"x1\":2}"}}]}}]})";
    const TAIResponse r = Send(TMCPAIProvider::aiOpenAI, Conversation(), "sys", Tools());
    ASSERT_EQ(r.ErrorMessage, "");
    EXPECT_EQ(fake.path, "/v1/chat/completions");
    EXPECT_EQ(fake.Header("Authorization"), std::string("Bearer ") + kKey);
    const TJsonValue request = fake.Request();
    // Only the OpenRouter request is expected to carry the reasoning field; the next test checks
    // it.
    EXPECT_FALSE(request.contains("reasoning"));
    // The system prompt becomes a leading system message and the image becomes a data URL. The
    // assistant's tool use becomes tool_calls, with its arguments as a JSON string, and its
    // reasoning_details are kept. The tool result becomes a message with role tool. The thought
    // signature does not appear.
    EXPECT_EQ(request["messages"].dump(),
              R"([{"role":"system","content":"sys"},)"
              R"({"role":"user","content":[{"type":"image_url","image_url":{"url":"data:image/png;base64,QUJDREVG"}},{"type":"text","text":"what is this?"}]},)"
              R"({"role":"assistant","content":"let me look","tool_calls":[{"id":"call_1","type":"function","function":{"name":"list_items","arguments":"{\"a\":1}"}}],"reasoning_details":[{"r":1}]},)"
              R"({"role":"tool","tool_call_id":"call_1","content":"3 items"}])");
    // input_schema is renamed to parameters, and a tool without one gets an object schema with
    // empty properties.
    EXPECT_EQ(request["tools"].dump(),
              R"([{"type":"function","function":{"name":"list_items","description":"d","parameters":{"type":"object"}}},)"
              R"({"type":"function","function":{"name":"bare","description":"e","parameters":{"type":"object","properties":{}}}}])");
    EXPECT_EQ(r.Text, "thinking");
    EXPECT_TRUE(r.HasToolUse);
    ASSERT_EQ(r.ToolCalls.size(), 2u);
    EXPECT_EQ(r.ToolCalls[0].Arguments.dump(), "{}");
    EXPECT_EQ(r.ToolCalls[1].Arguments.dump(), R"({"x1":2})");
}

TEST_F(AiClient, OpenRouterKeepsReasoning) {
    // finish_reason "stop" is expected to map to end_turn. The message's reasoning_details are
    // expected to be returned on the response as they were.
    fake.answer = R"({"choices":[{"finish_reason":"stop","message":{"content":"fine","reasoning_details":[{"type":"reasoning.text","text":"hm"}]}}]})";
    const TAIResponse r = Send(TMCPAIProvider::aiOpenRouter, TJsonValue::array({TMCPAIClient::MakeUserMessage("q")}));
    ASSERT_EQ(r.ErrorMessage, "");
    // The OpenRouter path differs from OpenAI's only by its /api prefix.
    EXPECT_EQ(fake.path, "/api/v1/chat/completions");
    EXPECT_EQ(fake.Request()["reasoning"].dump(), R"({"enabled":true})");
    EXPECT_EQ(r.StopReason, "end_turn");
    EXPECT_EQ(r.ReasoningDetails.dump(), R"([{"type":"reasoning.text","text":"hm"}])");
}

TEST_F(AiClient, Gemini) {
    // Gemini calls carry no ids, so the client is expected to number them gemini_0 and gemini_1 in
    // order of appearance. The thoughtSignature on a part is expected to go to that part's call,
    // and the texts "a" and "b" are expected to be joined.
    fake.answer = R"({"candidates":[{"content":{"parts":[{"text":"a"},{"functionCall":{"name":"f","args":{"k":1}},"thoughtSignature":"ts"},{"text":"b"},{"functionCall":{"name":"g"}}]}}]})";
    const TAIResponse r = Send(TMCPAIProvider::aiGemini, Conversation(), "sys", Tools());
    ASSERT_EQ(r.ErrorMessage, "");
    // The model name is part of the path, and the key is sent in x-goog-api-key rather than in
    // Authorization.
    EXPECT_EQ(fake.path, "/v1beta/models/model-x:generateContent");
    EXPECT_EQ(fake.Header("x-goog-api-key"), kKey);
    EXPECT_EQ(fake.Header("Authorization"), "");
    const TJsonValue request = fake.Request();
    EXPECT_EQ(request["systemInstruction"].dump(), R"({"parts":[{"text":"sys"}]})");
    // The assistant's role becomes model. A tool use becomes a functionCall that keeps its
    // signature, and a tool result becomes a user functionResponse with the text wrapped in
    // response.content.
    EXPECT_EQ(request["contents"].dump(),
              R"([{"role":"user","parts":[{"inlineData":{"mimeType":"image/png","data":"QUJDREVG"}},{"text":"what is this?"}]},)"
              R"({"role":"model","parts":[{"text":"let me look"},{"functionCall":{"name":"list_items","args":{"a":1}},"thoughtSignature":"sig"}]},)"
              R"({"role":"user","parts":[{"functionResponse":{"name":"list_items","response":{"content":"3 items"}}}]}])");
    EXPECT_EQ(request["tools"][0]["functionDeclarations"][0]["parameters"].dump(), R"({"type":"object"})");
    // The token limit is expected inside generationConfig as maxOutputTokens rather than at the
    // top level.
    EXPECT_EQ(request["generationConfig"].dump(), R"({"maxOutputTokens":123})");
    EXPECT_EQ(r.Text, "ab");
    EXPECT_TRUE(r.HasToolUse);
    ASSERT_EQ(r.ToolCalls.size(), 2u);
    EXPECT_EQ(r.ToolCalls[0].ID, "gemini_0");
    EXPECT_EQ(r.ToolCalls[0].ThoughtSignature, "ts");
    EXPECT_EQ(r.ToolCalls[1].ID, "gemini_1");
    EXPECT_EQ(r.ToolCalls[1].Arguments.dump(), "{}");
}

TEST_F(AiClient, Failures) {
    fake.status = 401;
    // The error body echoes the key. The client is expected to replace it with *** before the body
    // reaches ErrorMessage or the log.
    fake.answer = std::string(R"({"error":"bad key )") + kKey + "\"}";
    TAIResponse r = Send(TMCPAIProvider::aiOpenAI, TJsonValue::array());
    EXPECT_EQ(r.ErrorMessage, R"(API error 401: {"error":"bad key ***"})");
    EXPECT_NE(std::find(log.begin(), log.end(), "AI API status: 401"), log.end());
    ExpectKeyNowhere(r);

    fake.status = 200;
    // The three answers are not JSON, JSON that is not an object, and content blocks of the wrong
    // types. Each is expected to yield the same parse error rather than a partial response.
    for (const char* answer : {"not json", "[1,2]", R"({"content":[{"type":5,"text":1}]})"}) {
        fake.answer = answer;
        r = Send(TMCPAIProvider::aiAnthropic, TJsonValue::array());
        EXPECT_EQ(r.ErrorMessage, "Failed to parse API response") << answer;
    }

    // Nothing is expected to listen on loopback port 1, so the connection fails and the error
    // starts with "Connection error: ".
    settings.OpenAIBaseUrl = "http://127.0.0.1:1";
    r = Send(TMCPAIProvider::aiOpenAI, TJsonValue::array());
    EXPECT_EQ(r.ErrorMessage.rfind("Connection error: ", 0), 0u) << r.ErrorMessage;

    // A provider value the client does not handle is expected to give an error instead of a
    // request.
    server.SetAIProvider(static_cast<TMCPAIProvider>(9));
    TMCPAIClient client(server, settings);
    EXPECT_EQ(client.Send(TJsonValue::array(), "", TJsonValue::array()).ErrorMessage, "Unknown AI provider");
}

// HTTPS with a certificate made for this run: refused until trusted.
TEST(AiClientTls, SelfSignedCertificateIsVerified) {
    // The directory name includes the process id, so runs in parallel do not share certificate
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("lavix_tls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    FakeProvider fake(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
    fake.answer = R"({"content":[{"type":"text","text":"secure"}]})";

    TLVXMCPServer server;
    server.SetAIApiKey(kKey);
    Kel::Mcp::Ai::TAIClientSettings settings;
    settings.AnthropicBaseUrl = "https://127.0.0.1:" + std::to_string(fake.port);
    settings.ReadTimeoutSeconds = 20;
    {
        TMCPAIClient client(server, settings);
        const TAIResponse r = client.Send(TJsonValue::array(), "", TJsonValue::array());
        EXPECT_EQ(r.ErrorMessage.rfind("Connection error: ", 0), 0u) << r.ErrorMessage;
        EXPECT_EQ(fake.body, "");  // nothing was sent to the untrusted server
    }
    // Trusting the generated certificate as a CA lets the same server pass verification.
    settings.CACertificateFile = cert;
    TMCPAIClient client(server, settings);
    const TAIResponse r = client.Send(TJsonValue::array(), "", TJsonValue::array());
    EXPECT_EQ(r.ErrorMessage, "");
    EXPECT_EQ(r.Text, "secure");
    // Reached only if every assertion above passed, because an ASSERT failure ends the test before
    // this line.
    std::filesystem::remove_all(dir);
}

}  // namespace
