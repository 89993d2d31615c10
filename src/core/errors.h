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

// A value outside the range an operation accepts.
class LAVIX_API EKELArgumentOutOfRange : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELArgumentOutOfRange() override;
};

// An operation that cannot be done in the object's present state.
class LAVIX_API EKELInvalidOperation : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELInvalidOperation() override;
};

// An index outside a list.
class LAVIX_API EKELIndexError : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELIndexError() override;
};

// Something this build, or the host it runs in, does not provide (yet): an
// item kind that cannot be created, for one. The message names what.
class LAVIX_API EKELNotAvailable : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELNotAvailable() override;
};

}  // namespace Kel
