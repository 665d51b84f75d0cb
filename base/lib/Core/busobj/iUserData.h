// What a business class answers about its user-defined data: whether it
// takes user-defined fields, and whether fixed or user-defined fields may
// be changed on many objects at once. The deletions of user data follow
// these operations in the interface once user data are stored.
#pragma once

#include "Interfaces.h"

struct IZvUserDataHelper : public virtual IInterface {
  static constexpr TGUID IID{0x47C0D6F8, 0x3ACA, 0x4B2C, {0xA4, 0x92, 0x43, 0xBF, 0xF5, 0x5F, 0x9E, 0xD1}};
  virtual bool GetHasUserFields() = 0;
  virtual bool GetHasNormalMultiChangeableFields() = 0;
  virtual bool GetHasUserMultiChangeableFields() = 0;
};
