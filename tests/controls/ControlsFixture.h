// A clean window layer and style engine for each test, a custom style of
// the test's own, and controls that record the messages they receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "TestStyle.h"
#include "Themes.h"

inline void ZvResetStyles() {
  TStyleManager::SetStyle(nullptr);
  TStyleManager::SetSystemStyleEnabled(false);
  ZvClearStyleDrawLog();
}

// Moves the focus to ANext as a click would: the control left raises no
// error (a value it cannot store, say) and the focus arrives.
inline void ExpectFocusMovesTo(TWinControl* ANext) {
  EXPECT_NO_THROW({
    ANext->SetFocus();
    ZvPump();
  });
  EXPECT_TRUE(ANext->Focused());
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvResetHeadless();
    ZvResetStyles();
  }
  void TearDown() override {
    ZvResetStyles();
    ZvResetHeadless();
  }
};

using TSeenMessages = std::vector<std::pair<UINT, std::string>>;

// The names of the controls that took AMsg, in order; the record is cleared.
inline std::string Taken(TSeenMessages& ASeen, UINT AMsg) {
  std::string r;
  for (auto& [m, n] : ASeen)
    if (m == AMsg) r += (r.empty() ? "" : " ") + n;
  ASeen.clear();
  return r;
}

template <class Base>
class TNamedRecorderOf : public Base {
 public:
  TNamedRecorderOf(TComponent* AOwner, const UnicodeString& AName, TSeenMessages* ASeen)
      : Base(AOwner), fSeen(ASeen) {
    this->SetName(AName);
  }
  void WndProc(TMessage& M) override {
    fSeen->emplace_back(M.Msg, U8(this->Name()));
    Base::WndProc(M);
  }

 private:
  TSeenMessages* fSeen;
};
using TNamedForm = TNamedRecorderOf<TForm>;
using TNamedControl = TNamedRecorderOf<TCustomControl>;
