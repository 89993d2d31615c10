#pragma once

// Runs work that may recurse deeply (Graphviz's layout follows long chains
// of nodes recursively) on a thread with a stack of the given size, and
// waits for it. An exception thrown by the work is raised again here.

#include <cstddef>
#include <functional>

namespace Kel::Host {

void RunWithStack(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace Kel::Host
