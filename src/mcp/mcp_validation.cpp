// The checks a request passes before it is dispatched: origin, token and
// the header rules of stateless (2026-07-28) requests.
#include <string>

#include "json/base64.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_text.h"

namespace Kel::Mcp {

namespace {

// Null when the value is not an object or lacks the key. The pointer points into the request, so
// it is valid only while the request lives.
const TJsonValue* Member(const TJsonValue& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An absent params, an absent _meta and a non-object _meta all read as null, so callers test just
// one case.
const TJsonValue* Meta(const TJsonValue& request) {
    const TJsonValue* params = Member(request, "params");
    if (!params) return nullptr;
    const TJsonValue* meta = Member(*params, "_meta");
    return meta && meta->is_object() ? meta : nullptr;
}

// Gives an empty string for a null object, a missing key or a non-string value, so callers cannot
// tell an empty string from an absent one.
std::string StringMember(const TJsonValue* object, const char* key) {
    if (!object) return {};
    const TJsonValue* value = Member(*object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// A request without an id gives a null JSON value, which the error replies then carry as their id.
TJsonValue IdOf(const TJsonValue& request) {
    const TJsonValue* id = Member(request, "id");
    return id ? *id : TJsonValue();
}

}  // namespace

namespace {

// Whether a trimmed entry of a ";"-separated list equals the value, ignoring case.
bool InSemicolonList(std::string_view list, const std::string& value) {
    // With "a.example; B.example" and the value "b.example", the first entry fails, the list is
    // cut after the semicolon and the trimmed second entry matches. Empty entries such as those
    // from ";;" are skipped, so an empty list or an empty value never matches.
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        const std::string entry = Text::Trim(list.substr(0, semicolon));
        if (!entry.empty() && Text::SameText(entry, value)) return true;
        // With no semicolon left, substr(0, npos) has already taken the rest as the last entry.
        if (semicolon == std::string_view::npos) break;
        list.remove_prefix(semicolon + 1);
    }
    return false;
}

// Host-header forms: IPv6 comes in brackets. Only "localhost" ignores case; the addresses must
// match exactly.
bool IsLoopbackName(std::string_view host) {
    return Text::SameText(host, "localhost") || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace

// Bind-address forms: IPv6 comes without brackets, unlike the Host names above.
bool TLVXMCPServer::IsLoopbackAddress(const std::string& address) {
    const std::string trimmed = Text::Trim(address);
    return Text::SameText(trimmed, "127.0.0.1") || Text::SameText(trimmed, "localhost") ||
           Text::SameText(trimmed, "::1");
}

bool TLVXMCPServer::IsOriginAllowed(const std::string& origin) const {
    if (origin.empty()) return true;
    const std::string port = std::to_string(fPort);
    for (const char* local : {"http://localhost:", "http://127.0.0.1:", "https://localhost:", "https://127.0.0.1:"}) {
        if (Text::SameText(origin, local + port)) return true;
    }
    return InSemicolonList(fAllowedOrigins, origin);
}


bool TLVXMCPServer::IsHostAllowed(const std::string& hostHeader) const {
    const std::string host = Text::Trim(hostHeader);
    // Browsers always send Host; a request without one is no rebinding attempt.
    if (host.empty()) return true;
    // The configured list is checked before any loopback rule, so a listed name passes on any bind
    // address.
    if (InSemicolonList(fAllowedHosts, host)) return true;
    const bool loopback = IsLoopbackAddress(fBindAddress);
    // A server on another address is reached under names only its operator
    // knows; it is guarded by its token, and by --allow-host when given.
    if (!loopback) return Text::Trim(fAllowedHosts).empty();
    const std::string port = std::to_string(fPort);
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.back() != ']') {
        return host.substr(colon + 1) == port && IsLoopbackName(std::string_view(host).substr(0, colon));
    }
    // Without a port the client means port 80.
    return fPort == 80 && IsLoopbackName(host);
}

// An empty or blank configured token authorizes every request. A header of 7 characters or fewer
// cannot hold "Bearer " plus a token, so it fails. The part after the prefix is compared
// untrimmed, so trailing spaces make it fail.
bool TLVXMCPServer::IsAuthorized(const std::string& authorization) const {
    const std::string token = Text::Trim(fAuthToken);
    if (token.empty()) return true;
    if (authorization.size() <= 7 || !Text::StartsWithText(authorization, "Bearer ")) return false;
    return Text::ConstantTimeEquals(std::string_view(authorization).substr(7), token);
}

// Any one of three signs makes a request modern: the version header, a non-empty protocol version
// in _meta, or the method server/discover. ValidateModernRequest then applies the full header
// rules.
bool TLVXMCPServer::IsModernRequest(const TJsonValue& request, const std::string& versionHeader) {
    if (Text::SameText(Text::Trim(versionHeader), kModernVersion)) return true;
    if (!StringMember(Meta(request), "io.modelcontextprotocol/protocolVersion").empty()) return true;
    const TJsonValue* method = Member(request, "method");
    return method && method->is_string() && Text::SameText(method->get<std::string>(), "server/discover");
}

// Only a value wrapped as "=?base64?…?=" is decoded; everything else is returned unchanged. The
// length test keeps the prefix and suffix from overlapping, so the shortest wrapped form, 11
// characters, has an empty payload.
std::string TLVXMCPServer::DecodeHeaderValue(const std::string& value) {
    static const std::string kOpen = "=?base64?";
    static const std::string kClose = "?=";
    if (value.size() >= kOpen.size() + kClose.size() && value.compare(0, kOpen.size(), kOpen) == 0 &&
        value.compare(value.size() - kClose.size(), kClose.size(), kClose) == 0) {
        const std::string encoded = value.substr(kOpen.size(), value.size() - kOpen.size() - kClose.size());
        try {
            const auto bytes = Json::DecodeBase64(encoded);
            return std::string(bytes.begin(), bytes.end());
        } catch (const EKELError&) {
            // Not Base64 after all: compared as sent, so it simply will not match.
            return value;
        }
    }
    return value;
}

// Returns null when the request passes; otherwise it returns the JSON-RPC error reply for the
// first failed check, in this order: both versions present, equal, equal to the modern version,
// capabilities present, Mcp-Method, Mcp-Name for tool calls, then Accept.
TJsonValue TLVXMCPServer::ValidateModernRequest(const TJsonValue& request, const std::string& versionHeader,
                                                const std::string& methodHeader, const std::string& nameHeader,
                                                const std::string& acceptHeader) {
    const TJsonValue id = IdOf(request);
    const TJsonValue* meta = Meta(request);
    const std::string metaVersion = StringMember(meta, "io.modelcontextprotocol/protocolVersion");
    const std::string header = Text::Trim(versionHeader);
    if (metaVersion.empty() || header.empty())
        return MakeError(id, kHeaderMismatch,
                         "Header mismatch: protocol version is required in both HTTP header and request _meta");
    if (metaVersion != header)
        return MakeError(id, kHeaderMismatch, "Header mismatch: MCP-Protocol-Version does not match request _meta");
    // A present, matching but older version gets the unsupported-version reply with the table
    // rather than a mismatch.
    if (header != kModernVersion) return MakeUnsupportedVersion(id, header);
    // meta is not null here: a non-empty metaVersion can only come from an existing _meta.
    const TJsonValue* capabilities = Member(*meta, "io.modelcontextprotocol/clientCapabilities");
    if (!capabilities || !capabilities->is_object())
        return MakeError(id, kMissingCapabilities, "Missing required client capability metadata");
    const TJsonValue* method = Member(request, "method");
    const std::string methodName = method && method->is_string() ? method->get<std::string>() : std::string();
    // The method header must match exactly, including case, whereas the tools/call test below
    // ignores case.
    if (methodHeader.empty() || methodHeader != methodName)
        return MakeError(id, kHeaderMismatch, "Header mismatch: Mcp-Method does not match the JSON-RPC method");
    if (Text::SameText(methodName, "tools/call")) {
        const std::string toolName = StringMember(Member(request, "params"), "name");
        // When params has no string name, toolName is empty and only an empty Mcp-Name, or one
        // that decodes to empty, matches.
        if (DecodeHeaderValue(nameHeader) != toolName)
            return MakeError(id, kHeaderMismatch, "Header mismatch: Mcp-Name does not match the tool name");
    }
    // A substring search on the lowercased header: "application/json, text/event-stream" passes.
    // Parameters such as q values are not read.
    const std::string accept = Text::Lower(acceptHeader);
    if (accept.find("application/json") == std::string::npos || accept.find("text/event-stream") == std::string::npos)
        return MakeError(id, kInvalidRequest, "Accept must include application/json and text/event-stream");
    return TJsonValue();
}

}  // namespace Kel::Mcp
