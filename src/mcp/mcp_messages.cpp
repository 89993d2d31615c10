// JSON-RPC message shapes.
#include "mcp/mcp_types.h"

namespace Kel::Mcp {

EMCPError::~EMCPError() = default;

// The id is echoed as given, including null, and the result is moved into the envelope.
TJsonValue MakeResult(const TJsonValue& id, TJsonValue result) {
    TJsonValue response = TJsonValue::object();
    response["jsonrpc"] = "2.0";
    response["id"] = id;
    response["result"] = std::move(result);
    return response;
}

// The error object holds only code and message; MakeUnsupportedVersion adds a data member
// afterwards.
TJsonValue MakeError(const TJsonValue& id, int code, const std::string& message) {
    TJsonValue response = TJsonValue::object();
    response["jsonrpc"] = "2.0";
    response["id"] = id;
    response["error"] = TJsonValue::object();
    response["error"]["code"] = code;
    response["error"]["message"] = message;
    return response;
}

// The text becomes the single item of the content array; isError is added only when true, so its
// absence means success.
TJsonValue MakeTextContent(const std::string& text, bool isError) {
    TJsonValue item = TJsonValue::object();
    item["type"] = "text";
    item["text"] = text;
    TJsonValue result = TJsonValue::object();
    result["content"] = TJsonValue::array({item});
    if (isError) result["isError"] = true;
    return result;
}

// Lists every entry of kSupportedVersions in order, entry 0 included.
TJsonValue SupportedVersionsArray() {
    TJsonValue versions = TJsonValue::array();
    for (auto v : kSupportedVersions) versions.push_back(std::string(v));
    return versions;
}

// The error data names both the versions the server accepts and the one the client requested.
TJsonValue MakeUnsupportedVersion(const TJsonValue& id, const std::string& requested) {
    TJsonValue response = MakeError(id, kUnsupportedVersion, "Unsupported protocol version");
    TJsonValue data = TJsonValue::object();
    data["supported"] = SupportedVersionsArray();
    data["requested"] = requested;
    response["error"]["data"] = std::move(data);
    return response;
}

}  // namespace Kel::Mcp
