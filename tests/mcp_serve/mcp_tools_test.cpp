// The tool set of `lavix mcp serve` as a model meets it: every add_ tool
// answers with the new item's id, items and layers can be read and changed
// by id, bad arguments change nothing, the preview is a picture, exports
// stay inside the files folder; and the server settings a deployment needs.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json/base64.h"
#include "mcp/mcp_types.h"
#include "served_tool.h"

namespace {

using Kel::Mcp::TJsonValue;
using Kel::Testing::ServedTool;
namespace fs = std::filesystem;

// Item count as the server reports it through get_drawing_info.
int Count(ServedTool& t) { return t.Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"].get<int>(); }

// Width and height of a PNG from its header.
std::pair<int, int> PngSize(const std::vector<std::uint8_t>& png) {
    // A PNG holds an 8-byte signature, then the IHDR chunk's length and type, so width sits at
    // bytes 16 to 19 and height at 20 to 23. Input shorter than 24 bytes, or without "PNG" at
    // bytes 1 to 3, gives {0, 0}, so the size check fails without reading past the end.
    if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return {0, 0};
    // Reads a 32-bit big-endian value starting at byte `at`; for example, bytes 00 00 01 90 give
    // 400.
    auto be = [&](std::size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    return {be(16), be(20)};
}

using Tools = ServedTool;

// Each row of the table names a tool, its arguments and the kind get_item must report for the item
// it created.
TEST_F(Tools, EveryAddToolAnswersWithAnIdThatGetItemFinds) {
    // A 120 by 80 mm label is set up before anything is added, so every case starts from the same
    // drawing.
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"units", "mm"}, {"label_width", 120}, {"label_height", 80}})));
    const struct {
        const char* tool;
        TJsonValue args;
        const char* kind;
    } cases[] = {
        {"add_line", {{"x1", 1}, {"y1", 1}, {"x2", 20}, {"y2", 5}, {"color", "#FF0000"}, {"dashed", true}}, "Line"},
        {"add_polyline", {{"points", {{0, 0}, {5, 5}, {10, 0}}}, {"pen_width", 0.5}}, "Polyline"},
        {"add_rectangle", {{"x", 10}, {"y", 10}, {"width", 30}, {"height", 20}, {"corner_radius", 2}, {"fill_color", "#FFEEAA"}}, "Rectangle"},
        {"add_circle", {{"cx", 60}, {"cy", 20}, {"radius", 8}}, "Circle"},
        {"add_ellipse", {{"cx", 60}, {"cy", 50}, {"radius_x", 10}, {"radius_y", 5}}, "Ellipse"},
        {"add_sector", {{"cx", 90}, {"cy", 20}, {"radius", 8}, {"start_angle", 0}, {"sweep_angle", 90}}, "Sector"},
        {"add_polygon", {{"points", {{80, 40}, {100, 40}, {90, 55}}}}, "Polygon"},
        {"add_bezier", {{"points", {{0, 60}, {10, 50}, {20, 70}, {30, 60}}}}, "Bezier"},
        {"add_arc", {{"cx", 30}, {"cy", 60}, {"radius", 5}, {"start_angle", 0}, {"end_angle", 180}}, "Arc"},
        {"add_arrow_line", {{"x1", 40}, {"y1", 70}, {"x2", 70}, {"y2", 70}}, "ArrowLine"},
        {"add_dimension", {{"kind", "horizontal"}, {"points", {{40, 70}, {70, 70}}}, {"offset", 4}}, "Dimension"},
        {"add_text", {{"x", 5}, {"y", 30}, {"text", "Hello"}}, "Text"},
        {"add_paragraph", {{"x", 5}, {"y", 40}, {"width", 30}, {"height", 10}, {"text", "A\nB"}}, "Paragraph"},
        {"add_rich_text", {{"x", 5}, {"y", 52}, {"width", 30}, {"height", 10}, {"text", "<B>bold</B>"}}, "RichText"},
        {"add_barcode", {{"x", 5}, {"y", 2}, {"text", "4006381333931"}, {"symbology", "ean13"}}, "Barcode"},
        {"add_qrcode", {{"x", 95}, {"y", 60}, {"text", "héllo wörld"}}, "QRCode"},
        {"add_pdf417", {{"x", 40}, {"y", 30}, {"text", "PDF417 text"}, {"error_level", 2}}, "PDF417"},
        {"add_datamatrix", {{"x", 100}, {"y", 2}, {"text", "DM 123"}, {"shape", "rectangle"}}, "DataMatrix"},
        {"add_flow", {{"x", 70}, {"y", 60}, {"width", 20}, {"height", 10}, {"text", "Step"}}, "FlowDiagram"},
    };
    // Collects every returned id; a repeated id makes insert return false and the expectation
    // fail.
    std::set<std::string> ids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const TJsonValue added = Call(c.tool, c.args);
        ASSERT_FALSE(IsError(added)) << added.dump();
        const std::string id = added["structuredContent"]["id"];
        EXPECT_TRUE(ids.insert(id).second) << "ids are unique";
        const TJsonValue item = Call("get_item", {{"id", id}});
        ASSERT_FALSE(IsError(item)) << item.dump();
        EXPECT_EQ(item["structuredContent"]["kind"], c.kind);
        // The index get_item reports must match the one the add_ tool returned, so id and index
        // name the same item.
        EXPECT_EQ(item["structuredContent"]["index"], added["structuredContent"]["index"]);
        EXPECT_TRUE(item["structuredContent"]["record"].is_object());
    }
    // The same item by index.
    EXPECT_EQ(Call("get_item", {{"index", 0}})["structuredContent"]["kind"], "Line");
    // Each add_ call creates exactly one item, so the count equals the 19 rows; the Line was added
    // first, so index 0 finds it.
    EXPECT_EQ(Count(*this), static_cast<int>(std::size(cases)));
}

