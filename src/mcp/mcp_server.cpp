// The server's life cycle and its HTTP handling.
#include "mcp/mcp_server.h"

#include <chrono>
#include <exception>
#include <thread>

#include "mcp/http_listener.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_text.h"

namespace Kel::Mcp {

namespace {

constexpr const char* kJson = "application/json";

std::string Dump(const TJsonValue& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

void Answer(THttpResponse& response, int status, const TJsonValue& body) {
    response.status = status;
    response.contentType = kJson;
    response.body = Dump(body);
}

void AnswerError(THttpResponse& response, int status, const std::string& message) {
    TJsonValue body = TJsonValue::object();
    body["error"] = message;
    Answer(response, status, body);
}

// Puts the cached tool list where Dispatch left an empty "tools" array. The
// answer's last "tools" member is that one: the id (whatever a client sent)
// comes before the result, and after the list come only the server's own
// decoration members, whose text values are escaped.
void SpliceToolList(std::string& body, const std::string& tools) {
    static const std::string kEmpty = "\"tools\":[]";
    const std::size_t at = body.rfind(kEmpty);
    if (at != std::string::npos) body.replace(at + kEmpty.size() - 2, 2, tools);
}

void AnswerEmpty(THttpResponse& response, int status) {
    response.status = status;
    response.contentType.clear();
    response.body.clear();
}

}  // namespace

TLVXMCPServer::TLVXMCPServer()
    : fHTTPServer(std::make_unique<THttpListener>(
          [this](THttpRequest& request, THttpResponse& response) { DoCommandGet(request, response); })),
      fSessionId(Text::NewGuid()) {}

TLVXMCPServer::~TLVXMCPServer() {
    try {
        Stop();
    } catch (...) {
        // A destructor must not throw; the listener is gone either way.
    }
}

void TLVXMCPServer::Log(const std::string& message) {
    if (fOnLog) fOnLog(*this, message);
}

void TLVXMCPServer::DocumentDestroyed(const Base::TLVXBaseLabel* label) {
    Base::TLVXBaseLabel* expected = const_cast<Base::TLVXBaseLabel*>(label);
    fLabel.compare_exchange_strong(expected, nullptr);
}

std::string TLVXMCPServer::SessionId() const {
    std::lock_guard guard(fSessionLock);
    return fSessionId;
}

std::string TLVXMCPServer::ProtocolVersion() const {
    std::lock_guard guard(fSessionLock);
    return fProtocolVersion;
}

void TLVXMCPServer::Start() {
    if (fActive) return;
    const std::string address = Text::Trim(fBindAddress);
    const bool local = Text::SameText(address, "127.0.0.1") || Text::SameText(address, "localhost") ||
                       Text::SameText(address, "::1");
    if (!local && Text::Trim(fAuthToken).empty())
        throw EMCPError("AuthToken is required when the MCP server is not bound to localhost");
    if (fTools.empty()) RegisterDefaultTools();
    fToolListCache = BuildToolList();
    fToolListText = Dump(fToolListCache);
    try {
        fPort = static_cast<std::uint16_t>(fHTTPServer->Start(address, fPort));
    } catch (const EKELError& e) {
        throw EMCPError(e.what());
    }
    fActive = true;
    Log("MCP server started on port " + std::to_string(fPort));
}

void TLVXMCPServer::Stop() {
    if (!fActive) return;
    // Workers blocked on a hand-over to the main thread must be able to finish.
    fHTTPServer->Stop([] {
        if (TMainThread::IsMainThread())
            TMainThread::WaitAndPump(std::chrono::milliseconds(10));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    fActive = false;
    fInitialized = false;
    Log("MCP server stopped");
}

void TLVXMCPServer::DoCommandGet(THttpRequest& request, THttpResponse& response) {
    try {
        if (!fEndpointPath.empty() && !Text::SameText(request.Path(), fEndpointPath)) {
            AnswerError(response, 404, "MCP endpoint not found");
            return;
        }
        const std::string origin = request.Header("Origin");
        const std::string authorization = request.Header("Authorization");
        const std::string versionHeader = request.Header("MCP-Protocol-Version");
        const std::string methodHeader = request.Header("Mcp-Method");
        const std::string nameHeader = request.Header("Mcp-Name");
        const std::string accept = request.Header("Accept");

        if (!IsOriginAllowed(origin)) {
            AnswerError(response, 403, "Origin not allowed");
            return;
        }
        if (!origin.empty()) {
            response.SetHeader("Access-Control-Allow-Origin", origin);
            response.SetHeader("Vary", "Origin");
        }
        response.SetHeader("Access-Control-Allow-Methods", "POST, OPTIONS");
        response.SetHeader("Access-Control-Allow-Headers",
                           "Content-Type, Authorization, Accept, MCP-Protocol-Version, Mcp-Method, Mcp-Name");

        const std::string& method = request.Method();
        if (method == "OPTIONS") {
            AnswerEmpty(response, 204);
            return;
        }
        if (!IsAuthorized(authorization)) {
            response.SetHeader("WWW-Authenticate", "Bearer");
            AnswerError(response, 401, "Unauthorized");
            return;
        }
        if (method == "DELETE") {
            AnswerError(response, 405, "This server does not use transport sessions");
            return;
        }
        if (method != "POST") {
            AnswerError(response, 405, "Method not allowed");
            return;
        }

        const std::uint64_t limit = fMaxRequestBytes > 0 ? static_cast<std::uint64_t>(fMaxRequestBytes) : 0;
        const std::string length = Text::Trim(request.Header("Content-Length"));
        if (limit > 0 && !length.empty()) {
            const bool digits = length.find_first_not_of("0123456789") == std::string::npos;
            // A length beyond any 64-bit count is larger than every limit.
            if (!digits || length.size() > 19 || std::stoull(length) > limit) {
                response.closeConnection = true;
                AnswerError(response, digits ? 413 : 400, digits ? "Request body too large" : "Invalid Content-Length");
                return;
            }
        }
        std::string body;
        switch (request.ReadBody(body, limit)) {
            case TBodyRead::brOk: break;
            case TBodyRead::brTooLarge:
                response.closeConnection = true;
                AnswerError(response, 413, "Request body too large");
                return;
            case TBodyRead::brFailed:
                response.closeConnection = true;
                AnswerError(response, 400, "Request body could not be read");
                return;
        }

        if (fLogPayloads)
            Log(">> " + body);
        else
            Log("MCP request received (" + std::to_string(body.size()) + " bytes)");
        if (body.empty()) {
            AnswerError(response, 400, "Empty request body");
            return;
        }
        TJsonValue message = TJsonValue::parse(body, nullptr, false);
        if (message.is_discarded()) {
            Answer(response, 400, MakeError(TJsonValue(), kParseError, "Parse error"));
            return;
        }

        TJsonValue reply;
        bool modern = false;
        if (message.is_array()) {
            if (Text::SameText(Text::Trim(versionHeader), kModernVersion)) {
                Answer(response, 400,
                       MakeError(TJsonValue(), kInvalidRequest, "JSON-RPC batches are not supported by MCP 2026-07-28"));
                return;
            }
            if (message.empty()) {
                Answer(response, 400, MakeError(TJsonValue(), kInvalidRequest, "Empty batch"));
                return;
            }
            TJsonValue replies = TJsonValue::array();
            for (const auto& element : message) {
                TJsonValue one = element.is_object() ? ProcessJsonRpc(element, false)
                                                     : MakeError(TJsonValue(), kInvalidRequest, "Invalid request");
                if (!one.is_null()) replies.push_back(std::move(one));
            }
            if (replies.empty()) {
                AnswerEmpty(response, 202);
            } else {
                Answer(response, 200, replies);
                if (fLogPayloads) Log("<< " + response.body);
            }
            return;
        }
        if (!message.is_object()) {
            Answer(response, 400, MakeError(TJsonValue(), kInvalidRequest, "Invalid request"));
            return;
        }

        modern = IsModernRequest(message, versionHeader);
        if (!modern) {
            const std::string version = Text::Trim(versionHeader);
            bool known = version.empty();
            for (auto v : kSupportedVersions) known = known || version == v;
            if (!known) {
                const auto id = message.find("id");
                Answer(response, 400, MakeUnsupportedVersion(id == message.end() ? TJsonValue() : *id, version));
                return;
            }
        } else {
            if (!Text::StartsWithText(request.Header("Content-Type"), "application/json")) {
                const auto id = message.find("id");
                Answer(response, 415, MakeError(id == message.end() ? TJsonValue() : *id, kInvalidRequest,
                                                "Content-Type must be application/json"));
                return;
            }
            TJsonValue refusal = ValidateModernRequest(message, versionHeader, methodHeader, nameHeader, accept);
            if (!refusal.is_null()) {
                Answer(response, 400, refusal);
                return;
            }
        }

        bool listed = false;
        reply = Dispatch(message, modern, &listed);
        if (reply.is_null()) {
            AnswerEmpty(response, 202);
            return;
        }
        const auto error = reply.find("error");
        const bool notFound = error != reply.end() && error->is_object() && error->value("code", 0) == kMethodNotFound;
        Answer(response, modern && notFound ? 404 : 200, reply);
        if (listed) SpliceToolList(response.body, fToolListText);
        if (fLogPayloads) Log("<< " + response.body);
    } catch (const std::exception& e) {
        Log(std::string("Error: ") + e.what());
        Answer(response, 500, MakeError(TJsonValue(), kInternalError, e.what()));
    }
}

}  // namespace Kel::Mcp
