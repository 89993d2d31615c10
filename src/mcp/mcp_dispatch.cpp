// JSON-RPC dispatch: one request object in, one response (or none) out.
#include <string>

#include "mcp/mcp_server.h"
#include "mcp/mcp_text.h"

namespace Kel::Mcp {

namespace {

// Shared by the initialize and discovery results: tools are the only capability declared, with
// listChanged false, and no other capability object is sent.
TJsonValue ToolsCapabilities() {
    TJsonValue capabilities = TJsonValue::object();
    capabilities["tools"] = TJsonValue::object();
    capabilities["tools"]["listChanged"] = false;
    return capabilities;
}

// The result holds one member, an empty array under `key`; resources, resource templates and
// prompts all answer through it, because the server never has any to list.
TJsonValue ResultWithEmptyList(const TJsonValue& id, const char* key) {
    TJsonValue result = TJsonValue::object();
    result[key] = TJsonValue::array();
    return MakeResult(id, std::move(result));
}

// Only the results of these methods get ttlMs and cacheScope in DecorateModernResult;
// server/discover is among them although it lists no items.
bool IsListMethod(const std::string& method) {
    return method == "tools/list" || method == "resources/list" || method == "resources/templates/list" ||
           method == "prompts/list" || method == "server/discover";
}

}  // namespace

// The agreed version starts as kDefaultLegacyVersion and changes only when params carry a string
// protocolVersion equal to one of the supported entries. A version the server does not know, a
// non-string value or missing params fall back to the default without an error, so initialize
// itself never fails on the version.
TJsonValue TLVXMCPServer::InitializeResult(const TJsonValue* params) {
    std::string agreed(kDefaultLegacyVersion);
    if (params) {
        const auto it = params->find("protocolVersion");
        if (it != params->end() && it->is_string()) {
            const std::string asked = it->get<std::string>();
            // The scan starts at index 1, so asking for entry 0 of kSupportedVersions also yields
            // the default.
            for (std::size_t i = 1; i < kSupportedVersions.size(); ++i)
                if (asked == kSupportedVersions[i]) agreed = asked;
        }
    }
    {
        // Every initialize replaces both the agreed version and the session id under fSessionLock,
        // so a repeated initialize starts a fresh session id.
        std::lock_guard guard(fSessionLock);
        fProtocolVersion = agreed;
        fSessionId = Text::NewGuid();
    }
    TJsonValue result = TJsonValue::object();
    result["protocolVersion"] = agreed;
    result["serverInfo"] = TJsonValue::object();
    result["serverInfo"]["name"] = fServerName;
    result["serverInfo"]["version"] = fServerVersion;
    result["capabilities"] = ToolsCapabilities();
    result["instructions"] = EffectiveInstructions();
    return result;
}

TJsonValue TLVXMCPServer::DiscoveryResult() const {
    TJsonValue result = TJsonValue::object();
    result["supportedVersions"] = SupportedVersionsArray();
    result["capabilities"] = ToolsCapabilities();
    result["instructions"] = EffectiveInstructions();
    return result;
}

// Passing a null `listed` means tools/list here always carries the full tool array.
TJsonValue TLVXMCPServer::ProcessJsonRpc(const TJsonValue& request, bool modern) {
    return Dispatch(request, modern, nullptr);
}

// A missing id becomes a null id. The jsonrpc check runs before the method is known, so even a
// notification with a wrong version gets an error response. Params count only when they are an
// object. A null TJsonValue return means no response is sent: a request without a method gets one
// only when it has an id.
TJsonValue TLVXMCPServer::Dispatch(const TJsonValue& request, bool modern, bool* listed) {
    const auto idIt = request.find("id");
    const TJsonValue id = idIt == request.end() ? TJsonValue() : *idIt;
    const auto versionIt = request.find("jsonrpc");
    if (versionIt == request.end() || !versionIt->is_string() || versionIt->get<std::string>() != "2.0")
        return MakeError(id, kInvalidRequest, "Invalid or missing jsonrpc version");
    const auto paramsIt = request.find("params");
    const TJsonValue* params = paramsIt != request.end() && paramsIt->is_object() ? &*paramsIt : nullptr;
    const auto methodIt = request.find("method");
    const std::string method =
        methodIt != request.end() && methodIt->is_string() ? methodIt->get<std::string>() : std::string();
    if (method.empty()) return id.is_null() ? TJsonValue() : MakeError(id, kInvalidRequest, "Missing method");

    TJsonValue response;
    // `modern` splits the methods: server/discover is served only in modern mode, while
    // initialize, notifications/initialized and ping are served only in legacy mode. In the other
    // mode, initialize and ping end as Method not found, and notifications/initialized falls to
    // the notifications branch and gets no response.
    if (method == "server/discover" && modern) {
        response = MakeResult(id, DiscoveryResult());
    } else if (method == "initialize" && !modern) {
        response = MakeResult(id, InitializeResult(params));
    } else if (method == "notifications/initialized" && !modern) {
        fInitialized = true;
        return TJsonValue();
    } else if (method == "ping" && !modern) {
        response = MakeResult(id, TJsonValue::object());
    } else if (method == "tools/list") {
        // When the caller asked through `listed` and a prebuilt fToolListText exists, the result
        // carries an empty tools array and *listed reports that the tools were left out of the
        // JSON value.
        if (listed && !fToolListText.empty()) {
            TJsonValue result = TJsonValue::object();
            result["tools"] = TJsonValue::array();
            response = MakeResult(id, std::move(result));
            *listed = true;
        } else {
            response = HandleToolsList(id);
        }
    } else if (method == "tools/call") {
        response = HandleToolsCall(id, params);
    } else if (method == "resources/list") {
        response = ResultWithEmptyList(id, "resources");
    } else if (method == "resources/templates/list") {
        response = ResultWithEmptyList(id, "resourceTemplates");
    } else if (method == "prompts/list") {
        response = ResultWithEmptyList(id, "prompts");
    } else if (method.rfind("notifications/", 0) == 0) {
        return TJsonValue();
    } else {
        // An unknown method without an id is treated as a notification and gets no response.
        if (id.is_null()) return TJsonValue();
        response = MakeError(id, kMethodNotFound, "Method not found: " + method);
    }
    // Error responses pass through unchanged, because DecorateModernResult acts only on an object
    // "result".
    if (modern) DecorateModernResult(method, response);
    return response;
}

// Adds resultType "complete" unless the handler set one, replaces a missing or non-object _meta
// with an empty object before adding the server name and version, and marks list results with the
// server's cache TTL and a private cache scope.
void TLVXMCPServer::DecorateModernResult(const std::string& method, TJsonValue& response) const {
    if (!response.is_object()) return;
    const auto resultIt = response.find("result");
    if (resultIt == response.end() || !resultIt->is_object()) return;
    TJsonValue& result = *resultIt;
    if (!result.contains("resultType")) result["resultType"] = "complete";
    TJsonValue serverInfo = TJsonValue::object();
    serverInfo["name"] = fServerName;
    serverInfo["version"] = fServerVersion;
    if (!result.contains("_meta") || !result["_meta"].is_object()) result["_meta"] = TJsonValue::object();
    result["_meta"]["io.modelcontextprotocol/serverInfo"] = std::move(serverInfo);
    if (IsListMethod(method)) {
        result["ttlMs"] = fToolListCacheTTL;
        result["cacheScope"] = "private";
    }
}

}  // namespace Kel::Mcp