// Every refused call must come back as a tool error rather than a transport failure, and neither
// the item count nor the one existing item may change.
TEST_F(Tools, BadArgumentsAreToolErrorsThatAddAndChangeNothing) {
    ASSERT_FALSE(IsError(Call("add_text", {{"x", 5}, {"y", 5}, {"text", "keep"}})));
    // The whole structuredContent of the only item is kept, so any partial change from a refused
    // modify_item shows up in the final comparison.
    const TJsonValue before = Call("get_item", {{"index", 0}})["structuredContent"];
    // Each row pairs a tool name with its arguments. The rows include a zero width, a negative
    // radius, a named colour instead of the #RRGGBB form, too few or too many points, text that
    // the symbology cannot encode, an unknown symbology, both x and dx together, fields that a
    // Text item does not take, a layer that does not exist, layer index 0, and deactivating the
    // only layer.
    const TJsonValue refused[][2] = {
        {"add_rectangle", {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 5}}},
        {"add_rectangle", {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 4}, {"corner_radius", 3}}},
        {"add_rectangle", {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 4}, {"fill_color", "red"}}},
        {"add_circle", {{"cx", 0}, {"cy", 0}, {"radius", -1}}},
        {"add_sector", {{"cx", 0}, {"cy", 0}, {"radius", 5}, {"start_angle", 300}, {"sweep_angle", 90}}},
        {"add_polygon", {{"points", {{0, 0}, {1, 1}}}}},
        {"add_bezier", {{"points", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}}}},
        {"add_line", {{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"pen_width", 80}}},
        {"add_barcode", {{"x", 0}, {"y", 0}, {"text", "ABCDE"}, {"symbology", "ean13"}}},
        {"add_barcode", {{"x", 0}, {"y", 0}, {"text", "caf\xC3\xA9"}}},
        {"add_barcode", {{"x", 0}, {"y", 0}, {"text", "A"}, {"symbology", "code999"}}},
        {"add_qrcode", {{"x", 0}, {"y", 0}, {"text", std::string(2999, '~')}}},
        {"add_pdf417", {{"x", 0}, {"y", 0}, {"text", "\xE2\x82\xAC"}}},
        {"add_datamatrix", {{"x", 0}, {"y", 0}, {"text", ""}}},
        {"add_qrcode", {{"x", 0}, {"y", 0}, {"text", "a"}, {"module_size", 0.01}}},
        {"get_item", {{"id", "Nothing"}}},
        {"get_item", {{"index", 0}, {"id", "Text001"}}},
        {"get_item", TJsonValue::object()},
        {"modify_item", {{"index", 0}, {"x", 5}, {"dx", 1}}},
        {"modify_item", {{"index", 0}, {"width", 40}}},
        {"modify_item", {{"index", 0}, {"fill_color", "#FF0000"}}},
        {"modify_item", {{"index", 0}, {"text", "two\nlines"}}},
        {"modify_item", {{"index", 0}, {"layer", 9}}},
        {"modify_item", {{"index", 0}, {"font_size", 0}}},
        {"modify_item", {{"index", 0}, {"x", 1e300}}},
        {"modify_layer", {{"index", 0}, {"name", "x"}}},
        {"modify_layer", {{"index", 1}, {"active", false}}},
        {"delete_item", {{"id", "Nothing"}}},
    };
    for (const auto& r : refused) {
        // The trace is cut to 200 characters because one row carries a 2999-character QR text.
        SCOPED_TRACE(r[0].get<std::string>() + " " + r[1].dump().substr(0, 200));
        const TJsonValue result = Call(r[0].get<std::string>(), r[1]);
        EXPECT_TRUE(IsError(result)) << result.dump().substr(0, 300);
    }
    // Still one item: no refused add_ call created anything, and deleting an unknown id removed
    // nothing.
    EXPECT_EQ(Count(*this), 1);
    // Item 0 is equal in every field to the snapshot, so none of the refused modify_item rows
    // applied even part of its arguments.
    EXPECT_EQ(Call("get_item", {{"index", 0}})["structuredContent"], before);
}

