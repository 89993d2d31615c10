#pragma once

// For tests that prove numbers never follow the locale: a guard that puts
// the C and C++ global locales back however the test ends, and a C++
// locale facet whose numbers use a comma and group thousands, built in the
// test so that it exists on every machine.

#include <clocale>
#include <locale>
#include <string>

namespace Kel::Testing {

class TLocaleGuard {
public:
    TLocaleGuard() : fCxx(std::locale()) {
        const char* c = std::setlocale(LC_ALL, nullptr);
        fC = c ? c : "C";
    }
    ~TLocaleGuard() {
        std::setlocale(LC_ALL, fC.c_str());
        std::locale::global(fCxx);
    }
    TLocaleGuard(const TLocaleGuard&) = delete;
    TLocaleGuard& operator=(const TLocaleGuard&) = delete;

private:
    std::string fC;
    std::locale fCxx;
};

struct TCommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace Kel::Testing
