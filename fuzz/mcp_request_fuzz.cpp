// libFuzzer entry point for the MCP server's request handling, without
// sockets: the bytes after the first are a request body handed to the
// server exactly as the HTTP listener hands it over; the first byte picks
// the method, path and headers around it. Whatever comes in, the answer must
// be one of the server's statuses with a compact JSON body (or none where
// the protocol says so), no request may fail inside the server, and the
// drawing served through a read-only tool must stay as it was.
//
// A body that starts with "!" is a template grown before it is sent, so that
// short inputs reach the sizes hostile clients send: "!" then 'n' (nesting),
// 'k' (distinct keys) or 'b' (batch), two bytes of count, and a JSON-RPC
// text whose first "@" is replaced by that many levels of arrays, an object
// of that many keys, or (for 'b') that many copies of the text in a batch.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "host/host_document.h"
#include "json/json_reader.h"
#include "mcp/http_listener.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_server.h"

namespace {

using Kel::Mcp::TJsonValue;

constexpr std::uint64_t kLimit = 4096;
constexpr const char* kToken = "fuzz-token";

// A request held in memory, as the listener's would be after parsing the
// request line and headers.
class TMemoryRequest final : public Kel::Mcp::THttpRequest {
public:
    std::string method = "POST";
    std::string path = "/mcp";
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool brokenBody = false;  // the connection drops while the body is read

    const std::string& Method() const override { return method; }
    const std::string& Path() const override { return path; }
    std::string Header(const std::string& name) const override {
        const auto it = headers.find(Lower(name));
        return it == headers.end() ? std::string() : it->second;
    }
    bool HasHeader(const std::string& name) const override { return headers.count(Lower(name)) > 0; }
    Kel::Mcp::TBodyRead ReadBody(std::string& out, std::uint64_t maxBytes) override {
        out.clear();
        if (brokenBody) return Kel::Mcp::TBodyRead::brFailed;
        if (maxBytes > 0 && body.size() > maxBytes) return Kel::Mcp::TBodyRead::brTooLarge;
        out = body;
        return Kel::Mcp::TBodyRead::brOk;
    }
    void Set(const std::string& name, const std::string& value) { headers[Lower(name)] = value; }

private:
    static std::string Lower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
};

std::string Base64(const std::string& text) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += digits[(bits >> count) & 63];
        }
    }
    if (count > 0) out += digits[(bits << (6 - count)) & 63];
    while (out.size() % 4 != 0) out += '=';
    return out;
}

// The headers a well-behaved modern client would send for this body, so
// that inputs reach the dispatch instead of stopping at the header checks.
void AddModernHeaders(TMemoryRequest& request, bool encodeName) {
    request.Set("MCP-Protocol-Version", "2026-07-28");
    request.Set("Accept", "application/json, text/event-stream");
    const TJsonValue message = Kel::Json::ReadJsonOrDiscarded(request.body);
    if (!message.is_object()) return;
    const auto method = message.find("method");
    if (method != message.end() && method->is_string()) request.Set("Mcp-Method", method->get<std::string>());
    const auto params = message.find("params");
    if (params == message.end() || !params->is_object()) return;
    const auto name = params->find("name");
    if (name == params->end() || !name->is_string()) return;
    const std::string text = name->get<std::string>();
    request.Set("Mcp-Name", encodeName ? "=?base64?" + Base64(text) + "?=" : text);
}

struct TFixture {
    Kel::Host::THostLabel document;
    Kel::Mcp::TLVXMCPServer server;

