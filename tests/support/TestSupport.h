#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SysUtils.h"
#include "UnitInit.h"

// Defined where the thread checker watches the test program (gcc and clang
// each say so in a way of their own).
#if defined(__SANITIZE_THREAD__)
#define OLVAR_THREAD_CHECKED
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OLVAR_THREAD_CHECKED
#endif
#endif

// Runs the unit initializations once for the test program.
class OlvarTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitializeUnits(); }
  void TearDown() override { FinalizeUnits(); }
};

// Readable UTF-16 in assertion messages.
inline std::string S8(const UnicodeString& s) { return StringToUTF8(s); }

// Expects `stmt` to raise E with exactly the message `msg`.
#define EXPECT_RAISES(stmt, E, msg)                                              \
  do {                                                                           \
    bool raised_ = false;                                                        \
    try {                                                                        \
      stmt;                                                                      \
    } catch (const E& e_) {                                                      \
      raised_ = true;                                                            \
      EXPECT_EQ(StringToUTF8(e_.Message()), StringToUTF8(UnicodeString(msg)));   \
    }                                                                            \
    EXPECT_TRUE(raised_) << "expected " #E;                                      \
  } while (0)


// The message of what AProc raises; "(nothing raised)" when it returns.
inline UnicodeString RaisedMessage(const std::function<void()>& AProc) {
  try {
    AProc();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(nothing raised)";
}
