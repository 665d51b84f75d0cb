// Common main of the test programs: brings the framework's units up in
// order before the tests and down after them.
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new OlvarTestEnvironment);
  return RUN_ALL_TESTS();
}