TEST_F(Tools, ModifyItemMovesRestylesRetextsAndRenames) {
    const std::string box = Call("add_rectangle", {{"x", 10}, {"y", 10}, {"width", 20}, {"height", 10}})["structuredContent"]["id"];
    const std::string code =
        Call("add_barcode", {{"x", 40}, {"y", 10}, {"text", "4006381333931"}, {"symbology", "ean13"}})["structuredContent"]["id"];
    const std::string text = Call("add_text", {{"x", 5}, {"y", 40}, {"text", "old"}})["structuredContent"]["id"];

    // Absolute x and y with width 25 give the box left 50, top 30 and right 50 + 25 = 75, checked
    // within a small tolerance.
    TJsonValue moved = Call("modify_item", {{"id", box}, {"x", 50}, {"y", 30}, {"width", 25}, {"fill_color", "#00FF00"}});
    ASSERT_FALSE(IsError(moved)) << moved.dump();
    EXPECT_NEAR(moved["structuredContent"]["bounds"]["left"].get<double>(), 50, 0.2);
    EXPECT_NEAR(moved["structuredContent"]["bounds"]["top"].get<double>(), 30, 0.2);
    EXPECT_NEAR(moved["structuredContent"]["bounds"]["right"].get<double>(), 75, 0.3);
    // dx and dy are relative to where the box is now: 50 - 10 = 40 and 30 + 5 = 35.
    moved = Call("modify_item", {{"id", box}, {"dx", -10}, {"dy", 5}});
    EXPECT_NEAR(moved["structuredContent"]["bounds"]["left"].get<double>(), 40, 0.2);
    EXPECT_NEAR(moved["structuredContent"]["bounds"]["top"].get<double>(), 35, 0.2);

    ASSERT_FALSE(IsError(Call("modify_item", {{"id", text}, {"text", "new words"}, {"font_size", 7}, {"font_color", "#0000FF"}})));
    // The record is searched as dumped text, so the new words only need to appear somewhere in it.
    EXPECT_NE(Call("get_item", {{"id", text}})["structuredContent"]["record"].dump().find("new words"), std::string::npos);

    // A barcode keeps its text when the new one cannot be encoded.
    for (const char* refused : {"ABC", "caf\xC3\xA9"}) {
        // Letters and a non-ASCII string cannot go into an EAN-13 code, so both edits are refused.
        const TJsonValue bad = Call("modify_item", {{"id", code}, {"text", refused}});
        EXPECT_TRUE(IsError(bad)) << bad.dump();
    }
    // After the two refusals the barcode still holds its first 13 digits.
    EXPECT_NE(Call("get_item", {{"id", code}})["structuredContent"]["record"].dump().find("4006381333931"), std::string::npos);
    // Another 13-digit number is accepted and replaces the text.
    ASSERT_FALSE(IsError(Call("modify_item", {{"id", code}, {"text", "9780201379624"}})));
    EXPECT_NE(Call("get_item", {{"id", code}})["structuredContent"]["record"].dump().find("9780201379624"), std::string::npos);

    // Renaming to the id the box already holds is refused, which keeps ids unique.
    EXPECT_TRUE(IsError(Call("modify_item", {{"id", code}, {"new_id", box}})));
    ASSERT_FALSE(IsError(Call("modify_item", {{"id", code}, {"new_id", "PartCode"}})));
    EXPECT_EQ(Call("get_item", {{"id", "PartCode"}})["structuredContent"]["kind"], "Barcode");
    // Deletion works through the new id, so the rename took effect for lookups.
    ASSERT_FALSE(IsError(Call("delete_item", {{"id", "PartCode"}})));
    // Three items were added and one deleted, leaving 2.
    EXPECT_EQ(Count(*this), 2);
}

