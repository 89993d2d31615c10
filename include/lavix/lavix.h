#pragma once

// Everything an embedding program uses, in one include, and readable names
// for the classes it meets first. The Kel:: names are the real ones (they
// are what the documentation, the file formats' descriptions and error
// messages use); these are aliases of them, nothing more.
//
//   #include <lavix/lavix.h>
//
//   class MyDocument : public lavix::Document { ... };   // creation, painting, files
//
// A program that wants less includes the headers it needs, always as
// <lavix/...>.

#include <lavix/animation/path_animator.h>
#include <lavix/core/cancellation.h>
#include <lavix/core/errors.h>
#include <lavix/core/geometry/draw2d.h>
#include <lavix/core/paper.h>
#include <lavix/core/units.h>
#include <lavix/core/version.h>
#include <lavix/diagrams/diagram_json.h>
#include <lavix/diagrams/diagram_model.h>
#include <lavix/diagrams/diagram_parse.h>
#include <lavix/diagrams/mermaid_parser.h>
#include <lavix/diagrams/plantuml_parser.h>
#include <lavix/document/base_item.h>
#include <lavix/document/base_label.h>
#include <lavix/document/brackets.h>
#include <lavix/document/kept_item.h>
#include <lavix/document/layer.h>
#include <lavix/document/messages/messages.h>
#include <lavix/document/print_info.h>
#include <lavix/items/barcodes/barcode_item.h>
#include <lavix/items/barcodes/datamatrix/dm_ecc200.h>
#include <lavix/items/barcodes/datamatrix_item.h>
#include <lavix/items/barcodes/linear/barcode.h>
#include <lavix/items/barcodes/pdf417/pdf417_encoder.h>
#include <lavix/items/barcodes/pdf417_item.h>
#include <lavix/items/barcodes/qrcode/qr_encoder.h>
#include <lavix/items/barcodes/qrcode_item.h>
#include <lavix/geodata/geo_import.h>
#include <lavix/items/flow/base_flow.h>
#include <lavix/items/lines/base_arc.h>
#include <lavix/items/lines/base_arrow_line.h>
#include <lavix/items/lines/base_dim.h>
#include <lavix/items/lines/base_line.h>
#include <lavix/items/lines/base_polyline.h>
#include <lavix/items/links/base_link.h>
#include <lavix/items/shapes/base_bezier.h>
#include <lavix/items/shapes/base_circle.h>
#include <lavix/items/shapes/base_ellipse.h>
#include <lavix/items/shapes/base_image.h>
#include <lavix/items/shapes/base_polygon.h>
#include <lavix/items/shapes/base_rectangle.h>
#include <lavix/items/shapes/base_sector.h>
#include <lavix/items/symbols/base_symbol.h>
#include <lavix/items/symbols/library.h>
#include <lavix/items/text/base_para.h>
#include <lavix/items/text/base_rich_text.h>
#include <lavix/items/text/base_text.h>
#include <lavix/json/json.h>
#include <lavix/json/json_reader.h>
#include <lavix/mcp/ai_client.h>
#include <lavix/mcp/main_thread.h>
#include <lavix/mcp/mcp_server.h>
#include <lavix/persistence/binary_stream.h>
#include <lavix/persistence/font_record.h>
#include <lavix/persistence/format_version.h>
#include <lavix/svg/ex_svg.h>
#include <lavix/svg/svg_path.h>

namespace lavix {

// The document and what it holds.
using Document = Kel::Base::TLVXBaseLabel;
using Layer = Kel::Base::TLVXLayer;
using Item = Kel::Base::TLVXBaseItem;
using ClosedItem = Kel::Base::TLVX2DItem;
using KeptItem = Kel::Base::TLVXKeptItem;
using PrintInfo = Kel::Base::TLVXBasePrintInfo;
using UpdateBracket = Kel::Base::TUpdateBracket;
using ReadBracket = Kel::Base::TReadBracket;
using UndoGroupBracket = Kel::Base::TUndoGroupBracket;

// The item kinds' engine classes, for a host to derive its painted ones from.
using PointItem = Kel::Base::TLVXBasePoint;
using LineItem = Kel::Base::TLVXBaseLine;
using PolyLineItem = Kel::Base::TLVXBasePolyLine;
using RectangleItem = Kel::Base::TLVXBaseRectangle;
using PolygonItem = Kel::Base::TLVXBasePolygon;
using CircleItem = Kel::Base::TLVXBaseCircle;
using EllipseItem = Kel::Base::TLVXBaseEllipse;
using SectorItem = Kel::Base::TLVXBaseSector;
using BezierItem = Kel::Base::TLVXBaseBezier;
using FlowItem = Kel::Base::TLVXBaseFlow;
using LinkItem = Kel::F2d::TLVXBaseLink;
using BarcodeItem = Kel::Base::TLVXBaseBarcode;
using QRCodeItem = Kel::Base::TLVXBaseQRCode;
using PDF417Item = Kel::Base::TLVXBasePDF417;
using DataMatrixItem = Kel::Base::TLVXBaseDataMatrix;
using ArcItem = Kel::Line::TLVXBaseArc;
using ArrowLineItem = Kel::Line::TLVXBaseArrowLine;
using DimensionItem = Kel::Line::TLVXBaseDim;
using TextItem = Kel::Text::TLVXBaseText;
using ParagraphItem = Kel::Text::TLVXBasePara;
using RichTextItem = Kel::Text::TLVXBaseRichText;
using ImageItem = Kel::F2d::TLVXBaseImage;
using SymbolItem = Kel::Base::TLVXBaseSymbol;

// Formats and their values.
using JsonObject = Kel::Json::TJsonObject;
using JsonArray = Kel::Json::TJsonArray;
using BinaryReader = Kel::Persistence::TKELReader;
using BinaryWriter = Kel::Persistence::TKELWriter;
using SvgPathWriter = Kel::Utils::TSvgPathWriter;

// Diagrams, symbols without a document, servers and the animator.
using DiagramModel = Kel::Diagramparsers::TLVXDiagramModel;
using MermaidParser = Kel::Diagramparsers::TLVXMermaidParser;
using PlantUMLParser = Kel::Diagramparsers::TLVXPlantUMLParser;
using LinearBarcode = Kel::Utils::TBarcode;
using McpServer = Kel::Mcp::TLVXMCPServer;
using AiClient = Kel::Mcp::Ai::TMCPAIClient;
using PathAnimator = Kel::PathAnimation::TPathAnimator;
using SymbolDefinition = Kel::Symbol::TLVXLibSymbol;
using SymbolLibrary = Kel::Symbol::TLVXLibrary;

// Every error the library raises derives from this one.
using Error = Kel::EKELError;
using NotAvailableError = Kel::EKELNotAvailable;

}  // namespace lavix
