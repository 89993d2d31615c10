#pragma once

// `lavix edit`: one open drawing served to the browser page of the editor.
// A session turns one HTTP request into one response; the listener's
// workers hand every request to the main thread, where the session runs,
// so the document is touched by one thread only.
//
// Safety: every request's path must begin with the session's random token
// ("/t/<token>/", the address the tool prints), its Host header must name
// the listening address and port, and an Origin, when a browser sends one,
// that same address. Only the opened file is ever written; the
// page's assets are compiled in, so no request names a file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_document.h"

namespace Kel::Tool {

struct TEditRequest {
    std::string method;
    std::string path;    // without the query
    std::string host;    // the Host header
    std::string origin;  // the Origin header, or ""
    std::string body;
};

struct TEditResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// A compiled-in file of the page, or nullptr.
struct TEditAsset {
    const char* path;
    const char* contentType;
    const char* body;
};
const TEditAsset* FindEditAsset(const std::string& path);

class TEditSession {
public:
    // `port` is the one bound: the Host and Origin a request may name.
    TEditSession(std::unique_ptr<Host::THostLabel> document, std::string file, std::string token, int port);
    ~TEditSession();
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;

    // Another address the server listens on, accepted in Host and Origin
    // besides the loopback names.
    void AllowAddress(std::string address) { fAddresses.push_back(std::move(address)); }
    TEditResponse Handle(const TEditRequest& request);
    Host::THostLabel& Document() { return *fDocument; }
    const std::string& Token() const { return fToken; }

private:
    class TRevision;
    struct TPoint {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };
    bool Allowed(const TEditRequest& request) const;
    TEditResponse Api(const std::string& name, const std::string& body);
    std::string State(bool withDrawing);
    void Press(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool ctrl);
    void Drag(std::int64_t x, std::int64_t y, std::int64_t gap);
    void Release(std::int64_t x, std::int64_t y, std::int64_t gap);
    bool LinkEnd(std::int64_t x, std::int64_t y, bool ctrl);
    // The snap point within gap of (x, y): an end, else a midpoint, else a
    // centre; with `grabbed`, items being dragged are not snapped to.
    std::optional<TPoint> Snap(std::int64_t x, std::int64_t y, std::int64_t gap, bool grabbed);

    std::unique_ptr<Host::THostLabel> fDocument;
    std::unique_ptr<TRevision> fRevision;
    std::string fFile;
    std::string fToken;
    int fPort;
    std::vector<std::string> fAddresses{"127.0.0.1", "localhost", "[::1]"};
    std::uint64_t fSentRevision = 0;
    // The pointer's snap point of the last request, shown as the marker.
    std::optional<TPoint> fSnap;
    // The first link end found, drawn as the start of the rubber link.
    std::optional<TPoint> fLinkFrom;
    // A drag: where it was pressed, where the grabbed point started and
    // where the engine has it now, and the ends and corners of the
    // selection that snap to other items' ends.
    TPoint fPressAt;
    TPoint fGrabbed;
    TPoint fGrabbedNow;
    std::vector<TPoint> fSnapping;
    // The press began a two-point figure: a release away from it ends the
    // figure there, so that a drag draws it as well as two clicks.
    bool fFigureStarted = false;
};

// A token of 32 hexadecimal digits from the system's random source.
std::string NewEditToken();

}  // namespace Kel::Tool
