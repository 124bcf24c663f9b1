// The system's error codes in the program's voice.
#pragma once

#include <string>

namespace hd {

// A short French text naming the cause for the codes a player can act on (a file where a folder
// should be, no right, a full disk...), the system's own text for the others.
std::string texte_errno(int code);

}  // namespace hd
