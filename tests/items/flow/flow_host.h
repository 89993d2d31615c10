#pragma once

// A minimal host for the flow shape: a concrete document that rebuilds flow
// records, and a flow class whose painting only counts.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/flow/base_flow.h"
#include "support/host_document.h"
#include "persistence/format_version.h"

namespace Kel::Testing::Flow {

using namespace Kel;
using namespace Kel::Base;
using Kel::F2d::TKELFlowType;
using Kel::Types::TKELItemType;

using HostFlow = Kel::Testing::Counted<TLVXBaseFlow>;

class HostDocument : public Kel::Testing::HostDocumentBase {
protected:
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        return kind == TKELItemType::itFlow ? CreateItem<HostFlow>() : nullptr;
    }
};

// A shape of the given type between two corners (base units).
inline HostFlow* MakeFlow(HostDocument& doc, TKELFlowType type, Types::TKELPto a, Types::TKELPto b) {
    auto* flow = doc.CreateItem<HostFlow>();
    flow->AssignPoints(std::vector<Types::TKELPto>{a, b});
    flow->SetFlowType(type);
    flow->UpdateBounds();
    return flow;
}

inline constexpr TKELFlowType kAllTypes[] = {
    TKELFlowType::ftTerminator,  TKELFlowType::ftProcess,         TKELFlowType::ftDocument,
    TKELFlowType::ftMultiDocument, TKELFlowType::ftDecision,      TKELFlowType::ftData,
    TKELFlowType::ftDatabase,    TKELFlowType::ftPredefined,      TKELFlowType::ftManualInput,
    TKELFlowType::ftManualOperation, TKELFlowType::ftPreparation, TKELFlowType::ftEllipse,
    TKELFlowType::ftStart,       TKELFlowType::ftStep,            TKELFlowType::ftEnd,
};

}  // namespace Kel::Testing::Flow
