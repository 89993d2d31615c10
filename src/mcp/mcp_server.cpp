// The server's life cycle and its HTTP handling.
#include "mcp/mcp_server.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <random>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "json/json_reader.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_text.h"

namespace Kel::Mcp {

namespace {

constexpr const char* kJson = "application/json";
// A logged request or answer is cut here: a picture preview is megabytes of Base64.
constexpr std::size_t kMaxLoggedPayload = 64 * 1024;

// How long calls already queued when the server stops may still run.
constexpr auto kStopGrace = std::chrono::milliseconds(500);

std::string Dump(const TJsonValue& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// Overwrites any status, content type and body set before; headers already set stay.
void Answer(THttpResponse& response, int status, const TJsonValue& body) {
    response.status = status;
    response.contentType = kJson;
    response.body = Dump(body);
}

// A plain {"error": ...} body rather than a JSON-RPC envelope; used for refusals at the HTTP
// level, before any JSON-RPC message has been read.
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
    // rfind takes the last occurrence, and the replaced span is just the "[]" at its end; the
    // cached text brings its own brackets. Example: in {"result":{"tools":[]}} the two bytes "[]"
    // become the whole cached array. Without a match the body is left unchanged.
    static const std::string kEmpty = "\"tools\":[]";
    const std::size_t at = body.rfind(kEmpty);
    if (at != std::string::npos) body.replace(at + kEmpty.size() - 2, 2, tools);
}

// After a large answer the allocator keeps the freed pages; a server that
// answered one huge batch should not hold them for the rest of its life.
constexpr std::size_t kTrimAfterBytes = 1 << 20;

// malloc_trim(0) hands free heap memory back to the system; it runs only on glibc and only for
// answers of at least 1 MiB, so a 2 MiB answer trims and a 500 KB one does not.
void ReturnMemory(std::size_t answered) {
#if defined(__GLIBC__)
    if (answered >= kTrimAfterBytes) malloc_trim(0);
#else
    (void)answered;
#endif
}

// A JSON-RPC response (a "result" or "error" with an id and no method) that
// a client posted back: nothing this server asked for, so it is taken and
// dropped like a notification.
bool IsResponseMessage(const TJsonValue& message) {
    // A notification has no id, so it never matches here; it goes on to dispatch.
    return message.is_object() && !message.contains("method") && message.contains("id") &&
           (message.contains("result") || message.contains("error"));
}

// Sixteen hex digits from one 64-bit draw, taken four bits at a time with the lowest nibble first,
// so all 64 bits are used. The engine is seeded once per thread.
std::string RandomNonce() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string nonce;
    for (std::uint64_t bits = engine(), i = 0; i < 16; ++i, bits >>= 4) nonce += kHex[bits & 15];
    return nonce;
}

// What a failure may tell the client: a file system error's own text names
// the server's paths, its cause does not.
std::string PublicMessage(const std::exception& e) {
    // A filesystem_error is answered with the text of its error code only; any other exception
    // passes its what() text through unchanged.
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        return "file system error: " + fs->code().message();
    return e.what();
}

// Used for 202 and 204, whose answers carry no content type.
void AnswerEmpty(THttpResponse& response, int status) {
    response.status = status;
    response.contentType.clear();
    response.body.clear();
}

}  // namespace

// The listener calls back into DoCommandGet on this object for every request; each server object
// gets a fresh GUID as its session id.
TLVXMCPServer::TLVXMCPServer()
    : fHTTPServer(std::make_unique<THttpListener>(
          [this](THttpRequest& request, THttpResponse& response) { DoCommandGet(request, response); })),
      fSessionId(Text::NewGuid()) {}

TLVXMCPServer::~TLVXMCPServer() {
    try {
        // Stop stops the listener before the members its callback reads are destroyed.
        Stop();
    } catch (...) {
        // A destructor must not throw; the listener is gone either way.
    }
}

void TLVXMCPServer::Log(const std::string& message) {
    // Every line, whoever wrote it, loses the credentials it may carry.
    if (fOnLog) fOnLog(*this, Text::MaskSecrets(message, {fAuthToken, fAIApiKey}));
}

void TLVXMCPServer::DocumentDestroyed(const Base::TLVXBaseLabel* label) {
    // The atomic holds a non-const pointer, hence the cast; nothing is written through it.
    Base::TLVXBaseLabel* expected = const_cast<Base::TLVXBaseLabel*>(label);
    // Clears the label only if it is still the destroyed document, so a different label set in the
    // meantime is kept.
    fLabel.compare_exchange_strong(expected, nullptr);
}

