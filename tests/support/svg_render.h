#pragma once

// rsvg-convert as the oracle for SVG the items write: a document that it
// renders to a PNG is one a real viewer accepts.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace Kel::Testing {

inline bool HaveRenderer() { return std::system("rsvg-convert --version > /dev/null 2>&1") == 0; }

// Renders an SVG document with rsvg-convert; true when it produced a PNG.
// Whatever the renderer said on stderr goes to diagnostics.
inline bool Renders(const std::string& svg, const std::string& name, std::string& diagnostics) {
    const std::string dir = testing::TempDir();
    const std::string in = dir + name + ".svg";
    const std::string out = dir + name + ".png";
    const std::string err = dir + name + ".err";
    std::ofstream(in) << svg;
    std::remove(out.c_str());
    const int rc = std::system(("rsvg-convert -o '" + out + "' '" + in + "' 2> '" + err + "'").c_str());
    std::ifstream errors(err);
    diagnostics.assign(std::istreambuf_iterator<char>(errors), {});
    std::ifstream png(out, std::ios::binary);
    std::string head(8, '\0');
    png.read(head.data(), 8);
    return rc == 0 && png && head == "\x89PNG\r\n\x1a\n";
}

}  // namespace Kel::Testing
