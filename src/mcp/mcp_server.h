#pragma once

// The MCP server: one drawing document offered to AI clients as JSON-RPC
// over one HTTP endpoint.
//
// Threads: requests are parsed, checked and answered on the listener's
// workers, which only read the configuration and the tool list; so
// configure the server and register its tools before Start, and change
// neither while it is active. Every tool call runs on the main thread
// (see main_thread.h), which must keep pumping while the server is active.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/cancellation.h"
#include "core/export.h"
#include "mcp/http_listener.h"
#include "mcp/mcp_types.h"

namespace Kel::Mcp {


// Sets the process-wide hook that fills a server's empty tool registry.
LAVIX_API void MCPSetDefaultToolsRegistration(TMCPToolsRegistration proc);

class LAVIX_API TLVXMCPServer {
public:
    TLVXMCPServer();
    ~TLVXMCPServer();
    TLVXMCPServer(const TLVXMCPServer&) = delete;
    TLVXMCPServer& operator=(const TLVXMCPServer&) = delete;

    // ------------------------------------------------------------- life cycle
    // Raises EMCPError when a non-local bind has no token, or the address
    // cannot be bound; the server then stays inactive. A Port of 0 takes a
    // free port, which Port reports afterwards.
    void Start();
    void Stop();
    bool Active() const { return fActive; }
    void SetActive(bool value) { value ? Start() : Stop(); }
    void Log(const std::string& message);

    // ------------------------------------------------------------- properties
    Base::TLVXBaseLabel* DrawLabel() const { return fLabel.load(); }
    void SetDrawLabel(Base::TLVXBaseLabel* label) { fLabel = label; }
    // The host tells the server that a document is being destroyed.
    void DocumentDestroyed(const Base::TLVXBaseLabel* label);
    std::uint16_t Port() const { return fPort; }
    void SetPort(std::uint16_t value) { fPort = value; }
    const std::string& ServerName() const { return fServerName; }
    void SetServerName(std::string value) { fServerName = std::move(value); }
    const std::string& ServerVersion() const { return fServerVersion; }
    void SetServerVersion(std::string value) { fServerVersion = std::move(value); }
    const std::string& Instructions() const { return fInstructions; }
    void SetInstructions(std::string value) { fInstructions = std::move(value); }
    const TMCPLogEvent& OnLog() const { return fOnLog; }
    void SetOnLog(TMCPLogEvent value) { fOnLog = std::move(value); }
    const std::string& BindAddress() const { return fBindAddress; }
    void SetBindAddress(std::string value) { fBindAddress = std::move(value); }
    const std::string& AllowedOrigins() const { return fAllowedOrigins; }
    void SetAllowedOrigins(std::string value) { fAllowedOrigins = std::move(value); }
    // Extra Host header values accepted (";"-separated), for a server reached
    // through a proxy or under a name of its own. On a loopback address the
    // server otherwise accepts only loopback names with its port, a defence
    // against DNS rebinding.
    const std::string& AllowedHosts() const { return fAllowedHosts; }
    void SetAllowedHosts(std::string value) { fAllowedHosts = std::move(value); }
    const std::string& AuthToken() const { return fAuthToken; }
    void SetAuthToken(std::string value) { fAuthToken = std::move(value); }
    bool LogPayloads() const { return fLogPayloads; }
    void SetLogPayloads(bool value) { fLogPayloads = value; }
    const std::string& EndpointPath() const { return fEndpointPath; }
    void SetEndpointPath(std::string value) { fEndpointPath = std::move(value); }
    std::int32_t MaxRequestBytes() const { return fMaxRequestBytes; }
    void SetMaxRequestBytes(std::int32_t value) { fMaxRequestBytes = value; }
    std::int32_t MaxAIImageBytes() const { return fMaxAIImageBytes; }
    void SetMaxAIImageBytes(std::int32_t value) { fMaxAIImageBytes = value; }
    // Calls in one JSON-RPC batch, and bytes in a batch's answer.
    std::int32_t MaxBatchRequests() const { return fMaxBatchRequests; }
    void SetMaxBatchRequests(std::int32_t value) { fMaxBatchRequests = value; }
    std::int64_t MaxAnswerBytes() const { return fMaxAnswerBytes; }
    void SetMaxAnswerBytes(std::int64_t value) { fMaxAnswerBytes = value; }
    // The time a tool call may take before it is cancelled with a tool
    // error (handlers check it through Kel::CheckCancelled); 0: no limit.
    std::int32_t ToolCallBudget() const { return fToolCallBudget; }
    void SetToolCallBudget(std::int32_t milliseconds) { fToolCallBudget = milliseconds; }
    // Cancels the tool call running now, if any (from any thread): the
    // handler stops at its next check and the call ends as a tool error.
    void CancelRunningCall(const std::string& reason);
    // Connection handling of the listener, applied at the next Start.
    const THttpLimits& ConnectionLimits() const { return fConnectionLimits; }
    void SetConnectionLimits(const THttpLimits& value) { fConnectionLimits = value; }
    std::int32_t ToolListCacheTTL() const { return fToolListCacheTTL; }
    void SetToolListCacheTTL(std::int32_t value) { fToolListCacheTTL = value; }
    TMCPAIProvider AIProvider() const { return fAIProvider; }
    void SetAIProvider(TMCPAIProvider value) { fAIProvider = value; }
    const std::string& AIApiKey() const { return fAIApiKey; }
    void SetAIApiKey(std::string value) { fAIApiKey = std::move(value); }
    const std::string& AIModel() const { return fAIModel; }
    void SetAIModel(std::string value) { fAIModel = std::move(value); }
    std::int32_t AIMaxTokens() const { return fAIMaxTokens; }
    void SetAIMaxTokens(std::int32_t value) { fAIMaxTokens = value; }
    // Session state of the legacy handshake (never sent on the wire).
    std::string SessionId() const;
    std::string ProtocolVersion() const;
    bool Initialized() const { return fInitialized; }

