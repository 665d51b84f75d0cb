// The dialogs of a definable panel that live outside this module: the list
// of hidden items and the editor of user fields and section headings. The
// factory asks the process's registry of creatable objects for the object
// registered under a fixed class identifier, so whoever registers one
// supplies the dialog.
#pragma once

#include "Interfaces.h"
#include "iOrderByDialog.h"
#include "iZelvo.h"

class TStringList;
class TWinControl;

inline constexpr TGUID CLSID_ZvHiddenFieldsDialog{0x373E850C, 0xF452, 0x43FE, {0xA1, 0xAE, 0x66, 0x90, 0x71, 0x0B, 0x37, 0xEF}};
inline constexpr TGUID CLSID_ZvNewFieldsDialog{0xC409528A, 0x6632, 0x416C, {0x9E, 0xF5, 0xA6, 0x18, 0x42, 0x5F, 0x51, 0x29}};

struct IZvHiddenFieldsDialog : public virtual IInterface {
  static constexpr TGUID IID{0xADCF8AA6, 0x664B, 0x44F5, {0xB1, 0xBB, 0x2C, 0xE0, 0xFA, 0x2E, 0x70, 0x12}};
  virtual void SetContext(const IRef<IZvContext>& AContext) = 0;
  // 1 is OK.
  virtual int32_t ShowModal(TWinControl* AOwner) = 0;
  virtual void AddItem(int32_t AChildIndex, const UnicodeString& AGroupCaption, const UnicodeString& ASourceName,
                       bool AHiddenByUser, bool AHiddenByProgram, int32_t ATabOrder) = 0;
  // The user's answer for the row of that child.
  virtual bool GetHidden(int32_t AChildIndex) = 0;
};

struct IZvNewFieldsDialog : public virtual IInterface {
  static constexpr TGUID IID{0xB24312D5, 0xE887, 0x4685, {0xA0, 0x54, 0x84, 0x04, 0x23, 0x85, 0x96, 0xEF}};
  // Filled by the caller before showing, read back after OK.
  virtual TStringList* UserFields() = 0;
  virtual TStringList* SectionHeadings() = 0;
  // The context and the packed class identifier of the user data set's
  // business objects.
  virtual void Prepare(const IRef<IZvContext>& AContext, const UnicodeString& AClassID) = 0;
  virtual int32_t ShowModal(TWinControl* AOwner) = 0;
};

class CFxDefinablePanelFieldsDialogs {
 public:
  CFxDefinablePanelFieldsDialogs() = delete;
  // Nil when nobody registered the class; an object without the interface,
  // or a process context without the registry, raises EIntfCastError.
  static IRef<IZvHiddenFieldsDialog> CreateHiddenFieldsDialog();
  static IRef<IZvNewFieldsDialog> CreateNewFieldsDialog();
};

// The object the process's registry of creatable objects makes for a class
// identifier, cast to I; unlike the services' ZvCreateServiceAs, a class
// nobody registered gives nil.
IRef<IInterface> ZvCreateRegisteredObject(const TGUID& AClassID);
template <class I>
IRef<I> ZvCreateRegisteredObjectAs(const TGUID& AClassID) {
  IRef<IInterface> object = ZvCreateRegisteredObject(AClassID);
  if (!object) return nullptr;
  IRef<I> result = Supports<I>(object);
  if (!result) ZvRaiseIntfCastError();
  return result;
}
