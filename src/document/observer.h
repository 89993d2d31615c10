#pragma once

#include <cstdint>
#include <string>

#include "core/enums.h"

namespace Kel::Base {

// The payload sent with a change notification; unlisted fields stay zero.
struct TKEChangeValue {
    std::int64_t fInt1 = 0;
    std::int64_t fInt2 = 0;
    float fSing = 0;
    bool fBool = false;
    std::string fStr;
};

// A view of the document (editor, inspector, preview, symbol editor).
// Observers are not owned by the document: the host attaches them and must
// detach them before it destroys them.
class IKEObserver {
public:
    virtual ~IKEObserver() = default;
    virtual Types::TKEDestUpdate GetDestination() const = 0;
    virtual void Changed(Types::TKEChange change, const TKEChangeValue& value) = 0;
};

}  // namespace Kel::Base
