// The movable item panel of a definable panel as the definable panel, the
// item-properties dialog and the focusing of controls see it: its designed
// and user positions, captions, colours, hiding and read-only state.
// MakeSelfVisible also runs when a control on a hidden item is to be
// focused (ActivateParentPages).
#pragma once

#include "DB.h"
#include "Graphics.h"
#include "Interfaces.h"

// Lets callers read and change a movable item panel without knowing its class. Each value in the
// getter group has a setter of the same name, while captions of the labels, colours and visibility
// are also reached through the calls at the end. Original, user and current values are separate
// properties, so a caller must choose the right set. Every method is pure virtual, so a new one
// has to be implemented by each concrete panel class.
struct IZVComponentsBackGroundPanel : public virtual IInterface {
  // Identifies the interface in lookups by GUID, so it has to stay unique; an interface copied
  // from this one needs its own.
  static constexpr TGUID IID{0x961F76E5, 0xB64C, 0x4950, {0x88, 0xDD, 0x3F, 0x83, 0x18, 0x7B, 0xD1, 0xF1}};
  // Getters.
  virtual TDataSource* GetInEdit_DataSource() = 0;
  virtual UnicodeString GetInEdit_DataField() = 0;
  virtual int GetOriginalLeft() = 0;
  virtual int GetOriginalTop() = 0;
  virtual int GetOriginalTabOrder() = 0;
  virtual UnicodeString GetOriginalCaptions() = 0;
  virtual int GetOriginalWidth() = 0;
  virtual int GetOriginalHeight() = 0;
  virtual TColor GetOriginalForColor() = 0;
  virtual TColor GetOriginalBackColor() = 0;
  virtual bool GetOriginalHiddenByProgram() = 0;
  // User values exist for left, top and tab order; width has just an original and a current one.
  virtual int GetUserLeft() = 0;
  virtual int GetUserTop() = 0;
  virtual int GetUserTabOrder() = 0;
  virtual bool GetInShiftMode() = 0;
  virtual UnicodeString GetCaptionOfTheGroup() = 0;
  virtual bool GetInEditReadOnly() = 0;
  virtual UnicodeString GetUserFieldName() = 0;
  // Hiding by the user and by the program are two flags, so clearing one does not say that the
  // other is clear.
  virtual bool GetHiddenByUser() = 0;
  virtual bool GetHiddenByProgram() = 0;
  virtual bool GetReadOnlyByProgram() = 0;
  virtual bool GetReEvaluateLayoutConditionsOnChange() = 0;
  virtual int GetTabOrder() = 0;
  virtual int GetWidth() = 0;
  virtual bool GetAllowHeightChange() = 0;
  virtual int GetColorSourceType() = 0;
  // Setters.
  virtual void SetInEdit_DataSource(TDataSource* AValue) = 0;
  virtual void SetInEdit_DataField(const UnicodeString& AValue) = 0;
  virtual void SetOriginalLeft(int AValue) = 0;
  virtual void SetOriginalTop(int AValue) = 0;
  virtual void SetOriginalTabOrder(int AValue) = 0;
  virtual void SetOriginalCaptions(const UnicodeString& AValue) = 0;
  virtual void SetOriginalWidth(int AValue) = 0;
  virtual void SetOriginalHeight(int AValue) = 0;
  virtual void SetOriginalForColor(TColor AValue) = 0;
  virtual void SetOriginalBackColor(TColor AValue) = 0;
  virtual void SetOriginalHiddenByProgram(bool AValue) = 0;
  virtual void SetUserLeft(int AValue) = 0;
  virtual void SetUserTop(int AValue) = 0;
  virtual void SetUserTabOrder(int AValue) = 0;
  virtual void SetInShiftMode(bool AValue) = 0;
  virtual void SetCaptionOfTheGroup(const UnicodeString& AValue) = 0;
  // The one setter here without a getter: a caller that needs the state later must remember it.
  virtual void SetButtonsVisible(bool AVisible, bool ASetColors) = 0;
  virtual void SetInEditReadOnly(bool AValue) = 0;
  virtual void SetUserFieldName(const UnicodeString& AValue) = 0;
  virtual void SetHiddenByUser(bool AValue) = 0;
  virtual void SetHiddenByProgram(bool AValue) = 0;
  virtual void SetReadOnlyByProgram(bool AValue) = 0;
  virtual void SetReEvaluateLayoutConditionsOnChange(bool AValue) = 0;
  virtual void SetTabOrder(int AValue) = 0;
  virtual void SetWidth(int AValue) = 0;
  virtual void SetAllowHeightChange(bool AValue) = 0;
  virtual void SetColorSourceType(int AValue) = 0;
  // Actions.
  virtual UnicodeString GetInLabelCaptions() = 0;
  virtual void SetInLabelCaptions(const UnicodeString& ACaptions) = 0;
  virtual int DefaultLeftDistance() = 0;
  virtual void DefaultLeftDistanceChanged() = 0;
  virtual void AfterSetContext() = 0;
  virtual void MakeSelfVisible() = 0;
  virtual void ChangeLabelAlignment(bool AValue) = 0;
  // Hands back three values through its references besides the bool result, so callers should
  // check the result before using them. SetColors takes its colours by value and its last argument
  // is input only.
  virtual bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) = 0;
  virtual void SetColors(TColor AForColor, TColor ABckColor, int AWhich) = 0;
};
