// The picture tools of `lavix mcp serve`: an image item from Base64 bytes or
// from a file inside --files-dir, and the drawing's image folder (also inside
// it). Every picture is read by the host's picture readers before anything
// changes: a damaged or lying picture is a tool error.

#include <filesystem>
#include <string>
#include <string_view>

#include "cmd_mcp_tools.h"
#include "host/file_io.h"
#include "host/picture_decode.h"
#include "items/shapes/base_image.h"
#include "json/base64.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
using Kel::F2d::TKELFrame;
using Kel::F2d::TKELImgAlign;
using Kel::F2d::TKELImgFilter;
namespace fs = std::filesystem;

// Pictures through MCP: at most 8 MiB, which Base64 makes about 11.2 million characters.
constexpr std::size_t kMaxPictureBytes = 8u << 20;
// Base64 turns every 3 bytes into 4 characters, so 8 MiB gives (8388608 + 2) / 3 * 4 = 11184812
// characters; the extra 1024 characters of slack mean slightly more than 8 MiB can decode, which
// the size check after decoding catches.
constexpr std::size_t kMaxBase64Chars = (kMaxPictureBytes + 2) / 3 * 4 + 1024;
constexpr std::size_t kMaxPathChars = 1024;

// Choice casts a name's position straight to the enum, so each list's order must follow its enum's
// values: "center" is 1, the same value as the default TKELImgAlign::iaCenter.
constexpr std::string_view kAligns[] = {"left_top", "center", "right_bottom"};
constexpr std::string_view kFrames[] = {"none", "rectangle", "circle", "crop_circle"};
constexpr std::string_view kFilters[] = {"none", "grayscale", "black_white"};

// An absent key gives the fallback, and a name from the list gives the enumerator at its index, so
// "right_bottom" gives static_cast<E>(2). Any other text is an argument error that lists every
// accepted name.
template <class E, std::size_t N>
E Choice(const TJsonValue& args, const char* key, const std::string_view (&names)[N], E fallback) {
    // The 32-character limit holds every name in the lists above.
    const auto value = OptionalText(args, key, 32);
    if (!value) return fallback;
    for (std::size_t i = 0; i < N; ++i)
        if (*value == names[i]) return static_cast<E>(i);
    std::string known;
    // Joins the names with ", " after the first, giving "left_top, center, right_bottom" for
    // kAligns.
    for (auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    throw TBadArgument{"unknown " + std::string(key) + " '" + *value + "' (one of: " + known + ")"};
}

// Builds a JSON schema string enum from the same array Choice reads, so the advertised values and
// the accepted values cannot drift apart.
template <std::size_t N>
TJsonValue ChoiceProp(const std::string_view (&names)[N], const char* description) {
    TJsonValue values = TJsonValue::array();
    for (auto name : names) values.push_back(std::string(name));
    return {{"type", "string"}, {"enum", values}, {"description", description}};
}

// The picture's bytes from exactly one of data_base64 and path.
std::vector<std::uint8_t> PictureBytes(const TToolOptions& options, const TJsonValue& args) {
    const auto base64 = OptionalText(args, "data_base64", kMaxBase64Chars);
    const auto path = OptionalText(args, "path", kMaxPathChars);
    // True both when both keys are given and when neither is.
    if (base64.has_value() == path.has_value()) throw TBadArgument{"give exactly one of 'data_base64' and 'path'"};
    std::vector<std::uint8_t> bytes;
    if (base64) {
        try {
            // A decoding failure of type EKELError becomes a tool argument error with a fixed
            // message.
            bytes = Kel::Json::DecodeBase64(*base64);
        } catch (const Kel::EKELError&) {
            throw TBadArgument{"argument 'data_base64' is not Base64 text"};
        }
    } else {
        const fs::path file = InsideFilesFolder(options, *path);
        std::error_code error;
        // The error_code overload reports a failed check as false instead of throwing. A missing
        // path, a directory or any other non-regular entry all get the same message.
        if (!fs::is_regular_file(file, error)) throw TBadArgument{"no such file in the files folder"};
        try {
            // The limit is passed to the reader. Any read failure is replaced with text that names
            // only the path the client gave.
            bytes = Kel::Host::ReadWholeFile(file.string(), kMaxPictureBytes);
        } catch (const Kel::EKELError&) {
            // Its own text would name the server's path.
            throw TBadArgument{"the file '" + *path + "' cannot be read, or is larger than " +
                               std::to_string(kMaxPictureBytes >> 20) + " MiB"};
        }
    }
    // Applies to both sources; it is what stops a Base64 text inside its character limit that
    // decodes to more than 8 MiB.
    if (bytes.size() > kMaxPictureBytes)
        throw TBadArgument{"the picture is larger than " + std::to_string(kMaxPictureBytes >> 20) + " MiB"};
    return bytes;
}

// The test !(value > 0) also rejects NaN. Coordinate then turns the positive value into the
// drawing's integer units and may raise its own error under the same key.
std::int64_t Length(const TLVXBaseLabel& label, const TJsonValue& args, const char* key) {
    const double value = Number(args, key);
    if (!(value > 0)) throw TBadArgument{std::string("argument '") + key + "' must be greater than 0"};
    return Coordinate(label, value, key);
}

}  // namespace

