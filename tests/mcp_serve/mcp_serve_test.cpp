// `lavix mcp serve` as a client and an operator meet it: the tools refuse
// what would freeze the server or leak its paths, and a stop signal ends it
// promptly even in the middle of a long call.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "mcp/mcp_types.h"
#include "served_tool.h"

using Kel::Testing::ServedTool;

namespace {

using Kel::Mcp::TJsonValue;
using TClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Each case is sent to both file tools, and the reply must be a tool error whose text contains the
// expected phrase and shows neither the server's folder nor "/tmp". The last case expects the
// empty phrase, which find matches at position 0, so for it only the error and no-leak checks
// count.
TEST_F(ServedTool, FileNamesThatCouldMisleadOrLeakAreToolErrors) {
    // clang-format off
    const struct { const char* name; std::string path; const char* says; } cases[] = {
        {"5,000 characters",        std::string(5000, 'a') + ".json",            "path is longer than 1024 bytes"},
        {"one name over 255 bytes", std::string(300, 'b') + ".json",             "a name in the path is longer than 255 bytes"},
        {"a NUL that would cut it", std::string("ok.json\0/../x", 13),           "path must not contain control characters"},
        {"a line break",            "a\nb.json",                                 "path must not contain control characters"},
        {"leaving the folder",      "../x.json",                                 "path leaves the files folder"},
        {"a folder that is absent", "absent/deeper/x.json",                      ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* tool : {"save_drawing", "load_drawing"}) {
            SCOPED_TRACE(tool);
            // Every case goes through both tools, so a check that only one of them makes would
            // fail here under that tool's trace.
            const TJsonValue result = Call(tool, {{"path", c.path}});
            EXPECT_TRUE(IsError(result)) << result.dump();
            const std::string text = Text(result);
            // The NUL case is built with an explicit length of 13 (7 for "ok.json", 1 for the NUL,
            // 5 for "/../x"), so the bytes after the NUL reach the server and are not cut off by
            // the string constructor.
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            // The error text must not echo the absolute folder the fixture gave the server.
            EXPECT_EQ(text.find(folder), std::string::npos) << "the server's folder shows: " << text;
            EXPECT_EQ(text.find("/tmp"), std::string::npos) << text;
        }
    }
    // If the NUL case had been cut at the NUL and saved, ok.json would exist here; it must only
    // appear after the sound save below.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "ok.json"));
    // A sound name still works both ways.
    EXPECT_FALSE(IsError(Call("save_drawing", {{"path", "ok.json"}})));
    EXPECT_FALSE(IsError(Call("load_drawing", {{"path", "ok.json"}})));
}

// 10,001 characters are refused with an exact message and 10,000 are taken, so the limit is
// inclusive at 10,000.
TEST_F(ServedTool, TextsHaveALimitAndLongWordsBreakInLinearTime) {
    // A 20-wide shape with one unbroken word of 10,001 letters; the length check must answer
    // before any line breaking starts.
    const TJsonValue tooLong = Call("add_flow", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10},
                                                 {"text", std::string(10001, 'w')}});
    EXPECT_TRUE(IsError(tooLong));
    EXPECT_EQ(Text(tooLong), "Error: argument 'text' is longer than 10000 characters");
    // At the limit, one word in a narrow shape is broken into many lines;
    // it must come back (quadratic breaking took seconds here).
    const TJsonValue word = Call("add_flow", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10},
                                              {"text", std::string(10000, 'w')}});
    EXPECT_FALSE(IsError(word)) << word.dump();
    // Characters, not bytes: 10,000 two-byte letters are within the limit.
    std::string accented;
    // Each append adds one two-byte UTF-8 letter, giving 20,000 bytes but 10,000 characters; the
    // call passes only if the limit counts characters.
    for (int i = 0; i < 10000; ++i) accented += "\xC3\xA9";
    EXPECT_FALSE(IsError(Call("add_flow", {{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}, {"text", accented}})));
}

