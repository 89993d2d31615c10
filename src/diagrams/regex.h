#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A small wrapper over PCRE2 shared by the diagram parsers. Patterns are
// compiled in UTF mode (with Unicode properties, so \w and \b know letters of
// every script), JIT-compiled where the platform allows, and matched with
// limits that stop any pattern from running away on hostile input: a match
// that hits a limit simply counts as no match. A compiled TRegex is immutable
// and may be used from several threads at once; keep each one in a
// function-local static so it is compiled once per process:
//
//   static const TRegex kHeader(R"(^graph\s*(TD|LR)?\s*$)", TRegex::IgnoreCase);
//   TRegexMatch m;
//   if (kHeader.Search(line, &m)) use(m.Group(1));
namespace Kel::Diagramparsers::detail {

// The groups of one successful match, as views into the subject searched.
class TRegexMatch {
public:
    int GroupCount() const { return static_cast<int>(fOffsets.size() / 2); }
    bool Matched(int aGroup) const;
    std::string_view Group(int aGroup) const;  // empty when the group did not take part
    std::string Str(int aGroup) const { return std::string(Group(aGroup)); }
    std::size_t Start(int aGroup) const;       // offsets in the subject
    std::size_t End(int aGroup) const;

private:
    friend class TRegex;
    std::string_view fSubject;
    std::vector<std::size_t> fOffsets;  // start/end pairs; npos for unset groups
};

class TRegex {
public:
    enum Options : unsigned { None = 0, IgnoreCase = 1u << 0, DotAll = 1u << 1 };

    // A pattern that does not compile is a programming error: std::logic_error.
    explicit TRegex(std::string_view aPattern, unsigned aOptions = None);
    ~TRegex();
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    // Finds the first match at or after aStart (anchors such as ^ still see
    // the whole subject). Invalid UTF-8 in the subject never matches.
    bool Search(std::string_view aSubject, TRegexMatch* aMatch = nullptr,
                std::size_t aStart = 0) const;
    bool IsMatch(std::string_view aSubject) const { return Search(aSubject); }
    // Every non-overlapping match replaced by the literal aReplacement.
    std::string ReplaceAll(std::string_view aSubject, std::string_view aReplacement) const;

private:
    void* fCode = nullptr;  // pcre2_code_8, kept out of the header
};

}  // namespace Kel::Diagramparsers::detail
