#pragma once

#include "iBinary.h"

class TZvBinary : public TInterfacedObject, public IZvBinary {
 public:
  explicit TZvBinary(TBytes AData) : fData(std::move(AData)) {}
  TBytes GetData() override { return fData; }
  int GetSize() override { return static_cast<int>(fData.size()); }
  bool IsSameAs(const IRef<IZvBinary>& AOther) override;
  IRef<IZvBinary> Duplicate() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  const TBytes fData;
};
