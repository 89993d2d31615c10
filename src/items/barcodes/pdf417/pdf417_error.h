#pragma once

#include <string>

#include "core/errors.h"
#include "core/export.h"

namespace Kel::Pdf417 {

// Raised when a caller hands the encoder values no symbol can have.
class LAVIX_API EPdf417Error : public EKELError {
public:
    explicit EPdf417Error(const std::string& message);
    ~EPdf417Error() override;
};

}  // namespace Kel::Pdf417
