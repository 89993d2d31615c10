#pragma once

// Shared vocabulary of the MCP server: JSON values, tool definitions, the
// error class and the message builders of JSON-RPC.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/export.h"
#include "json/json.h"

namespace Kel::Base {
class TLVXBaseLabel;
}

namespace Kel::Mcp {

using TJsonValue = Json::TJsonValue;

class TLVXMCPServer;

// Raised by the server's own operations (starting, binding).
class LAVIX_API EMCPError : public EKELError {
public:
    using EKELError::EKELError;
    ~EMCPError() override;
};

// A tool's handler: runs on the main thread with the document and the call's
// arguments object, and returns the MCP tool result.
using TMCPToolCall = std::function<TJsonValue(Base::TLVXBaseLabel& label, const TJsonValue& arguments)>;

struct TMCPToolDef {
    std::string Name;
    std::string Description;
    TJsonValue InputSchema;  // null when the tool declared none
    TMCPToolCall Handler;
};

using TMCPLogEvent = std::function<void(TLVXMCPServer& sender, const std::string& message)>;
using TMCPToolsRegistration = std::function<void(TLVXMCPServer& server)>;

enum class TMCPAIProvider : std::uint8_t { aiAnthropic, aiOpenAI, aiGemini, aiOpenRouter };

// JSON-RPC error codes.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kHeaderMismatch = -32020;
inline constexpr int kMissingCapabilities = -32021;
inline constexpr int kUnsupportedVersion = -32022;

// Newest first.
inline constexpr std::array<std::string_view, 5> kSupportedVersions = {
    "2026-07-28", "2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};
inline constexpr std::string_view kModernVersion = "2026-07-28";
inline constexpr std::string_view kDefaultLegacyVersion = "2025-11-25";

LAVIX_API TJsonValue MakeResult(const TJsonValue& id, TJsonValue result);
LAVIX_API TJsonValue MakeError(const TJsonValue& id, int code, const std::string& message);
LAVIX_API TJsonValue MakeTextContent(const std::string& text, bool isError);
// The unsupported-version error with the versions table and the version asked for.
LAVIX_API TJsonValue MakeUnsupportedVersion(const TJsonValue& id, const std::string& requested);
LAVIX_API TJsonValue SupportedVersionsArray();

}  // namespace Kel::Mcp
