#pragma once

#include <string>

#include "core/errors.h"
#include "core/export.h"

namespace Kel::PathAnimation {

// Raised when an argument of the path animator lies outside its allowed
// range. The animator checks before it changes anything, so a caught error
// leaves the animator as it was.
class LAVIX_API EPathArgumentOutOfRange : public Kel::EKELArgumentOutOfRange {
public:
    explicit EPathArgumentOutOfRange(const std::string& message);
    ~EPathArgumentOutOfRange() override;
};

}  // namespace Kel::PathAnimation
