/*
 * Checks which failures poison the lock: an exception under exclusive access does, one under
 * shared access does not.
 */
#include "outils/verrou.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace hd {
namespace {

TEST(Verrou, UnDetenteurQuiEchoueEmpoisonneLeVerrou) {
  Verrou<std::string> v("avant");
  try {
    auto garde = v.prendre();
    ASSERT_TRUE(garde);
    **garde = "à moitié";
    // The guard is destroyed while this exception unwinds, and its destructor does the poisoning.
    throw std::runtime_error("échec");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(v.empoisonne());
  EXPECT_FALSE(v.prendre());
  EXPECT_FALSE(v.lire());
}

TEST(Verrou, UnUsageNormalOuUnLecteurQuiEchoueNEmpoisonnePas) {
  Verrou<int> v(1);
  // The guard ends with the if, freeing the lock before lire() needs it.
  if (auto g = v.prendre()) **g = 2;
  try {
    auto lecture = v.lire();
    throw std::runtime_error("échec");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(v.empoisonne());
  ASSERT_TRUE(v.lire());
  EXPECT_EQ(**v.lire(), 2);
  v.empoisonner();
  EXPECT_FALSE(v.prendre());
}

}  // namespace
}  // namespace hd