// Sizes given in cm come back in millimetres at 10 mm per cm: 10 becomes 100, 5.5 becomes 55, 21
// becomes 210 and 29.7 becomes 297.
TEST_F(ServedTool, SetupDrawingSetsLabelAndPaperSizes) {
    const TJsonValue set = Call("setup_drawing", {{"units", "cm"},
                                                  {"label_width", 10},
                                                  {"label_height", 5.5},
                                                  {"paper_width", 21},
                                                  {"paper_height", 29.7}});
    ASSERT_FALSE(IsError(set)) << set.dump();
    const TJsonValue paper = set["structuredContent"]["paper"];
    EXPECT_DOUBLE_EQ(paper["label_width_mm"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(paper["label_height_mm"].get<double>(), 55.0);
    EXPECT_DOUBLE_EQ(paper["paper_width_mm"].get<double>(), 210.0);
    EXPECT_DOUBLE_EQ(paper["paper_height_mm"].get<double>(), 297.0);
    // A zero width, a negative height and a paper width of 1e300 must each be a tool error.
    for (const TJsonValue& bad : {TJsonValue{{"label_width", 0}}, TJsonValue{{"label_height", -1}},
                                  TJsonValue{{"paper_width", 1e300}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_TRUE(IsError(Call("setup_drawing", bad)));
    }
    // A refused size changes nothing, not even the units given with it.
    EXPECT_TRUE(IsError(Call("setup_drawing", {{"units", "inch"}, {"label_width", -2}})));
    // The units are still the "cm" set at the start of the test, so the refused call with "inch"
    // left them alone.
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["units"], "cm");
}

// Plain text that does not parse as a diagram is refused, and the drawing stays empty with 0
// items; a two-line flowchart is then accepted, so the parser itself works.
TEST_F(ServedTool, TextThatIsNoDiagramIsNotLoaded) {
    for (const char* text : {"hello world", "just some words\nand more"}) {
        SCOPED_TRACE(text);
        const TJsonValue result = Call("load_diagram", {{"text", text}});
        EXPECT_TRUE(IsError(result));
        EXPECT_NE(Text(result).find("is not a diagram"), std::string::npos) << Text(result);
    }
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"], 0);
    EXPECT_FALSE(IsError(Call("load_diagram", {{"text", "flowchart LR\nA --> B"}})));
}

TEST_F(ServedTool, AForeignHostHeaderIsRefused) {
    // A ping sent with a Host header naming a foreign host; Post returns an optional response, so
    // the ASSERT first checks that one arrived.
    const auto refused = Post(R"({"jsonrpc":"2.0","id":1,"method":"ping"})", {{"Host", "evil.example"}});
    ASSERT_TRUE(refused);
    // The server answers with HTTP 403 and this exact JSON body rather than a JSON-RPC reply.
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, R"({"error":"Host not allowed"})");
}

TEST_F(ServedTool, AStopSignalEndsTheServerDuringALongCall) {
    // A large flowchart keeps the main thread busy with layout.
    std::string diagram = "flowchart TD\n";
    // 600 nodes with two edges each make 1,200 edges whose targets are spread by the two modular
    // formulas; for i = 1 they are N10 and N18.
    for (int i = 0; i < 600; ++i)
        diagram += "N" + std::to_string(i) + " --> N" + std::to_string((i * 7 + 3) % 600) + "\nN" + std::to_string(i) +
                   " --> N" + std::to_string((i * 13 + 5) % 600) + "\n";
    // The request runs on its own thread, because Post blocks until the server answers or goes
    // away, and the test must send the signal meanwhile.
    auto call = std::async(std::launch::async, [&] {
        const TJsonValue request = {{"jsonrpc", "2.0"},
                                    {"id", 1},
                                    {"method", "tools/call"},
                                    {"params", {{"name", "load_diagram"}, {"arguments", {{"text", diagram}}}}}};
        return Post(request.dump());
    });
    // The 300 ms pause lets the request reach the server and start its layout before the signal is
    // sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = TClock::now();
    // The timer starts just before SIGTERM so that took measures only the time from signal to
    // exit.
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    // waitpid with WNOHANG polls every 10 ms instead of blocking, so a server that never exits
    // fails the ASSERT after 5 seconds instead of hanging the test.
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        ASSERT_LT(TClock::now() - start, std::chrono::seconds(5)) << "the server is still running";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
    // pid is cleared once waitpid has reaped the child, as the number no longer names a running
    // server.
    pid = 0;
    // Within the second the stop allows, plus the start of a sanitized process.
    EXPECT_LT(took, 1500) << Log();
    // The client thread's future is awaited so that the lambda, which holds diagram by reference,
    // ends before the diagram goes out of scope.
    call.wait();
}

}  // namespace

namespace {

// The technical-drawing tools: a plan at 1:50 in metres gets its arcs,
// arrow lines and dimensions, whose captions show the true sizes; bad
// geometry is a tool error that adds nothing.
TEST_F(ServedTool, DimensionToolsDrawAPlanToScale) {
    // The drawing mode uses metres at a draw scale of 50, and each caption below shows the size in
    // metres, not a scaled-down paper length.
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"mode", "drawing"}, {"units", "m"}, {"draw_scale", 50}})));
    const TJsonValue styled = Call("set_dim_style", {{"name", "Plan"}, {"head_size", 2.5},
                                                     {"suffix", " m"}, {"format", "0.000"}});
    ASSERT_FALSE(IsError(styled)) << styled.dump();
    const TJsonValue styles = Call("list_dim_styles", TJsonValue::object());
    // Two styles come back: one already there and the new "Plan" at index 1.
    ASSERT_EQ(styles["structuredContent"]["styles"].size(), 2u) << styles.dump();
    EXPECT_EQ(styles["structuredContent"]["styles"][1]["name"], "Plan");

    struct Case {
        TJsonValue args;
        const char* caption;
    };
    // Captions follow the "0.000" format and the " m" suffix. Horizontal 9.5 − 1.5 = 8, vertical
    // 7.5 − 1.5 = 6, aligned (0,0) to (3,4) is 5, radius 0.9, both diameters twice 0.6 = 1.2, and
    // the angle between (0.9,0) and (0,−0.9) is 90, still with the suffix.
    const Case cases[] = {
        {{{"kind", "horizontal"}, {"points", {{1.5, 1.5}, {9.5, 2.0}}}, {"offset", 0.7}}, "8.000 m"},
        {{{"kind", "vertical"}, {"points", {{9.5, 1.5}, {9.5, 7.5}}}}, "6.000 m"},
        {{{"kind", "aligned"}, {"points", {{0, 0}, {3, 4}}}}, "5.000 m"},
        {{{"kind", "radius"}, {"points", {{3, 7.5}, {3.9, 7.5}}}}, "R0.900 m"},
        {{{"kind", "diameter"}, {"points", {{7.5, 5}, {7.5, 5.6}}}}, "\xC3\x98" "1.200 m"},
        {{{"kind", "diameter_centre"}, {"points", {{7.5, 5}, {8.1, 5}}}}, "\xC3\x98" "1.200 m"},
        {{{"kind", "angle"}, {"points", {{3, 7.5}, {3.9, 7.5}, {3, 6.6}}}, {"offset", 0.5}}, "90.000 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        TJsonValue args = c.args;
        // Each case is given the "Plan" style, so its caption uses that format and suffix.
        args["style"] = "Plan";
        const TJsonValue added = Call("add_dimension", args);
        ASSERT_FALSE(IsError(added)) << added.dump();
        EXPECT_EQ(added["structuredContent"]["caption"], c.caption);
    }
    // Three points lying roughly on the circle of radius 0.9 around (3, 7.5), the same circle the
    // radius dimension measured.
    EXPECT_FALSE(IsError(Call("add_arc", {{"x1", 3.9}, {"y1", 7.5}, {"x2", 3.64}, {"y2", 6.86}, {"x3", 3}, {"y3", 6.6}})));
    EXPECT_FALSE(IsError(Call("add_arc", {{"cx", 3}, {"cy", 7.5}, {"radius", 0.9}, {"start_angle", 0}, {"end_angle", 270},
                                          {"clockwise", false}, {"to_head", "filled_arrow"}})));
    EXPECT_FALSE(IsError(Call("add_arrow_line", {{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"text", "Stair"}})));
    // The item count is taken here so that the refused calls below can be shown to add nothing.
    const int count = Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"].get<int>();

    // These are refused because of three collinear points, a mix of the three-point and centre
    // forms, a zero radius, coincident points, collinear angle points, a radius with one point, an
    // unknown kind, a missing style, an unknown head and a head size of 90.
    const TJsonValue refused[][2] = {
        {"add_arc", {{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"x3", 2}, {"y3", 2}}},
        {"add_arc", {{"x1", 0}, {"y1", 0}, {"cx", 1}, {"x2", 1}, {"y2", 1}, {"x3", 2}, {"y3", 2}}},
        {"add_arc", {{"cx", 0}, {"cy", 0}, {"radius", 0}, {"start_angle", 0}, {"end_angle", 90}}},
        {"add_dimension", {{"kind", "aligned"}, {"points", {{1, 1}, {1, 1}}}}},
        {"add_dimension", {{"kind", "angle"}, {"points", {{0, 0}, {1, 0}, {2, 0}}}}},
        {"add_dimension", {{"kind", "radius"}, {"points", {{0, 0}}}}},
        {"add_dimension", {{"kind", "slope"}, {"points", {{0, 0}, {1, 0}}}}},
        {"add_dimension", {{"kind", "horizontal"}, {"points", {{0, 0}, {1, 0}}}, {"style", "Missing"}}},
        {"add_arrow_line", {{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"to_head", "feather"}}},
        {"set_dim_style", {{"name", "Plan"}, {"head_size", 90}}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r[1].dump());
        EXPECT_TRUE(IsError(Call(r[0].get<std::string>(), r[1])));
    }
    // Every refused call left the item count as it was before them.
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"].get<int>(), count);
    // A style change redraws its dimensions.
    ASSERT_FALSE(IsError(Call("set_dim_style", {{"name", "Plan"}, {"format", "0.0"}, {"suffix", ""}})));
    // After the style is changed to one decimal and no suffix, the SVG shows 8.0 and R0.9, so the
    // dimensions placed earlier were redrawn with the new style.
    const std::string svg = Text(Call("render_preview", {{"format", "svg"}}));
    EXPECT_NE(svg.find(">8.0</text>"), std::string::npos);
    EXPECT_NE(svg.find(">R0.9</text>"), std::string::npos);
}

}  // namespace

