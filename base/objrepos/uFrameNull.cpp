/*
 * Answers interface queries for the null frame, its own interfaces first, then the base's.
 */
#include "uFrameNull.h"

HRESULT TZvNullFrame::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvDisposable, IZvContextualObject2, IZvAppContext2, IZvFrame>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}
