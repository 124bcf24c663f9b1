// The system's error codes in the program's voice.
#pragma once

#include <exception>
#include <string>

namespace hd {

// A short French text naming the cause for the codes a player can act on (a file where a folder
// should be, no right, a full disk...), the system's own text for the others.
std::string texte_errno(int code);

// What a caught exception says to the player: our own program-fault texts as they are, a library's
// (the JSON reader's, the file system's, the allocator's) in French.
std::string texte_exception(const std::exception& e);

}  // namespace hd
