// Test entry point. Every test process works in a private directory: the
// settings store, the log file and temporary files never touch the user's
// own. The directory is removed when the process ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  korrin_test::PrivateDirectories dirs;
  return RUN_ALL_TESTS();
}
