/*
 * Chooses a diagram format from the text or a file name, runs the matching parser into a fresh
 * model, records an empty result as an error, and in strict mode turns the first warning or error
 * into an exception. It also keeps one process-wide loader function behind a mutex, and readers
 * get a copy taken under that lock.
 */
#include "diagrams/diagram_parse.h"

#include <mutex>

#include "diagrams/diagram_text.h"
#include "diagrams/mermaid_parser.h"
#include "diagrams/plantuml_parser.h"
#include "diagrams/regex.h"

namespace Kel::Diagramparsers {

using detail::TRegex;

EKELDiagramParseError::EKELDiagramParseError(const std::string& message) : EKELError(message) {}
EKELDiagramParseError::~EKELDiagramParseError() = default;

TKELDiagramFormat KELDetectDiagramFormat(std::string_view aText) {
    // Built once, on the first call. The pattern may match anywhere in the text, and \b keeps
    // longer words such as "@startumlx" from counting. A kind not in the list, such as
    // "@startgantt", leads to Mermaid.
    static const TRegex kPlantUmlStart(
        R"(@start(?:uml|mindmap|gantt|wbs|json|yaml|chronology|salt|ebnf|regex|files|ditaa|chen)\b)",
        TRegex::IgnoreCase);
    return kPlantUmlStart.IsMatch(aText) ? TKELDiagramFormat::dgPlantUML
                                         : TKELDiagramFormat::dgMermaid;
}

TKELDiagramFormat KELDiagramFormatFromExt(std::string_view aFileName) {
    // Only the part after the last slash or backslash is searched for a dot, so "v1.2/chart" has
    // no extension and gives dgAuto.
    const std::size_t slash = aFileName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? aFileName : aFileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return TKELDiagramFormat::dgAuto;
    const std::string ext = detail::ToLowerAscii(base.substr(dot));
    if (ext == ".mmd" || ext == ".mermaid") return TKELDiagramFormat::dgMermaid;
    if (ext == ".puml" || ext == ".plantuml" || ext == ".pu" || ext == ".iuml" || ext == ".wsd")
        return TKELDiagramFormat::dgPlantUML;
    return TKELDiagramFormat::dgAuto;
}

std::unique_ptr<TLVXDiagramModel> KELParseDiagram(std::string_view aText, TKELDiagramFormat aFormat) {
    return KELParseDiagram(aText, aFormat, false);
}

namespace {

std::string StrictMessage(const TKELDiagramDiagnostic& aDiagnostic) {
    std::string message = aDiagnostic.Code;
    if (aDiagnostic.Line >= 1) message += " at line " + std::to_string(aDiagnostic.Line);
    message += ": ";
    message += aDiagnostic.MessageText;
    return message;
}

}  // namespace

std::unique_ptr<TLVXDiagramModel> KELParseDiagram(std::string_view aText, TKELDiagramFormat aFormat,
                                                  bool aStrict) {
    if (aFormat == TKELDiagramFormat::dgAuto) aFormat = KELDetectDiagramFormat(aText);
    auto model = std::make_unique<TLVXDiagramModel>();
    if (aFormat == TKELDiagramFormat::dgPlantUML)
        TLVXPlantUMLParser().Parse(aText, *model);
    else
        TLVXMermaidParser().Parse(aText, *model);
    if (model->Nodes().empty() && model->Participants().empty())
        model->AddDiagnostic(TKELDiagramDiagnosticSeverity::dsError, 0, "DIAGRAM_EMPTY_RESULT",
                             "The diagram did not produce any renderable element.", "");
    // Diagnostics are checked in the order they were added, so the first one of warning severity
    // or worse decides the message, and the model is freed as the exception leaves. The
    // empty-result error is dsError, so a strict parse that yields no nodes or participants always
    // throws.
    if (aStrict) {
        for (const TKELDiagramDiagnostic& d : model->Diagnostics())
            if (d.Severity >= TKELDiagramDiagnosticSeverity::dsWarning)
                throw EKELDiagramParseError(StrictMessage(d));
    }
    return model;
}

namespace {

struct TLoaderSlot {
    std::mutex lock;
    TKELDiagramLoader loader;
};

TLoaderSlot& LoaderSlot() {
    static TLoaderSlot slot;
    return slot;
}

}  // namespace

void KELSetDiagramLoader(TKELDiagramLoader aLoader) {
    TLoaderSlot& slot = LoaderSlot();
    const std::lock_guard<std::mutex> guard(slot.lock);
    slot.loader = std::move(aLoader);
}

TKELDiagramLoader KELDiagramLoader() {
    TLoaderSlot& slot = LoaderSlot();
    const std::lock_guard<std::mutex> guard(slot.lock);
    // The copy is taken under the lock and called by the caller without it, so a loader may
    // register a replacement without deadlock.
    return slot.loader;
}

}  // namespace Kel::Diagramparsers
