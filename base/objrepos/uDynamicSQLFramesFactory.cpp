/*
 * Resolves a subtype in two stages: a linear search through the cached holders, then the GUID
 * table and an object made by the application context's factory. Both stages share unit-level
 * state that is released by the finalization routine.
 */
#include "uDynamicSQLFramesFactory.h"

#include "StringList.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "Backend.Types.h"
#include "uZvObjects.h"

namespace {
std::unique_ptr<TObjectList> gSpecialFrameClasses;
std::unique_ptr<TStringList> gSpecialFrameClassIDs;
}  // namespace

TObjectList* SpecialFrameClasses() { return gSpecialFrameClasses.get(); }
TStringList* SpecialFrameClassIDs() { return gSpecialFrameClassIDs.get(); }

void CreateSpecialDynFramesClassIDs(const IRef<IZvApplicationContext>& AAppContext) {
  // The folder's values are named by the class GUID and hold the subtype:
  // read as "subtype=GUID" lines.
  CFxRepos::FillStringsFromRepository(AAppContext, u"\\DynFrames", gSpecialFrameClassIDs);
}

TZvConditionListFrameClass ZvGetSpecialDynSqlFrameClass(const IRef<IZvApplicationContext>& AAppContext,
                                                       int32_t ASubtype) {
  // Also created here, so a lookup does not depend on the initialization routine having run.
  if (!gSpecialFrameClasses) gSpecialFrameClasses = std::make_unique<TObjectList>(true);
  for (int i = 0; i < gSpecialFrameClasses->Count(); ++i) {
    auto* holder = static_cast<TZvClassHolder*>(gSpecialFrameClasses->Get(i));
    if (holder->Subtype == ASubtype) return holder->FrameClass;
  }
  CreateSpecialDynFramesClassIDs(AAppContext);
  const TGUID id = ZRLGuid::Unpack(gSpecialFrameClassIDs->Values(IntToStr(ASubtype)));
  // This result is not cached: an unregistered subtype goes through the table again on the next
  // call.
  if (ZRLGuid::IsNull(id)) return nullptr;
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AAppContext);
  IRef<IInterface> made = factory ? factory->CreateObject(id) : nullptr;
  // A missing factory and a factory that returns nothing end in the same exception.
  if (!made) throw EIntfCastError(SIntfNotSupported);
  TZvConditionListFrameClass frameClass = IntfCast<IZvFrameClassProvider>(made)->GetFrameClass();
  // Added after the class is known, so a failure leaves no entry and the next call tries again.
  // The list owns the holder.
  gSpecialFrameClasses->Add(new TZvClassHolder(ASubtype, frameClass));
  return frameClass;
}

void uDynamicSQLFramesFactoryInitialization() { gSpecialFrameClasses = std::make_unique<TObjectList>(true); }

void uDynamicSQLFramesFactoryFinalization() {
  gSpecialFrameClasses.reset();
  gSpecialFrameClassIDs.reset();
}
