#pragma once

// A PDF document written page by page: each page is an SVG document drawn
// by librsvg onto cairo's PDF surface, so texts stay text and paths stay
// vectors. The file appears only when Finish succeeds; until then it is a
// temporary file beside it, removed on failure.

#include <memory>
#include <string>

#include "core/errors.h"

namespace Kel::Host {

class EHostPdfError : public EKELError {
public:
    using EKELError::EKELError;
    ~EHostPdfError() override;
};

class TPdfPages {
public:
    // Page size in millimetres.
    TPdfPages(const std::string& fileName, double widthMM, double heightMM);
    ~TPdfPages();
    TPdfPages(const TPdfPages&) = delete;
    TPdfPages& operator=(const TPdfPages&) = delete;

    void AddPage(const std::string& svg);
    // Completes the file and moves it into place.
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> fState;
};

}  // namespace Kel::Host