TEST_F(Tools, LayersAreListedAddedChangedAndReceiveItems) {
    // A fresh server has exactly one layer; it is numbered from 1 and is active.
    TJsonValue layers = Call("list_layers", TJsonValue::object())["structuredContent"]["layers"];
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]["index"], 1);
    EXPECT_EQ(layers[0]["active"], true);

    // Adding a layer with active true makes it the layer that receives new items, so the next
    // circle lands on layer 2.
    const TJsonValue added = Call("add_layer", {{"name", "Notes"}, {"active", true}});
    ASSERT_FALSE(IsError(added)) << added.dump();
    EXPECT_EQ(added["structuredContent"]["index"], 2);
    ASSERT_FALSE(IsError(Call("add_circle", {{"cx", 5}, {"cy", 5}, {"radius", 2}})));
    // Switching back to layer 1 sends the second circle there, giving each layer one item.
    ASSERT_FALSE(IsError(Call("modify_layer", {{"index", 1}, {"active", true}})));
    ASSERT_FALSE(IsError(Call("add_circle", {{"cx", 15}, {"cy", 5}, {"radius", 2}})));
    // One call can hide layer 2, exclude it from printing and rename it.
    ASSERT_FALSE(IsError(Call("modify_layer", {{"index", 2}, {"visible", false}, {"printable", false}, {"name", "Hidden"}})));
    layers = Call("list_layers", TJsonValue::object())["structuredContent"]["layers"];
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]["items"], 1);
    EXPECT_EQ(layers[1]["items"], 1);
    EXPECT_EQ(layers[1]["name"], "Hidden");
    EXPECT_EQ(layers[1]["visible"], false);
    EXPECT_EQ(layers[0]["active"], true);
    // The hidden layer's circle is not drawn, until it moves to the first layer.
    auto circles = [&] {
        const std::string svg = Text(Call("render_preview", {{"format", "svg"}}));
        int n = 0;
        for (auto at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++n;
        return n;
    };
    // Only the circle on layer 1 is drawn; the one on hidden layer 2 is left out.
    EXPECT_EQ(circles(), 1);
    // Index 0 is the first circle, which was added to layer 2; moving it to layer 1 makes it
    // drawn, so the count becomes 2.
    ASSERT_FALSE(IsError(Call("modify_item", {{"index", 0}, {"layer", 1}})));
    EXPECT_EQ(Call("get_item", {{"index", 0}})["structuredContent"]["layer"], 1);
    EXPECT_EQ(circles(), 2);
}

TEST_F(Tools, ThePreviewIsAPictureOfTheRequestedSizeWithASummary) {
    // The 100 by 50 mm label gives a 2:1 picture, so the height in pixels is half the requested
    // size.
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"units", "mm"}, {"label_width", 100}, {"label_height", 50}})));
    ASSERT_FALSE(IsError(Call("add_rectangle", {{"x", 10}, {"y", 10}, {"width", 20}, {"height", 10}, {"fill_color", "#000000"}})));
    // This circle spans 93 to 103 mm across a 100 mm label, so the summary must name it as
    // reaching beyond the label.
    ASSERT_FALSE(IsError(Call("add_circle", {{"cx", 98}, {"cy", 25}, {"radius", 5}})));
    for (const int size : {64, 400}) {
        const TJsonValue preview = Call("render_preview", {{"size", size}});
        ASSERT_FALSE(IsError(preview)) << preview.dump().substr(0, 300);
        ASSERT_EQ(preview["content"][0]["type"], "image");
        EXPECT_EQ(preview["content"][0]["mimeType"], "image/png");
        const auto png = Kel::Json::DecodeBase64(preview["content"][0]["data"].get<std::string>());
        // The width is the requested size and the height is half of it: 64 gives 64 by 32, and 400
        // gives 400 by 200.
        EXPECT_EQ(PngSize(png), std::make_pair(size, size / 2));
        EXPECT_EQ(preview["structuredContent"]["byte_size"], png.size());
        // Scale is pixels per label unit: 64 pixels over 100 mm is 0.64.
        EXPECT_NEAR(preview["structuredContent"]["scale"].get<double>(), size / 100.0, 1e-6);
        const std::string summary = preview["content"][1]["text"];
        // The text summary comes second in the content, after the image.
        EXPECT_NE(summary.find("2 items (1 Circle, 1 Rectangle)"), std::string::npos) << summary;
        EXPECT_NE(summary.find("reaching beyond the label: Circle"), std::string::npos) << summary;
    }
    // A size of 8, a size of 5000 and a gif format are each refused.
    for (const TJsonValue& bad : {TJsonValue{{"size", 8}}, TJsonValue{{"size", 5000}}, TJsonValue{{"format", "gif"}}})
        EXPECT_TRUE(IsError(Call("render_preview", bad))) << bad.dump();
}

