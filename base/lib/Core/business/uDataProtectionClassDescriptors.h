// The repository record of a business class's data-protection setting.
#pragma once

#include "uRepObj.h"

// The number under which the class is registered for persistence.
inline constexpr int32_t ZvDataProtectionClassDescriptorID = 199700;

// Declaring Open and Delete here would hide the inherited overloads of the same names; the using
// lines keep both sets callable. The overloads taking a class identifier address a record below
// GetDescriptorKey.
class TZvDataProtectionClassDescriptor : public TZvPersistCustomDescriptor {
 public:
  using TZvPersistCustomDescriptor::TZvPersistCustomDescriptor;
  using TZvPersistCustomDescriptor::Delete;
  using TZvPersistCustomDescriptor::Open;

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  // ReadData does not look at the version, so a change to the stored fields needs both a new
  // number and a branch there.
  int32_t GetVersion() override { return 1; }
  UnicodeString GetDescriptorKey() override { return u"\\CLASSES_ROOT\\DataProtection"; }
  void ClearData() override { fName.clear(); }

  // AKey is a pattern taking the class's packed identifier ("%s").
  bool Open(const TGUID& AClassID, TZvTypeOpen ATypeOpen, const UnicodeString& AKey);
  bool Delete(const TGUID& AClassID, const UnicodeString& AKey);

  const UnicodeString& GetName() const { return fName; }
  void SetName(const UnicodeString& AValue) { fName = AValue; }

 private:
  UnicodeString fName;
};

void uDataProtectionClassDescriptorsInitialization();
