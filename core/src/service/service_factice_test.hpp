// Tests against the fake web service: it listens for the test's life and the core points at it.
#pragma once

#include <gtest/gtest.h>

#include "faux_service.hpp"
#include "outils/environnement_test.hpp"

namespace hd::test {

class AvecServiceFactice : public ::testing::Test {
 protected:
  faux::ServiceFactice service;
  VariableTemporaire api{"HATCHERYDEN_API", service.origine()};
};

}  // namespace hd::test