TEST_F(Tools, ExportsWriteEachFormatInsideTheFilesFolderOnly) {
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"units", "mm"}, {"label_width", 150}, {"label_height", 30}})));
    ASSERT_FALSE(IsError(Call("add_text", {{"x", 5}, {"y", 5}, {"text", "Exported words"}})));
    // Each case gives the export arguments, the file expected in the files folder and the bytes it
    // must start with; the last case has no extension, so its format argument picks PNG.
    const struct {
        TJsonValue args;
        const char* file;
        const char* starts;
    } cases[] = {
        {{{"path", "a.svg"}}, "a.svg", "<?xml"},
        {{{"path", "a.png"}, {"size", 300}}, "a.png", "\x89PNG"},
        {{{"path", "a.pdf"}}, "a.pdf", "%PDF"},
        {{{"path", "a.json"}}, "a.json", "{"},
        {{{"path", "picture"}, {"format", "png"}}, "picture", "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TJsonValue result = Call("export_document", c.args);
        ASSERT_FALSE(IsError(result)) << result.dump();
        std::ifstream in(fs::path(folder) / c.file, std::ios::binary);
        // Five bytes cover the longest expected start ("<?xml"), and only as many bytes as the
        // expected start holds are compared.
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head.substr(0, std::string(c.starts).size()), c.starts);
        // The byte_size reported matches the size of the file on disk.
        EXPECT_EQ(result["structuredContent"]["byte_size"], fs::file_size(fs::path(folder) / c.file));
    }
    const std::string pdfText = [&] {
        std::string out;
        // pdftotext extracts the PDF's text; its error output is merged in, so a failed run shows
        // up in the failure message. If popen fails, the text stays empty and the check below
        // fails.
        if (FILE* pipe = ::popen(("pdftotext " + folder + "/a.pdf - 2>&1").c_str(), "r")) {
            char buffer[512];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }();
    EXPECT_NE(pdfText.find("Exported words"), std::string::npos) << pdfText;
    // The relative path resolves inside the files folder, and reloading the exported JSON gives
    // back the one item.
    ASSERT_FALSE(IsError(Call("load_drawing", {{"path", "a.json"}})));
    EXPECT_EQ(Count(*this), 1);
    // Refused exports: a parent-folder escape, an absolute path, an unknown extension, a size
    // given for SVG, and a PNG size too large.
    for (const TJsonValue& bad : {TJsonValue{{"path", "../x.png"}}, TJsonValue{{"path", "/tmp/x.png"}},
                                  TJsonValue{{"path", "x.gif"}}, TJsonValue{{"path", "x.svg"}, {"size", 100}},
                                  TJsonValue{{"path", "x.png"}, {"size", 99999}}}) {
        const TJsonValue result = Call("export_document", bad);
        EXPECT_TRUE(IsError(result)) << bad.dump();
        // The error text must not reveal the server's files folder path.
        EXPECT_EQ(Text(result).find(folder), std::string::npos) << "no server path in " << Text(result);
    }
}

