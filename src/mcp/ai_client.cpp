// One exchange with a provider over HTTP(S).
#include "mcp/ai_client.h"

#include <httplib.h>

#include "json/json_reader.h"
#include "mcp/ai_providers.h"
#include "mcp/mcp_server.h"

namespace Kel::Mcp::Ai {

namespace {

// Describes where one request goes: the base URL from the settings, the provider's API path, and
// the headers that carry the key.
struct TEndpoint {
    std::string baseUrl;
    std::string path;
    httplib::Headers headers;
};

// "scheme://host[:port]" and any path prefix after it.
bool SplitUrl(const std::string& url, std::string& origin, std::string& prefix) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string kind = url.substr(0, scheme);
    if (kind != "http" && kind != "https") return false;
    const std::size_t slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    prefix = slash == std::string::npos ? "" : url.substr(slash);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    return origin.size() > scheme + 3;
}

// Removes the key from a text that will be shown or logged.
std::string WithoutKey(std::string text, const std::string& key) {
    // An empty key would match at every position, so the text is returned unchanged.
    if (key.empty()) return text;
    // Each occurrence of the key becomes "***", and the search carries on from the point of
    // replacement.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) text.replace(at, key.size(), "***");
    return text;
}

}  // namespace

TMCPAIClient::TMCPAIClient(TLVXMCPServer& server, TAIClientSettings settings)
    : fServer(server), fSettings(std::move(settings)) {}

TMCPAIClient::~TMCPAIClient() = default;

// Each object sits in its own heap allocation, so the returned reference stays valid when the
// vector grows.
const TJsonValue& TMCPAIClient::OwnToolArguments(TJsonValue arguments) {
    fOwnedToolArguments.push_back(std::make_unique<TJsonValue>(std::move(arguments)));
    return *fOwnedToolArguments.back();
}

TAIResponse TMCPAIClient::Send(const TJsonValue& messages, const std::string& systemPrompt, const TJsonValue& tools) {
    TAIResponse response;
    // The key is read before the try block so that both catch handlers can mask it.
    const std::string key = fServer.AIApiKey();
    try {
        const Providers::TSettings s{fServer.AIModel(), fServer.AIMaxTokens()};
        TJsonValue body;
        TEndpoint endpoint;
        // Each provider pairs a request builder with its endpoint. OpenAI and OpenRouter share the
        // chat completions builder and differ only in the reasoning flag and the path.
        switch (fServer.AIProvider()) {
            case TMCPAIProvider::aiAnthropic:
                body = Providers::AnthropicRequest(s, messages, systemPrompt, tools);
                endpoint = {fSettings.AnthropicBaseUrl, "/v1/messages",
                            {{"x-api-key", key}, {"anthropic-version", "2023-06-01"}}};
                break;
            case TMCPAIProvider::aiOpenAI:
                body = Providers::ChatCompletionsRequest(s, false, messages, systemPrompt, tools);
                endpoint = {fSettings.OpenAIBaseUrl, "/v1/chat/completions", {{"Authorization", "Bearer " + key}}};
                break;
            case TMCPAIProvider::aiGemini:
                body = Providers::GeminiRequest(s, messages, systemPrompt, tools);
                // Gemini names the model in the URL path.
                endpoint = {fSettings.GeminiBaseUrl, "/v1beta/models/" + s.model + ":generateContent",
                            {{"x-goog-api-key", key}}};
                break;
            case TMCPAIProvider::aiOpenRouter:
                body = Providers::ChatCompletionsRequest(s, true, messages, systemPrompt, tools);
                endpoint = {fSettings.OpenRouterBaseUrl, "/api/v1/chat/completions",
                            {{"Authorization", "Bearer " + key}}};
                break;
            default:
                response.ErrorMessage = "Unknown AI provider";
                return response;
        }

        std::string origin;
        std::string prefix;
        // A malformed base URL fails here, before any connection is attempted.
        if (!SplitUrl(endpoint.baseUrl, origin, prefix)) {
            response.ErrorMessage = "Connection error: invalid provider URL";
            return response;
        }
        httplib::Client client(origin);
        client.enable_server_certificate_verification(true);
        // The CA file is optional, and verification is enabled either way.
        if (!fSettings.CACertificateFile.empty()) client.set_ca_cert_path(fSettings.CACertificateFile.c_str());
        client.set_connection_timeout(fSettings.ConnectTimeoutSeconds, 0);
        client.set_read_timeout(fSettings.ReadTimeoutSeconds, 0);
        // The write timeout uses the read timeout value.
        client.set_write_timeout(fSettings.ReadTimeoutSeconds, 0);
        // The body is dumped compactly. Invalid UTF-8 in any string is replaced rather than
        // throwing, so bad text from a tool does not abort the send.
        const std::string payload = body.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
        // The key travels only in the headers, so the logged payload does not contain it.
        if (fServer.LogPayloads()) fServer.Log(">> AI " + payload);
        auto result = client.Post(prefix + endpoint.path, endpoint.headers, payload, "application/json");
        // An empty result means no HTTP answer arrived at all, for example after a connection, TLS
        // or timeout failure. The error code is turned into readable text.
        if (!result) {
            const auto error = result.error();
            std::string reason = httplib::to_string(error);
            if (error == httplib::Error::SSLServerVerification) reason = "server certificate verification failed";
            response.ErrorMessage = "Connection error: " + WithoutKey(reason, key);
            return response;
        }
        fServer.Log("AI API status: " + std::to_string(result->status));
        // Any status other than 200 is an error. The body is passed on with the key masked.
        if (result->status != 200) {
            response.ErrorMessage = "API error " + std::to_string(result->status) + ": " + WithoutKey(result->body, key);
            return response;
        }
        if (fServer.LogPayloads()) fServer.Log("<< AI " + WithoutKey(result->body, key));
        // Parsing does not throw. Both a discarded value and a non-object answer count as a parse
        // failure.
        TJsonValue answer = Json::ReadJsonOrDiscarded(result->body);
        if (answer.is_discarded() || !answer.is_object()) {
            response.ErrorMessage = "Failed to parse API response";
            return response;
        }
        // The answer is stored before conversion, so LastResponseJson holds the raw answer even if
        // conversion later throws.
        fLastResponseJson = answer;
        switch (fServer.AIProvider()) {
            case TMCPAIProvider::aiAnthropic: Providers::AnthropicResponse(answer, response); break;
            case TMCPAIProvider::aiGemini: Providers::GeminiResponse(answer, response); break;
            // OpenAI and OpenRouter both land in the default branch.
            default: Providers::ChatCompletionsResponse(answer, response); break;
        }
        // HasToolUse follows the stop reason that the provider converter set.
        response.HasToolUse = response.StopReason == "tool_use";
    } catch (const nlohmann::json::exception&) {
        // The response is reset so that no partly filled text or tool calls reach the caller.
        response = TAIResponse{};
        response.ErrorMessage = "Failed to parse API response";
    } catch (const std::exception& e) {
        response = TAIResponse{};
        // Exception text may echo request data, so the key is masked here as well.
        response.ErrorMessage = "Connection error: " + WithoutKey(e.what(), key);
    }
    return response;
}

}  // namespace Kel::Mcp::Ai
