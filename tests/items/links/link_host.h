#pragma once

// A minimal host for links: a concrete document that rebuilds link, flow,
// point and line records, and item classes whose painting only counts.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "document/measure.h"
#include "document/page_objects.h"
#include "items/flow/base_flow.h"
#include "items/lines/base_line.h"
#include "items/links/base_link.h"
#include "persistence/format_version.h"
#include "support/host_document.h"
#include "support/read_bracket.h"

namespace Kel::Testing::Links {

using namespace Kel;
using namespace Kel::Base;
using Kel::F2d::TKELFlowType;
using Kel::F2d::TLVXBaseLink;
using Kel::Types::TKELinkType;
using Kel::Types::TKELItemType;
using Kel::Types::TKELPto;
using Kel::Types::TKELTermType;

using HostLink = Kel::Testing::Counted<TLVXBaseLink>;
using HostFlow = Kel::Testing::Counted<TLVXBaseFlow>;
using HostPoint = Kel::Testing::Unseen<TLVXBasePoint>;
// An item that links cannot attach to.
using HostLine = Kel::Testing::Counted<TLVXBaseLine>;

class HostDocument : public Kel::Testing::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itLink: return CreateItem<HostLink>();
            case TKELItemType::itFlow: return CreateItem<HostFlow>();
            case TKELItemType::itPoint: return CreateItem<HostPoint>();
            case TKELItemType::itLine: return CreateItem<HostLine>();
            default: return nullptr;
        }
    }
};

// A process box between two corners (base units).
inline HostFlow* MakeBox(HostDocument& doc, TKELPto a, TKELPto b) {
    auto* flow = doc.CreateItem<HostFlow>();
    flow->AssignPoints(std::vector<TKELPto>{a, b});
    flow->SetFlowType(TKELFlowType::ftProcess);
    flow->UpdateBounds();
    return flow;
}

// Every point starts out named "Point", which a document of unique
// identifiers takes only once; each is renamed after its number.
inline HostPoint* MakePoint(HostDocument& doc, TKELPto p) {
    const auto options = doc.GetOptions();
    auto relaxed = options;
    relaxed.Exclude(Types::TLavixOption::loUniqueID);
    doc.SetOptions(relaxed);
    auto* point = doc.CreateItem<HostPoint>();
    doc.SetOptions(options);
    point->SetName();
    point->SetBase(1, p.bX, p.bY);
    point->UpdateBounds();
    return point;
}

// A link between two items at two positions, routed.
inline HostLink* MakeLink(HostDocument& doc, TLVXBaseItem* from, std::int16_t fromPos, TLVXBaseItem* to,
                          std::int16_t toPos, TKELinkType type = TKELinkType::ltDirLine) {
    auto* link = doc.CreateItem<HostLink>();
    link->SetFromIndex(fromPos);
    link->SetFromID(from->GetInID());
    link->SetToIndex(toPos);
    link->SetToID(to->GetInID());
    link->SetLinkType(type);
    link->CalcLinkPoints(true);
    return link;
}

using Kel::Testing::ReadBracket;

}  // namespace Kel::Testing::Links