std::string TLVXMCPServer::SessionId() const {
    // The copy is taken under the lock, so a concurrent "initialize" cannot change the string
    // while it is read.
    std::lock_guard guard(fSessionLock);
    return fSessionId;
}

std::string TLVXMCPServer::ProtocolVersion() const {
    std::lock_guard guard(fSessionLock);
    return fProtocolVersion;
}

void TLVXMCPServer::Start() {
    // Calling Start on an active server does nothing, and the caches are not rebuilt.
    if (fActive) return;
    const std::string address = Text::Trim(fBindAddress);
    // The bind check comes before anything else, so a refused start registers no tools and opens
    // no socket.
    if (!IsLoopbackAddress(address) && Text::Trim(fAuthToken).empty())
        throw EMCPError("AuthToken is required when the MCP server is not bound to localhost");
    if (fTools.empty()) RegisterDefaultTools();
    // Both caches are built before the listener starts, so workers only ever read finished values.
    fToolListCache = BuildToolList();
    fToolListText = Dump(fToolListCache);
    THttpLimits limits = fConnectionLimits;
    // MaxRequestBytes overrides the body limit only when it is positive; otherwise the value in
    // ConnectionLimits stands.
    if (fMaxRequestBytes > 0) limits.maxBodyBytes = static_cast<std::uint64_t>(fMaxRequestBytes);
    try {
        // With port 0 the listener picks one and the number it returns is stored, so Port reports
        // the real port.
        fPort = static_cast<std::uint16_t>(fHTTPServer->Start(address, fPort, limits));
    } catch (const EKELError& e) {
        throw EMCPError(e.what());
    }
    // Set only after the listener started; when it throws, the server stays inactive.
    fActive = true;
    Log("MCP server started on port " + std::to_string(fPort));
}

void TLVXMCPServer::CancelRunningCall(const std::string& reason) {
    // Holding fCallLock across the check and the Cancel call keeps fRunningCall from changing in
    // between; with no call running nothing happens.
    std::lock_guard guard(fCallLock);
    if (fRunningCall) fRunningCall->Cancel(reason);
}

