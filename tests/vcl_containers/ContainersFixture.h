// A clean window layer and style engine for each container and scroll-bar
// test, and a form of the test's own placed on the virtual screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Forms.h"
#include "Styles.h"

class ContainersTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  void TearDown() override {
    Form.reset();
    ControlsTest::TearDown();
  }
  void ShowForm() {
    Form->Show();
    ZvPump();
  }
  // Style drawing log lines that contain the text.
  static std::vector<std::string> DrawLines(const std::string& AText) {
    std::vector<std::string> r;
    for (auto& l : ZvStyleDrawLog())
      if (l.find(AText) != std::string::npos) r.push_back(l);
    return r;
  }
  std::unique_ptr<TForm> Form;
};

// One scroll request as the window heard it: code and position.
struct TScrollRequest {
  UINT Msg;
  UINT Code;
  int Pos;
  bool operator==(const TScrollRequest&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const TScrollRequest& r) {
  return os << (r.Msg == WM_VSCROLL ? "V" : "H") << r.Code << "@" << r.Pos;
}
