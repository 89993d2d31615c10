// The session behind `lavix edit`, request by request: what it refuses, and
// a drawing made, dragged, undone and saved through its requests. (The page
// itself in a real browser is another test's business.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "document/base_item.h"
#include "document/interfaces.h"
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
    TJsonObject Pointer(const std::string& kind, std::int64_t x, std::int64_t y) {
        return Call("pointer", "{\"kind\":\"" + kind + "\",\"x\":" + std::to_string(x) + ",\"y\":" +
                                   std::to_string(y) + ",\"gap\":300}");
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
    const auto rubber = f.Pointer("move", 14000, 13000);
    EXPECT_FALSE(rubber.Has("svg")) << "a move answers without the drawing";
    EXPECT_EQ(rubber.GetString("caption"), "Draw Rectangle");
    const auto drawn = f.Pointer("press", 18000, 16000);
    EXPECT_TRUE(drawn.Has("svg")) << "the new rectangle is drawn";
    EXPECT_EQ(drawn.GetArray("selection").Count(), 1u);
    EXPECT_EQ(drawn.GetArray("handles").Count(), 9u);

    // A drag of the rectangle in three moves, then the release.
    f.Pointer("press", 12000, 12000);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.Pointer("move", 12000 + 1000 * i, 12000 + 500 * i).Has("svg"));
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

// What the page leaves to the session: figures dragged out in one press,
// presses and drags snapped to the ends of other items, the second press of
// a double click, and link ends found on the shapes under the pointer.
TEST(EditSession, DragsDrawSnapToEndsAndLinkShapes) {
    Fixture f;
    auto& doc = f.session.Document();
    auto at = [&doc](std::int32_t item, std::int32_t point) {
        const auto p = doc.GetItem(item)->GetPoint(point);
        return std::make_pair(p.bX, p.bY);
    };
    using P = std::pair<std::int64_t, std::int64_t>;
    f.Call("action", "{\"action\":4}");
    f.Pointer("press", 10000, 10000);
    f.Pointer("move", 20000, 10000);
    f.Pointer("release", 30000, 10000);
    ASSERT_EQ(doc.GetItemsCount(), 1) << "a line dragged out";
    EXPECT_EQ(at(1, 2), P(30000, 10000));

    // The polyline's first press, near the line's end, starts on it.
    f.Call("action", "{\"action\":7}");
    const auto first = f.Pointer("press", 30200, 9800);
    ASSERT_TRUE(first.Has("snap"));
    EXPECT_EQ(first.GetArray("snap").ToString(), "[30000,10000]");
    f.Pointer("release", 30200, 9800);
    for (const auto& [kind, x, y] : std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
             {"press", 40000, 20000}, {"release", 40000, 20000}, {"press", 50000, 10000}, {"release", 50000, 10000},
             {"press", 50000, 10000}, {"release", 50000, 10000}, {"dblclick", 50000, 10000}})
        f.Pointer(kind, x, y);
    ASSERT_EQ(doc.GetItemsCount(), 2) << "the double click ends the polyline";
    ASSERT_EQ(doc.GetItem(2)->NumPoints(), 3) << "one vertex for the double click's two presses";
    EXPECT_EQ(at(2, 1), P(30000, 10000));

    // The line dragged by its middle, its first end brought near the
    // polyline's first vertex: the end lands on it, and the drag undoes whole.
    f.Pointer("press", 20000, 10000);
    f.Pointer("move", 30000, 10000);
    const auto near = f.Pointer("move", 40150, 9850);
    EXPECT_EQ(near.GetArray("snap").ToString(), "[30000,10000]");
    f.Pointer("release", 40150, 9850);
    EXPECT_EQ(at(1, 1), P(30000, 10000));
    EXPECT_EQ(at(1, 2), P(50000, 10000));
    f.Call("undo", "{}");
    EXPECT_EQ(at(1, 1), P(10000, 10000));
    f.Call("redo", "{}");
    EXPECT_EQ(at(1, 1), P(30000, 10000));

    // Two process shapes dragged out, and a link from the right side of
    // the first to the left side of the second; a press beside both picks
    // no end.
    for (const std::int64_t left : {60000, 100000}) {
        f.Call("action", "{\"flow\":1}");
        f.Pointer("press", left, 30000);
        f.Pointer("release", left + 20000, 40000);
    }
    ASSERT_EQ(doc.GetItemsCount(), 4);
    f.Call("action", "{\"link\":0}");
    EXPECT_EQ(f.Pointer("press", 90000, 80000).GetInt("state"), 2) << "still picking the first end";
    EXPECT_EQ(f.Pointer("press", 80000, 35000).GetArray("linkFrom").ToString(), "[80000,35000]");
    f.Pointer("press", 100000, 35000);
    ASSERT_EQ(doc.GetItemsCount(), 5);
    const auto* link = dynamic_cast<const Base::IKELLinkEnds*>(doc.GetItem(5));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetFromID(), doc.GetItem(3)->GetInID());
    EXPECT_EQ(link->GetToID(), doc.GetItem(4)->GetInID());
}

}  // namespace
}  // namespace Kel::Testing
