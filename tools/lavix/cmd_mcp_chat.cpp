// `lavix chat`: a model builds or changes a drawing with the MCP server's
// tools. The conversation goes to the provider with the tool definitions;
// the tool calls of each answer run on the drawing and their results go
// back, until the model answers without calling a tool. Then the drawing is
// saved and the answer printed. The API key comes from the provider's
// environment variable or --key-file, never from the command line, and
// appears in no output.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cmd_mcp_tools.h"
#include "commands.h"
#include "host/host_document.h"
#include "host/text_measure_ft.h"
#include "mcp/ai_client.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_text.h"

namespace {

using namespace Kel::Tool;
using Kel::Mcp::TJsonValue;
using Kel::Mcp::TMCPAIProvider;
using Kel::Mcp::Ai::TMCPAIClient;

// Printed for --help, and by Fail after every usage error.
constexpr const char* kUsage =
    "usage: lavix chat [--provider anthropic|openai|gemini|openrouter] [--model M] [--base-url URL]\n"
    "                  [--key-file FILE] [--drawing FILE] [-o OUT] [--files-dir DIR]\n"
    "                  [--max-rounds N] [--max-tool-calls N] [--timeout SECONDS] [--ca-file FILE]\n"
    "                  PROMPT...\n"
    "  Lets a model build or change a drawing with the MCP tools, then saves the drawing\n"
    "  (to OUT, else back to the --drawing FILE) and prints the model's answer.\n"
    "  The API key is read from ANTHROPIC_API_KEY, OPENAI_API_KEY, GEMINI_API_KEY or\n"
    "  OPENROUTER_API_KEY (by provider), or from the first line of --key-file.\n"
    "  --base-url URL       the provider's API address (default: its public one); plain\n"
    "                       http only to this machine, so the key never travels in clear\n"
    "  --files-dir DIR      folder the file tools may use (none: they are refused)\n"
    "  --max-rounds N       requests to the provider at most (default 30, up to 200)\n"
    "  --max-tool-calls N   tool calls at most (default 300, up to 5000)\n"
    "  --timeout SECONDS    longest wait for one answer (default 300)\n"
    "  --ca-file FILE       extra trusted certificates (PEM) for the provider's address\n";

// One row per --provider value: its name, the client kind, the environment variable holding its
// key, and the model used when --model is not given.
struct TProvider {
    const char* name;
    TMCPAIProvider kind;
    const char* keyVariable;
    const char* model;
};
// The first row is the provider used when --provider is absent.
constexpr TProvider kProviders[] = {
    {"anthropic", TMCPAIProvider::aiAnthropic, "ANTHROPIC_API_KEY", "claude-sonnet-4-20250514"},
    {"openai", TMCPAIProvider::aiOpenAI, "OPENAI_API_KEY", "gpt-4.1"},
    {"gemini", TMCPAIProvider::aiGemini, "GEMINI_API_KEY", "gemini-2.5-flash"},
    {"openrouter", TMCPAIProvider::aiOpenRouter, "OPENROUTER_API_KEY", "anthropic/claude-sonnet-4"},
};

// Writes one prefixed line to err and adds the usage text only for kExitUsage. It returns the exit
// code so callers can return Fail directly.
int Fail(std::ostream& err, const std::string& problem, int code) {
    err << "lavix chat: " << problem << "\n";
    if (code == kExitUsage) err << kUsage;
    return code;
}

// Accepts only 1 ... 6 plain digits, so std::stoi cannot overflow and signs, spaces or exponents
// are refused. "007" gives 7, while "-1" and "1e3" give nullopt.
std::optional<int> Bounded(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int n = std::stoi(text);
    if (n < low || n > high) return std::nullopt;
    return n;
}

// Plain http carries the key in clear: only to this machine.
bool SafeBaseUrl(const std::string& url) {
    // The scheme is compared in lowercase. https needs at least one character after its
    // 8-character prefix.
    const std::string lower = Kel::Mcp::Text::Lower(url);
    if (lower.rfind("https://", 0) == 0) return url.size() > 8;
    if (lower.rfind("http://", 0) != 0) return false;
    std::string host = lower.substr(7, lower.find('/', 7) == std::string::npos ? std::string::npos : lower.find('/', 7) - 7);
    // The IPv6 loopback is tested before the port is cut, since its colons would otherwise split
    // it.
    if (host.rfind("[::1]", 0) == 0) return true;
    // Cuts the port, so localhost:8080 becomes localhost.
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost";
}

// The text of a tool result for the model, and the picture it carries, if any.
std::string ResultText(const TJsonValue& response, std::string& picture) {
    // A protocol-level error becomes a single line starting with Error.
    if (response.contains("error")) return "Error: " + response["error"].value("message", std::string("tool call failed"));
    if (!response.contains("result") || !response["result"].is_object()) return "Error: the tool gave no result";
    const TJsonValue& result = response["result"];
    std::string text;
    if (result.contains("content") && result["content"].is_array()) {
        for (const auto& block : result["content"]) {
            // Text blocks are joined with newlines. A PNG image block sets picture, and a later
            // one replaces an earlier one.
            if (block.value("type", "") == "text") text += (text.empty() ? "" : "\n") + block.value("text", std::string());
            if (block.value("type", "") == "image" && block.value("mimeType", "") == "image/png")
                picture = block.value("data", std::string());
        }
    }
    // Structured content becomes the text only when no text block gave any.
    if (result.contains("structuredContent") && text.empty()) text = result["structuredContent"].dump();
    // Error results are prefixed once, so the caller's rfind("Error", 0) test picks them out.
    if (result.value("isError", false) && text.rfind("Error", 0) != 0) text = "Error: " + text;
    return text;
}

int RunChat(CommandArgs args, std::ostream& out, std::ostream& err) {
    const TProvider* provider = &kProviders[0];
    std::optional<std::string> model, baseUrl, keyFile, drawing, output, caFile;
    Mcp::TToolOptions options;
    int maxRounds = 30, maxToolCalls = 300, timeout = 300;
    std::string prompt;
    // Words that are not options are joined with spaces into the prompt. Only words starting with
    // -- are refused as unknown, so a single-dash word such as -v becomes prompt text.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitOk;
        }
        // Both spellings are refused before the takesValue test, whatever follows them.
        if (arg == "--key" || arg == "--api-key")
            return Fail(err, "the key is not taken on the command line (other users can read it there): set the "
                             "provider's environment variable or use --key-file",
                        kExitUsage);
        const bool takesValue = arg == "--provider" || arg == "--model" || arg == "--base-url" || arg == "--key-file" ||
                                arg == "--drawing" || arg == "-o" || arg == "--files-dir" || arg == "--max-rounds" ||
                                arg == "--max-tool-calls" || arg == "--timeout" || arg == "--ca-file";
        if (!takesValue) {
            if (arg.rfind("--", 0) == 0) return Fail(err, "unknown argument '" + arg + "'", kExitUsage);
            prompt += (prompt.empty() ? "" : " ") + arg;
            continue;
        }
        // A value-taking option given as the last word is an error instead of reading past the
        // end.
        if (i + 1 >= args.size()) return Fail(err, arg + " needs a value", kExitUsage);
        const std::string& value = args[++i];
        if (arg == "--provider") {
            // Reset so that a name matching no row is caught below.
            provider = nullptr;
            for (const auto& p : kProviders)
                if (value == p.name) provider = &p;
            if (!provider) return Fail(err, "--provider must be anthropic, openai, gemini or openrouter", kExitUsage);
        } else if (arg == "--model") {
            // It becomes part of a request path (Gemini): no characters that
            // would change which path.
            if (value.empty() || value.size() > 200 || value.find_first_of("?#%\\ \t\r\n") != std::string::npos ||
                value.find("..") != std::string::npos)
                return Fail(err, "--model must be a model name", kExitUsage);
            model = value;
        } else if (arg == "--base-url") {
            if (!SafeBaseUrl(value))
                return Fail(err, "--base-url must be an https:// address (or http:// to localhost)", kExitUsage);
            baseUrl = value;
        } else if (arg == "--key-file") {
            keyFile = value;
        } else if (arg == "--drawing") {
            drawing = value;
        } else if (arg == "-o") {
            output = value;
        } else if (arg == "--files-dir") {
            options.filesDir = value;
        } else if (arg == "--ca-file") {
            caFile = value;
        } else {
            // Only the three numeric options reach this branch. The timeout range is 1 ... 3600
            // seconds.
            const auto n = arg == "--max-rounds" ? Bounded(value, 1, 200)
                           : arg == "--max-tool-calls" ? Bounded(value, 1, 5000)
                                                       : Bounded(value, 1, 3600);
            if (!n) return Fail(err, arg + " is out of range", kExitUsage);
            (arg == "--max-rounds" ? maxRounds : arg == "--max-tool-calls" ? maxToolCalls : timeout) = *n;
        }
    }
    if (prompt.empty()) return Fail(err, "no prompt", kExitUsage);
    // Without -o the drawing is saved back over --drawing. With neither, there is nowhere to save.
    if (!output) output = drawing;
    if (!output) return Fail(err, "give -o OUT (or --drawing FILE) for the drawing to be saved", kExitUsage);
    try {
        // Called only for its check: a file name with no known format throws here, before any
        // request is sent.
        Kel::Host::FormatOfFileName(*output);
    } catch (const Kel::EKELError& e) {
        return Fail(err, e.what(), kExitUsage);
    }
    // A missing folder is reported as a failure, not as a usage error.
    if (options.filesDir && !std::filesystem::is_directory(*options.filesDir))
        return Fail(err, "--files-dir " + *options.filesDir + " is not a folder", kExitFailure);

    std::string key;
    // --key-file takes precedence over the environment variable, and only its first line, trimmed,
    // is used.
    if (keyFile) {
        std::ifstream in(*keyFile);
        if (!in) return Fail(err, "cannot read the key file " + *keyFile, kExitFailure);
        std::getline(in, key);
        key = Kel::Mcp::Text::Trim(key);
        if (key.empty()) return Fail(err, "the key file " + *keyFile + " is empty", kExitFailure);
    } else if (const char* env = std::getenv(provider->keyVariable); env && *env) {
        key = Kel::Mcp::Text::Trim(env);
    } else {
        return Fail(err, std::string("no API key: set ") + provider->keyVariable + " or use --key-file", kExitUsage);
    }

    try {
        // Marked before the document and server exist, since the server's tool calls run on this
        // thread.
        Kel::Mcp::TMainThread::SetMainThread();
        std::unique_ptr<Kel::Host::THostLabel> document =
            drawing ? Kel::Host::THostLabel::Open(*drawing) : std::make_unique<Kel::Host::THostLabel>();
        // Missing real fonts only cause a warning; the chat still runs.
        if (const auto why = Kel::Host::UseRealFonts(*document))
            err << "lavix chat: texts will not be laid out: " << *why << "\n";
        // The server is never started: it holds the tools and the settings,
        // and runs each call on this (the main) thread.
        Kel::Mcp::TLVXMCPServer server;
        server.SetOnLog([&err](Kel::Mcp::TLVXMCPServer&, const std::string& line) {
            // Every log line goes to err except successful status lines.
            if (line.rfind("AI API status: 200", 0) != 0) err << "lavix chat: " << line << "\n";
        });
        server.SetDrawLabel(document.get());
        Mcp::RegisterStarterTools(server, options);
        server.SetAIProvider(provider->kind);
        server.SetAIApiKey(key);
        server.SetAIModel(model.value_or(provider->model));

        Kel::Mcp::Ai::TAIClientSettings settings;
        if (baseUrl) {
            // One --base-url replaces the address of every provider, so it applies whichever
            // provider is chosen.
            settings.AnthropicBaseUrl = settings.OpenAIBaseUrl = settings.GeminiBaseUrl = settings.OpenRouterBaseUrl =
                *baseUrl;
        }
        settings.ReadTimeoutSeconds = timeout;
        if (caFile) settings.CACertificateFile = *caFile;
        TMCPAIClient client(server, settings);

        const TJsonValue tools = server.BuildAIToolDefinitions();
        const std::string system = server.EffectiveInstructions();
        TJsonValue messages = TJsonValue::array({TMCPAIClient::MakeUserMessage(prompt)});
        int toolCalls = 0;
        // round counts requests. Checking before each Send lets exactly maxRounds requests go out.
        for (int round = 1;; ++round) {
            if (round > maxRounds)
                return Fail(err, "the model did not finish within " + std::to_string(maxRounds) +
                                     " rounds; nothing was saved (raise --max-rounds)",
                            kExitFailure);
            const auto answer = client.Send(messages, system, tools);
            if (!answer.ErrorMessage.empty()) {
                std::string message = answer.ErrorMessage;
                // A 429 reply is labelled as rate limiting.
                if (message.rfind("API error 429", 0) == 0) message = "rate limited by the provider: " + message;
                // The message is masked for the key and cut to 2000 characters before printing.
                return Fail(err, Kel::Mcp::Text::LogExcerpt(Kel::Mcp::Text::MaskSecrets(message, {key}), 2000) +
                                     "; nothing was saved",
                            kExitFailure);
            }
            // An answer without tool calls ends the chat. The drawing is saved only here, so every
            // failure path returns without saving.
            if (!answer.HasToolUse || answer.ToolCalls.empty()) {
                document->SaveAs(*output);
                // A newline is added only when the answer does not already end with one.
                out << answer.Text << (answer.Text.empty() || answer.Text.back() != '\n' ? "\n" : "");
                return kExitOk;
            }
            // The assistant turn holding the calls is appended before the results, which answer it
            // by call ID.
            messages.push_back(TMCPAIClient::MakeAssistantToolUses(answer.Text, answer.ToolCalls, answer.ReasoningDetails));
            std::string picture;
            for (const auto& call : answer.ToolCalls) {
                // The limit counts calls across all rounds, not per round.
                if (++toolCalls > maxToolCalls)
                    return Fail(err, "the model made more than " + std::to_string(maxToolCalls) +
                                         " tool calls; nothing was saved (raise --max-tool-calls)",
                                kExitFailure);
                // Arguments that are not a JSON object are sent as an empty object.
                const TJsonValue params = {{"name", call.Name},
                                           {"arguments", call.Arguments.is_object() ? call.Arguments : TJsonValue::object()}};
                // The running call count is passed with each call, so each call gets a distinct
                // number.
                const TJsonValue response = server.HandleToolsCall(toolCalls, &params);
                std::string shown;
                const std::string text = ResultText(response, shown);
                if (!shown.empty()) picture = shown;
                // Each call is logged by name, with up to 200 characters of its text when it is an
                // error.
                err << "lavix chat: " << call.Name << (text.rfind("Error", 0) == 0 ? ": " + text.substr(0, 200) : "")
                    << "\n";
                messages.push_back(TMCPAIClient::MakeToolResult(call.ID, call.Name, text));
            }
            // The last preview of the round, for a model that can look at it.
            if (!picture.empty() && picture.size() <= static_cast<std::size_t>(server.MaxAIImageBytes()) / 3 * 4)
                messages.push_back(TMCPAIClient::MakeUserImageMessage("The drawing as render_preview drew it.", picture,
                                                                      "image/png"));
        }
    } catch (const Kel::EKELError& e) {
        // Error texts are masked for the key here as well.
        return Fail(err, Kel::Mcp::Text::MaskSecrets(e.what(), {key}), kExitFailure);
    }
}

// Registers the command during static initialisation; the bool itself is not read.
const bool kRegistered = RegisterCommand({"chat", "let an AI model build a drawing with the MCP tools", &RunChat});

}  // namespace
