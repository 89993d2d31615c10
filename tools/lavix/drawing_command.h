#pragma once

// What the drawing-file commands (new, info, convert, render) share: their
// exit codes and the mapping of failures to them.
//
//   0  done
//   1  the command line is wrong (unknown option, missing file name)
//   2  an input file is unusable, or an output file could not be written;
//      stderr then holds one line saying why.

#include <exception>
#include <ostream>
#include <span>
#include <string>

#include "core/errors.h"

namespace Kel::Tool::Drawing {

inline constexpr int kOk = 0;
inline constexpr int kUsageError = 1;
inline constexpr int kBadInput = 2;

// Runs the work of a command and turns every failure into one line on err.
template <class Work>
int Guarded(const char* command, std::ostream& err, Work&& work) {
    try {
        return work();
    } catch (const Kel::EKELError& e) {
        err << "lavix " << command << ": " << e.what() << "\n";
        return kBadInput;
    } catch (const std::bad_alloc&) {
        err << "lavix " << command << ": out of memory\n";
        return kBadInput;
    }
}

// `--help` or `-h` anywhere asks for the usage text and nothing else.
inline bool WantsHelp(std::span<const std::string> args) {
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

inline int Usage(const char* command, std::ostream& err, const std::string& problem, const char* usage) {
    err << "lavix " << command << ": " << problem << "\n" << usage;
    return kUsageError;
}

}  // namespace Kel::Tool::Drawing
