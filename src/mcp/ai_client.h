#pragma once

// A client for the chat APIs of AI providers, with the MCP server's tools
// attached: one conversation turn per Send, the answer's text and tool calls
// returned in a provider-neutral form.
//
// Conversations are kept by the caller in one canonical form (the message
// builders below); the client converts them to each provider's request and
// the answer back. The key never appears in a log line or an error message.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/export.h"
#include "mcp/mcp_types.h"

namespace Kel::Mcp::Ai {

struct TAIToolCall {
    std::string ID;
    std::string Name;
    std::string ThoughtSignature;  // Gemini only
    TJsonValue Arguments;          // an object
};

struct TAIResponse {
    std::string Text;
    std::vector<TAIToolCall> ToolCalls;
    TJsonValue ReasoningDetails;  // OpenRouter; passed back on the next turn
    std::string StopReason;       // "end_turn" or "tool_use"
    bool HasToolUse = false;
    std::string ErrorMessage;     // empty on success
};

// Where each provider lives and how long an exchange may take. The hosts
// are the providers' public API hosts; tests point them at local servers.
struct TAIClientSettings {
    std::string AnthropicBaseUrl = "https://api.anthropic.com";
    std::string OpenAIBaseUrl = "https://api.openai.com";
    std::string GeminiBaseUrl = "https://generativelanguage.googleapis.com";
    std::string OpenRouterBaseUrl = "https://openrouter.ai";
    int ConnectTimeoutSeconds = 30;
    int ReadTimeoutSeconds = 300;
    // Certificates are always verified; a file of extra trusted
    // certificates (PEM) may be named, for instance for a private proxy.
    std::string CACertificateFile;
};

class LAVIX_API TMCPAIClient {
public:
    explicit TMCPAIClient(TLVXMCPServer& server, TAIClientSettings settings = {});
    ~TMCPAIClient();

    // One turn. Never raises: failures come back in ErrorMessage.
    TAIResponse Send(const TJsonValue& messages, const std::string& systemPrompt, const TJsonValue& tools);

    const TJsonValue& LastResponseJson() const { return fLastResponseJson; }
    TAIClientSettings& Settings() { return fSettings; }

    // Keeps an argument object for the client's lifetime and returns it.
    const TJsonValue& OwnToolArguments(TJsonValue arguments);

    // Canonical messages.
    static TJsonValue MakeUserMessage(const std::string& text);
    static TJsonValue MakeUserImageMessage(const std::string& text, const std::string& base64,
                                           const std::string& mediaType);
    static TJsonValue MakeAssistantMessage(const std::string& text, const TJsonValue& reasoningDetails = {});
    static TJsonValue MakeAssistantToolUse(const std::string& text, const std::string& toolId,
                                           const std::string& toolName, const std::string& toolInput,
                                           const std::string& thoughtSignature = {},
                                           const TJsonValue& reasoningDetails = {});
    static TJsonValue MakeAssistantToolUses(const std::string& text, const std::vector<TAIToolCall>& toolCalls,
                                            const TJsonValue& reasoningDetails = {});
    static TJsonValue MakeToolResult(const std::string& toolId, const std::string& toolName,
                                     const std::string& content);

private:
    TLVXMCPServer& fServer;
    TAIClientSettings fSettings;
    TJsonValue fLastResponseJson;
    std::vector<std::unique_ptr<TJsonValue>> fOwnedToolArguments;
};

}  // namespace Kel::Mcp::Ai
