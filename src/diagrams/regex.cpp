#define PCRE2_CODE_UNIT_WIDTH 8
#include "diagrams/regex.h"

#include <pcre2.h>

#include <cstdint>
#include <stdexcept>

namespace Kel::Diagramparsers::detail {

namespace {

// Generous for the line-sized subjects of diagram text, small enough that a
// pathological backtracking pattern gives up in milliseconds.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr std::uint32_t kHeapLimitKiB = 20 * 1024;

// One match context with the limits for every pattern. PCRE2 allows a context
// to be shared between threads as long as nobody changes it.
pcre2_match_context* LimitedContext() {
    static pcre2_match_context* const context = [] {
        pcre2_match_context* c = pcre2_match_context_create(nullptr);
        if (c != nullptr) {
            pcre2_set_match_limit(c, kMatchLimit);
            pcre2_set_depth_limit(c, kDepthLimit);
            pcre2_set_heap_limit(c, kHeapLimitKiB);
        }
        return c;
    }();
    return context;
}

pcre2_code* Code(void* aCode) { return static_cast<pcre2_code*>(aCode); }

struct TMatchData {
    explicit TMatchData(const pcre2_code* aCode)
        : data(pcre2_match_data_create_from_pattern(aCode, nullptr)) {}
    ~TMatchData() { pcre2_match_data_free(data); }
    TMatchData(const TMatchData&) = delete;
    TMatchData& operator=(const TMatchData&) = delete;
    pcre2_match_data* data;
};

// Length of the UTF-8 sequence starting at aText[aPos], at least 1, so that a
// search after an empty match steps over whole characters.
std::size_t CharLength(std::string_view aText, std::size_t aPos) {
    const auto lead = static_cast<unsigned char>(aText[aPos]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return aPos + n <= aText.size() ? n : 1;
}

}  // namespace

bool TRegexMatch::Matched(int aGroup) const {
    return aGroup >= 0 && aGroup < GroupCount() &&
           fOffsets[static_cast<std::size_t>(aGroup) * 2] != std::string_view::npos;
}

std::string_view TRegexMatch::Group(int aGroup) const {
    if (!Matched(aGroup)) return {};
    const std::size_t start = fOffsets[static_cast<std::size_t>(aGroup) * 2];
    return fSubject.substr(start, fOffsets[static_cast<std::size_t>(aGroup) * 2 + 1] - start);
}

std::size_t TRegexMatch::Start(int aGroup) const {
    return Matched(aGroup) ? fOffsets[static_cast<std::size_t>(aGroup) * 2] : std::string_view::npos;
}

std::size_t TRegexMatch::End(int aGroup) const {
    return Matched(aGroup) ? fOffsets[static_cast<std::size_t>(aGroup) * 2 + 1]
                           : std::string_view::npos;
}

TRegex::TRegex(std::string_view aPattern, unsigned aOptions) {
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (aOptions & IgnoreCase) options |= PCRE2_CASELESS;
    if (aOptions & DotAll) options |= PCRE2_DOTALL;
    // A pattern anchored at the start is tried once; PCRE2's start-up scan for
    // a code unit the match requires would still read the whole subject on
    // every call, which makes reading a long line piece by piece quadratic.
    if (aPattern.starts_with('^')) options |= PCRE2_NO_START_OPTIMIZE;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(aPattern.data()), aPattern.size(),
                                     options, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(error, buffer, sizeof buffer);
        throw std::logic_error("regular expression \"" + std::string(aPattern) + "\" at offset " +
                               std::to_string(errorOffset) + ": " +
                               reinterpret_cast<const char*>(buffer));
    }
    // Without JIT support the interpreter runs the same pattern, only slower.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    fCode = code;
}

TRegex::~TRegex() { pcre2_code_free(Code(fCode)); }

bool TRegex::Search(std::string_view aSubject, TRegexMatch* aMatch, std::size_t aStart) const {
    if (aStart > aSubject.size()) return false;
    TMatchData match(Code(fCode));
    if (match.data == nullptr) return false;
    const int rc = pcre2_match(Code(fCode), reinterpret_cast<PCRE2_SPTR>(aSubject.data()),
                               aSubject.size(), aStart, 0, match.data, LimitedContext());
    // Negative codes are "no match" or a limit or a resource failure: all mean
    // the pattern does not apply to this text.
    if (rc < 0) return false;
    if (aMatch != nullptr) {
        const std::uint32_t pairs = pcre2_get_ovector_count(match.data);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
        aMatch->fSubject = aSubject;
        aMatch->fOffsets.assign(static_cast<std::size_t>(pairs) * 2, std::string_view::npos);
        for (std::uint32_t i = 0; i < pairs * 2; ++i)
            if (ovector[i] != PCRE2_UNSET) aMatch->fOffsets[i] = ovector[i];
        // Groups beyond the highest one set are reported unset by PCRE2 only
        // for rc > 0; clear them explicitly so a reused match object is clean.
        for (std::size_t i = static_cast<std::size_t>(rc) * 2; i < aMatch->fOffsets.size(); ++i)
            aMatch->fOffsets[i] = std::string_view::npos;
    }
    return true;
}

std::string TRegex::ReplaceAll(std::string_view aSubject, std::string_view aReplacement) const {
    std::string result;
    std::size_t copied = 0;
    std::size_t from = 0;
    TRegexMatch match;
    while (from <= aSubject.size() && Search(aSubject, &match, from)) {
        const std::size_t start = match.Start(0);
        const std::size_t end = match.End(0);
        result.append(aSubject.substr(copied, start - copied));
        result.append(aReplacement);
        copied = end;
        if (end == start) {
            if (end >= aSubject.size()) break;
            const std::size_t step = CharLength(aSubject, end);
            result.append(aSubject.substr(end, step));
            copied = end + step;
            from = copied;
        } else {
            from = end;
        }
    }
    if (copied < aSubject.size()) result.append(aSubject.substr(copied));
    return result;
}

}  // namespace Kel::Diagramparsers::detail
