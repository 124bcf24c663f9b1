// Test helper: the journal that faux-navigateur appends one JSON line to at each start.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "commandes/commande.hpp"

namespace hd::test {

// The journal's lines once there are `n` of them, or what there is after `attente`.
inline std::vector<Json> lignes_journal(const std::filesystem::path& journal, std::size_t n,
                                        std::chrono::milliseconds attente = std::chrono::seconds(20)) {
  auto limite = std::chrono::steady_clock::now() + attente;
  for (;;) {
    std::vector<Json> lignes;
    std::ifstream flux(journal);
    for (std::string ligne; std::getline(flux, ligne);) {
      Json lu = Json::parse(ligne, nullptr, false);
      if (!lu.is_discarded()) lignes.push_back(std::move(lu));
    }
    if (lignes.size() >= n || std::chrono::steady_clock::now() >= limite) return lignes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace hd::test