// Pictures through MCP: from Base64 or a file of the files folder, measured
// and proven whole first; every bad picture or argument a tool error that
// adds nothing.
namespace {

// A 1 x 1 PNG and a 1 x 1 GIF, as every browser knows them.
constexpr const char* kPng1 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
constexpr const char* kGif1 = "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

// A Base64 PNG and a GIF file from the files folder are both added, and each reply carries an id,
// a format and the pixel size.
TEST_F(ServedTool, AddImageTakesBase64OrAFileAndAnswersWithIdAndBounds) {
    ASSERT_FALSE(IsError(Call("setup_drawing", {{"units", "cm"}})));
    const TJsonValue png = Call("add_image", {{"x", 0.5}, {"y", 0.6}, {"width", 2}, {"height", 1},
                                              {"data_base64", kPng1}, {"frame", "crop_circle"}});
    ASSERT_FALSE(IsError(png)) << png.dump();
    const TJsonValue& s = png["structuredContent"];
    EXPECT_FALSE(s["id"].get<std::string>().empty());
    EXPECT_EQ(s["format"], "PNG");
    EXPECT_EQ(s["pixel_width"], 1);
    // Bounds are x..x+width and y..y+height in the set units: 0.5 + 2 = 2.5 and 0.6 + 1 = 1.6.
    EXPECT_DOUBLE_EQ(s["bounds"]["left"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(s["bounds"]["top"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(s["bounds"]["right"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(s["bounds"]["bottom"].get<double>(), 1.6);

    {
        std::ofstream out(fs::path(folder) / "dot.gif", std::ios::binary);
        static const char raw[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00"
                                  "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x01\x44\x00;";
        // sizeof raw − 1 drops the NUL the literal adds at its end, and the length-taking
        // constructor keeps the zero bytes inside the data, which a plain char* constructor would
        // cut at the first zero.
        const std::string gif(raw, sizeof raw - 1);
        out.write(gif.data(), static_cast<std::streamsize>(gif.size()));
    }
    const TJsonValue gif = Call("add_image", {{"x", 3}, {"y", 0}, {"width", 1}, {"height", 1}, {"path", "dot.gif"}});
    ASSERT_FALSE(IsError(gif)) << gif.dump();
    EXPECT_EQ(gif["structuredContent"]["format"], "GIF");
    // One PNG and one GIF were added, so the count is 2.
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"], 2);
    const TJsonValue preview = Call("render_preview", {{"format", "svg"}});
    EXPECT_NE(preview.dump().find("<image"), std::string::npos);
}

TEST_F(ServedTool, BadPicturesAndArgumentsAddNothing) {
    // The test names this a lying size and expects the PNG check to refuse it.
    std::string lying = "iVBORw0KGgoAAAANSUhEUgABhqAAAYagCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    { std::ofstream(fs::path(folder) / "note.txt") << "not a picture"; }
    // Each case is laid over a copy of this 10 by 10 box, so only the picture arguments differ
    // from a call that would otherwise be valid.
    const TJsonValue box = {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}};
    // clang-format off
    const struct { const char* name; TJsonValue extra; const char* says; } cases[] = {
        {"no picture",        TJsonValue::object(),                                 "exactly one of 'data_base64' and 'path'"},
        {"two pictures",      {{"data_base64", kPng1}, {"path", "x.png"}},          "exactly one of 'data_base64' and 'path'"},
        {"not base64",        {{"data_base64", "*** no ***"}},                      "not Base64"},
        {"cut short",         {{"data_base64", std::string(kPng1).substr(0, 40)}},  "PNG picture refused"},
        {"lying size",        {{"data_base64", lying}},                             "PNG picture refused"},
        {"not a picture",     {{"path", "note.txt"}},                               "no PNG, JPEG or GIF"},
        {"leaving the folder",{{"path", "../x.png"}},                               "path leaves the files folder"},
        {"absent file",       {{"path", "absent.png"}},                             "no such file"},
        {"unknown frame",     {{"data_base64", kGif1}, {"frame", "oval"}},          "unknown frame 'oval'"},
        {"negative padding",  {{"data_base64", kGif1}, {"padding", -1}},            "'padding' must not be negative"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJsonValue args = box;
        // Keys in extra overwrite or extend the box, one by one.
        for (const auto& [key, value] : c.extra.items()) args[key] = value;
        const TJsonValue result = Call("add_image", args);
        EXPECT_TRUE(IsError(result)) << result.dump();
        EXPECT_NE(Text(result).find(c.says), std::string::npos) << Text(result);
        EXPECT_EQ(Text(result).find(folder), std::string::npos) << Text(result);
    }
    // The picture itself is valid, and only the zero width makes this call fail.
    TJsonValue flat = box;
    flat["width"] = 0;
    flat["data_base64"] = kGif1;
    EXPECT_TRUE(IsError(Call("add_image", flat)));
    // None of the eleven refused calls added an item.
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"], 0);
}

TEST_F(ServedTool, SetImageFolderStaysInsideTheFilesFolder) {
    // A nested relative folder is created inside the files folder, and the reply gives it back as
    // it was given.
    const TJsonValue set = Call("set_image_folder", {{"path", "pictures/2026"}});
    ASSERT_FALSE(IsError(set)) << set.dump();
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "pictures" / "2026"));
    EXPECT_EQ(set["structuredContent"]["image_folder"], "pictures/2026");
    { std::ofstream(fs::path(folder) / "plain") << "x"; }
    EXPECT_NE(Text(Call("set_image_folder", {{"path", "../elsewhere"}})).find("path leaves the files folder"),
              std::string::npos);
    // A name that exists as a plain file is refused with "is a file" rather than being used as a
    // folder.
    EXPECT_NE(Text(Call("set_image_folder", {{"path", "plain"}})).find("is a file"), std::string::npos);
    // The refused "../elsewhere" left no folder next to the files folder.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "elsewhere"));
}

}  // namespace
// The library is copied into the files folder under a new name, because the tools only read paths
// inside that folder.
TEST_F(ServedTool, SymbolLibrariesAreLoadedPlacedAndSavedInsideTheFilesFolder) {
    fs::copy_file(fs::path(LAVIX_EXAMPLES) / "symbols" / "engineering.lvxsym", fs::path(folder) / "eng.lvxsym");
    const TJsonValue loaded = Call("load_symbol_library", {{"path", "eng.lvxsym"}, {"category", "Engineering/Process"}});
    ASSERT_FALSE(IsError(loaded)) << Text(loaded);
    EXPECT_EQ(loaded["structuredContent"]["symbols"].size(), 2u);
    // The symbol is placed with scale 2 and a 90° turn, and the drawing then holds exactly one
    // item.
    const TJsonValue placed = Call("add_symbol", {{"symbol", "PUMP"}, {"x", 30}, {"y", 20}, {"scale", 2}, {"angle", 90}});
    ASSERT_FALSE(IsError(placed)) << Text(placed);
    EXPECT_EQ(Call("get_drawing_info", TJsonValue::object())["structuredContent"]["items_count"], 1);
    // Both calls must be tool errors; the first names a symbol not in the loaded pair, and the
    // second gives a scale of 0.
    for (const auto& bad : {TJsonValue{{"symbol", "Compressor"}, {"x", 0}, {"y", 0}},
                            TJsonValue{{"symbol", "Pump"}, {"x", 0}, {"y", 0}, {"scale", 0}}})
        EXPECT_TRUE(IsError(Call("add_symbol", bad))) << bad.dump();
    EXPECT_TRUE(IsError(Call("save_symbol_library", {{"path", "../out.lvxsym"}})));
    const TJsonValue saved = Call("save_symbol_library", {{"path", "out.lvxsym"}, {"name", "Mine"}});
    ASSERT_FALSE(IsError(saved)) << Text(saved);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "out.lvxsym"));
    const TJsonValue missing = Call("load_symbol_library", {{"path", "missing.lvxsym"}});
    EXPECT_TRUE(IsError(missing));
    EXPECT_EQ(Text(missing).find(folder), std::string::npos) << Text(missing);
    // Tracing a library from an image is answered as not available.
    const TJsonValue traced = Call("create_symbol_library_from_image", {{"path", "a.png"}});
    EXPECT_TRUE(IsError(traced));
    EXPECT_NE(Text(traced).find("not available"), std::string::npos);
}

namespace {

// Counts the pages of a PDF by running pdfinfo through the shell with stderr dropped. It returns
// −1 if the pipe cannot be opened or no "Pages:" line comes back, for example when pdfinfo is not
// installed.
int PdfPages(const fs::path& pdf) {
    const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    const auto at = out.find("Pages:");
    // The number is read 6 characters after the match, the length of "Pages:", and atoi skips the
    // spaces before the number.
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

TEST_F(ServedTool, LabelToolsLinkDataCountAndExportSheets) {
    // Counting 1 to 40 with format "000" and the prefix "S-" gives 40 labels, the first of them
    // "S-001".
    const TJsonValue counter =
        Call("add_counter", {{"name", "serial"}, {"from", 1}, {"to", 40}, {"format", "000"}, {"before", "S-"}});
    ASSERT_FALSE(IsError(counter)) << counter.dump();
    EXPECT_EQ(counter["structuredContent"]["labels"], 40);
    EXPECT_EQ(counter["structuredContent"]["first"], "S-001");
    // A second counter with the same name is refused, and so is a step of 0.
    EXPECT_TRUE(IsError(Call("add_counter", {{"name", "serial"}})));
    EXPECT_TRUE(IsError(Call("add_counter", {{"name", "zero"}, {"step", 0}})));

    // Qty is i % 2 + 1, which is 2 for the 15 odd items and 1 for the 15 even ones, so repeating
    // by it gives 15×2 + 15×1 = 45 labels.
    std::string csv = "Name;Qty\n";
    for (int i = 1; i <= 30; ++i) csv += "Item " + std::to_string(i) + ";" + std::to_string(i % 2 + 1) + "\n";
    const TJsonValue linked = Call("set_data_source", {{"kind", "csv"}, {"text", csv}, {"separator", "semicolon"},
                                                       {"repeat_field", "qty"}});
    ASSERT_FALSE(IsError(linked)) << linked.dump();
    EXPECT_EQ(linked["structuredContent"]["records"], 30);
    EXPECT_EQ(linked["structuredContent"]["labels"], 45);
    // Refused sources leave the linked one as it was.
    EXPECT_TRUE(IsError(Call("set_data_source", {{"kind", "csv"}, {"text", "A;B\n1\n"}, {"separator", "semicolon"}})));
    EXPECT_TRUE(IsError(Call("set_data_source", {{"kind", "json"}, {"text", "{\"rows\": 3}"}, {"select", "rows"}})));
    EXPECT_TRUE(IsError(Call("set_data_source", {{"kind", "csv"}, {"path", "../outside.csv"}})));

    const TJsonValue pdf = Call("export_document", {{"format", "pdf"}, {"path", "labels.pdf"}});
    ASSERT_FALSE(IsError(pdf)) << pdf.dump();
    // Sheets of 21 labels hold 45 labels as 21 + 21 + 3, so three pages; pdfinfo must agree with
    // the reply.
    EXPECT_EQ(pdf["structuredContent"]["pages"], 3);  // 45 labels, 21 a sheet
    EXPECT_EQ(PdfPages(fs::path(folder) / "labels.pdf"), 3);
    ASSERT_FALSE(IsError(Call("export_document", {{"format", "json"}, {"path", "design.json"}})));
    std::ifstream design(fs::path(folder) / "design.json");
    const std::string saved{std::istreambuf_iterator<char>(design), std::istreambuf_iterator<char>()};
    EXPECT_NE(saved.find("\"serial\""), std::string::npos);
    // An absolute path is refused even though the server could write there.
    EXPECT_TRUE(IsError(Call("export_document", {{"format", "pdf"}, {"path", "/tmp/labels.pdf"}})));
}

}  // namespace
