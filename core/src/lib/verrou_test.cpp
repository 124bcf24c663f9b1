/*
 * Checks that a holder leaving by an exception poisons the lock for later takers, while ordinary
 * use leaves it free to take again.
 */
#include "lib/verrou.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hd {
namespace {

TEST(Verrouille, UnDetenteurQuiEchoueEmpoisonne) {
  Verrouille<int> v(1);
  **v.prendre() = 2;
  EXPECT_EQ(**v.prendre(), 2);
  EXPECT_THROW(
      {
        auto acces = v.prendre();
        **acces = 3;
        throw std::runtime_error("échec en tenant le verrou");
      },
      std::runtime_error);
  EXPECT_TRUE(v.empoisonne());
  EXPECT_FALSE(v.prendre());
}

}  // namespace
}  // namespace hd
