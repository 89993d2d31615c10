// A program that uses the installed library the way an embedding host does.
#include <lavix/core/errors.h>
#include <lavix/core/version.h>

#include <cstdio>

int main() {
    try {
        throw Kel::EKELError("probe");
    } catch (const Kel::EKELError& e) {
        std::printf("lavix %s consumer ok (%s)\n", Kel::LibraryVersion(), e.what());
    }
    return 0;
}