void TLVXMCPServer::Stop() {
    if (!fActive) return;
    // The deadline is stored before fStopping; both are sequentially consistent atomics, so a
    // thread that sees fStopping true also sees the new deadline.
    fStopDeadline = (TCancellation::TClock::now() + kStopGrace).time_since_epoch().count();
    fStopping = true;
    CancelRunningCall("The server is stopping");
    // Workers blocked on a hand-over to the main thread must be able to finish.
    fHTTPServer->Stop([] {
        // The listener runs this while it waits; on the main thread it pumps the main-thread queue
        // for 10 ms, elsewhere it only sleeps.
        if (TMainThread::IsMainThread())
            TMainThread::WaitAndPump(std::chrono::milliseconds(10));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // The flags are reset only after the listener has stopped, and the legacy handshake state is
    // cleared with them.
    fActive = false;
    fInitialized = false;
    fStopping = false;
    Log("MCP server stopped");
}

TJsonValue TLVXMCPServer::ParseRequestBody(const std::string& body, TRawIds& rawIds) {
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    // A body whose first non-blank byte is '[' is a batch; its ids sit one level deeper than a
    // single request's.
    const bool batch = first != std::string::npos && body[first] == '[';
    Json::TJsonReadOptions options;
    // An id is echoed as the client wrote it; a number that is no exact
    // integer (2^64, 1.50, 1e3) would come back changed through a double.
    options.onInexactNumber = [&](std::size_t depth, std::string_view key,
                                  std::string_view text) -> std::optional<TJsonValue> {
        // Only a top-level "id" member of a request is replaced; returning nullopt leaves every
        // other inexact number to the reader's usual handling.
        if (key != "id" || depth != (batch ? 2u : 1u)) return std::nullopt;
        // The nonce is drawn lazily, once per body, so a body without such ids leaves it empty and
        // RestoreRawIds has nothing to do. Example: {"id":1.50} stores "1.50" as text 0, and the
        // id becomes the string "lavix-raw-id:<nonce>:0".
        if (rawIds.nonce.empty()) rawIds.nonce = RandomNonce();
        rawIds.texts.emplace_back(text);
        return TJsonValue("lavix-raw-id:" + rawIds.nonce + ":" + std::to_string(rawIds.texts.size() - 1));
    };
    return Json::ReadJson(body, options);
}

void TLVXMCPServer::RestoreRawIds(std::string& answer, const TRawIds& rawIds) {
    for (std::size_t i = 0; i < rawIds.texts.size(); ++i) {
        // The placeholder includes its quotes, so the whole JSON string literal is swapped for the
        // bare number text the client wrote.
        const std::string placeholder = "\"lavix-raw-id:" + rawIds.nonce + ":" + std::to_string(i) + "\"";
        for (std::size_t at = answer.find(placeholder); at != std::string::npos;
             at = answer.find(placeholder, at + rawIds.texts[i].size()))
            answer.replace(at, placeholder.size(), rawIds.texts[i]);
    }
}

void TLVXMCPServer::DoCommandGet(THttpRequest& request, THttpResponse& response) {
    TRawIds rawIds;
    bool logAnswer = false;
    try {
        HandleRequest(request, response, rawIds, logAnswer);
    } catch (const std::exception& e) {
        // Any exception escaping HandleRequest becomes a 500 with a JSON-RPC internal error and a
        // null id, whatever the handler had already written.
        const std::string message = PublicMessage(e);
        Log("Error: " + message);
        Answer(response, 500, MakeError(TJsonValue(), kInternalError, message));
    }
    // Runs on error answers too, and before logging, so the log shows the ids as the client wrote
    // them.
    if (!rawIds.texts.empty()) RestoreRawIds(response.body, rawIds);
    // The answer is logged only when HandleRequest marked it as a JSON-RPC answer.
    if (logAnswer && fLogPayloads) Log("<< " + Text::LogExcerpt(response.body, kMaxLoggedPayload));
    ReturnMemory(response.body.size());
}

void TLVXMCPServer::HandleRequest(THttpRequest& request, THttpResponse& response, TRawIds& rawIds,
                                  bool& logAnswer) {
    // The path is compared without regard to case; an empty EndpointPath accepts every path.
    if (!fEndpointPath.empty() && !Text::SameText(request.Path(), fEndpointPath)) {
        AnswerError(response, 404, "MCP endpoint not found");
        return;
    }
    // Host is checked before Origin, authorization and method, so even a preflight from a host
    // that is not allowed gets 403.
    if (!IsHostAllowed(request.Header("Host"))) {
        AnswerError(response, 403, "Host not allowed");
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
    // An allowed origin is echoed back only when one was sent; Vary keeps caches from reusing the
    // answer for another origin.
    if (!origin.empty()) {
        response.SetHeader("Access-Control-Allow-Origin", origin);
        response.SetHeader("Vary", "Origin");
    }
    response.SetHeader("Access-Control-Allow-Methods", "POST, OPTIONS");
    response.SetHeader("Access-Control-Allow-Headers",
                       "Content-Type, Authorization, Accept, MCP-Protocol-Version, Mcp-Method, Mcp-Name");

    const std::string& method = request.Method();
    if (method == "OPTIONS") {
        // A preflight is answered before authorization, since browsers send it without
        // credentials.
        AnswerEmpty(response, 204);
        return;
    }
    // Authorization comes before the method checks, so an unauthorised DELETE gets 401, not 405.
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

    // A limit of 0 means MaxRequestBytes is not positive, and the Content-Length check below is
    // skipped.
    const std::uint64_t limit = fMaxRequestBytes > 0 ? static_cast<std::uint64_t>(fMaxRequestBytes) : 0;
    const std::string length = Text::Trim(request.Header("Content-Length"));
    if (limit > 0 && !length.empty()) {
        const bool digits = length.find_first_not_of("0123456789") == std::string::npos;
        // A length beyond any 64-bit count is larger than every limit.
        if (!digits || length.size() > 19 || std::stoull(length) > limit) {
            // The connection is closed rather than reused, since the body was never read.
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

    // The request is logged before the empty check, so empty bodies appear in the log as well.
    if (fLogPayloads)
        Log(">> " + Text::LogExcerpt(body, kMaxLoggedPayload));
    else
        Log("MCP request received (" + std::to_string(body.size()) + " bytes)");
    if (body.empty()) {
        AnswerError(response, 400, "Empty request body");
        return;
    }
    TJsonValue message;
    try {
        message = ParseRequestBody(body, rawIds);
    } catch (const Json::EKELJsonTooDeep& e) {
        Answer(response, 400, MakeError(TJsonValue(), kInvalidRequest, std::string("Invalid request: ") + e.what()));
        return;
    } catch (const Json::EKELJsonError&) {
        Answer(response, 400, MakeError(TJsonValue(), kParseError, "Parse error"));
        return;
    }
    // The raw body is freed before any call runs, so it is not kept alongside the parsed tree.
    body.clear();
    body.shrink_to_fit();

    if (message.is_array()) {
        // A batch sent under the modern version header is refused as a whole.
        if (Text::SameText(Text::Trim(versionHeader), kModernVersion)) {
            Answer(response, 400,
                   MakeError(TJsonValue(), kInvalidRequest, "JSON-RPC batches are not supported by MCP 2026-07-28"));
            return;
        }
        if (message.empty()) {
            Answer(response, 400, MakeError(TJsonValue(), kInvalidRequest, "Empty batch"));
            return;
        }
        // A MaxBatchRequests of 0 or below removes the limit.
        if (fMaxBatchRequests > 0 && message.size() > static_cast<std::size_t>(fMaxBatchRequests)) {
            Answer(response, 400,
                   MakeError(TJsonValue(), kInvalidRequest,
                             "Batch too large: at most " + std::to_string(fMaxBatchRequests) + " requests"));
            return;
        }
        // The answer is written as it grows, so that its size is known
        // before it is all in memory twice.
        std::string answer = "[";
        std::size_t processed = 0;
        bool any = false;
        for (const auto& element : message) {
            TJsonValue one;
            // A non-object element gets its own error with a null id; a response posted back
            // yields a null result and, like a notification, adds nothing to the answer.
            if (!element.is_object())
                one = MakeError(TJsonValue(), kInvalidRequest, "Invalid request");
            else if (!IsResponseMessage(element))
                one = ProcessJsonRpc(element, false);
            // processed counts every element, skipped ones included, for the message below.
            ++processed;
            if (one.is_null()) continue;
            if (any) answer += ',';
            answer += Dump(one);
            any = true;
            // Checked after each append: once the answer passes the limit, for example after 7 of
            // 20 requests, it is dropped and a 400 is sent, though the calls already processed
            // have run.
            if (fMaxAnswerBytes > 0 && answer.size() > static_cast<std::uint64_t>(fMaxAnswerBytes)) {
                answer.clear();
                answer.shrink_to_fit();
                Answer(response, 400,
                       MakeError(TJsonValue(), kInvalidRequest,
                                 "Batch answer too large: over " + std::to_string(fMaxAnswerBytes) +
                                     " bytes after " + std::to_string(processed) + " of " +
                                     std::to_string(message.size()) + " requests; send fewer calls per batch"));
                return;
            }
        }
        // A batch of notifications and responses alone gets an empty 202.
        if (!any) {
            AnswerEmpty(response, 202);
            return;
        }
        answer += ']';
        response.status = 200;
        response.contentType = kJson;
        response.body = std::move(answer);
        // Error answers refused before this point are not marked, so only JSON-RPC answers are
        // logged in full.
        logAnswer = true;
        return;
    }
    // A scalar body such as 42 or "x" is an invalid request.
    if (!message.is_object()) {
        Answer(response, 400, MakeError(TJsonValue(), kInvalidRequest, "Invalid request"));
        return;
    }
    // A response posted by the client is accepted and ignored, as a
    // notification is.
    if (IsResponseMessage(message)) {
        AnswerEmpty(response, 202);
        return;
    }

    const bool modern = IsModernRequest(message, versionHeader);
    if (!modern) {
        const std::string version = Text::Trim(versionHeader);
        // A legacy request passes with no version header at all or with one that exactly matches a
        // supported version after trimming.
        bool known = version.empty();
        for (auto v : kSupportedVersions) known = known || version == v;
        if (!known) {
            const auto id = message.find("id");
            // The request's id is echoed when it has one, otherwise null.
            Answer(response, 400, MakeUnsupportedVersion(id == message.end() ? TJsonValue() : *id, version));
            return;
        }
    } else {
        // Matched as a prefix and without regard to case, so "application/json; charset=utf-8"
        // passes.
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
    // Passing &listed lets Dispatch leave the tool array empty for the splice below.
    TJsonValue reply = Dispatch(message, modern, &listed);
    if (reply.is_null()) {
        AnswerEmpty(response, 202);
        return;
    }
    const auto error = reply.find("error");
    // Only an error object whose code is kMethodNotFound counts; a missing code reads as 0.
    const bool notFound = error != reply.end() && error->is_object() && error->value("code", 0) == kMethodNotFound;
    // A modern request for an unknown method gets HTTP 404; a legacy one gets 200 with the error
    // in the body.
    Answer(response, modern && notFound ? 404 : 200, reply);
    // The splice works on the serialised body, after Answer, and inserts the text cached at Start.
    if (listed) SpliceToolList(response.body, fToolListText);
    logAnswer = true;
}

}  // namespace Kel::Mcp