// The options are captured by value in each tool's lambda, so the tools keep their own copy of the
// files folder settings.
void RegisterImageTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options) {
    server.RegisterTool(
        "add_image",
        "Adds a picture (PNG, JPEG or GIF, at most 8 MiB) in a box whose top-left corner is x, y and whose size is "
        "width x height, in the drawing's units. The bytes come from data_base64 or from a file at 'path' inside "
        "the files folder, and are kept in the drawing. Returns the new item's id and bounds in the drawing's units.",
        Schema({{"x", NumberProp("left edge of the box")},
                {"y", NumberProp("top edge of the box")},
                {"width", NumberProp("width of the box, greater than 0")},
                {"height", NumberProp("height of the box, greater than 0")},
                {"data_base64", TextProp("the picture file's bytes in Base64", kMaxBase64Chars)},
                {"path", TextProp("a picture file, relative to the files folder", kMaxPathChars)},
                {"keep_aspect_ratio", {{"type", "boolean"}, {"description", "keep the picture's proportions (default true)"}}},
                {"align", ChoiceProp(kAligns, "where a picture that keeps its proportions sits (default center)")},
                {"frame", ChoiceProp(kFrames, "a frame drawn round it, or the circle it is cropped to (default none)")},
                {"filter", ChoiceProp(kFilters, "colour filter (default none)")},
                {"padding", NumberProp("gap between the box and the picture, at most a quarter of the height")},
                {"radius", NumberProp("corner radius of a rectangle frame, at most the height")}},
               {"x", "y", "width", "height"}),
        Tool([options](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"x", "y", "width", "height", "data_base64", "path", "keep_aspect_ratio", "align", "frame",
                             "filter", "padding", "radius"});
            // Every argument is checked before the picture is read and before BeginUpdate, so a
            // bad argument leaves the drawing as it was.
            const std::int64_t x = Coordinate(label, Number(args, "x"), "x");
            const std::int64_t y = Coordinate(label, Number(args, "y"), "y");
            const std::int64_t width = Length(label, args, "width");
            const std::int64_t height = Length(label, args, "height");
            const auto aspect = OptionalBool(args, "keep_aspect_ratio");
            const auto align = Choice(args, "align", kAligns, TKELImgAlign::iaCenter);
            const auto frame = Choice(args, "frame", kFrames, TKELFrame::pfNone);
            const auto filter = Choice(args, "filter", kFilters, TKELImgFilter::ifNone);
            const auto padding = OptionalNumber(args, "padding");
            const auto radius = OptionalNumber(args, "radius");
            // Written as !(>= 0) so that NaN is rejected along with negative values.
            if (padding && !(*padding >= 0)) throw TBadArgument{"argument 'padding' must not be negative"};
            if (radius && !(*radius >= 0)) throw TBadArgument{"argument 'radius' must not be negative"};
            // The bytes are fetched only after the cheaper checks, so a bad option never costs a
            // large decode or file read.
            const auto bytes = PictureBytes(options, args);
            Kel::Host::TPictureInfo info;
            try {
                // The bytes are parsed here before any item exists. A picture error's own message
                // becomes the tool error, and info supplies the pixel size and format used below.
                info = Kel::Host::ReadPictureInfo(bytes);
            } catch (const Kel::Host::EHostPictureError& e) {
                throw TBadArgument{e.what()};
            }

            // Changes begin only after every check and the picture read have passed.
            label.BeginUpdate();
            // The static_cast assumes NewImage returns an item of the image type. The box is
            // placed with the converted x, y, width and height.
            auto* image = static_cast<Kel::F2d::TLVXBaseImage*>(label.NewImage(x, y, width, height, false, false));
            image->LoadStream(bytes);
            // The item's pixel size comes from the header that was just read, not from the box.
            image->SetImageSize(info.width, info.height);
            // Options the client left out keep the new item's own defaults. The enum choices are
            // always set, because Choice has already applied the fallback.
            if (aspect) image->SetAspectRatio(*aspect);
            image->SetImgAlign(align);
            image->SetFrame(frame);
            image->SetFilter(filter);
            if (padding) image->SetPadding(static_cast<float>(*padding));
            if (radius) image->SetRadio(static_cast<float>(*radius));
            // The bounds are read after every setting is applied and converted back to the
            // drawing's units for the reply.
            const auto& b = image->BoundsRect();
            const TJsonValue result = {{"id", image->GetID()},
                                       {"index", label.IndexOfItem(image)},
                                       {"format", Kel::Host::PictureFormatName(info.type)},
                                       {"pixel_width", info.width},
                                       {"pixel_height", info.height},
                                       {"bounds",
                                        {{"left", InUnits(label, b.Left)},
                                         {"top", InUnits(label, b.Top)},
                                         {"right", InUnits(label, b.Right)},
                                         {"bottom", InUnits(label, b.Bottom)}}}};
            return Structured("Added image " + image->GetID() + " (" + Kel::Host::PictureFormatName(info.type) + ", " +
                                  std::to_string(info.width) + " x " + std::to_string(info.height) + " pixels)",
                              result);
        }));

    server.RegisterTool(
        "set_image_folder",
        "Sets the drawing's image folder, where pictures that are not embedded are kept, to a folder at 'path' inside "
        "the files folder (created when missing).",
        Schema({{"path", TextProp("a folder, relative to the files folder", kMaxPathChars)}}, {"path"}),
        Tool([options](TLVXBaseLabel& label, const TJsonValue& args) {
            // Here path is required, unlike add_image, where it is one of two sources.
            OnlyKnown(args, {"path"});
            const std::string given = RequiredText(args, "path", kMaxPathChars);
            // The folder is resolved inside the files folder, the same way as add_image's path.
            const fs::path folder = InsideFilesFolder(options, given);
            std::error_code error;
            // An existing non-directory is refused. A path that does not exist yet, or a failing
            // check, goes on to create_directories.
            if (fs::exists(folder, error) && !fs::is_directory(folder, error))
                throw TBadArgument{"'" + given + "' is a file, not a folder"};
            // An existing folder is no error here. Only a real failure sets error, and its message
            // is put into the reply.
            fs::create_directories(folder, error);
            if (error) throw TBadArgument{"the folder '" + given + "' cannot be made: " + error.message()};
            // The drawing changes only once the folder is known to exist.
            label.BeginUpdate();
            label.SetImageFolder(folder.string());
            // The reply echoes the path as the client gave it, while the drawing stores the
            // resolved server path.
            return Structured("Image folder set to " + given, {{"image_folder", given}});
        }));
}

}  // namespace Kel::Tool::Mcp
