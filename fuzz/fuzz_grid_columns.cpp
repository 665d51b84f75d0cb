// A grid's saved column layout (a component stream carrying the columns)
// loaded into a grid on a form. A layout that loads saves again and that
// loads too; one that does not raises and leaves the columns as they were.
#include <cstddef>
#include <cstdint>

#include "Forms.h"
#include "FuzzSupport.h"
#include "uVclDBGrids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static TForm* form = new TForm(nullptr);
  static TZVclDBGrid* grid = [] {
    auto* g = new TZVclDBGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 200);
    return g;
  }();
  TDBGridColumns* cols = grid->Columns();
  cols->Clear();
  for (const char16_t* n : {u"ID", u"Name"}) cols->Add()->SetFieldName(n);
  TMemoryStream in;
  if (size) in.WriteBuffer(data, int64_t(size));
  in.SetPosition(0);
  try {
    cols->LoadFromStream(in);
  } catch (const Exception&) {
    if (cols->Count() != 2 || cols->Items(0)->FieldName() != u"ID") __builtin_trap();
    return 0;
  }
  TMemoryStream out;
  cols->SaveToStream(out);
  out.SetPosition(0);
  const int count = cols->Count();
  try {
    cols->LoadFromStream(out);
  } catch (const Exception&) {
    __builtin_trap();  // what the grid wrote it reads again
  }
  if (cols->Count() != count) __builtin_trap();
  return 0;
}
