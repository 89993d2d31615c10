// What a client sees of the drawing: render_preview draws it as a PNG
// picture a multimodal model can look at (with a short summary in words),
// export_document writes it as SVG, PNG, PDF or a drawing file inside the
// files folder.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "cmd_mcp_tools.h"
#include "core/cancellation.h"
#include "core/item_kinds.h"
#include "document/base_item.h"
#include "document/data_object.h"
#include "document/measure.h"
#include "host/drawing_summary.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/label_sheets.h"
#include "host/pdf_pages.h"
#include "host/svg_raster.h"
#include "json/base64.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
namespace fs = std::filesystem;

// Sizes are for the longer picture side in pixels. Previews default to 1024 and may reach 2048.
// Exports default to 2048 and are bounded by kMaxRasterSide in the schema and in Side.
constexpr int kPreviewDefault = 1024;
constexpr int kPreviewMax = 2048;
constexpr int kExportDefault = 2048;

// The accepted export formats. Client input "binary" is mapped to "lvx" before the check.
constexpr std::string_view kFormats[] = {"svg", "png", "pdf", "json", "lvx"};

// Formats to four significant digits for summaries: 210.0 gives "210", 297.123 gives "297.1".
std::string Short(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Reads the optional integer "size". It falls back when absent and must lie within 16 ... most
// inclusive, otherwise it throws.
int Side(const TJsonValue& args, int fallback, int most) {
    const auto size = OptionalInteger(args, "size");
    if (!size) return fallback;
    if (*size < 16 || *size > most)
        throw TBadArgument{"size must be 16 ... " + std::to_string(most) + " pixels"};
    return static_cast<int>(*size);
}

// What a model should hear besides the picture: what is there by kind, and
// which items reach beyond the label (they are clipped when printed).
std::string Summary(TLVXBaseLabel& label) {
    // std::map keeps the kinds sorted by name, so the summary lists them alphabetically.
    std::map<std::string, int> kinds;
    std::vector<std::string> outside;
    // A scale of at least 1 keeps the label bounds usable when DrawScale is 0 or negative. A 100 x
    // 50 label with scale 10 is tested against 1000 x 500.
    const double scale = static_cast<double>(std::max<std::int64_t>(1, label.DrawScale()));
    const double w = label.Measure().fWidth * scale, h = label.Measure().fHeight * scale;
    for (std::int32_t i = 1; i <= label.GetItemsCount(); ++i) {
        auto* item = label.GetItem(i);
        ++kinds[Kel::Utils::NameItem(item->GetItemType())];
        const auto& b = item->BoundsRect();
        // Overhang is only judged for a label with a positive size, and at most 20 item ids are
        // collected.
        if (w > 0 && h > 0 && (b.Left < 0 || b.Top < 0 || b.Right > w || b.Bottom > h) && outside.size() < 20)
            outside.push_back(item->GetID());
    }
    // The text is the total count, then "(count kind, ...)" when any items exist, then the ids
    // that reach beyond the label.
    std::string text = std::to_string(label.GetItemsCount()) + " items";
    std::string list;
    for (const auto& [kind, count] : kinds) list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    if (!list.empty()) text += " (" + list + ")";
    if (!outside.empty()) {
        text += "; reaching beyond the label:";
        for (const auto& id : outside) text += " " + id;
    }
    return text;
}

}  // namespace

void RegisterExportTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files) {
    server.RegisterTool(
        "render_preview",
        "Draws the whole drawing as a PNG picture to look at (the label area, or the items when the label has no "
        "size), with a short summary: counts by kind and the items reaching beyond the label. size is the longer "
        "side in pixels. format svg returns the SVG text instead.",
        Schema({{"size", {{"type", "integer"}, {"minimum", 16}, {"maximum", kPreviewMax}, {"description", "longer side in pixels (default 1024)"}}},
                {"format", {{"type", "string"}, {"enum", {"png", "svg"}}, {"description", "png (default) or svg"}}}},
               {}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"size", "format"});
            // The format defaults to png. Only png and svg are accepted here, while
            // export_document also writes pdf, json and lvx.
            const std::string format = OptionalString(args, "format").value_or("png");
            if (format != "png" && format != "svg") throw TBadArgument{"format must be png or svg"};
            // Size is validated even for svg output, where it is not used.
            const int side = Side(args, kPreviewDefault, kPreviewMax);
            const std::string svg = Host(label).RenderSVG();
            const std::string summary = Summary(label);
            if (format == "svg") {
                // SVG output returns the SVG text followed by the summary. Its scale is reported
                // as 1.0.
                TJsonValue result = Kel::Mcp::MakeTextContent(svg, false);
                result["content"].push_back({{"type", "text"}, {"text", summary}});
                result["structuredContent"] = {{"format", "svg"}, {"scale", 1.0}, {"item_count", label.GetItemsCount()},
                                               {"byte_size", svg.size()}};
                return result;
            }
            const auto raster = Kel::Host::RasterizeSVG(svg, side);
            // The scale is pixels per millimetre on paper: 1024 px over 256 mm gives 4. It falls
            // back to 1 when the paper width is not positive.
            const double scale = raster.widthMM > 0 ? raster.width / raster.widthMM : 1.0;
            TJsonValue result;
            result["content"] = TJsonValue::array();
            // The PNG is sent base64-encoded as an image content block, followed by a text block
            // with its size and the summary.
            result["content"].push_back({{"type", "image"}, {"data", Kel::Json::EncodeBase64(raster.png)}, {"mimeType", "image/png"}});
            result["content"].push_back(
                {{"type", "text"},
                 {"text", "PNG " + std::to_string(raster.width) + " x " + std::to_string(raster.height) + " px of " +
                              Short(raster.widthMM) + " x " + Short(raster.heightMM) + " mm on the paper; " + summary}});
            result["structuredContent"] = {{"format", "png"},
                                           {"scale", scale},
                                           {"item_count", label.GetItemsCount()},
                                           {"byte_size", raster.png.size()},
                                           {"width", raster.width},
                                           {"height", raster.height}};
            return result;
        }));

    server.RegisterTool(
        "export_document",
        "Writes the drawing to a file inside the server's files folder: svg, png (size: longer side in pixels, "
        "default 2048), pdf, or the drawing itself as json or lvx (binary). A label design with a data source or "
        "counters prints as pdf on its sheets, every label with its data; any other drawing is one page of its "
        "size. The format follows the file's extension unless given.",
        Schema({{"path", TextProp("file name inside the files folder", 1024)},
                {"format", EnumProp(kFormats, "svg, png, pdf, json or lvx (default: by extension)")},
                {"size", {{"type", "integer"}, {"minimum", 16}, {"maximum", Kel::Host::kMaxRasterSide}, {"description", "png only: longer side in pixels"}}}},
               {"path"}),
        Tool([files](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"path", "format", "size"});
            // The path defaults to empty. files.inside yields the target that is written, while
            // `given` is what the result reports back.
            const std::string given = OptionalText(args, "path", 1024).value_or("");
            std::string format = OptionalString(args, "format").value_or("");
            const fs::path target = files.inside(given);
            // Without a format, the file's extension is used after its first character is dropped,
            // so ".pdf" becomes "pdf".
            if (format.empty()) {
                format = Kel::Host::FileExtension(target.string());
                if (!format.empty()) format.erase(0, 1);
            }
            if (format == "binary") format = "lvx";
            if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats))
                throw TBadArgument{"format must be svg, png, pdf, json or lvx (or the file's extension one of them)"};
            // size is only allowed with png. Side still runs for every format and then returns the
            // default 2048.
            if (args.contains("size") && format != "png") throw TBadArgument{"size applies to png only"};
            const int side = Side(args, kExportDefault, Kel::Host::kMaxRasterSide);
            std::size_t bytes = 0;
            std::int32_t pages = 1;
            files.withFile(target, given, [&] {
                Kel::Host::THostLabel& host = Host(label);
                // A drawing with counters or data records goes to PDF as planned sheets, one page
                // per sheet. Cancellation is checked before each page is added, and the page count
                // comes from the plan.
                if (format == "pdf" && (label.GetCounterCount() > 0 || label.Data().RecordCount() > 0)) {
                    const auto plan = Kel::Host::PlanSheets(host, {});
                    const auto paper = Kel::Host::PaperOf(host);
                    Kel::Host::TPdfPages pdf(target.string(), paper.width, paper.height);
                    Kel::Host::PrintSheets(host, plan, 1, [&](std::int32_t, std::int32_t, const std::string& svg) {
                        Kel::CheckCancelled();
                        pdf.AddPage(svg);
                    });
                    pdf.Finish();
                    pages = plan.pages;
                    bytes = static_cast<std::size_t>(fs::file_size(target));
                    return;
                }
                // json and lvx are written by the label's own save. The byte count is then read
                // back from the written file.
                if (format == "json" || format == "lvx") {
                    label.SaveToFile(target.string(), format == "json" ? Kel::Types::TKELExt::lfJSON : Kel::Types::TKELExt::lfBin);
                    bytes = static_cast<std::size_t>(fs::file_size(target));
                    return;
                }
                // svg, png and a single-page pdf all start from one rendering of the drawing.
                const std::string svg = host.RenderSVG();
                if (format == "svg") {
                    Kel::Host::WriteFileAtomically(target.string(), svg);
                    bytes = svg.size();
                } else if (format == "png") {
                    const auto raster = Kel::Host::RasterizeSVG(svg, side);
                    Kel::Host::WriteFileAtomically(target.string(), raster.png);
                    bytes = raster.png.size();
                } else {
                    // The single PDF page takes the SVG's own size in millimetres.
                    const auto size = Kel::Host::SVGSizeMM(svg);
                    Kel::Host::TPdfPages pdf(target.string(), size.widthMM, size.heightMM);
                    pdf.AddPage(svg);
                    pdf.Finish();
                    bytes = static_cast<std::size_t>(fs::file_size(target));
                }
            });
            // pages stays 1 unless the sheet path ran.
            return Structured("Exported " + target.filename().string() + " (" + format + ", " + std::to_string(bytes) + " bytes)",
                              {{"path", given}, {"format", format}, {"byte_size", bytes}, {"pages", pages}});
        }));
}

}  // namespace Kel::Tool::Mcp
