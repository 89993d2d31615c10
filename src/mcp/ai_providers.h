#pragma once

// What each provider's wire format looks like; one file per provider.

#include <string>

#include "mcp/ai_client.h"

namespace Kel::Mcp::Ai::Providers {

struct TSettings {
    std::string model;
    int maxTokens = 0;
};

TJsonValue AnthropicRequest(const TSettings& s, const TJsonValue& messages, const std::string& system,
                            const TJsonValue& tools);
void AnthropicResponse(const TJsonValue& answer, TAIResponse& response);

// OpenAI and OpenRouter share the chat-completions format.
TJsonValue ChatCompletionsRequest(const TSettings& s, bool openRouter, const TJsonValue& messages,
                                  const std::string& system, const TJsonValue& tools);
void ChatCompletionsResponse(const TJsonValue& answer, TAIResponse& response);

TJsonValue GeminiRequest(const TSettings& s, const TJsonValue& messages, const std::string& system,
                         const TJsonValue& tools);
void GeminiResponse(const TJsonValue& answer, TAIResponse& response);

// The blocks of a canonical message's content (a text content is one block).
TJsonValue ContentBlocks(const TJsonValue& message);

}  // namespace Kel::Mcp::Ai::Providers
