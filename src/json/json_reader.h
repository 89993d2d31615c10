#pragma once

// Reading JSON text that comes from outside (files, requests, answers of
// other services) in time and memory linear in its size.
//
// The reader builds the same ordered values as the rest of the JSON layer,
// with two guarantees the plain parser lacks: nesting is refused beyond a
// depth limit before anything recurses over the value (copies, output and
// comparisons all recurse), and an object with many members is built in
// linear time (a repeated key still replaces the earlier value in place, as
// the plain parser does, but is found through a hash index instead of a scan
// of every member before it).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/export.h"
#include "json/json.h"

namespace Kel::Json {

// Far deeper than any document or request of ours; shallow enough that a
// recursive walk over the value cannot exhaust a worker thread's stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Raised for text nested deeper than the limit.
class LAVIX_API EKELJsonTooDeep : public EKELJsonError {
public:
    EKELJsonTooDeep(std::size_t maxDepth, std::size_t position);
    ~EKELJsonTooDeep() override;
};

struct TJsonReadOptions {
    std::size_t maxDepth = kMaxJsonDepth;
    // Called for every number that is not an exact integer (a fraction, an
    // exponent, or an integer beyond 64 bits) with the member's depth
    // (1 inside the top-level object or array), its key ("" in arrays) and
    // the number as written. A value returned replaces the number; nullopt
    // keeps it as a double. Lets a caller keep a number's exact text.
    std::function<std::optional<TJsonValue>(std::size_t depth, std::string_view key, std::string_view text)>
        onInexactNumber;
};

// Parses any JSON value; raises EKELJsonError (EKELJsonTooDeep for nesting).
LAVIX_API TJsonValue ReadJson(std::string_view text, const TJsonReadOptions& options = {});
// The same, but text that cannot be read gives a discarded value.
LAVIX_API TJsonValue ReadJsonOrDiscarded(std::string_view text) noexcept;

}  // namespace Kel::Json
