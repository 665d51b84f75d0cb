// A virtual X display for the tests of the desktop backend: an Xvfb server
// of its own (a free display number, its frame buffer in a file), DISPLAY
// pointing at it and OLVAR_HEADLESS lifted while the object lives, input through xdotool, screenshots
// read from the frame buffer. Started() is false (and Why() says why) where
// the server cannot run; the tests then skip and say so, except in CI,
// where they fail (OLVAR_REQUIRE_DISPLAY).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TZvVirtualDisplay {
 public:
  TZvVirtualDisplay(int AWidth = 1280, int AHeight = 1024);
  ~TZvVirtualDisplay();
  TZvVirtualDisplay(const TZvVirtualDisplay&) = delete;
  TZvVirtualDisplay& operator=(const TZvVirtualDisplay&) = delete;

  bool Started() const { return fPid > 0; }
  const std::string& Why() const { return fWhy; }
  const std::string& Name() const { return fName; }

  // Runs xdotool with the arguments on this display and waits for it;
  // its exit status (and what it printed into AOutput).
  int Xdotool(const std::vector<std::string>& AArgs, std::string* AOutput = nullptr) const;
  // Runs another X program (AArgs[0], found on the path) on this display
  // and waits for it: AInput as its standard input, its standard output
  // into AOutput (both optional); its exit status, -1 when it cannot run.
  int Program(const std::vector<std::string>& AArgs, const std::string* AInput = nullptr,
              std::string* AOutput = nullptr) const;
  // The X windows (their ids) whose name matches APattern.
  std::vector<unsigned long> WindowsNamed(const std::string& APattern) const;
  // A property of an X window as the display holds it: the name of its
  // type ("UTF8_STRING", "STRING", "CARDINAL") and its bytes (32-bit items
  // as the client library hands them: one long each); nullopt when unset.
  struct TProperty {
    std::string Type;
    int Format = 0;
    std::vector<unsigned char> Bytes;
    std::vector<long> Items;
  };
  std::optional<TProperty> Property(unsigned long AWindow, const std::string& AName) const;
  // The screen's pixels in the rectangle (0x00RRGGBB, row by row); empty
  // when the frame buffer cannot be read.
  std::vector<uint32_t> Screenshot(int X, int Y, int W, int H) const;

  // The pattern xdotool's --name finds a window titled ATitle (UTF-8) by:
  // the title as the window manager's hint carries it is in the display's
  // own encoding, so each run of characters outside ASCII matches any
  // bytes there.
  static std::string TitlePattern(const std::string& ATitle);
  // Runs AInput on a thread of its own (the test's thread runs the modal
  // loop meanwhile) after waiting up to ATimeoutMs for a window whose name
  // matches APattern to show; Join waits for it.
  void ActWhenShown(const std::string& APattern, std::function<void()> AInput, int ATimeoutMs = 10000);
  void Join();

 private:
  pid_t fPid = -1;
  std::string fName, fWhy, fDir;
  std::optional<std::string> fSavedDisplay, fSavedWayland, fSavedHeadless;
  std::thread fActor;
};

// In a test or a fixture's SetUp: without the display the test reports
// skipped with the reason, except in CI, where it fails: a screen test
// that never ran must not read as passed there.
#define OLVAR_REQUIRE_DISPLAY(ADisplay)                                                              \
  do {                                                                                              \
    if (!(ADisplay).Started()) {                                                                    \
      const char* ci = std::getenv("CI");                                                           \
      if (ci && std::string(ci) == "true") FAIL() << "no virtual display: " << (ADisplay).Why();    \
      GTEST_SKIP() << "no virtual display: " << (ADisplay).Why();                                   \
    }                                                                                               \
  } while (0)
