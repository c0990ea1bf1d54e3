#include "economy/EconomyTypes.h"

#include <gtest/gtest.h>

#include "engine/content/Reflection.h"

namespace vorn {
namespace {

TEST(EconomyTypes, RegistersTheItemJumper) {
  engine::TypeRegistry reg;
  RegisterEconomyTypes(reg);
  EXPECT_NE(reg.FindByName("ItemJumper"), nullptr);
}

}  // namespace
}  // namespace vorn
