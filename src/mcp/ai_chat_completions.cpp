// OpenAI chat completions, also spoken by OpenRouter.
#include "json/json_reader.h"
#include "mcp/ai_providers.h"

namespace Kel::Mcp::Ai::Providers {

namespace {

// One canonical message becomes one chat message, plus one "tool" message
// per tool result it carries.
void ConvertMessage(const TJsonValue& message, TJsonValue& out) {
    // The role defaults to user. Text is gathered both as one joined string and as parts, because
    // the content form is chosen only after every block has been seen.
    const std::string role = message.value("role", "user");
    std::string text;
    TJsonValue parts = TJsonValue::array();
    TJsonValue toolCalls = TJsonValue::array();
    bool hasImage = false;
    // ContentBlocks turns plain string content into a single text block, so both message shapes go
    // through this loop.
    for (const auto& block : ContentBlocks(message)) {
        if (!block.is_object()) continue;
        const std::string type = block.value("type", "");
        if (type == "text") {
            text += block.value("text", "");
            parts.push_back({{"type", "text"}, {"text", block.value("text", "")}});
        } else if (type == "image") {
            // An image becomes a data URL. For example, media type image/png with data "abc" gives
            // "data:image/png;base64,abc".
            const TJsonValue source = block.value("source", TJsonValue::object());
            hasImage = true;
            parts.push_back({{"type", "image_url"},
                             {"image_url",
                              {{"url", "data:" + source.value("media_type", "") + ";base64," +
                                           source.value("data", "")}}}});
        } else if (type == "tool_use") {
            const auto input = block.find("input");
            // Arguments are sent as a JSON string, so the input is serialised. A missing or null
            // input becomes "{}".
            const std::string arguments = input != block.end() && !input->is_null() ? input->dump() : "{}";
            toolCalls.push_back({{"id", block.value("id", "")},
                                 {"type", "function"},
                                 {"function", {{"name", block.value("name", "")}, {"arguments", arguments}}}});
        } else if (type == "tool_result") {
            const auto content = block.find("content");
            // Tool output is sent as text: a string passes as is, any other JSON is dumped, and
            // missing content gives an empty string.
            const std::string value = content == block.end() ? ""
                                      : content->is_string() ? content->get<std::string>()
                                                             : content->dump();
            // Each result is pushed at once as its own tool message, so it lands in the output
            // before the converted message, which is pushed last.
            out.push_back({{"role", "tool"}, {"tool_call_id", block.value("tool_use_id", "")}, {"content", value}});
        }
    }
    // A message holding only tool results produces no message of its own.
    if (parts.empty() && toolCalls.empty()) return;
    TJsonValue converted = {{"role", role}};
    // Content stays a plain string unless an image is present. In that case the whole parts array
    // is sent, with texts and images in their original order.
    if (hasImage)
        converted["content"] = std::move(parts);
    else
        converted["content"] = text;
    if (!toolCalls.empty()) converted["tool_calls"] = std::move(toolCalls);
    const auto reasoning = message.find("reasoning_details");
    // Reasoning details from an earlier turn are echoed back with the message they came with.
    if (reasoning != message.end()) converted["reasoning_details"] = *reasoning;
    out.push_back(std::move(converted));
}

}  // namespace

TJsonValue ChatCompletionsRequest(const TSettings& s, bool openRouter, const TJsonValue& messages,
                                  const std::string& system, const TJsonValue& tools) {
    TJsonValue body = {{"model", s.model}, {"max_tokens", s.maxTokens}};
    // The reasoning switch is the only difference between the OpenRouter and OpenAI bodies.
    if (openRouter) body["reasoning"] = {{"enabled", true}};
    TJsonValue out = TJsonValue::array();
    // The system prompt goes in as the first message, ahead of all converted ones.
    if (!system.empty()) out.push_back({{"role", "system"}, {"content", system}});
    if (messages.is_array())
        for (const auto& m : messages)
            if (m.is_object()) ConvertMessage(m, out);
    body["messages"] = std::move(out);
    if (tools.is_array() && !tools.empty()) {
        TJsonValue converted = TJsonValue::array();
        for (const auto& tool : tools) {
            // The schema is read from input_schema, else from inputSchema. Anything that is not an
            // object is replaced by an empty object schema.
            TJsonValue parameters = tool.value("input_schema", tool.value("inputSchema", TJsonValue()));
            if (!parameters.is_object()) parameters = {{"type", "object"}, {"properties", TJsonValue::object()}};
            converted.push_back({{"type", "function"},
                                 {"function",
                                  {{"name", tool.value("name", "")},
                                   {"description", tool.value("description", "")},
                                   {"parameters", std::move(parameters)}}}});
        }
        body["tools"] = std::move(converted);
    }
    return body;
}

void ChatCompletionsResponse(const TJsonValue& answer, TAIResponse& response) {
    // The stop reason starts at end_turn, so every early return still leaves a valid value.
    response.StopReason = "end_turn";
    const auto choices = answer.find("choices");
    // Only the first choice is read; a missing, empty or malformed list leaves the response empty.
    if (choices == answer.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object()) return;
    const TJsonValue& choice = (*choices)[0];
    const auto finish = choice.find("finish_reason");
    if (finish != choice.end() && finish->is_string() && *finish == "tool_calls") response.StopReason = "tool_use";
    const auto message = choice.find("message");
    if (message == choice.end() || !message->is_object()) return;
    const auto content = message->find("content");
    // Text is set, not appended. Non-string content such as null leaves Text empty.
    if (content != message->end() && content->is_string()) response.Text = content->get<std::string>();
    const auto calls = message->find("tool_calls");
    if (calls != message->end() && calls->is_array()) {
        for (const auto& c : *calls) {
            if (!c.is_object()) continue;
            TAIToolCall call;
            call.ID = c.value("id", "");
            const TJsonValue function = c.value("function", TJsonValue::object());
            call.Name = function.value("name", "");
            const std::string arguments = function.value("arguments", "");
            // Arguments arrive as JSON text and are parsed here. Empty text counts as "{}", and an
            // unparsable or non-object result ends as an empty object.
            TJsonValue parsed = Json::ReadJsonOrDiscarded(arguments.empty() ? std::string_view("{}") : std::string_view(arguments));
            call.Arguments = parsed.is_object() ? parsed : TJsonValue::object();
            response.ToolCalls.push_back(std::move(call));
        }
    }
    const auto reasoning = message->find("reasoning_details");
    // The reasoning details are kept so the caller can hand them back through the assistant
    // message builders on the next turn.
    if (reasoning != message->end()) response.ReasoningDetails = *reasoning;
}

}  // namespace Kel::Mcp::Ai::Providers
