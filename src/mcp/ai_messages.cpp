// The canonical conversation messages.
#include <string>

#include "mcp/ai_client.h"
#include "json/json_reader.h"
#include "mcp/ai_providers.h"

namespace Kel::Mcp::Ai {

namespace {

// Tool input arrives as JSON text, and empty text counts as "{}". Unparsable text gives an empty
// object, while valid JSON of any kind is kept as is.
TJsonValue ParsedInput(const std::string& input) {
    TJsonValue parsed = Json::ReadJsonOrDiscarded(input.empty() ? std::string_view("{}") : std::string_view(input));
    return parsed.is_discarded() ? TJsonValue::object() : parsed;
}

TJsonValue ToolUseBlock(const std::string& id, const std::string& name, TJsonValue input,
                        const std::string& thoughtSignature) {
    // Builds the block shape that ConvertMessage and ConvertParts read. thought_signature is added
    // only when it is non-empty.
    TJsonValue block = {{"type", "tool_use"}, {"id", id}, {"name", name}, {"input", std::move(input)}};
    if (!thoughtSignature.empty()) block["thought_signature"] = thoughtSignature;
    return block;
}

void AddReasoning(TJsonValue& message, const TJsonValue& reasoningDetails) {
    // A null value means no reasoning details, and the key is then left out.
    if (!reasoningDetails.is_null()) message["reasoning_details"] = reasoningDetails;
}

}  // namespace

// Content is a plain string here, and ContentBlocks later turns it into one text block.
TJsonValue TMCPAIClient::MakeUserMessage(const std::string& text) { return {{"role", "user"}, {"content", text}}; }

TJsonValue TMCPAIClient::MakeUserImageMessage(const std::string& text, const std::string& base64,
                                              const std::string& mediaType) {
    std::string data;
    data.reserve(base64.size());
    // Line breaks are stripped from the base64, so the data URL or inline data holds one unbroken
    // string.
    for (char c : base64)
        if (c != '\r' && c != '\n') data += c;
    TJsonValue image = {{"type", "image"},
                        {"source", {{"type", "base64"}, {"media_type", mediaType}, {"data", std::move(data)}}}};
    // The image block is placed before the text block.
    TJsonValue content = TJsonValue::array({std::move(image), {{"type", "text"}, {"text", text}}});
    return {{"role", "user"}, {"content", std::move(content)}};
}

TJsonValue TMCPAIClient::MakeAssistantMessage(const std::string& text, const TJsonValue& reasoningDetails) {
    TJsonValue message = {{"role", "assistant"}, {"content", text}};
    AddReasoning(message, reasoningDetails);
    return message;
}

TJsonValue TMCPAIClient::MakeAssistantToolUse(const std::string& text, const std::string& toolId,
                                              const std::string& toolName, const std::string& toolInput,
                                              const std::string& thoughtSignature,
                                              const TJsonValue& reasoningDetails) {
    TJsonValue content = TJsonValue::array();
    // Empty text adds no text block, so the content may hold only the tool call.
    if (!text.empty()) content.push_back({{"type", "text"}, {"text", text}});
    content.push_back(ToolUseBlock(toolId, toolName, ParsedInput(toolInput), thoughtSignature));
    TJsonValue message = {{"role", "assistant"}, {"content", std::move(content)}};
    AddReasoning(message, reasoningDetails);
    return message;
}

TJsonValue TMCPAIClient::MakeAssistantToolUses(const std::string& text, const std::vector<TAIToolCall>& toolCalls,
                                               const TJsonValue& reasoningDetails) {
    TJsonValue content = TJsonValue::array();
    if (!text.empty()) content.push_back({{"type", "text"}, {"text", text}});
    // Adds one tool_use block per call, in order, and passes on each call's ID and signature.
    // Non-object arguments become an empty object.
    for (const auto& call : toolCalls)
        content.push_back(ToolUseBlock(call.ID, call.Name,
                                       call.Arguments.is_object() ? call.Arguments : TJsonValue::object(),
                                       call.ThoughtSignature));
    TJsonValue message = {{"role", "assistant"}, {"content", std::move(content)}};
    AddReasoning(message, reasoningDetails);
    return message;
}

TJsonValue TMCPAIClient::MakeToolResult(const std::string& toolId, const std::string& toolName,
                                        const std::string& content) {
    // tool_name is kept beside the ID because the Gemini conversion ties a result to its call by
    // name, while the chat conversion uses tool_use_id.
    TJsonValue block = {
        {"type", "tool_result"}, {"tool_use_id", toolId}, {"tool_name", toolName}, {"content", content}};
    // Results travel in a user-role message. The chat conversion turns the block into a tool
    // message, and the Gemini conversion turns it into a functionResponse part.
    return {{"role", "user"}, {"content", TJsonValue::array({std::move(block)})}};
}

namespace Providers {

// Normalises content to an array of blocks. A string becomes one text block, an array is returned
// as is, and a missing or other value gives an empty array.
TJsonValue ContentBlocks(const TJsonValue& message) {
    const auto it = message.find("content");
    if (it == message.end()) return TJsonValue::array();
    if (it->is_string()) return TJsonValue::array({{{"type", "text"}, {"text", *it}}});
    if (it->is_array()) return *it;
    return TJsonValue::array();
}

}  // namespace Providers

}  // namespace Kel::Mcp::Ai
