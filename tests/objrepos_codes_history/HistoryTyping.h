// The history tests' days of 2024, and typing into the history dialog's
// grid as a user does: the grid focused, the cell's column chosen (as a
// click on it does), the editor opened with F2, the text replaced key by
// key.
#pragma once

#include <gtest/gtest.h>

#include "DateUtils.h"
#include "Forms.h"
#include "WinApi.h"
#include "fHistoryEditDialog.h"
#include "uZvMultiGrid.h"

inline TDateTime Day(int D, int M) { return EncodeDate(2024, static_cast<Word>(M), static_cast<Word>(D)); }

inline void ZvTypeIntoHistoryGrid(TZvHistoryEditDialog* ADialog, const UnicodeString& AField,
                                  const UnicodeString& AText) {
  TZvMultiGrid* g = ADialog->mgrList;
  g->SetFocus();
  ZvPump();
  TZvMultiGridCustomColumn* column = nullptr;
  for (TZvMultiGridCustomColumn* c : g->Columns()->ToArray())
    if (c->FieldName() == AField && c->Layout() == 0) column = c;
  ASSERT_NE(column, nullptr) << U8(AField);
  if (g->GetSelectedColumn() != column) g->SetSelectedColumn(column);
  if (!g->EditMode()) ZvSimulateKey(VK_F2);
  ZvPump();
  ASSERT_EQ(g->GetSelectedColumn()->FieldName(), AField);
  g->GetInplaceEdit()->SelectAll();
  ZvSimulateText(AText);
  ZvPump();
}
