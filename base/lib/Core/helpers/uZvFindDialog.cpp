#include "uZvFindDialog.h"

bool TFindDialog::Execute() {
  ++FExecuteCount;
  FVisible = true;
  return true;
}

void TFindDialog::Find() {
  if (OnFind) OnFind(*this);
}

void TFindDialog::CloseDialog() {
  FVisible = false;
  if (OnClose) OnClose(*this);
}
