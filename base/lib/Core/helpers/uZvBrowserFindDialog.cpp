#include "uZvBrowserFindDialog.h"

bool TZvBrowserFindDialog::Execute() {
  ++FExecuteCount;
  FVisible = true;
  return true;
}

void TZvBrowserFindDialog::Find() {
  if (OnFind) OnFind(*this);
}

void TZvBrowserFindDialog::CloseDialog() {
  FVisible = false;
  if (OnClose) OnClose(*this);
}
