// The tool registry: titles, hints, schemas, calls and their errors.
#include <gtest/gtest.h>

#include "document/test_host.h"
#include "mcp/mcp_server.h"

namespace {

using Kel::Mcp::TJsonValue;
using Kel::Mcp::TLVXMCPServer;

// Sends a tools/call request with id 9 straight to ProcessJsonRpc, with no HTTP involved. A null
// params leaves the "params" key out entirely, which is how the "Missing params" case is produced.
// The reply is returned as the server built it.
TJsonValue Call(TLVXMCPServer& server, TJsonValue params, bool modern = false) {
    TJsonValue request = {{"jsonrpc", "2.0"}, {"id", 9}, {"method", "tools/call"}};
    if (!params.is_null()) request["params"] = std::move(params);
    return server.ProcessJsonRpc(request, modern);
}

// Counts what the server does to the document around a call.
class CountingDocument : public Kel::Testing::TestDocument {
public:
    int calls = 0;
};

// Records which handler ran, by tag. Each closure captures this, so the Recorder must outlive
// every call made through the server. The handler opens an update and never closes it, so whether
// the document is still updating afterwards shows whether the server called EndUpdate itself.
struct Recorder {
    std::vector<std::string> names;
    Kel::Mcp::TMCPToolCall Handler(std::string tag) {
        return [this, tag](Kel::Base::TLVXBaseLabel& label, const TJsonValue& args) {
            names.push_back(tag);
            label.BeginUpdate();  // left open: only the server's EndUpdate closes it
            return Kel::Mcp::MakeTextContent(tag + ":" + args.dump(), false);
        };
    }
};

// Each word is capitalised at its first letter and the rest is kept as written, so "setUP_x" gives
// "SetUP X". Underscores, hyphens and dots become spaces one for one, so a doubled or leading
// separator leaves a doubled or leading space. An empty name gives an empty title.
TEST(ToolRegistry, Titles) {
    const std::pair<const char*, const char*> cases[] = {
        {"add_flow", "Add Flow"},
        {"create_symbol_library_from_image", "Create Symbol Library From Image"},
        {"get-item.info", "Get Item Info"},
        {"setUP_x", "SetUP X"},
        {"a__b", "A  B"},
        {"_x", " X"},
        {"", ""},
    };
    for (const auto& [name, title] : cases) EXPECT_EQ(TLVXMCPServer::ToolTitle(name), title) << name;
}

// Matching is not case-blind throughout. "LIST_ITEMS" is still read-only, and "Modify_Layer" is
// still idempotent. "set_color" and "set_image_folder" are idempotent only in lower case. Loads
// are destructive, but only load_drawing is open-world. set_image_folder, begin_update,
// end_update, save and export never count as drawing changes. "addline", with no separator,
// matches nothing.
TEST(ToolRegistry, HintsAndDrawingChanges) {
    struct {
        const char* name;
        bool readOnly, destructive, idempotent, openWorld, changes;
    } const cases[] = {
        {"get_drawing_info", true, false, true, false, false},
        {"LIST_ITEMS", true, false, true, false, false},
        {"render_preview", true, false, true, false, false},
        {"clear_drawing", false, true, false, false, true},
        {"delete_item", false, true, false, false, true},
        {"load_drawing", false, true, false, true, true},
        {"load_gantt", false, true, false, false, true},
        {"set_color", false, false, true, false, true},
        {"SET_COLOR", false, false, false, false, true},
        {"Set_Color", false, false, false, false, true},
        {"set_image_folder", false, false, true, false, false},
        {"SET_IMAGE_FOLDER", false, false, false, false, false},
        {"setup_drawing", false, false, false, false, true},
        {"Setup_Drawing", false, false, false, false, true},
        {"modify_item", false, false, true, false, true},
        {"Modify_Layer", false, false, true, false, true},
        {"begin_update", false, false, true, false, false},
        {"end_update", false, false, true, false, false},
        {"add_image", false, false, false, true, true},
        {"save_drawing", false, false, false, true, false},
        {"create_symbol_library_from_image", false, false, false, true, true},
        {"export_document", false, false, false, true, false},
        {"addline", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TJsonValue a = TLVXMCPServer::BuildToolAnnotations(c.name);
        // The title plus the four hints, and no other keys.
        EXPECT_EQ(a.size(), 5u);
        EXPECT_EQ(a["title"], TLVXMCPServer::ToolTitle(c.name));
        EXPECT_EQ(a["readOnlyHint"], c.readOnly);
        EXPECT_EQ(a["destructiveHint"], c.destructive);
        EXPECT_EQ(a["idempotentHint"], c.idempotent);
        EXPECT_EQ(a["openWorldHint"], c.openWorld);
        EXPECT_EQ(TLVXMCPServer::ToolChangesDrawing(c.name), c.changes);
    }
}

// Lookup ignores case, as "GET_DRAWING_INFO" shows. get_item has a bare object schema, while
// add_line has none at all (null). A null schema is what keeps "outputSchema" out of a listing
// entry.
TEST(ToolRegistry, OutputSchemas) {
    EXPECT_EQ(TLVXMCPServer::BuildToolOutputSchema("render_preview").dump(),
              R"({"type":"object","properties":{"format":{"type":"string"},"scale":{"type":"number"},)"
              R"("item_count":{"type":"integer"},"byte_size":{"type":"integer"}},)"
              R"("required":["format","scale","item_count","byte_size"]})");
    const TJsonValue info = TLVXMCPServer::BuildToolOutputSchema("GET_DRAWING_INFO");
    EXPECT_EQ(info["required"].dump(),
              R"(["units","editor_mode","items_count","layers_count","selection_count","paper"])");
    EXPECT_EQ(info["properties"]["paper"]["type"], "object");
    EXPECT_EQ(TLVXMCPServer::BuildToolOutputSchema("list_items")["properties"]["items"]["items"]["type"], "object");
    EXPECT_EQ(TLVXMCPServer::BuildToolOutputSchema("list_layers")["required"].dump(), R"(["layers"])");
    EXPECT_EQ(TLVXMCPServer::BuildToolOutputSchema("load_diagram")["properties"]["loaded"]["type"], "boolean");
    EXPECT_EQ(TLVXMCPServer::BuildToolOutputSchema("get_item").dump(), R"({"type":"object"})");
    EXPECT_TRUE(TLVXMCPServer::BuildToolOutputSchema("add_line").is_null());
}

// An empty registry still lists an empty array. Entries come back in registration order, and a
// null handler is accepted. A null input schema is listed as {"type":"object"}. The AI definitions
// instead get empty properties with additionalProperties false, and use the key "input_schema"
// without title or annotations. A schema that is given passes through unchanged in both.
TEST(ToolRegistry, ListingInRegistrationOrder) {
    TLVXMCPServer server;
    EXPECT_EQ(server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}, false).dump(),
              R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})");
    server.RegisterTool("render_preview", "SVG", {{"type", "object"}, {"properties", TJsonValue::object()}}, nullptr);
    server.RegisterTool("add_flow", "Adds", TJsonValue(), nullptr);
    const TJsonValue tools = server.HandleToolsList(1)["result"]["tools"];
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].dump(),
              R"({"name":"render_preview","title":"Render Preview","description":"SVG",)"
              R"("inputSchema":{"type":"object","properties":{}},)"
              R"("annotations":{"title":"Render Preview","readOnlyHint":true,"destructiveHint":false,)"
              R"("idempotentHint":true,"openWorldHint":false},"outputSchema":)" +
                  TLVXMCPServer::BuildToolOutputSchema("render_preview").dump() + "}");
    EXPECT_EQ(tools[1]["inputSchema"].dump(), R"({"type":"object"})");
    EXPECT_FALSE(tools[1].contains("outputSchema"));

    const TJsonValue ai = server.BuildAIToolDefinitions();
    EXPECT_EQ(ai.dump(), R"([{"name":"render_preview","description":"SVG","input_schema":{"type":"object","properties":{}}},)"
                         R"({"name":"add_flow","description":"Adds","input_schema":{"type":"object","properties":{},"additionalProperties":false}}])");
}