TEST_F(Tools, AGanttChartBecomesBarsOnATimeAxis) {
    // One circle is put in place first, so a refused chart can be seen to leave it untouched.
    ASSERT_FALSE(IsError(Call("add_circle", {{"cx", 5}, {"cy", 5}, {"radius", 2}})));
    // One input is not a gantt chart at all; the other has a task date that cannot be read.
    for (const char* bad : {"flowchart LR\nA-->B", "gantt\nA :a, someday, 3d"}) {
        const TJsonValue refused = Call("load_gantt", {{"text", bad}});
        EXPECT_TRUE(IsError(refused)) << refused.dump();
        EXPECT_FALSE(refused["structuredContent"]["diagnostics"].empty());
    }
    // After both refusals the drawing still holds only the circle.
    EXPECT_EQ(Count(*this), 1) << "a chart without tasks leaves the drawing as it was";

    // Three tasks: Design runs 5 days, Code follows it for 2 weeks, and Launch is a zero-length
    // milestone after Code.
    const TJsonValue loaded = Call("load_gantt", {{"text", "gantt\n  title Release plan\n  dateFormat YYYY-MM-DD\n"
                                                           "  section Build\n  Design :done, des, 2024-01-01, 5d\n"
                                                           "  Code :crit, code, after des, 2w\n  section Ship\n"
                                                           "  Launch :milestone, after code, 0d\n"}});
    ASSERT_FALSE(IsError(loaded)) << loaded.dump();
    EXPECT_EQ(loaded["structuredContent"]["tasks"], 3);
    EXPECT_EQ(loaded["structuredContent"]["first_day"], "2024-01-01");
    // Five days of Design plus 14 days of Code make 19 days, counted inclusive from the first day.
    EXPECT_EQ(loaded["structuredContent"]["last_day"], "2024-01-19");
    std::map<std::string, int> kinds;
    const TJsonValue listed = Call("list_items", TJsonValue::object());
    for (const auto& item : listed["structuredContent"]["items"]) ++kinds[item["kind"].get<std::string>()];
    EXPECT_EQ(kinds["Rectangle"], 2);
    EXPECT_EQ(kinds["Polygon"], 1);
    // The chart replaced the drawing, so the earlier circle is gone.
    EXPECT_EQ(kinds["Circle"], 0) << "the chart replaced the drawing";
    const std::string svg = Text(Call("render_preview", {{"format", "svg"}}));
    // Each label must appear as element text between '>' and '<' in the SVG.
    for (const char* text : {"Release plan", "Build", "Ship", "Design", "Code", "Launch", "2024-01-01"})
        EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
}

// Settings of a deployment: its own path, a smaller body limit, payload logs
// that mask credentials, instructions from a file, the list's cache time.
class Deployed : public ServedTool {
protected:
    // The instructions file must exist before the base SetUp starts the server, which reads it
    // from the arguments. The process id in the file name keeps parallel runs apart.
    void SetUp() override {
        instructions = fs::temp_directory_path() / ("lavix-instructions-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(instructions) << "Only draw labels for the Acme warehouse.\n";
        // The endpoint is only used by Post, and it must match the --path given to the server.
        endpoint = "/ai/rpc";
        ServedTool::SetUp();
    }
    // The server is stopped before its instructions file is removed.
    void TearDown() override {
        ServedTool::TearDown();
        fs::remove(instructions);
    }
    // These arguments set a 3000-byte request limit and a tool-list cache time of 1234, and they
    // turn on payload logging.
    std::vector<std::string> ExtraArguments() const override {
        return {"--path", "/ai/rpc", "--max-request-bytes", "3000", "--log-payloads", "--instructions-file",
                instructions.string(), "--tool-list-ttl", "1234", "--token", kToken};
    }
    // Every request in this fixture carries the same token the server was started with.
    httplib::Headers Auth() const { return {{"Authorization", std::string("Bearer ") + kToken}}; }

    // The token is also searched for in the log, where it must not appear unmasked.
    static constexpr const char* kToken = "tok-ABCDEF-987654";
    fs::path instructions;
};

TEST_F(Deployed, ServesItsPathLimitAndInstructionsAndMasksSecretsInTheLog) {
    const TJsonValue init = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                             {"params", {{"protocolVersion", "2025-11-25"}, {"capabilities", TJsonValue::object()},
                                         {"clientInfo", {{"name", "t"}, {"version", "1"}}}}}};
    auto answer = Post(init.dump(), Auth());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    // The instructions come back word for word, including the trailing newline.
    EXPECT_EQ(TJsonValue::parse(answer->body)["result"]["instructions"], "Only draw labels for the Acme warehouse.\n");

    // Only the configured path is served, so the default /mcp path answers 404.
    endpoint = "/mcp";
    answer = Post(init.dump(), Auth());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    endpoint = "/ai/rpc";

