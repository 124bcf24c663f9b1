// Inputs that begin with an HTTP status: three digits, then the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct StatutDevant {
  long statut;
  std::string_view reste;
};

// nullopt when the input does not begin with three digits.
inline std::optional<StatutDevant> statut_devant(const std::uint8_t* octets, std::size_t taille) {
  if (taille < 3) return std::nullopt;
  long statut = 0;
  for (int i = 0; i < 3; ++i) {
    if (octets[i] < '0' || octets[i] > '9') return std::nullopt;
    statut = statut * 10 + (octets[i] - '0');
  }
  return StatutDevant{statut, std::string_view(reinterpret_cast<const char*>(octets) + 3, taille - 3)};
}
