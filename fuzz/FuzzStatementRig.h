// The statement tests' rig for the fuzz targets that prepare whole
// statements of a definition: made once with its probe definition stored,
// and a statement of it that is disposed when its scope ends.
#pragma once

#include <functional>

#include "HostileValuesRig.h"
#include "uError.h"

struct TFuzzStatementRig : HostileValuesRig {
  void TestBody() override {}
};

inline TFuzzStatementRig& FuzzStatementRig() {
  static TFuzzStatementRig* rig = [] {
    auto* r = new TFuzzStatementRig();
    r->StoreProbes();
    return r;
  }();
  return *rig;
}

// A new statement of the rig; the rig forgets it and it is disposed on
// every way out.
struct TFuzzStatement {
  explicit TFuzzStatement(TFuzzStatementRig& ARig) : Rig(ARig), S(ARig.New()) {}
  ~TFuzzStatement() {
    Rig.made.pop_back();
    ::Dispose<IZvDynamicSQL>::Now(S);
  }
  TFuzzStatement(const TFuzzStatement&) = delete;
  TFuzzStatement& operator=(const TFuzzStatement&) = delete;
  TFuzzStatementRig& Rig;
  IRef<IZvDynamicSQL> S;
};

// A new statement set up by ASet and prepared with the fields ID and Code;
// false when the dynamic SQL refused a value (or the full-text grammar did
// not read one), else ASQL is the prepared text.
inline bool FuzzPrepare(TFuzzStatementRig& ARig, const std::function<void(const IRef<IZvDynamicSQL>&)>& ASet,
                        UnicodeString& ASQL) {
  TFuzzStatement statement(ARig);
  try {
    ASet(statement.S);
    ARig.PrepareMain(statement.S, u"ID\r\nCode");
  } catch (const EDynamicSQL&) {
    return false;
  } catch (const ZvError&) {
    return false;
  }
  ASQL = TFuzzStatementRig::SqlOf(statement.S);
  return true;
}
