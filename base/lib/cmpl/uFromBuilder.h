// The FROM part of a statement's data set: the table of the business class
// behind the description's alias "A", followed by that alias.
#pragma once

#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "uZvObjects.h"

struct IFromBuilder : public virtual IInterface {
  static constexpr TGUID IID{0x20890767, 0xCBC7, 0x427E, {0xB4, 0xD9, 0xE6, 0x4E, 0x2D, 0xC8, 0x78, 0x64}};
  virtual UnicodeString SQL() = 0;
  // Whether ASQL holds the exact mark {FROM}.
  virtual bool NeedReplace(const UnicodeString& ASQL) = 0;
  virtual TZvDynamicSQLDatasetDesc* GetDatasetDesc() = 0;
  virtual void SetDatasetDesc(TZvDynamicSQLDatasetDesc* AValue) = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  virtual void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) = 0;
};

class TFromBuilder : public TZvInterfacedObject, public virtual IFromBuilder {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  UnicodeString SQL() override;
  bool NeedReplace(const UnicodeString& ASQL) override;
  TZvDynamicSQLDatasetDesc* GetDatasetDesc() override { return fDatasetDesc; }
  void SetDatasetDesc(TZvDynamicSQLDatasetDesc* AValue) override { fDatasetDesc = AValue; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return fObjectSpace; }
  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) override { fObjectSpace = AValue; }

 private:
  TZvDynamicSQLDatasetDesc* fDatasetDesc = nullptr;
  IRef<IZvObjectSpace> fObjectSpace;
};
