#pragma once

// Creating a kind the host does not implement raises EKELNotAvailable, and
// the message names the kind.

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"

namespace Kel::Testing {

template <class Create>
void ExpectNotAvailable(const std::string& kind, Create&& create) {
    try {
        create();
        ADD_FAILURE() << kind << " was created";
    } catch (const Kel::EKELNotAvailable& e) {
        EXPECT_NE(std::string(e.what()).find("item kind " + kind + " "), std::string::npos) << e.what();
    }
}

}  // namespace Kel::Testing
