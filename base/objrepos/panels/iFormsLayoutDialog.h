// The editor of a definable panel's variants and definitions, which lives
// outside this module: made by the process's registry of creatable objects
// from a fixed class identifier.
#pragma once

#include <vector>

#include "iBusinessObjects.h"
#include "iZelvo.h"

class TWinControl;

inline constexpr TGUID CLSID_ZvFormsLayoutDialog{0xC63F3398, 0x933E, 0x4026, {0xBA, 0x11, 0x30, 0x0F, 0x39, 0x9C, 0x38, 0xA7}};

struct IZvFormsLayoutDialog : public virtual IInterface {
  static constexpr TGUID IID{0x83E74A83, 0xEFAE, 0x4F0F, {0xB8, 0xE2, 0x03, 0xE7, 0xE7, 0x0C, 0x19, 0x52}};
  // The context, the packed class identifier of the panel's data set's
  // business objects, the variants, the site class identifier and the
  // panel's full name.
  virtual void Prepare(const IRef<IZvContext>& AContext, const UnicodeString& AClassID,
                       const std::vector<IRef<IZvBusinessMoniker>>& ALayouts, const UnicodeString& ASiteClassID,
                       const UnicodeString& APanelName) = 0;
  // The variants after editing.
  virtual void GetLayouts(std::vector<IRef<IZvBusinessMoniker>>& ALayouts) = 0;
  // 1 is OK; it may be shown again until cancelled or saved.
  virtual int32_t ShowModal(TWinControl* AOwner) = 0;
};

class CFxFormsLayoutDialog {
 public:
  CFxFormsLayoutDialog() = delete;
  // Nil when nobody registered the class; an object without the interface
  // raises EIntfCastError.
  static IRef<IZvFormsLayoutDialog> CreateNew();
};
