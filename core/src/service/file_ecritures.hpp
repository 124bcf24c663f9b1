// The keys that keep a save's writes in order: two saves of one adventure made 400 ms apart
// must reach the service first in, first sent, or the older one overwrites the newer.
#pragma once

#include <string>

#include "commandes/commande.hpp"

namespace hd {

// `ecrire_dex`: one queue per adventure ("profil"; absent or null is the default adventure's).
std::string file_ecriture_dex(const Json& arguments);

// `carte_ecrire`: the account has one trainer card, so one queue.
std::string file_ecriture_carte(const Json& arguments);

}  // namespace hd
