// Common main of the test programs: brings the framework's units up in
// order before the tests and down after them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"

int main(int argc, char** argv) {
  // Cairo's own text sees only the project's pinned fonts.
  setenv("FONTCONFIG_FILE", OLVAR_BINARY_DIR "/fonts/fonts.conf", 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new OlvarTestEnvironment);
  return RUN_ALL_TESTS();
}
