// The tool list as served over HTTP: the server keeps the list's text and
// answers with it, so the answer must be, byte for byte, what dispatching
// the same request produces.
#include <string>

#include "mcp/mcp_test_support.h"

namespace Kel::Testing::McpServer {
namespace {

class Listing : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Longer than the listener's write chunk, so the answer leaves in parts.
        server.RegisterTool("describe_at_length", std::string(100000, 'd') + " \"quoted\" \xc3\xa9",
                            {{"type", "object"}, {"properties", {{"tools", {{"type", "array"}}}}}},
                            [](Kel::Base::TLVXBaseLabel&, const TJsonValue&) {
                                return Kel::Mcp::MakeTextContent("", false);
                            });
        StartServer();
    }
};

TEST_F(Listing, AnswersAreTheDispatchedResponse) {
    struct TCase {
        const char* name;
        TJsonValue body;
        httplib::Headers headers;
        bool modern;
    };
    auto modern = ModernRequest("tools/list", TJsonValue::object(), 9);
    // Ids that hold what the answer's list is found by.
    auto trickyId = ModernRequest("tools/list", TJsonValue::object());
    trickyId.body["id"] = "\"tools\":[]";
    const std::vector<TCase> cases = {
        {"legacy", {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}, {}, false},
        {"legacy without id", {{"jsonrpc", "2.0"}, {"method", "tools/list"}}, {}, false},
        {"legacy, object id",
         {{"jsonrpc", "2.0"}, {"id", {{"tools", TJsonValue::array()}}}, {"method", "tools/list"}},
         {},
         false},
        {"modern", modern.body, modern.headers, true},
        {"modern, string id", trickyId.body, trickyId.headers, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TReply reply = PostJson(c.body, c.headers);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, server.ProcessJsonRpc(c.body, c.modern).dump());
        EXPECT_EQ(reply.Json()["result"]["tools"].size(), 4u);
    }
    // In a batch the list is built as any other result.
    const TReply batch = Post(R"([{"jsonrpc":"2.0","id":1,"method":"tools/list"}])");
    ASSERT_EQ(batch.status, 200);
    EXPECT_EQ(batch.Json()[0]["result"]["tools"][3]["name"], "describe_at_length");
}

}  // namespace
}  // namespace Kel::Testing::McpServer
