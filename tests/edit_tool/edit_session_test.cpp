// The session behind `lavix edit`, request by request: what it refuses, and
// a drawing made, dragged, undone and saved through its requests. (The page
// itself in a real browser is another test's business.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "edit_session.h"
#include "json/json.h"

namespace Kel::Testing {
namespace {

using Json::TJsonObject;
using Tool::TEditRequest;
using Tool::TEditSession;

constexpr int kPort = 4321;

struct Fixture {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("lavix_edit_" + std::to_string(::getpid()) + ".json");
    TEditSession session{std::make_unique<Host::THostLabel>(), file.string(), Tool::NewEditToken(), kPort};
    ~Fixture() { std::filesystem::remove(file); }

    TEditRequest Request(const std::string& method, const std::string& path, const std::string& body = "") const {
        return {method, "/t/" + session.Token() + path, "127.0.0.1:" + std::to_string(kPort), "", body};
    }
    TJsonObject Call(const std::string& name, const std::string& body) {
        const auto response = session.Handle(Request("POST", "/api/" + name, body));
        EXPECT_EQ(response.status, 200) << name << " " << body << ": " << response.body;
        return TJsonObject::Parse(response.body);
    }
    TJsonObject Pointer(const std::string& kind, std::int64_t x, std::int64_t y, std::int64_t dx = 0,
                        std::int64_t dy = 0) {
        return Call("pointer", "{\"kind\":\"" + kind + "\",\"x\":" + std::to_string(x) + ",\"y\":" +
                                   std::to_string(y) + ",\"dx\":" + std::to_string(dx) + ",\"dy\":" +
                                   std::to_string(dy) + ",\"gap\":300}");
    }
};

TEST(EditSession, RefusesWhatIsNotItsOwnPage) {
    Fixture f;
    const std::string host = "127.0.0.1:" + std::to_string(kPort);
    const std::string token = f.session.Token();
    struct Case {
        const char* what;
        TEditRequest request;
        int status;
    };
    const Case cases[] = {
        {"the page", {"GET", "/t/" + token + "/", host, "", ""}, 200},
        {"its script", {"GET", "/t/" + token + "/app.js", host, "http://127.0.0.1:4321", ""}, 200},
        {"by the name localhost", {"GET", "/t/" + token + "/", "localhost:4321", "", ""}, 200},
        {"no token", {"GET", "/", host, "", ""}, 403},
        {"another token", {"GET", "/t/0123456789abcdef0123456789abcdef/", host, "", ""}, 403},
        {"the token without its slash", {"GET", "/t/" + token, host, "", ""}, 403},
        {"a rebinding host name", {"GET", "/t/" + token + "/", "evil.example:4321", "", ""}, 403},
        {"another port", {"GET", "/t/" + token + "/", "127.0.0.1:80", "", ""}, 403},
        {"a foreign page's request", {"POST", "/t/" + token + "/api/undo", host, "http://evil.example", "{}"}, 403},
        {"a file of the disk", {"GET", "/t/" + token + "/../../etc/passwd", host, "", ""}, 404},
        {"a post to the page", {"POST", "/t/" + token + "/", host, "", ""}, 405},
        {"a read of a change", {"GET", "/t/" + token + "/api/undo", host, "", ""}, 405},
        {"no JSON", {"POST", "/t/" + token + "/api/pointer", host, "", "[1,"}, 400},
        {"a coordinate beyond any drawing", {"POST", "/t/" + token + "/api/pointer", host, "",
                                             "{\"kind\":\"press\",\"x\":1e300,\"y\":0,\"gap\":1}"}, 422},
        {"an action that does not exist", {"POST", "/t/" + token + "/api/action", host, "", "{\"action\":48}"}, 422},
        {"an unknown request", {"POST", "/t/" + token + "/api/shell", host, "", "{}"}, 404},
    };
    for (const auto& c : cases) EXPECT_EQ(f.session.Handle(c.request).status, c.status) << c.what;
    EXPECT_NE(Tool::NewEditToken(), Tool::NewEditToken());
    EXPECT_EQ(Tool::NewEditToken().size(), 32u);
}

TEST(EditSession, DrawDragUndoAndSave) {
    Fixture f;
    EXPECT_TRUE(TJsonObject::Parse(f.session.Handle(f.Request("GET", "/api/state")).body).Has("svg"));
    f.Call("action", "{\"action\":6}");
    f.Pointer("press", 10000, 10000);
    const auto rubber = f.Pointer("move", 14000, 13000, 4000, 3000);
    EXPECT_FALSE(rubber.Has("svg")) << "a move answers without the drawing";
    EXPECT_EQ(rubber.GetString("caption"), "Draw Rectangle");
    const auto drawn = f.Pointer("press", 18000, 16000);
    EXPECT_TRUE(drawn.Has("svg")) << "the new rectangle is drawn";
    EXPECT_EQ(drawn.GetArray("selection").Count(), 1u);
    EXPECT_EQ(drawn.GetArray("handles").Count(), 9u);

    // A drag of the rectangle in three moves, then the release.
    f.Pointer("press", 12000, 12000);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Pointer("move", 0, 0, 1000, 500).Has("svg"));
    EXPECT_TRUE(f.Pointer("release", 15000, 13500).Has("svg"));
    auto& doc = f.session.Document();
    ASSERT_EQ(doc.GetItemsCount(), 1);
    EXPECT_EQ(doc.GetItem(1)->GetPoint(1).bX, 13000);

    f.Call("undo", "{}");
    EXPECT_EQ(doc.GetItem(1)->GetPoint(1).bX, 10000) << "the drag was one step";
    f.Call("redo", "{}");
    f.Call("save", "{}");
    std::ifstream in(f.file);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), doc.ToJsonText(false)) << "the file holds the drawing";
    EXPECT_NE(saved.str().find("Rectangle"), std::string::npos);
}

}  // namespace
}  // namespace Kel::Testing