    // Exactly at the limit passes the size check; one byte more does not.
    std::string padded = TJsonValue{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "ping"}}.dump();
    // Spaces are inserted before the closing brace, so the JSON stays valid and the body is
    // exactly 3000 bytes; a 40-byte ping would get 2960 spaces.
    padded.insert(padded.size() - 1, std::string(3000 - padded.size(), ' '));
    answer = Post(padded, Auth());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // One byte over the limit must give 413; the check is skipped when no response arrives.
    answer = Post(padded + " ", Auth());
    if (answer) EXPECT_EQ(answer->status, 413);

    // Modern listing carries the cache time.
    const TJsonValue list = {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "tools/list"},
                             {"params", {{"_meta", {{"io.modelcontextprotocol/protocolVersion", "2026-07-28"},
                                                    {"io.modelcontextprotocol/clientCapabilities", TJsonValue::object()}}}}}};
    httplib::Headers modern = Auth();
    modern.emplace("MCP-Protocol-Version", "2026-07-28");
    modern.emplace("Mcp-Method", "tools/list");
    modern.emplace("Accept", "application/json, text/event-stream");
    answer = Post(list.dump(), modern);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    // ttlMs carries the value given to --tool-list-ttl.
    EXPECT_EQ(TJsonValue::parse(answer->body)["result"]["ttlMs"], 1234);

    // Secrets in a request reach the log masked.
    const TJsonValue call = {{"jsonrpc", "2.0"}, {"id", 4}, {"method", "tools/call"},
                             {"params", {{"name", "add_text"},
                                         {"arguments", {{"x", 1}, {"y", 1}, {"text", std::string("token ") + kToken},
                                                        {"password", "hunter2-secret"}}}}}};
    // The token sits inside the text argument and a password field sits among the arguments, so
    // both must be masked.
    answer = Post(call.dump(), Auth());
    ASSERT_TRUE(answer);
    const std::string log = Log();
    // Logged requests and responses appear under their ">> " and "<< " markers.
    EXPECT_NE(log.find(">> "), std::string::npos) << log;
    EXPECT_NE(log.find("<< "), std::string::npos) << log;
    EXPECT_EQ(log.find(kToken), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2-secret"), std::string::npos) << log;
    // The password's value is replaced by "***" while its key stays visible.
    EXPECT_NE(log.find("\"password\":\"***\""), std::string::npos) << log;
}

}  // namespace

namespace {

using Kel::Mcp::TJsonValue;

// Reads one side of an item's bounds, looked up by id.
double Edge(Kel::Testing::ServedTool& t, const std::string& id, const char* side) {
    return t.Call("get_item", {{"id", id}})["structuredContent"]["bounds"][side].get<double>();
}

TEST_F(Tools, SelectedItemsMoveAlignSpaceAndSizeEachAsOneUndoStep) {
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"units", "mm"}, {"label_width", 200}, {"label_height", 100}})));
    auto box = [&](double x, double y, double w, double h) -> std::string {
        return Call("add_rectangle", {{"x", x}, {"y", y}, {"width", w}, {"height", h}})["structuredContent"]["id"];
    };
    // a spans 10 to 30 across and 10 to 20 down; b spans 50 to 80 and 30 to 50; c spans 120 to 130
    // and 50 to 60.
    const std::string a = box(10, 10, 20, 10), b = box(50, 30, 30, 20), c = box(120, 50, 10, 10);

    TJsonValue window = {{"left", 0}, {"top", 0}, {"right", 100}, {"bottom", 60}};
    // The window runs 0 to 100 across and 0 to 60 down; a and b lie wholly inside it, c does not,
    // so 2.
    EXPECT_EQ(Call("select_items", {{"window", window}})["structuredContent"]["count"], 2) << "wholly inside";
    window["right"] = 125;
    window["bottom"] = 55;
    // With crossing on, the window reaching 125 by 55 overlaps c's corner from 120 to 125 and 50
    // to 55, so all 3 are selected.
    EXPECT_EQ(Call("select_items", {{"window", window}, {"crossing", true}})["structuredContent"]["count"], 3);
    ASSERT_EQ(Call("select_items", {{"ids", {a, b}}})["structuredContent"]["count"], 2);

    // With no ids given, the move applies to the current selection, a and b.
    ASSERT_FALSE(IsError(Call("move_items", {{"dx", 5}, {"dy", 0}})));
    EXPECT_NEAR(Edge(*this, a, "left"), 15, 0.01);
    EXPECT_NEAR(Edge(*this, b, "left"), 55, 0.01);
    // A single undo returns both items, so the move was one step.
    EXPECT_EQ(Call("undo", TJsonValue::object())["structuredContent"]["done"], true);
    EXPECT_NEAR(Edge(*this, a, "left"), 10, 0.01);
    EXPECT_NEAR(Edge(*this, b, "left"), 50, 0.01) << "one step moved both back";
    // Redo puts the move back, and nothing is left to redo afterwards.
    EXPECT_EQ(Call("redo", TJsonValue::object())["structuredContent"]["can_redo"], false);
    EXPECT_NEAR(Edge(*this, a, "left"), 15, 0.01);

    // Left alignment uses the first listed item, a at 15, so c moves to 15.
    ASSERT_FALSE(IsError(Call("align_items", {{"to", "left"}, {"ids", {a, c}}})));
    EXPECT_NEAR(Edge(*this, c, "left"), 15, 0.01) << "lined up on the first";
    EXPECT_NEAR(Edge(*this, a, "left"), 15, 0.01);
    ASSERT_FALSE(IsError(Call("distribute_items", {{"direction", "horizontal"}, {"gap", 5}, {"ids", {a, b}}})));
    // a's right edge is 15 + 20 = 35; a 5 mm gap puts b's left edge at 40.
    EXPECT_NEAR(Edge(*this, b, "left"), 40, 0.01) << "5 mm after the first's right edge";
    // b is listed first, so a takes b's size of 30 by 20.
    ASSERT_FALSE(IsError(Call("same_size", {{"dimension", "both"}, {"ids", {b, a}}})));
    EXPECT_NEAR(Edge(*this, a, "right") - Edge(*this, a, "left"), 30, 0.01);
    EXPECT_NEAR(Edge(*this, a, "bottom") - Edge(*this, a, "top"), 20, 0.01);
    // One undo restores both width and height.
    Call("undo", TJsonValue::object());
    EXPECT_NEAR(Edge(*this, a, "right") - Edge(*this, a, "left"), 20, 0.01) << "width and height were one step";
    EXPECT_NEAR(Edge(*this, a, "bottom") - Edge(*this, a, "top"), 10, 0.01);
    ASSERT_FALSE(IsError(Call("align_items", {{"to", "center_horizontal"}, {"ids", {a}}})));
    // A single item is centred on the 200 mm label: (200 - 20) / 2 = 90.
    EXPECT_NEAR(Edge(*this, a, "left"), 90, 0.01) << "one item is centred on the label";

    // keep_on_label stops the move at the label's edge, so c's right edge ends at 200.
    const TJsonValue stopped = Call("move_items", {{"dx", 1000}, {"dy", 0}, {"ids", {c}}, {"keep_on_label", true}});
    ASSERT_FALSE(IsError(stopped)) << stopped.dump();
    EXPECT_NEAR(Edge(*this, c, "right"), 200, 0.01);
}

