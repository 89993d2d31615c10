// The tool registry: registration, listing, calls and what the server adds
// to every tool (title, hints, output schemas, update after changes).
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <string>

#include "document/base_label.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_text.h"

namespace Kel::Mcp {

namespace {

// The registration hook is process-wide; this lock guards both setting and copying it.
std::mutex& HookLock() {
    static std::mutex lock;
    return lock;
}

TMCPToolsRegistration& Hook() {
    static TMCPToolsRegistration hook;
    return hook;
}

// Exact comparison, so callers pass a name already lowered.
bool IsOneOf(const std::string& lowerName, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (lowerName == n) return true;
    return false;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// These names drive both readOnlyHint and, through it, idempotentHint.
bool IsReadOnlyTool(const std::string& lower) {
    return IsOneOf(lower, {"get_drawing_info", "list_items", "get_item", "list_layers", "render_preview", "list_dim_styles"});
}

// Every listed property becomes required, and an "array" property gets items typed as object. For
// example {{"items", "array"}} yields properties.items = {type: array, items: {type: object}} and
// required = ["items"].
TJsonValue ObjectSchema(std::initializer_list<std::pair<const char*, const char*>> properties) {
    TJsonValue schema = TJsonValue::object();
    schema["type"] = "object";
    schema["properties"] = TJsonValue::object();
    schema["required"] = TJsonValue::array();
    for (const auto& [name, type] : properties) {
        TJsonValue property = TJsonValue::object();
        property["type"] = type;
        if (std::string(type) == "array") {
            property["items"] = TJsonValue::object();
            property["items"]["type"] = "object";
        }
        schema["properties"][name] = std::move(property);
        schema["required"].push_back(name);
    }
    return schema;
}

// Sent as instructions whenever fInstructions is empty or only whitespace.
const std::string kDefaultInstructions =
    "Lavix drawing server. The canvas is a 2D drawing surface with three editor modes: \"labelling\" "
    "(label/sticker design: texts, barcodes, QR, images, tables...), \"flowchart\" (flow diagrams: add_flow "
    "elements connected with add_link) and \"drawing\" (technical drawings with a 1:N scale, dimensions and "
    "symbols). Start with get_drawing_info to inspect the current state, and use setup_drawing to set the mode, "
    "the measurement units (mm, inch, cm; plus dm, m, ft, yd in drawing mode) and, in drawing mode, the "
    "draw_scale (e.g. 20 means 1:20). All coordinates and sizes are expressed in the current units, with origin "
    "at the top-left corner. Colors are \"#RRGGBB\" or \"#AARRGGBB\" strings. Item indexes are zero-based; layer "
    "indexes are one-based. For a complete Mermaid or PlantUML request prefer load_diagram. For manually built "
    "flowcharts, create nodes first, read the IDs returned by add_flow, and only then call add_link; do not "
    "parallelize dependent calls. When adding many elements, call begin_update, perform the batch, and always "
    "call end_update, including after an error. Before finishing, call get_drawing_info and list_items, then call "
    "render_preview to visually verify the result. Correct overlaps, clipped elements and unreadable text before "
    "answering. Do not clear a drawing, access the network, or read/write a file unless the user request "
    "authorizes that action.";

}  // namespace

// Replacing the hook affects only servers that call RegisterDefaultTools afterwards; tools already
// registered stay.
void MCPSetDefaultToolsRegistration(TMCPToolsRegistration proc) {
    std::lock_guard guard(HookLock());
    Hook() = std::move(proc);
}

// Names are not checked for duplicates; a call picks the first case-insensitive match. Both cached
// list forms are dropped so the next listing reflects the new tool.
void TLVXMCPServer::RegisterTool(const std::string& name, const std::string& description, TJsonValue inputSchema,
                                 TMCPToolCall handler) {
    fTools.push_back(TMCPToolDef{name, description, std::move(inputSchema), std::move(handler)});
    fToolListCache = TJsonValue();
    fToolListText.clear();
}

// The hook is copied under the lock and called outside it, so a hook that calls RegisterTool or
// MCPSetDefaultToolsRegistration does not deadlock. With no hook set, nothing is registered.
void TLVXMCPServer::RegisterDefaultTools() {
    TMCPToolsRegistration hook;
    {
        std::lock_guard guard(HookLock());
        hook = Hook();
    }
    if (hook) hook(*this);
}

const std::string& TLVXMCPServer::DefaultInstructions() { return kDefaultInstructions; }

std::string TLVXMCPServer::EffectiveInstructions() const {
    return Text::Trim(fInstructions).empty() ? kDefaultInstructions : fInstructions;
}

// Each '-', '.' or '_' becomes a space, and the first character and any character after a
// separator are capitalised if they are ASCII lowercase; other characters stay. For example
// "add_flow" gives "Add Flow" and "set-QR.code" gives "Set QR Code".
std::string TLVXMCPServer::ToolTitle(const std::string& name) {
    std::string title = name;
    bool capital = true;
    for (char& c : title) {
        if (c == '-' || c == '.' || c == '_') {
            c = ' ';
            capital = true;
        } else {
            if (capital && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            capital = false;
        }
    }
    return title;
}

// The check ignores case. set_image_folder is excluded before the prefix scan, and setup_drawing
// is named explicitly because "setup_" does not match "set_".
bool TLVXMCPServer::ToolChangesDrawing(const std::string& name) {
    const std::string lower = Text::Lower(name);
    if (lower == "set_image_folder") return false;
    if (lower == "setup_drawing") return true;
    for (const char* prefix : {"add_", "set_", "modify_", "delete_", "clear_", "load_", "create_"})
        if (StartsWith(lower, prefix)) return true;
    return false;
}

// All five hints are derived from the name alone; any tool not listed gets false for readOnly,
// destructive and openWorld.
TJsonValue TLVXMCPServer::BuildToolAnnotations(const std::string& name) {
    const std::string lower = Text::Lower(name);
    const bool readOnly = IsReadOnlyTool(lower);
    TJsonValue annotations = TJsonValue::object();
    annotations["title"] = ToolTitle(name);
    annotations["readOnlyHint"] = readOnly;
    annotations["destructiveHint"] =
        IsOneOf(lower, {"clear_drawing", "delete_item", "load_drawing", "load_diagram", "load_gantt"});
    annotations["idempotentHint"] = readOnly || StartsWith(name, "set_") ||
                                    IsOneOf(lower, {"modify_item", "modify_layer", "begin_update", "end_update"});
    annotations["openWorldHint"] =
        IsOneOf(lower, {"add_image", "load_drawing", "save_drawing", "export_document", "load_symbol_library",
                        "save_symbol_library", "create_symbol_library_from_image"});
    return annotations;
}

// A null return means no schema, and BuildToolList then omits outputSchema for that tool.
TJsonValue TLVXMCPServer::BuildToolOutputSchema(const std::string& name) {
    const std::string lower = Text::Lower(name);
    if (lower == "get_drawing_info")
        return ObjectSchema({{"units", "string"},
                             {"editor_mode", "string"},
                             {"items_count", "integer"},
                             {"layers_count", "integer"},
                             {"selection_count", "integer"},
                             {"paper", "object"}});
    if (lower == "list_items") return ObjectSchema({{"items", "array"}});
    if (lower == "list_layers") return ObjectSchema({{"layers", "array"}});
    if (lower == "render_preview")
        return ObjectSchema(
            {{"format", "string"}, {"scale", "number"}, {"item_count", "integer"}, {"byte_size", "integer"}});
    if (lower == "load_diagram") {
        TJsonValue schema = ObjectSchema({{"loaded", "boolean"}, {"items_created", "integer"}, {"diagnostics", "array"}});
        // Diagnostics stay typed as an array, but the object item type that ObjectSchema added is
        // removed.
        schema["properties"]["diagnostics"].erase("items");
        return schema;
    }
    // get_item declares only that it returns an object, with no fixed properties.
    if (lower == "get_item") return TJsonValue{{"type", "object"}};
    return TJsonValue();
}

// The cache is used only when it holds an array; otherwise the list is built fresh and not stored
// here.
TJsonValue TLVXMCPServer::HandleToolsList(const TJsonValue& id) {
    TJsonValue result = TJsonValue::object();
    result["tools"] = fToolListCache.is_array() ? fToolListCache : BuildToolList();
    return MakeResult(id, std::move(result));
}

TJsonValue TLVXMCPServer::BuildToolList() const {
    TJsonValue tools = TJsonValue::array();
    for (const auto& tool : fTools) {
        TJsonValue entry = TJsonValue::object();
        entry["name"] = tool.Name;
        entry["title"] = ToolTitle(tool.Name);
        entry["description"] = tool.Description;
        // A tool registered without an object schema is advertised as accepting any object.
        entry["inputSchema"] = tool.InputSchema.is_object() ? tool.InputSchema : TJsonValue{{"type", "object"}};
        entry["annotations"] = BuildToolAnnotations(tool.Name);
        TJsonValue output = BuildToolOutputSchema(tool.Name);
        if (!output.is_null()) entry["outputSchema"] = std::move(output);
        tools.push_back(std::move(entry));
    }
    return tools;
}

// Checks run in order: params must be an object, name a non-empty string, and arguments default to
// an empty object. A missing document is reported as error content inside a successful result,
// while an unknown name (matched ignoring case) is a JSON-RPC InvalidParams error. The handler
// then runs on the main thread while the calling thread blocks in TMainThread::Run.
TJsonValue TLVXMCPServer::HandleToolsCall(const TJsonValue& id, const TJsonValue* params) {
    if (!params) return MakeError(id, kInvalidParams, "Missing params");
    const auto nameIt = params->find("name");
    const std::string name = nameIt != params->end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
    if (name.empty()) return MakeError(id, kInvalidParams, "Missing tool name");
    const auto argsIt = params->find("arguments");
    const TJsonValue arguments = argsIt != params->end() && argsIt->is_object() ? *argsIt : TJsonValue::object();

    const auto noDocument = [] { return MakeTextContent("Error: No DrawLabel assigned to MCP server", true); };
    if (!DrawLabel()) return MakeResult(id, noDocument());
    const TMCPToolDef* tool = nullptr;
    for (const auto& t : fTools) {
        if (Text::SameText(t.Name, name)) {
            tool = &t;
            break;
        }
    }
    if (!tool) return MakeError(id, kInvalidParams, "Unknown tool: " + name);

    TJsonValue result;
    TMainThread::Run([&] {
        // The document may have gone while the call waited for the main thread.
        Base::TLVXBaseLabel* label = DrawLabel();
        if (!label) {
            result = noDocument();
            return;
        }
        // The budget counts from when the call starts to run, not from when
        // it was queued behind others.
        using TClock = TCancellation::TClock;
        // A budget of zero or less means no deadline; a budget of 5000 sets the deadline to five
        // seconds from now.
        auto deadline = fToolCallBudget > 0 ? TClock::now() + std::chrono::milliseconds(fToolCallBudget)
                                            : TClock::time_point::max();
        std::string why = "Tool call cancelled: it took longer than its budget of " + std::to_string(fToolCallBudget) +
                          " ms";
        // fStopDeadline holds a tick count of TClock. Whichever deadline comes first wins, and its
        // message goes with it.
        if (fStopping) {
            const TClock::time_point stop{TClock::duration(fStopDeadline.load())};
            if (stop < deadline) {
                deadline = stop;
                why = "Tool call cancelled: the server is stopping";
            }
        }
        TCancellation token(deadline, why);
        {
            // The token is published in fRunningCall under fCallLock for the whole call and
            // cleared in finish before any bracket is closed.
            std::lock_guard guard(fCallLock);
            fRunningCall = &token;
        }
        const bool changes = ToolChangesDrawing(name);
        // Read before the handler runs, so a bracket opened before this call, for instance by
        // begin_update, is not closed when this call fails.
        const bool wasUpdating = label->HasState(Types::TLavixState::lsUpdating);
        // A drawing-changing tool's bracket is closed after every call; one
        // that any tool opened and left open by failing half-way is closed
        // too, so that the document never stays inside a bracket.
        auto finish = [&](bool failed) {
            {
                std::lock_guard guard(fCallLock);
                fRunningCall = nullptr;
            }
            // Example: a failing modify_item always ends its bracket; a failing end_update with
            // lsUpdating still set is closed only if it was not set before; begin_update
            // succeeding leaves its bracket open, as it should.
            if (changes || (failed && !wasUpdating && label->HasState(Types::TLavixState::lsUpdating))) {
                label->EndUpdate();
                label->Refresh();
            }
        };
        try {
            TCancellationScope scope(token);
            result = tool->Handler ? tool->Handler(*label, arguments)
                                   : MakeTextContent("Error: tool has no handler", true);
        } catch (const EKELCancelled& e) {
            finish(true);
            result = MakeTextContent(std::string("Error: ") + e.what(), true);
            return;
        } catch (...) {
            finish(true);
            throw;
        }
        finish(false);
    });
    return MakeResult(id, std::move(result));
}

// Registers the default tools first when none exist, then emits name, description and an
// input_schema key; a tool without an object schema gets an empty object schema that forbids extra
// properties. Titles, annotations and output schemas are not included.
TJsonValue TLVXMCPServer::BuildAIToolDefinitions() {
    if (fTools.empty()) RegisterDefaultTools();
    TJsonValue definitions = TJsonValue::array();
    for (const auto& tool : fTools) {
        TJsonValue entry = TJsonValue::object();
        entry["name"] = tool.Name;
        entry["description"] = tool.Description;
        if (tool.InputSchema.is_object()) {
            entry["input_schema"] = tool.InputSchema;
        } else {
            entry["input_schema"] = TJsonValue{{"type", "object"}, {"properties", TJsonValue::object()},
                                               {"additionalProperties", false}};
        }
        definitions.push_back(std::move(entry));
    }
    return definitions;
}

}  // namespace Kel::Mcp
