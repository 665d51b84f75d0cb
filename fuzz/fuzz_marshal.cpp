// Arbitrary bytes as a data tree in the data-set layout, written into an
// SQLite table and read back: a table or an error (refused names, types
// the layout does not know, engine errors), never a crash; SQL is only
// ever built from names that passed the name check.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "uDataTree.h"
#include "uMarshal.h"
#include "uZvSQLite3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  auto tree = ZvCreateBinaryDataTree();
  try {
    TPointerStream s(data, size);
    tree->LoadFromStream(s);
  } catch (const Exception&) {
    return 0;
  }
  TZvSQLite3Database db(u":memory:");
  try {
    ZvMarshal().LoadSQLite3Table(tree, u"T", &db, u"T");
  } catch (const Exception&) {
    return 0;
  }
  // Whatever was created reads back.
  TZvSQLite3Statement q(db, u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'T'");
  q.Step();
  if (q.ColumnInt64(0) == 1) {
    auto back = ZvCreateBinaryDataTree();
    ZvMarshal().SaveSQLite3Table(back, u"T", &db, u"T");
  }
  return 0;
}
