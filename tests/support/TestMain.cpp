// Common main of the test programs: brings the framework's units up in
// order before the tests and down after them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "uZvWaitWinManager.h"

namespace {

// The component layer's start makes the wait form the main thread's
// default board, as the module's users see it. Tests get a manager without
// a board, as the core alone has it, so a wait window started in any test
// opens no form; the boards' own tests install the form board themselves.
class OlvarTestMainEnvironment : public OlvarTestEnvironment {
 public:
  void SetUp() override {
    OlvarTestEnvironment::SetUp();
    ZvWaitWinManager().SetDefaultWaitWinBoard(nullptr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Cairo's own text sees only the project's pinned fonts.
  setenv("FONTCONFIG_FILE", OLVAR_BINARY_DIR "/fonts/fonts.conf", 1);
  // A developer's desktop gets no windows from the tests: only those on a
  // virtual display of their own (TZvVirtualDisplay) lift this.
  setenv("OLVAR_HEADLESS", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new OlvarTestMainEnvironment);
  return RUN_ALL_TESTS();
}
