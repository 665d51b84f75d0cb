// The small dialog in which the user lists the thread IDs to record, one
// per line; it lives in memory as long as the profiling window.
#pragma once

#include "Forms.h"

class TZCLMemo;
class TZCLPanel;
class TZCLButton;

class TfrmThreadsEditor : public TForm {
 public:
  explicit TfrmThreadsEditor(TComponent* AOwner);
  void FormShow(TObject* Sender);

  TZCLMemo* memThreads = nullptr;
  TZCLPanel* pnBottom = nullptr;
  TZCLPanel* pnButtons = nullptr;
  TZCLButton* btnOK = nullptr;
  TZCLButton* btnCancel = nullptr;
};
