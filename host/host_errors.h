#pragma once

// Errors of the reference host. Every one of them derives from EKELError, so
// a caller that catches the engine's errors catches the host's too.

#include <string>

#include "core/errors.h"

namespace Kel::Host {

// A drawing file that cannot be used: wrong format, damaged, or holding
// values no drawing can have.
class EHostFormatError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostFormatError() override;
};

// An item kind this host cannot create yet.
class EHostKindError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostKindError() override;
};

// The file system refused: a file that cannot be opened, read or written.
class EHostFileError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostFileError() override;
};

}  // namespace Kel::Host
