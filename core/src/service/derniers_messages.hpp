// A conversation as the page draws it: the service answers every message it holds, the page
// shows the newest, so only those are read and sent across the channel.
#pragma once

#include <cstddef>
#include <string_view>

#include "commandes/commande.hpp"
#include "outils/resultat.hpp"

namespace hd {

// The reply `corps` with only the `derniers` newest of its "messages" and, in "plusAnciens", how
// many older ones it holds. The older ones are stepped over, not read: one never shown cannot
// make the conversation unreadable. A reply without a "messages" list is read whole, as it is.
Resultat<Json> lire_derniers_messages(std::string_view corps, std::size_t derniers);

}  // namespace hd
