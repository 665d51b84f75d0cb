// The fixed entry to the dialog that searches for a value in a grid, a
// service outside this module (made afresh for each call, as the order-by
// entry does).
#pragma once

#include "Classes.h"
#include "Interfaces.h"

struct IZvContext;
class TForm;

struct IZvGridFindDialog : public virtual IInterface {
  static constexpr TGUID IID{0xE574ED1F, 0xA4A4, 0x41B8, {0x80, 0x8A, 0xEF, 0xC8, 0xD7, 0x0B, 0x89, 0x97}};
  virtual void ExecuteDBGridFindDialog(const IRef<IZvContext>& AContext, TObject* AGrid,
                                       const UnicodeString& AAddFields) = 0;
  virtual void ExecuteMultiGridFindDialog(TObject* AGrid) = 0;
};

inline constexpr TGUID CLSID_ZvGridFindDialog{0xD551BB27, 0xA2AB, 0x44E0, {0xBA, 0x8F, 0x71, 0xC2, 0x5A, 0x1C, 0x70, 0x5A}};

class CFxGridFindDialog {
 public:
  CFxGridFindDialog() = delete;
  // AAddFields names further fields to offer; the dialog acts on the grid.
  static void ExecuteDBGridFindDialog(const IRef<IZvContext>& AContext, TObject* AGrid,
                                      const UnicodeString& AAddFields);
  static void ExecuteMultiGridFindDialog(TObject* AGrid);
  // The find dialog the application context offers, made afresh; nil when
  // it offers none (no object factory, or no such dialog behind it).
  static IRef<IZvGridFindDialog> Service();
  // Tells the user, over AParentForm, that no find dialog is offered here.
  static void TellUnavailable(TForm* AParentForm);
};
