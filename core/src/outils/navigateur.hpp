// Opens an address in the user's browser, outside the program's window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// The program a name stands for: a name with a "/" as it is, else the first match on PATH;
// nullopt when it is not an executable file.
std::optional<std::string> chemin_executable(std::string_view nom);

// Starts argv[0] with the rest as its arguments, through no shell, and does not wait for it:
// standard input and output on /dev/null, no descriptor of ours inherited beyond the standard
// error (a browser must not keep our listening sockets), never left a zombie. False when it
// cannot be started.
bool lancer_detache(const std::vector<std::string>& argv);

// $BROWSER when set to valid UTF-8 (the whole value names the program, the address is its
// only argument), else the desktop's default handler. False when it could not be started.
bool ouvrir_navigateur(std::string_view adresse);

}  // namespace hd
