// The shell's own scripts, injected into the page before its own scripts run.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace hd {

struct ScriptPage {
  std::string_view nom;  // file name without ".js"
  std::string_view texte;
};

// Generated at build time from application/scripts_globaux/, sorted by name.
std::span<const ScriptPage> scripts_page_embarques();

// The five scripts that build the page's global object, in injection order.
std::vector<std::string_view> scripts_globaux();
// The carrier between the page and the core's message handler, run in a script world of its own.
std::string_view script_canal_isole();
// The notification service's replacement of the page's Notification.
std::string_view script_cale_notification();
// Tells the page that the system's package manager updates this copy.
std::string_view script_mises_a_jour_par_le_systeme();

}  // namespace hd
