// A wait-window manager's board for tests: it records what the manager did
// ("show <text>", "update <text> <position>", "hide", "cursor") and counts
// the shows and updates with the last position shown.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"
#include "uZvWaitWinManager.h"

class TRecordingWaitBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  void ShowBoard(const TZvWaitItem& AItem) override {
    ++Shows;
    Calls.push_back("show " + S8(AItem.Text));
  }
  void UpdateBoard(const TZvWaitItem& AItem) override {
    ++Updates;
    LastPosition = AItem.Position;
    Calls.push_back("update " + S8(AItem.Text) + " " + std::to_string(AItem.Position));
  }
  void HideBoard() override { Calls.push_back("hide"); }
  void RestoreDefaultCursor() override { Calls.push_back("cursor"); }

  std::vector<std::string> Calls;
  int Shows = 0, Updates = 0, LastPosition = -1;
};
