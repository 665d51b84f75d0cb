// A clean window manager, screen and application for each test, and a
// window class of our own whose procedure records what it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Forms.h"

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ZvResetHeadless(); }
  void TearDown() override { ZvResetHeadless(); }

  // Names of the logged messages in order, "WM_X(name)" for those given.
  static std::string Trace(const std::map<UINT, std::string>& AKnown, const std::map<HWND, std::string>& ANames) {
    std::string r;
    for (auto& e : ZvMessageLog()) {
      auto k = AKnown.find(e.Msg);
      if (k == AKnown.end()) continue;
      auto n = ANames.find(e.Wnd);
      if (!r.empty()) r += " ";
      r += k->second + "(" + (n == ANames.end() ? std::to_string(e.Wnd) : n->second) + ")";
    }
    return r;
  }
};

// A window control that records the messages that reach its procedure.
class TRecordingControl : public TCustomControl {
 public:
  explicit TRecordingControl(TComponent* AOwner) : TCustomControl(AOwner) {}
  std::vector<UINT> Received;
  std::function<bool(TMessage&)> OnMessage;
  UINT DlgCode = 0;
  int Paints = 0;
  void WndProc(TMessage& M) override {
    Received.push_back(M.Msg);
    if (OnMessage && OnMessage(M)) return;
    if (M.Msg == WM_GETDLGCODE) {
      M.Result = DlgCode;
      return;
    }
    TCustomControl::WndProc(M);
  }
  void Paint() override { ++Paints; }
  int Count(UINT AMsg) const { return static_cast<int>(std::count(Received.begin(), Received.end(), AMsg)); }
};
