#pragma once

// One undo step for an editing command: an update bracket opened only when
// the caller has not opened one (brackets do not nest: an inner end would
// close the caller's bracket too).

#include <optional>

#include "document/base_label.h"
#include "document/brackets.h"

namespace Kel::Base {

class TOwnUpdateBracket {
public:
    explicit TOwnUpdateBracket(TLVXBaseLabel& document) {
        if (!document.HasState(Types::TLavixState::lsUpdating)) fBracket.emplace(document);
    }

private:
    std::optional<TUpdateBracket> fBracket;
};

}  // namespace Kel::Base
