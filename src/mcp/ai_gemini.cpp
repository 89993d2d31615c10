// Google Gemini generateContent.
#include "mcp/ai_providers.h"

namespace Kel::Mcp::Ai::Providers {

namespace {

// Turns one canonical message into Gemini parts, one per known block, in block order. Unknown
// block types are skipped.
TJsonValue ConvertParts(const TJsonValue& message) {
    TJsonValue parts = TJsonValue::array();
    for (const auto& block : ContentBlocks(message)) {
        if (!block.is_object()) continue;
        const std::string type = block.value("type", "");
        if (type == "text") {
            parts.push_back({{"text", block.value("text", "")}});
        } else if (type == "image") {
            const TJsonValue source = block.value("source", TJsonValue::object());
            // Images are sent inline as base64 data with their MIME type.
            parts.push_back(
                {{"inlineData", {{"mimeType", source.value("media_type", "")}, {"data", source.value("data", "")}}}});
        } else if (type == "tool_use") {
            const auto input = block.find("input");
            TJsonValue part = {{"functionCall",
                                {{"name", block.value("name", "")},
                                 {"args", input != block.end() && input->is_object() ? *input : TJsonValue::object()}}}};
            // A signature that came with a call is echoed on the same part. It is carried there
            // through the canonical block's thought_signature.
            const std::string signature = block.value("thought_signature", "");
            if (!signature.empty()) part["thoughtSignature"] = signature;
            parts.push_back(std::move(part));
        } else if (type == "tool_result") {
            const auto content = block.find("content");
            // Result content is kept as JSON rather than flattened to text. Missing content
            // becomes an empty string.
            TJsonValue value = content == block.end() ? TJsonValue("") : *content;
            // The result is tied to its call by function name, which is why the canonical result
            // block carries tool_name.
            parts.push_back({{"functionResponse",
                              {{"name", block.value("tool_name", "")}, {"response", {{"content", std::move(value)}}}}}});
        }
    }
    return parts;
}

}  // namespace

TJsonValue GeminiRequest(const TSettings& s, const TJsonValue& messages, const std::string& system,
                         const TJsonValue& tools) {
    TJsonValue body = TJsonValue::object();
    // The system prompt goes into its own systemInstruction field rather than into contents.
    if (!system.empty()) body["systemInstruction"] = {{"parts", TJsonValue::array({{{"text", system}}})}};
    TJsonValue contents = TJsonValue::array();
    if (messages.is_array()) {
        for (const auto& m : messages) {
            if (!m.is_object()) continue;
            TJsonValue parts = ConvertParts(m);
            // Messages with no convertible parts are skipped, so no entry with an empty parts list
            // is sent.
            if (parts.empty()) continue;
            const std::string role = m.value("role", "user");
            // Assistant becomes "model", and every other role passes through unchanged.
            contents.push_back({{"role", role == "assistant" ? "model" : role}, {"parts", std::move(parts)}});
        }
    }
    body["contents"] = std::move(contents);
    if (tools.is_array() && !tools.empty()) {
        TJsonValue declarations = TJsonValue::array();
        for (const auto& tool : tools) {
            TJsonValue declaration = {{"name", tool.value("name", "")}, {"description", tool.value("description", "")}};
            TJsonValue parameters = tool.value("input_schema", tool.value("inputSchema", TJsonValue()));
            // Without an object schema, the declaration has no parameters field at all.
            if (parameters.is_object()) declaration["parameters"] = std::move(parameters);
            declarations.push_back(std::move(declaration));
        }
        // All declarations are placed in a single tools entry.
        body["tools"] = TJsonValue::array({{{"functionDeclarations", std::move(declarations)}}});
    }
    // The token limit goes into generationConfig, since the model is named in the URL instead.
    body["generationConfig"] = {{"maxOutputTokens", s.maxTokens}};
    return body;
}

void GeminiResponse(const TJsonValue& answer, TAIResponse& response) {
    // The stop reason stays end_turn unless a functionCall part is found below.
    response.StopReason = "end_turn";
    const auto candidates = answer.find("candidates");
    if (candidates == answer.end() || !candidates->is_array() || candidates->empty()) return;
    // Only the first candidate is read. A missing content gives an empty object and therefore no
    // parts.
    const TJsonValue content = (*candidates)[0].value("content", TJsonValue::object());
    const auto parts = content.find("parts");
    if (parts == content.end() || !parts->is_array()) return;
    int index = 0;
    for (const auto& part : *parts) {
        if (!part.is_object()) continue;
        const auto text = part.find("text");
        // One part may hold both text and a call. Text from all parts is joined.
        if (text != part.end() && text->is_string()) response.Text += text->get<std::string>();
        const auto function = part.find("functionCall");
        if (function == part.end() || !function->is_object()) continue;
        TAIToolCall call;
        call.Name = function->value("name", "");
        const auto args = function->find("args");
        call.Arguments = args != function->end() && args->is_object() ? *args : TJsonValue::object();
        call.ThoughtSignature = part.value("thoughtSignature", "");
        // When no ID is given, one is built from the call's position among calls only. For
        // example, a text part followed by two calls gives gemini_0 and gemini_1.
        call.ID = function->value("id", "");
        if (call.ID.empty()) call.ID = "gemini_" + std::to_string(index);
        ++index;
        response.ToolCalls.push_back(std::move(call));
        response.StopReason = "tool_use";
    }
}

}  // namespace Kel::Mcp::Ai::Providers