// list_items is registered twice. The "list" results below show that lookup still reaches the
// first handler, and that "set_color" finds the tool registered as "SET_COLOR".
TEST(ToolRegistry, CallsFindToolsIgnoringCaseAndCloseTheUpdate) {
    CountingDocument document;
    TLVXMCPServer server;
    Recorder recorder;
    server.RegisterTool("list_items", "", TJsonValue(), recorder.Handler("list"));
    server.RegisterTool("set_image_folder", "", TJsonValue(), recorder.Handler("folder"));
    server.RegisterTool("setup_drawing", "", TJsonValue(), recorder.Handler("setup"));
    server.RegisterTool("SET_COLOR", "", TJsonValue(), recorder.Handler("color"));
    server.RegisterTool("list_items", "", TJsonValue(), recorder.Handler("second"));

    // Without a document every name, known or not, gets the tool-level error.
    for (const char* name : {"list_items", "no_such_tool"}) {
        // With no document, a call is answered as a tool result with isError, not as a JSON-RPC
        // error, even for an unknown name.
        EXPECT_EQ(Call(server, {{"name", name}}).dump(),
                  R"({"jsonrpc":"2.0","id":9,"result":{"content":[{"type":"text","text":"Error: No DrawLabel assigned to MCP server"}],"isError":true}})");
    }
    server.SetDrawLabel(&document);

    struct {
        const char* name;
        const char* ran;
        bool updateClosed;
    } const cases[] = {
        {"LIST_ITEMS", "list", false},
        {"set_image_folder", "folder", false},
        {"setup_drawing", "setup", true},
        {"set_color", "color", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TJsonValue reply = Call(server, {{"name", c.name}, {"arguments", {{"k", 1}}}});
        EXPECT_EQ(recorder.names.back(), c.ran);
        EXPECT_EQ(reply["result"]["content"][0]["text"], std::string(c.ran) + R"(:{"k":1})");
        // The update stays open exactly for the tools that ToolChangesDrawing says leave the
        // drawing alone: list_items and set_image_folder here. For setup_drawing and SET_COLOR,
        // the server ends the handler's update itself.
        EXPECT_EQ(document.HasState(Kel::Types::TLavixState::lsUpdating), !c.updateClosed);
        // Closes any update this case left behind, so the next case starts from the same state.
        document.EndUpdate();
    }
    // Arguments that are not an object become an empty one.
    EXPECT_EQ(Call(server, {{"name", "list_items"}, {"arguments", "x"}})["result"]["content"][0]["text"], "list:{}");
    // Closes the update that the list_items handler left open.
    document.EndUpdate();

    // Once a document is set, malformed calls become JSON-RPC errors with code -32602 instead of
    // tool results.
    EXPECT_EQ(Call(server, TJsonValue()).dump(),
              R"({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"Missing params"}})");
    // An empty name and a non-string name both count as missing.
    EXPECT_EQ(Call(server, {{"name", ""}})["error"]["message"], "Missing tool name");
    EXPECT_EQ(Call(server, {{"name", 5}})["error"]["message"], "Missing tool name");
    // Unlike the same unknown name before SetDrawLabel, this is now a protocol error.
    EXPECT_EQ(Call(server, {{"name", "nope"}}).dump(),
              R"({"jsonrpc":"2.0","id":9,"error":{"code":-32602,"message":"Unknown tool: nope"}})");

    // Modern replies gain resultType "complete" and the serverInfo _meta. The ttlMs cache hint is
    // reserved for list results. Errors carry no resultType.
    const TJsonValue modern = Call(server, {{"name", "list_items"}}, true);
    EXPECT_EQ(modern["result"]["resultType"], "complete");
    EXPECT_EQ(modern["result"]["_meta"].dump(),
              R"({"io.modelcontextprotocol/serverInfo":{"name":"Lavix-mcp","version":"1.0.0"}})");
    EXPECT_FALSE(modern["result"].contains("ttlMs"));
    EXPECT_FALSE(Call(server, {{"name", "nope"}}, true)["error"].contains("resultType"));
    document.EndUpdate();
}

// The hook is process-wide, so it is reset to nullptr at the end to keep it out of other tests. It
// runs only while the registry is empty: on Start, or when BuildAIToolDefinitions is first asked.
// A server with its own tool never calls it. With no hook set, RegisterDefaultTools leaves the
// registry empty.
TEST(ToolRegistry, RegistrationHookFillsOnlyAnEmptyRegistry) {
    int hookRuns = 0;
    Kel::Mcp::MCPSetDefaultToolsRegistration([&](TLVXMCPServer& s) {
        ++hookRuns;
        s.RegisterTool("from_hook", "", TJsonValue(), nullptr);
    });
    {
        TLVXMCPServer server;
        server.SetPort(0);
        server.Start();
        server.Stop();
        EXPECT_EQ(server.Tools().size(), 1u);
        server.Start();  // already filled: the hook is not asked again
        server.Stop();
        EXPECT_EQ(hookRuns, 1);
    }
    {
        TLVXMCPServer server;
        server.RegisterTool("own", "", TJsonValue(), nullptr);
        EXPECT_EQ(server.BuildAIToolDefinitions().size(), 1u);
        EXPECT_EQ(hookRuns, 1);
    }
    {
        TLVXMCPServer server;
        EXPECT_EQ(server.BuildAIToolDefinitions()[0]["name"], "from_hook");
    }
    Kel::Mcp::MCPSetDefaultToolsRegistration(nullptr);
    TLVXMCPServer server;
    server.RegisterDefaultTools();
    EXPECT_TRUE(server.Tools().empty());
}

// The default text has a fixed length of 1367 bytes. Instructions that are only whitespace fall
// back to it. Any other text is used exactly as set, leading and trailing spaces included.
TEST(ToolRegistry, Instructions) {
    TLVXMCPServer server;
    const std::string& text = TLVXMCPServer::DefaultInstructions();
    EXPECT_EQ(text.substr(0, 120),
              "Lavix drawing server. The canvas is a 2D drawing surface with three editor modes: \"labelling\" "
              "(label/sticker design: tex");
    EXPECT_EQ(text.substr(text.size() - 65), "read/write a file unless the user request authorizes that action.");
    EXPECT_EQ(text.size(), 1367u);
    EXPECT_EQ(server.EffectiveInstructions(), text);
    server.SetInstructions(" \t ");
    EXPECT_EQ(server.EffectiveInstructions(), text);
    server.SetInstructions("  Draw carefully. ");
    EXPECT_EQ(server.EffectiveInstructions(), "  Draw carefully. ");
}

// isError appears only when it is true. The three lists are empty. In modern mode each list reply
// adds a five-minute ttlMs (300000 ms) and a private cacheScope.
TEST(JsonRpc, MessageShapesAndEmptyLists) {
    EXPECT_EQ(Kel::Mcp::MakeTextContent("hi", false).dump(), R"({"content":[{"type":"text","text":"hi"}]})");
    EXPECT_EQ(Kel::Mcp::MakeTextContent("hi", true).dump(),
              R"({"content":[{"type":"text","text":"hi"}],"isError":true})");
    TLVXMCPServer server;
    const std::pair<const char*, const char*> lists[] = {
        {"resources/list", R"({"resources":[]})"},
        {"resources/templates/list", R"({"resourceTemplates":[]})"},
        {"prompts/list", R"({"prompts":[]})"},
    };
    for (const auto& [method, result] : lists) {
        EXPECT_EQ(server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"id", "a"}, {"method", method}}, false)["result"].dump(),
                  result);
        const TJsonValue modern =
            server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"id", "a"}, {"method", method}}, true)["result"];
        EXPECT_EQ(modern["ttlMs"], 300000);
        EXPECT_EQ(modern["cacheScope"], "private");
    }
    // Ids of every JSON kind come back as sent.
    for (const TJsonValue& id : {TJsonValue(0), TJsonValue("x"), TJsonValue(2.5)})
        EXPECT_EQ(server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}}, false)["id"], id);
    // A message without an id gets no reply (null), whether or not its method is known.
    EXPECT_TRUE(server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"method", "notifications/cancelled"}}, false).is_null());
    EXPECT_TRUE(server.ProcessJsonRpc({{"jsonrpc", "2.0"}, {"method", "unknown"}}, false).is_null());
}

