// The definable panel as its item panels see it: re-arranging and
// re-positioning the items, the input order, the session context, the
// label column, the placement mode, edit mode, the variant conditions and
// which definition is shown.
#pragma once

#include "Controls.h"
#include "DB.h"
#include "Interfaces.h"
#include "iZelvo.h"

enum TZvPanelDefinitionKind : int { dkGlobal = 0, dkOnUser = 1, dkDefaultFromDfm = 2 };
enum TZvPanelDynamicDisplay : int { ddFixed = 0, ddDynamicOnEdit = 1, ddDynamicAlways = 2 };

// The farthest place from the panel's edge a stored definition reads back:
// beyond it the font-height scaling of a scaled screen would overflow.
inline constexpr int kZvDefPanelMaxStoredPlace = 32767;

struct IZvDefinablePanel : public virtual IInterface {
  static constexpr TGUID IID{0xF25BB66F, 0xD416, 0x4120, {0xA2, 0x73, 0xC4, 0x26, 0x8C, 0xA4, 0xD9, 0x9A}};
  virtual void ReArrangePanels() = 0;
  virtual void RePositionPanels() = 0;
  virtual void MoveTabOrderMinus(int ATabOrder) = 0;
  virtual void MoveTabOrderPlus(int ATabOrder) = 0;
  virtual IRef<IZvContext> GetContext() = 0;
  virtual void SetContext(const IRef<IZvContext>& AContext) = 0;
  virtual int GetDefaultLeftDistance() = 0;
  virtual void SetDefaultLeftDistance(int AValue) = 0;
  virtual TZvPanelDynamicDisplay GetDynamicDisplay() = 0;
  virtual void SetDynamicDisplay(TZvPanelDynamicDisplay AValue) = 0;
  virtual bool GetAlignLabelsToRight() = 0;
  virtual void SetAlignLabelsToRight(bool AValue) = 0;
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* AValue) = 0;
  virtual bool GetEditMode() = 0;
  virtual void SetEditMode(bool AValue) = 0;
  // Chooses the variant again; ASender is the item whose value changed.
  virtual void EvaluateConditionsAndSetActual(TWinControl* ASender) = 0;
  virtual void PublicTabOrders() = 0;
  // The data fields an item shows, for captions and lists ("A, B").
  virtual UnicodeString GetSourceName(TControl* AControl) = 0;
  virtual TZvPanelDefinitionKind GetPanelDefinitionKind() = 0;
  // Focuses the control bound to the field; AFocused already true does nothing.
  virtual void FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
};
