#pragma once

#include <stdexcept>
#include <string>

#include "core/export.h"

namespace Kel {

// The one base of every exception the library raises. Catching EKELError
// catches all of them; the message is always meant for a person.
class LAVIX_API EKELError : public std::runtime_error {
public:
    explicit EKELError(const std::string& message);
    ~EKELError() override;
};

}  // namespace Kel
