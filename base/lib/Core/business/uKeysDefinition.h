// Keys definitions: an ordered set of key descriptions of one business
// class (a chosen subset or all of its keys), their factory, and the typed
// comparison of key values that data sets and grids use.
#pragma once

#include <memory>

#include "iKeysDefinition.h"
#include "iObjectSpaces.h"
#include "uKeyDescriptions.h"
#include "uParams.h"
#include "uZvObjects.h"

class TZvKeysDefinition : public TZvInterfacedObject, public virtual IZvKeysDefinition {
 public:
  TZvKeyDescriptions* GetKeyDescriptions() override { return fKeyDescriptions.get(); }
  void FillKeyNames(TStrings* ANames) override;
  void Assign(const IRef<IZvKeysDefinition>& AKeyDef) override;

 private:
  std::unique_ptr<TZvKeyDescriptions> fKeyDescriptions = std::make_unique<TZvKeyDescriptions>();
};

class CfxKeysDefinitionFunc {
 public:
  CfxKeysDefinitionFunc() = delete;
  // Fills the definition from the keys of the class's dummy object: the
  // named keys (own keys first looked up, then user-defined ones; unknown
  // names left out), or all keys when the list is empty or nil.
  static void SetKeys(const IRef<IZvKeysDefinition>& AKeysDefinition, const TGUID& AComClsid, TStrings* AKeyNames,
                      const IRef<IZvObjectSpace>& AObjectSpace);
};

class CfxKeysDefinitionFactory {
 public:
  CfxKeysDefinitionFactory() = delete;
  static IRef<IZvKeysDefinition> New();
  static IRef<IZvKeysDefinition> New(const TGUID& AComClsid, TStrings* AKeyNames,
                                     const IRef<IZvObjectSpace>& AObjectSpace);
  // The names split at ";", blank items skipped.
  static IRef<IZvKeysDefinition> New(const TGUID& AComClsid, const UnicodeString& AKeyNames,
                                     const IRef<IZvObjectSpace>& AObjectSpace);
};

class CfxBusinessKeyTyped {
 public:
  CfxBusinessKeyTyped() = delete;
  // Negative, 0 or positive. Texts and GUIDs by the user's string sort,
  // case ignored; Booleans with true before false; the rest by key type.
  static int Compare(TZvDataType ADataType, const UnicodeString& AString1, const UnicodeString& AString2);
  // -1 without a parameter.
  static int CompareParameterWithString(const TZvParameter* AParam, const UnicodeString& AString);
  static TZvKeyDataType KeyDataTypeFromDataType(TZvDataType DT);
  static TZvDataType DataTypeFromKeyDataType(TZvKeyDataType DT);
};
