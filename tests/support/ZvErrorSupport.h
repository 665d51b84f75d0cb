// Test helper: the framework error a call raises.
#pragma once

#include "uError.h"

// The ZvError (or the descendant E) AProc raises (code -1 when it raises
// none).
template <class E = ZvError, class F>
E RaisedZvError(F&& AProc) {
  try {
    AProc();
  } catch (const E& e) {
    return e;
  }
  return E(-1, u"(nothing raised)", esInformational);
}