    // ----------------------------------------------------------- tool registry
    void RegisterTool(const std::string& name, const std::string& description, TJsonValue inputSchema,
                      TMCPToolCall handler);
    void RegisterDefaultTools();
    const std::vector<TMCPToolDef>& Tools() const { return fTools; }
    TJsonValue BuildAIToolDefinitions();
    std::string EffectiveInstructions() const;
    static const std::string& DefaultInstructions();
    static std::string ToolTitle(const std::string& name);
    static bool ToolChangesDrawing(const std::string& name);
    static TJsonValue BuildToolAnnotations(const std::string& name);
    // Null when the tool has no output schema.
    static TJsonValue BuildToolOutputSchema(const std::string& name);

    // ------------------------------------------------------- request handling
    // "127.0.0.1", "localhost" or "::1", trimmed, in any case.
    static bool IsLoopbackAddress(const std::string& address);
    bool IsOriginAllowed(const std::string& origin) const;
    bool IsHostAllowed(const std::string& host) const;
    bool IsAuthorized(const std::string& authorization) const;
    // Whether a request follows the header-validated stateless protocol.
    static bool IsModernRequest(const TJsonValue& request, const std::string& versionHeader);
    // The error response, or null when the request passes.
    static TJsonValue ValidateModernRequest(const TJsonValue& request, const std::string& versionHeader,
                                            const std::string& methodHeader, const std::string& nameHeader,
                                            const std::string& acceptHeader);
    // "=?base64?...?=" decoded; any other value as it is.
    static std::string DecodeHeaderValue(const std::string& value);
    // The response to one request; null for a notification.
    TJsonValue ProcessJsonRpc(const TJsonValue& request, bool modern);
    TJsonValue HandleToolsList(const TJsonValue& id);
    TJsonValue HandleToolsCall(const TJsonValue& id, const TJsonValue* params);
    void DecorateModernResult(const std::string& method, TJsonValue& response) const;
    // One HTTP request as the listener delivers it.
    void DoCommandGet(THttpRequest& request, THttpResponse& response);

    // Parses a request body: nesting bounded, ids that are not exact
    // integers replaced by placeholders that RestoreRawIds puts back as
    // written. Raises Json::EKELJsonError.
    struct TRawIds {
        std::string nonce;
        std::vector<std::string> texts;
    };
    static TJsonValue ParseRequestBody(const std::string& body, TRawIds& rawIds);
    static void RestoreRawIds(std::string& answer, const TRawIds& rawIds);

private:
    void HandleRequest(THttpRequest& request, THttpResponse& response, TRawIds& rawIds, bool& logAnswer);
    // ProcessJsonRpc; when `listed` is given and the list's text is cached,
    // "tools/list" is answered with an empty "tools" array and *listed set,
    // for the caller to put the cached text in its place.
    TJsonValue Dispatch(const TJsonValue& request, bool modern, bool* listed);
    TJsonValue InitializeResult(const TJsonValue* params);
    TJsonValue DiscoveryResult() const;
    TJsonValue BuildToolList() const;

    std::unique_ptr<THttpListener> fHTTPServer;
    std::atomic<Base::TLVXBaseLabel*> fLabel{nullptr};
    std::uint16_t fPort = 3001;
    bool fActive = false;
    std::string fServerName = "Lavix-mcp";
    std::string fServerVersion = "1.0.0";
    std::vector<TMCPToolDef> fTools;
    // The "tools" array, built when the server starts (the list cannot
    // change while it is active), so that listing is a copy.
    TJsonValue fToolListCache;
    // The same array as compact JSON: a listing answer is mostly this text.
    std::string fToolListText;
    mutable std::mutex fSessionLock;  // concurrent "initialize" requests
    std::string fSessionId;
    std::string fProtocolVersion = std::string(kDefaultLegacyVersion);
    std::string fInstructions;
    std::atomic<bool> fInitialized{false};
    TMCPLogEvent fOnLog;
    std::string fBindAddress = "127.0.0.1";
    std::string fAllowedOrigins;
    std::string fAllowedHosts;
    std::string fAuthToken;
    bool fLogPayloads = false;
    std::string fEndpointPath = "/mcp";
    std::int32_t fMaxRequestBytes = 8388608;
    std::int32_t fMaxAIImageBytes = 20971520;
    std::int32_t fToolListCacheTTL = 300000;
    std::int32_t fMaxBatchRequests = 100;
    std::int64_t fMaxAnswerBytes = 32ll << 20;
    std::int32_t fToolCallBudget = 60000;
    THttpLimits fConnectionLimits;
    std::mutex fCallLock;  // guards fRunningCall
    TCancellation* fRunningCall = nullptr;
    // While stopping, calls that were already queued still run, but only
    // until this moment (steady clock ticks), so that stopping is prompt.
    std::atomic<bool> fStopping{false};
    std::atomic<std::int64_t> fStopDeadline{0};
    TMCPAIProvider fAIProvider = TMCPAIProvider::aiAnthropic;
    std::string fAIApiKey;
    std::string fAIModel = "claude-sonnet-4-20250514";
    std::int32_t fAIMaxTokens = 4096;
};

}  // namespace Kel::Mcp