TEST_F(Tools, SelectionToolsRefuseWhatTheyCannotDoAndKeepTheSelection) {
    const std::string a =
        Call("add_rectangle", {{"x", 10}, {"y", 10}, {"width", 20}, {"height", 10}})["structuredContent"]["id"];
    const std::string b =
        Call("add_rectangle", {{"x", 50}, {"y", 10}, {"width", 20}, {"height", 10}})["structuredContent"]["id"];
    ASSERT_EQ(Call("select_items", {{"ids", {a, b}}})["structuredContent"]["count"], 2);
    // Among these: no arguments, both ids and a window together, a window whose left is greater
    // than its right, an unknown id, an empty id list, alignment of one item, an unknown
    // alignment, a negative gap and an unknown dimension.
    const struct {
        const char* tool;
        TJsonValue args;
    } refused[] = {
        {"select_items", TJsonValue::object()},
        {"select_items", {{"ids", {a}}, {"window", {{"left", 0}, {"top", 0}, {"right", 1}, {"bottom", 1}}}}},
        {"select_items", {{"window", {{"left", 9}, {"top", 0}, {"right", 1}, {"bottom", 1}}}}},
        {"select_items", {{"ids", {a, "nothing-by-this-name"}}}},
        {"move_items", {{"dx", 1}, {"dy", 0}, {"ids", TJsonValue::array()}}},
        {"align_items", {{"to", "left"}, {"ids", {a}}}},
        {"align_items", {{"to", "middle"}}},
        {"distribute_items", {{"direction", "horizontal"}}},
        {"distribute_items", {{"direction", "vertical"}, {"gap", -1}}},
        {"same_size", {{"dimension", "depth"}}},
        {"undo", {{"steps", 2}}},
    };
    // After each refused call, both items are checked to still be where they started.
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.tool) + " " + r.args.dump());
        EXPECT_TRUE(IsError(Call(r.tool, r.args)));
        EXPECT_NEAR(Edge(*this, a, "left"), 10, 0.01);
        EXPECT_NEAR(Edge(*this, b, "left"), 50, 0.01);
    }
    // An empty id list selects nothing, after which the operations have no items.
    EXPECT_EQ(Call("select_items", {{"ids", TJsonValue::array()}})["structuredContent"]["count"], 0);
    // After the empty selection, a move without ids has nothing to act on and is refused.
    EXPECT_TRUE(IsError(Call("move_items", {{"dx", 1}, {"dy", 0}})));
}

}  // namespace
