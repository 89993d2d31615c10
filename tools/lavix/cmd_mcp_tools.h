#pragma once

// The tool set that `lavix mcp serve` offers: inspection, setup, lines and
// polylines, deletion, an SVG preview, files kept inside one folder, and
// flowcharts (shapes, links, whole diagrams from text).

#include <optional>
#include <string>

#include "mcp/mcp_server.h"

namespace Kel::Tool::Mcp {

struct TToolOptions {
    // Folder that save_drawing and load_drawing may use; none disables them.
    std::optional<std::string> filesDir;
};

// Every tool of the tool: the starter set, then the flowchart tools.
void RegisterStarterTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options);
// add_flow, add_link and load_diagram.
void RegisterFlowTools(Kel::Mcp::TLVXMCPServer& server);
// load_geodata.
void RegisterGeodataTools(Kel::Mcp::TLVXMCPServer& server);

}  // namespace Kel::Tool::Mcp
