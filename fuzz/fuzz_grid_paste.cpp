// Clipboard text pasted into a data-aware grid's cell editor, as Ctrl+V in
// a cell does, and the row then posted with Enter. The grid is on a shown
// form over an in-memory table of an integer, a wide string of 10 and a
// date. The first byte picks the column and whether the rest is UTF-8 or
// raw UTF-16 units (lone surrogates, NULs and line breaks included). A
// value the field does not take is refused with the framework's error; the
// table keeps its three rows, the text field never holds more than its
// size, and the integer field stays an integer.
#include <cstddef>
#include <cstdint>

#include "Clipbrd.h"
#include "FuzzForms.h"
#include "FuzzSupport.h"
#include "Messages.h"
#include "RxMemDS.h"
#include "WinApi.h"
#include "uVclDBGrids.h"

namespace {
class TPasteTable : public TRxMemoryData {
 public:
  TPasteTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Name", ftWideString, 10);
    FieldDefs().Add(u"Day", ftDate);
    Open();
    for (int i = 1; i <= 3; ++i) AppendRecord({Variant(i), Variant(u"row " + IntToStr(i)), Variant(45000.0 + i)});
    First();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  static TForm* form = FuzzShownForm(500, 300);
  static TPasteTable* table = new TPasteTable();
  static TDataSource* source = [] {
    auto* s = new TDataSource(nullptr);
    s->SetDataSet(table);
    return s;
  }();
  static TZVclDBGrid* grid = [] {
    auto* g = new TZVclDBGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 200);
    g->SetDataSource(source);
    return g;
  }();

  const UnicodeString text = FuzzTextAfterFirstByte(data, size);
  try {
    Clipboard()->SetAsText(text);
  } catch (const Exception&) {
    return 0;
  }
  try {
    grid->SetFocus();
    ZvPump();
    table->First();
    table->MoveBy((data[0] >> 2) % 3);
    grid->SetSelectedIndex((data[0] & 0x7F) % 3);
    grid->ShowEditor();
    if (TZVclInplaceEdit* editor = grid->InplaceEditor()) {
      editor->SetFocus();
      editor->Perform(WM_PASTE, 0, 0);
      ZvPump();
      editor->Perform(WM_KEYDOWN, VK_RETURN, 0);
      ZvPump();
    }
  } catch (const Exception&) {
  }
  // What the Enter did not store is dropped, as leaving the row unsaved.
  try {
    if (table->State() != dsBrowse) table->Post();
  } catch (const Exception&) {
    table->Cancel();
  }
  if (table->RecordCount() != 3) __builtin_trap();
  for (table->First(); !table->Eof(); table->Next()) {
    if (table->FieldByName(u"Name")->AsString().size() > 10) __builtin_trap();
    TField* id = table->FieldByName(u"ID");
    int32_t v = 0;
    if (!id->IsNull() && !TryStrToInt(id->AsString(), v)) __builtin_trap();
  }
  // Each input starts from the same rows.
  int n = 1;
  for (table->First(); !table->Eof(); table->Next(), ++n) {
    table->Edit();
    table->FieldByName(u"ID")->SetAsInteger(n);
    table->FieldByName(u"Name")->SetAsString(u"row " + IntToStr(n));
    table->Post();
  }
  grid->HideEditor();
  return 0;
}
