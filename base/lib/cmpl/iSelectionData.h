// A narrower contract than the selection manager: an object that stores a
// list of object IDs as a selection and answers its ID. The object space
// answers it through its extension delegates; the roll filters receive one.
#pragma once

#include "StringList.h"
#include "iGenericsCollections.h"

struct IZvSelectionData : public virtual IInterface {
  static constexpr TGUID IID{0x56EDD2FF, 0xEC76, 0x463D, {0xB8, 0x77, 0xBA, 0xEF, 0xFF, 0xC8, 0x92, 0x4C}};
  virtual UnicodeString CreateSelection(const IRef<IZvList<UnicodeString>>& ASelection) = 0;
  virtual UnicodeString CreateSelection(TStrings* ASelection) = 0;
};

struct IZvSelectionDataInjection : public virtual IInterface {
  static constexpr TGUID IID{0x06D3D737, 0xF5F0, 0x470D, {0xB0, 0xAB, 0x50, 0xE4, 0x66, 0x12, 0x92, 0xCA}};
  virtual void SetSelectionData(const IRef<IZvSelectionData>& AValue) = 0;
};
