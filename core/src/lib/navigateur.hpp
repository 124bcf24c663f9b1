// Opens an address in the user's browser, outside the program's window.
#pragma once

#include <string>

namespace hd {

// $BROWSER when set to valid UTF-8 (the whole value names the program, the address is its
// only argument), else the desktop's default handler. Neither waited for nor watched.
// False when the program could not be started.
bool ouvrir_navigateur(const std::string& adresse);

}  // namespace hd