    TFixture() {
        Kel::Mcp::TMainThread::SetMainThread();
        server.SetDrawLabel(&document);
        server.SetAuthToken(kToken);
        server.SetMaxRequestBytes(static_cast<std::int32_t>(kLimit));
        server.SetAllowedOrigins("https://app.example; http://tools.example:8080");
        server.RegisterTool("get_drawing_info", "The drawing's counts.", {{"type", "object"}},
                            [](Kel::Base::TLVXBaseLabel& label, const TJsonValue& args) {
                                TJsonValue info = {{"items_count", label.GetItemsCount()},
                                                   {"layers_count", label.GetLayersCount()},
                                                   {"arguments", args.size()}};
                                TJsonValue result = Kel::Mcp::MakeTextContent(info.dump(), false);
                                result["structuredContent"] = std::move(info);
                                return result;
                            });
        server.RegisterTool("list_items", "Nothing but the count.", TJsonValue(),
                            [](Kel::Base::TLVXBaseLabel& label, const TJsonValue&) {
                                return Kel::Mcp::MakeTextContent(std::to_string(label.GetItemsCount()), false);
                            });
    }
};

// The template language of the header comment; false when the body is no template.
bool Expand(std::string& body) {
    if (body.size() < 4 || body[0] != '!') return false;
    const char kind = body[1];
    const std::size_t count = (static_cast<unsigned char>(body[2]) << 8) | static_cast<unsigned char>(body[3]);
    std::string text = body.substr(4);
    std::string grown;
    if (kind == 'n') {
        grown = std::string(count, '[') + "0" + std::string(count, ']');
    } else if (kind == 'k') {
        grown = "{";
        for (std::size_t i = 0; i < count; ++i) grown += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        grown += "}";
    } else if (kind == 'b') {
        std::string batch = "[";
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 300); ++i) batch += (i ? "," : "") + text;
        body = batch + "]";
        return true;
    } else {
        return false;
    }
    const std::size_t at = text.find('@');
    body = at == std::string::npos ? grown : text.replace(at, 1, grown);
    return true;
}

bool IsCompact(const std::string& text) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            return false;
        }
    }
    return true;
}

bool KnownStatus(int status) {
    for (int s : {200, 202, 204, 400, 401, 403, 404, 405, 413, 415})
        if (status == s) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFixture* fixture = new TFixture();  // lives for the whole run
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];

    TMemoryRequest request;
    request.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool grown = Expand(request.body);
    static const char* const methods[] = {"POST", "POST", "OPTIONS", "DELETE", "POST", "POST", "GET", "POST"};
    request.method = methods[pick & 7];
    request.path = (pick & 0xC0) == 0xC0 ? "/MCP" : "/mcp";
    if ((pick & 0x18) != 0x18) request.Set("Authorization", std::string("Bearer ") + kToken);
    if ((pick & 0x60) == 0x60) request.Set("Origin", (pick & 1) ? "https://app.example" : "http://evil.example");
    request.Set("Content-Type", (pick & 0x28) == 0x28 ? "text/plain" : "application/json");
    request.Set("Content-Length", std::to_string(request.body.size()));
    if (pick & 0x10)
        AddModernHeaders(request, (pick & 0x80) != 0);
    else if (pick & 0x20)
        request.Set("MCP-Protocol-Version", (pick & 0x40) ? "2025-06-18" : "1999-01-01");
    request.brokenBody = pick == 0x07;


    Kel::Mcp::THttpResponse response;
    // Grown bodies exceed the small limit the other inputs test against.
    fixture->server.SetMaxRequestBytes(grown ? 16 << 20 : static_cast<std::int32_t>(kLimit));
    fixture->server.DoCommandGet(request, response);

    if (!KnownStatus(response.status)) std::abort();
    if (response.status == 202 || response.status == 204) {
        if (!response.body.empty()) std::abort();
    } else {
        if (response.contentType != "application/json") std::abort();
        const TJsonValue answer = Kel::Json::ReadJsonOrDiscarded(response.body);
        if (answer.is_discarded() || !(answer.is_object() || answer.is_array())) std::abort();
        // Compact: no blank outside strings. (Dumping again need not give the
        // same bytes: ids are echoed as the client wrote them.)
        if (!IsCompact(response.body)) std::abort();
        if (response.status == 200 && answer.is_object() && answer.value("jsonrpc", "") != "2.0") std::abort();
    }
    if (fixture->document.GetItemsCount() != 0) std::abort();
    return 0;
}