// The version header is trimmed before it is checked, so the padded " 2026-07-28 " is modern while
// "2025-11-25" is not. A non-empty protocolVersion in params._meta makes a request modern whatever
// its value, but an empty one does not. The Server/Discover method is modern on its own.
TEST(JsonRpc, ModernDetectionAndHeaderValues) {
    const TJsonValue plain = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}};
    EXPECT_FALSE(TLVXMCPServer::IsModernRequest(plain, ""));
    EXPECT_FALSE(TLVXMCPServer::IsModernRequest(plain, "2025-11-25"));
    EXPECT_TRUE(TLVXMCPServer::IsModernRequest(plain, " 2026-07-28 "));
    TJsonValue withMeta = plain;
    withMeta["params"]["_meta"]["io.modelcontextprotocol/protocolVersion"] = "x";
    EXPECT_TRUE(TLVXMCPServer::IsModernRequest(withMeta, ""));
    withMeta["params"]["_meta"]["io.modelcontextprotocol/protocolVersion"] = "";
    EXPECT_FALSE(TLVXMCPServer::IsModernRequest(withMeta, ""));
    EXPECT_TRUE(TLVXMCPServer::IsModernRequest({{"method", "Server/Discover"}}, ""));

    EXPECT_EQ(TLVXMCPServer::DecodeHeaderValue("=?base64?bGlzdF9pdGVtcw==?="), "list_items");
    EXPECT_EQ(TLVXMCPServer::DecodeHeaderValue("=?base64?w6lsw6g=?="), "\xC3\xA9l\xC3\xA8");
    // Values without the wrapper pass through. A wrapper with no closing "?=", or with text that
    // is not base64, is returned unchanged.
    EXPECT_EQ(TLVXMCPServer::DecodeHeaderValue("list_items"), "list_items");
    EXPECT_EQ(TLVXMCPServer::DecodeHeaderValue("=?base64?"), "=?base64?");
    EXPECT_EQ(TLVXMCPServer::DecodeHeaderValue("=?base64?***?="), "=?base64?***?=");
}

