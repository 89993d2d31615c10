#pragma once

// Symbols are hidden by default; LAVIX_API marks what the shared library exports.
#if defined(_WIN32)
#  if defined(LAVIX_BUILDING)
#    define LAVIX_API __declspec(dllexport)
#  else
#    define LAVIX_API __declspec(dllimport)
#  endif
#else
#  define LAVIX_API __attribute__((visibility("default")))
#endif
