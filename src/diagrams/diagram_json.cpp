/*
 * Serialises a parsed diagram model into a single JSON object: the header strings, then one array
 * each for nodes, edges, participants, sequence events and diagnostics. Every array is written
 * even when it is empty. Enumerations go through the model's name functions, so an unknown ordinal
 * appears as "?". Optional fields are added only when set.
 */
#include "diagrams/diagram_json.h"

#include "core/colors.h"

namespace Kel::Diagramparsers {

using Kel::Json::TJsonArray;
using Kel::Json::TJsonObject;

TJsonObject DiagramModelToJson(const TLVXDiagramModel& aModel, TKELDiagramFormat aFormat) {
    TJsonObject root;
    // Any format other than dgPlantUML is written as "mermaid".
    root.Set("format", aFormat == TKELDiagramFormat::dgPlantUML ? "plantuml" : "mermaid");
    root.Set("kind", DiagramKindName(aModel.Kind()));
    root.Set("direction", FlowDirectionName(aModel.Direction()));
    root.Set("title", aModel.Title());

    TJsonArray nodes;
    for (const TKELDiagNode& n : aModel.Nodes()) {
        TJsonObject node;
        // Set returns the object, so calls chain on one node.
        node.Set("id", n.ID).Set("text", n.Text).Set("shape", FlowTypeName(n.Shape));
        // int{} widens the byte-sized side value without narrowing.
        node.Set("hasShape", n.HasShape).Set("side", int{n.Side});
        if (n.HasBackColor)
            node.Set("backColor", Kel::Utils::AlphaColorToHex(n.BackColor));
        else
            node.SetNull("backColor");
        // Class boxes only: written when present, so other diagrams read as before.
        if (!n.Stereotype.empty()) node.Set("stereotype", n.Stereotype);
        if (!n.Members.empty()) {
            TJsonArray members;
            for (const std::string& member : n.Members) members.Add(member);
            node.Set("members", std::move(members));
        }
        nodes.Add(std::move(node));
    }
    root.Set("nodes", std::move(nodes));

    TJsonArray edges;
    for (const TKELDiagEdge& e : aModel.Edges()) {
        TJsonObject edge;
        // from and to are the node IDs as given, not node indexes.
        edge.Set("from", e.FromID).Set("to", e.ToID).Set("text", e.Text).Set("dotted", e.Dotted);
        edge.Set("fromArrow", DiagEdgeArrowName(e.FromArrow)).Set("arrow", DiagEdgeArrowName(e.Arrow));
        if (!e.FromLabel.empty()) edge.Set("fromText", e.FromLabel);
        if (!e.ToLabel.empty()) edge.Set("toText", e.ToLabel);
        // Only true is written; a missing key stands for a visible edge.
        if (e.Invisible) edge.Set("invisible", true);
        edges.Add(std::move(edge));
    }
    root.Set("edges", std::move(edges));

    TJsonArray participants;
    for (const TKELSeqParticipant& p : aModel.Participants())
        participants.Add(TJsonObject().Set("id", p.ID).Set("display", p.Display));
    root.Set("participants", std::move(participants));

    TJsonArray events;
    for (const TKELSeqEvent& e : aModel.SeqEvents()) {
        TJsonObject event;
        event.Set("type", SeqEventTypeName(e.EventType)).Set("from", e.FromActor).Set("to", e.ToActor);
        event.Set("text", e.Text).Set("dotted", e.Dotted).Set("arrow", SeqArrowName(e.Arrow));
        // fromArrow is left out when it is saNone, while arrow is written even when it is saNone.
        if (e.FromArrow != TKELSeqArrow::saNone) event.Set("fromArrow", SeqArrowName(e.FromArrow));
        event.Set("notePosition", e.NotePosition);
        events.Add(std::move(event));
    }
    root.Set("events", std::move(events));

    TJsonArray diagnostics;
    for (const TKELDiagramDiagnostic& d : aModel.Diagnostics()) {
        TJsonObject diagnostic;
        // Diagnostics keep the order in which they were added to the model.
        diagnostic.Set("severity", DiagnosticSeverityName(d.Severity)).Set("line", int{d.Line});
        diagnostic.Set("code", d.Code).Set("message", d.MessageText).Set("source", d.SourceText);
        diagnostics.Add(std::move(diagnostic));
    }
    root.Set("diagnostics", std::move(diagnostics));
    return root;
}

}  // namespace Kel::Diagramparsers
