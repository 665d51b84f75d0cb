// The frame classes of special conditions by their subtype: the
// repository folder "\DynFrames" (CLASSES_ROOT) names for a subtype the
// class of an object that answers the frame class (IZvFrameClassProvider);
// the answers are cached for the life of the unit, the folder is read at
// the first miss and kept.
#pragma once

#include <memory>

#include "Lists.h"
#include "iAppContext.h"
#include "iCndList.h"

class TStringList;

struct IZvFrameClassProvider : public virtual IInterface {
  static constexpr TGUID IID{0xBE266CB6, 0x2EDD, 0x4DDD, {0x8C, 0xCA, 0x27, 0xAE, 0x03, 0x59, 0x9D, 0x59}};
  virtual TZvConditionListFrameClass GetFrameClass() = 0;
};

class TZvClassHolder : public TObject {
 public:
  TZvClassHolder(int32_t ASubtype, TZvConditionListFrameClass AClass) : Subtype(ASubtype), FrameClass(AClass) {}
  int32_t Subtype;
  TZvConditionListFrameClass FrameClass;
};

// The cached answers (owned entries) and the subtype table ("7=<packed
// GUID>" lines, nil until first needed).
TObjectList* SpecialFrameClasses();
TStringList* SpecialFrameClassIDs();

// Nil when no class (or the null GUID) is registered for the subtype;
// failures of the class-object factory propagate.
TZvConditionListFrameClass ZvGetSpecialDynSqlFrameClass(const IRef<IZvApplicationContext>& AAppContext,
                                                       int32_t ASubtype);
// Reads the subtype table unless it exists.
void CreateSpecialDynFramesClassIDs(const IRef<IZvApplicationContext>& AAppContext);

void uDynamicSQLFramesFactoryInitialization();
void uDynamicSQLFramesFactoryFinalization();
