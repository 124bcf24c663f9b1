#include "demarrage/reglages_malloc.hpp"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(ReglagesMalloc, AjouteLeSeuilSansToucherAuxReglagesDeLUtilisateur) {
  struct Cas {
    const char* existants;
    const char* attendu;
  };
  const Cas kCas[] = {
      {nullptr, "glibc.malloc.trim_threshold=131072"},
      {"", "glibc.malloc.trim_threshold=131072"},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.trim_threshold=131072"},
      {"glibc.malloc.arena_max=2:", "glibc.malloc.arena_max=2:glibc.malloc.trim_threshold=131072"},
      // Their own threshold, wherever it stands, is kept as it is.
      {"glibc.malloc.trim_threshold=0", "glibc.malloc.trim_threshold=0"},
      {"glibc.mem.tagging=1:glibc.malloc.trim_threshold=4096:glibc.malloc.arena_max=1",
       "glibc.mem.tagging=1:glibc.malloc.trim_threshold=4096:glibc.malloc.arena_max=1"},
      // A name that only begins like it is another tunable.
      {"glibc.malloc.trim_threshold_x=1", "glibc.malloc.trim_threshold_x=1:glibc.malloc.trim_threshold=131072"},
      {"xglibc.malloc.trim_threshold=1", "xglibc.malloc.trim_threshold=1:glibc.malloc.trim_threshold=131072"},
  };
  for (const auto& c : kCas) {
    SCOPED_TRACE(c.existants ? c.existants : "(absent)");
    EXPECT_EQ(reglages_malloc(c.existants), c.attendu);
  }
}

}  // namespace
}  // namespace hd
