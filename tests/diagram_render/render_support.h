#pragma once

// What the diagram rendering tests share: loading a diagram into a fresh
// host document, the SVG's elements as an XML parser reads them, and
// rendering through rsvg-convert.

#include <memory>
#include <string>
#include <vector>

#include "diagrams/diagram_model.h"
#include "host/host_document.h"

namespace Kel::Testing::DiagramRender {

struct TLoaded {
    std::unique_ptr<Kel::Host::THostLabel> document;
    std::unique_ptr<Kel::Diagramparsers::TLVXDiagramModel> model;
    bool built = false;
};

// Parses (format by the file's extension, then the text) and loads.
TLoaded LoadText(const std::string& text,
                 Kel::Diagramparsers::TKELDiagramFormat format = Kel::Diagramparsers::TKELDiagramFormat::dgAuto);
TLoaded LoadFile(const std::string& path);
std::string ReadFile(const std::string& path);

struct TSvgElement {
    std::string name;
    std::string text;  // character data directly inside it
};

// The elements of an SVG document in order; raises a test failure and
// returns nothing when it is not well-formed XML.
std::vector<TSvgElement> ParseSvg(const std::string& svg);

// Renders the SVG with rsvg-convert; true when it exits cleanly with a PNG.
bool RendersWithRsvg(const std::string& svg, const std::string& pngPath);

}  // namespace Kel::Testing::DiagramRender
