// Test helper: the framework error a call raises.
#pragma once

#include "uError.h"

// The ZvError AProc raises (code -1 when it raises none).
template <class F>
ZvError RaisedZvError(F&& AProc) {
  try {
    AProc();
  } catch (const ZvError& e) {
    return e;
  }
  return ZvError(-1, u"(nothing raised)", esInformational);
}