TEST(Security, OriginsAndTokens) {
    TLVXMCPServer server;
    server.SetPort(4000);
    server.SetAllowedOrigins("https://a.example; ;HTTPS://B.example ");
    const std::pair<const char*, bool> origins[] = {
        {"", true},
        {"http://localhost:4000", true},
        {"HTTP://LOCALHOST:4000", true},
        {"https://127.0.0.1:4000", true},
        {"http://localhost:40000", false},
        {"http://localhost:400", false},
        {"http://localhost", false},
        {"http://[::1]:4000", false},
        {"https://a.example", true},
        {"https://b.example", true},
        {"https://c.example", false},
        {"null", false},
    };
    for (const auto& [origin, allowed] : origins) EXPECT_EQ(server.IsOriginAllowed(origin), allowed) << origin;

    // With no token set, any header passes, even an empty one.
    EXPECT_TRUE(server.IsAuthorized(""));
    server.SetAuthToken(" tok ");
    // The token is trimmed when set, so " tok " matches "tok". The scheme word ignores case, but
    // exactly one space must follow it. The token must then match whole and in the same case.
    const std::pair<const char*, bool> headers[] = {
        {"Bearer tok", true},   {"BEARER tok", true}, {"Bearer  tok", false}, {"Bearer tok ", false},
        {"Bearer TOK", false},  {"Bearer", false},    {"Bearer ", false},     {"Basic tok", false},
        {"", false},            {"Bearer to", false},
    };
    for (const auto& [header, ok] : headers) EXPECT_EQ(server.IsAuthorized(header), ok) << header;
}

}  // namespace
