// Anthropic messages API.
#include "mcp/ai_providers.h"

namespace Kel::Mcp::Ai::Providers {

// The canonical messages are passed through without conversion, and a non-array becomes an empty
// list. The system prompt and tools are left out when they are empty.
TJsonValue AnthropicRequest(const TSettings& s, const TJsonValue& messages, const std::string& system,
                            const TJsonValue& tools) {
    TJsonValue body = {{"model", s.model}, {"max_tokens", s.maxTokens}};
    if (!system.empty()) body["system"] = system;
    body["messages"] = messages.is_array() ? messages : TJsonValue::array();
    if (tools.is_array() && !tools.empty()) body["tools"] = tools;
    return body;
}

// The stop reason is reduced to the two values TAIResponse uses. Text blocks are joined in order,
// and each tool_use block becomes one tool call; a missing or non-object input becomes an empty
// object.
void AnthropicResponse(const TJsonValue& answer, TAIResponse& response) {
    const auto stop = answer.find("stop_reason");
    // Other reasons (max_tokens, stop_sequence) end the turn just the same.
    const bool toolUse = stop != answer.end() && stop->is_string() && *stop == "tool_use";
    response.StopReason = toolUse ? "tool_use" : "end_turn";
    const auto content = answer.find("content");
    if (content == answer.end() || !content->is_array()) return;
    for (const auto& block : *content) {
        if (!block.is_object()) continue;
        const std::string type = block.value("type", "");
        if (type == "text") {
            response.Text += block.value("text", "");
        } else if (type == "tool_use") {
            TAIToolCall call;
            call.ID = block.value("id", "");
            call.Name = block.value("name", "");
            const auto input = block.find("input");
            call.Arguments = input != block.end() && input->is_object() ? *input : TJsonValue::object();
            response.ToolCalls.push_back(std::move(call));
        }
    }
}

}  // namespace Kel::Mcp::Ai::Providers
