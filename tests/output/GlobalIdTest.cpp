// GlobalIds made from content: 22 characters of the IFC alphabet carrying
// 128 bits, the same for the same content and role, different otherwise.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OutputLib/GlobalId.h"

namespace {

const std::string kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

TEST(GlobalIdTest, IdsAreValidStableAndDistinct) {
  const output::GlobalIdMaker maker("<Korrin>document</Korrin>");
  const output::GlobalIdMaker same("<Korrin>document</Korrin>");
  const output::GlobalIdMaker other("<Korrin>document!</Korrin>");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string role = "port " + std::to_string(i);
    const std::string id = maker.Make(role);
    ASSERT_EQ(id.size(), 22u);
    // 128 bits in 132: the first character carries the top two.
    EXPECT_NE(std::string("0123").find(id[0]), std::string::npos) << id;
    EXPECT_EQ(id.find_first_not_of(kAlphabet), std::string::npos) << id;
    EXPECT_EQ(same.Make(role), id);
    EXPECT_NE(other.Make(role), id);
    seen.insert(id);
    seen.insert(other.Make(role));
  }
  EXPECT_EQ(seen.size(), 4000u);
}

}  // namespace
