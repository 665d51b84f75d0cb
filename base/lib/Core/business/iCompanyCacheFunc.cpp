#include "iCompanyCacheFunc.h"

#include "iZelvo.h"

namespace {
// By identity first (an object space answers its session's caches that
// way), then by type.
template <class I>
IRef<I> Offered(const IRef<IInterface>& AObj) {
  IRef<I> r = ZvQueryInterface<I>(AObj);
  return r ? r : Supports<I>(AObj);
}
}  // namespace

UnicodeString ZvGetActualUserID(const IRef<IInterface>& AObject) {
  if (IRef<IZvCompanyCache> cc = Offered<IZvCompanyCache>(AObject)) return cc->GetUserID();
  return SZvSupervisorUserID;
}

UnicodeString ZvGetActualUserIDOfPersistence(const IRef<IInterface>& ABusinessPersistence) {
  IRef<IZvBusinessPersistence> bp = Offered<IZvBusinessPersistence>(ABusinessPersistence);
  if (!bp) throw EInvalidCast(u"Invalid class typecast");
  return ZvGetActualUserID(IRef<IInterface>(bp->GetObjectSpace()));
}
