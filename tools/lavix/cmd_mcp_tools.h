#pragma once

// The tool set that `lavix mcp serve` offers: inspection and changes of
// items and layers, setup, one add_ tool per item kind, a picture preview,
// files kept inside one folder, and flowcharts (shapes, links, whole
// diagrams from text).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "mcp/mcp_server.h"

namespace Kel::Base {
class TLVXBarcodeBox;
}

namespace Kel::Tool::Mcp {

struct TToolOptions {
    // Folder that save_drawing and load_drawing may use; none disables them.
    std::optional<std::string> filesDir;
};

// Every tool of the tool: the starter set, then the flowchart tools.
void RegisterStarterTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options);
// add_flow, add_link and load_diagram.
void RegisterFlowTools(Kel::Mcp::TLVXMCPServer& server);
// Arcs, arrow lines, dimensions and dimension styles (cmd_mcp_dimension_tools.cpp).
void RegisterDimensionTools(Kel::Mcp::TLVXMCPServer& server);
// add_text, add_paragraph and add_rich_text.
void RegisterTextTools(Kel::Mcp::TLVXMCPServer& server);
// add_image and set_image_folder.
void RegisterImageTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options);
// A path the model gave, resolved inside the files folder; raises
// TBadArgument for one that is not there or would leave it.
std::filesystem::path InsideFilesFolder(const TToolOptions& options, const std::string& relative);
// add_rectangle, add_circle, add_ellipse, add_sector, add_polygon, add_bezier.
void RegisterShapeTools(Kel::Mcp::TLVXMCPServer& server);
// add_barcode (linear symbologies), add_qrcode, add_pdf417, add_datamatrix.
void RegisterBarcodeTools(Kel::Mcp::TLVXMCPServer& server);
// The bytes a barcode item encodes for a text a model gave (UTF-8): ASCII
// for linear symbols, Latin-1 for PDF417 and Data Matrix, UTF-8 for QR
// Code. Raises TBadArgument for a text the kind cannot take.
std::string SymbolText(const Kel::Base::TLVXBarcodeBox& box, const std::string& text);
// get_item, modify_item, list_layers, modify_layer, add_layer.
void RegisterItemTools(Kel::Mcp::TLVXMCPServer& server);
// select_items, move_items, align_items, distribute_items, same_size, undo
// and redo (cmd_mcp_selection_tools.cpp).
void RegisterSelectionTools(Kel::Mcp::TLVXMCPServer& server);
// load_gantt.
void RegisterGanttTools(Kel::Mcp::TLVXMCPServer& server);

// How the symbol tools reach files: a path the model gave, resolved inside
// the files folder (or refused), and a file operation whose errors name the
// file as the model gave it.
struct TFileAccess {
    std::function<std::filesystem::path(const std::string& given)> inside;
    std::function<void(const std::filesystem::path& target, const std::string& given, const std::function<void()>& op)>
        withFile;
};
// load_symbol_library, save_symbol_library, add_symbol and
// create_symbol_library_from_image.
void RegisterSymbolTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files);
// load_geodata (data files and map tiles inside the files folder).
void RegisterGeodataTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files);
// add_counter and set_data_source (cmd_mcp_label_tools.cpp).
void RegisterLabelTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files);
// render_preview (a PNG picture) and export_document (inside the files
// folder; label designs with data print on their sheets).
void RegisterExportTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files);

}  // namespace Kel::Tool::Mcp
