// How the C library's allocator of the window program and of the web view's processes gives
// memory back: set in the environment by the launcher, read by each process as it starts.
#pragma once

#include <string>

namespace hd {

inline constexpr const char* kVariableReglagesMalloc = "GLIBC_TUNABLES";

// The value to give GLIBC_TUNABLES, from the one the user's environment holds (null when none):
// theirs, with a trim threshold of our own unless they chose one.
std::string reglages_malloc(const char* existants);

}  // namespace hd
