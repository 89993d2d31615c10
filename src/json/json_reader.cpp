/*
 * Parses JSON text through nlohmann's SAX interface with a builder that keeps a stack of open
 * containers. The stack lets too-deep nesting be refused as it is reached, and lets repeated
 * object keys be found through a per-object hash index once an object is large. Each container
 * event pushes or pops a frame, each key chooses the slot the next value fills, and each scalar is
 * written where Target points. ReadJson turns the builder's recorded state into exceptions, and
 * ReadJsonOrDiscarded turns those into a discarded value.
 */
#include "json/json_reader.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kel::Json {

EKELJsonTooDeep::EKELJsonTooDeep(std::size_t maxDepth, std::size_t position)
    : EKELJsonError("JSON is nested deeper than " + std::to_string(maxDepth) + " levels", position) {}

EKELJsonTooDeep::~EKELJsonTooDeep() = default;

namespace {

using TObject = TJsonValue::object_t;
using TMembers = TObject::Container;

// Objects up to this many members find a repeated key by a scan, which is
// cheaper than hashing for the small objects nearly every text consists of.
constexpr std::size_t kScanMembers = 16;

class TBuilder {
public:
    TBuilder(const TJsonReadOptions& options, TJsonValue& root) : fOptions(options), fRoot(root) {}

    bool null() { return Put(TJsonValue(nullptr)); }
    bool boolean(bool value) { return Put(TJsonValue(value)); }
    bool number_integer(TJsonValue::number_integer_t value) { return Put(TJsonValue(value)); }
    bool number_unsigned(TJsonValue::number_unsigned_t value) { return Put(TJsonValue(value)); }
    // The key is reported only when the innermost open container is an object; inside arrays and
    // at the top level an empty view is passed. Depth is the frame count, so a number directly in
    // the top-level object gets 1.
    bool number_float(TJsonValue::number_float_t value, const std::string& text) {
        if (fOptions.onInexactNumber) {
            const std::string_view key = !fFrames.empty() && fFrames.back().value->is_object()
                                             ? std::string_view(fFrames.back().key)
                                             : std::string_view();
            if (auto replacement = fOptions.onInexactNumber(fFrames.size(), key, text))
                return Put(std::move(*replacement));
        }
        return Put(TJsonValue(value));
    }
    bool string(std::string& value) { return Put(TJsonValue(std::move(value))); }
    bool binary(TJsonValue::binary_t& value) { return Put(TJsonValue::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(TJsonValue::object()); }
    bool start_array(std::size_t) { return Open(TJsonValue::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // A repeated key reuses the earlier member's slot, so the later value overwrites it and the
    // member keeps its first position. A new key is appended with a null value.
    bool key(std::string& name) {
        TFrame& frame = fFrames.back();
        TMembers& members = frame.value->get_ref<TObject&>();
        // Only a caller that looks at numbers needs to know their key.
        if (fOptions.onInexactNumber) frame.key = name;
        frame.slot = Existing(frame, members, name);
        if (!frame.slot) {
            // members.size() is read before the emplace_back, so it is the new member's index.
            if (frame.index) frame.index->emplace(name, members.size());
            members.emplace_back(std::move(name), nullptr);
            frame.slot = &members.back().second;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        fError = "Invalid JSON at byte " + std::to_string(position) + ": " + e.what();
        fErrorPosition = position;
        return false;
    }

    bool TooDeep() const { return fTooDeep; }
    const std::string& Error() const { return fError; }
    std::size_t ErrorPosition() const { return fErrorPosition; }

private:
    struct TFrame {
        TJsonValue* value;
        TJsonValue* slot = nullptr;  // where the next member's value goes
        std::string key;  // kept only for onInexactNumber
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    // Below kScanMembers members this scans linearly. The first lookup at or above that size
    // builds the index from every existing member, and from then on key() keeps it current, so
    // each later lookup is one hash find.
    static TJsonValue* Existing(TFrame& frame, TMembers& members, const std::string& name) {
        if (!frame.index) {
            if (members.size() < kScanMembers) {
                for (auto& member : members)
                    if (member.first == name) return &member.second;
                return nullptr;
            }
            frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            frame.index->reserve(members.size() * 2);
            for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(members[i].first, i);
        }
        const auto found = frame.index->find(name);
        return found == frame.index->end() ? nullptr : &members[found->second].second;
    }

    // Where a finished value goes: the root, the end of the open array, or
    // the member of the open object whose key came last.
    TJsonValue* Target() {
        if (fFrames.empty()) return &fRoot;
        TFrame& frame = fFrames.back();
        if (frame.value->is_array()) {
            frame.value->get_ref<TJsonValue::array_t&>().emplace_back();
            return &frame.value->back();
        }
        return frame.slot;
    }

    bool Put(TJsonValue&& value) {
        *Target() = std::move(value);
        return true;
    }

    bool Open(TJsonValue&& empty) {
        // Checked before the value is placed, so with maxDepth 256 the 257th nested opening fails
        // and the parse stops with fTooDeep set.
        if (fFrames.size() >= fOptions.maxDepth) {
            fTooDeep = true;
            return false;
        }
        TJsonValue* target = Target();
        *target = std::move(empty);
        // The frame points into the parent container's storage. This stays valid because SAX
        // events nest: the parent only grows again after this frame is popped.
        fFrames.push_back(TFrame{target, nullptr, {}, nullptr});
        return true;
    }

    bool Close() {
        fFrames.pop_back();
        return true;
    }

    const TJsonReadOptions& fOptions;
    TJsonValue& fRoot;
    std::vector<TFrame> fFrames;
    bool fTooDeep = false;
    std::string fError;
    std::size_t fErrorPosition = 0;
};

}  // namespace

TJsonValue ReadJson(std::string_view text, const TJsonReadOptions& options) {
    TJsonValue root;
    TBuilder builder(options, root);
    const bool ok = TJsonValue::sax_parse(text.begin(), text.end(), &builder);
    // Depth is tested before ok because the parser also returns false when Open refuses; the
    // position given is 0.
    if (builder.TooDeep()) throw EKELJsonTooDeep(options.maxDepth, 0);
    if (!ok) {
        // A failure that never went through parse_error gets a generic message at position 0.
        if (builder.Error().empty()) throw EKELJsonError("Invalid JSON", 0);
        throw EKELJsonError(builder.Error(), builder.ErrorPosition());
    }
    return root;
}

// Any exception from ReadJson, including EKELJsonTooDeep under the default limit, becomes a
// discarded value, so callers test is_discarded() instead of catching.
TJsonValue ReadJsonOrDiscarded(std::string_view text) noexcept {
    try {
        return ReadJson(text);
    } catch (...) {
        return TJsonValue(TJsonValue::value_t::discarded);
    }
}

}  // namespace Kel::Json
