#pragma once

#include "core/errors.h"
#include "core/export.h"

namespace Kel::Geodata {

// A GPX or GML text that cannot be read as geodata, or a coordinate that
// cannot be converted. The message says which and where.
class LAVIX_API EKELConvertError : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELConvertError() override;
};

}  // namespace Kel::Geodata
