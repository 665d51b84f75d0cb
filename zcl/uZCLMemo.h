// The framework's data-aware memo: the multi-line edit bound to one field.
// Long text (blob) fields load on demand unless AutoDisplay is set, fields
// hidden by personal-data protection show "*****", a non-blob field shows
// its display text unfocused and its edit text while edited, and cut,
// paste, clear and undo run through the edit-operation protocol. Under a
// custom style its hook paints the framework's rounded frame and colours.
#pragma once

#include <memory>

#include "StdCtrls.h"
#include "Styles.h"
#include "iDataLinkControl.h"
#include "iZCLEdit.h"
#include "uZCLControlFieldLink.h"

class TDataSource;
class TField;
class TZvFieldDataLink;

class TZCLCustMemo : public TZCLProtectedFieldControl<TCustomMemo, TZCLCustMemo> {
 public:
  explicit TZCLCustMemo(TComponent* AOwner);
  ~TZCLCustMemo() override;

  // The bound field, nil when not bound.
  TField* GetField() const;
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  bool AutoDisplay() const { return FAutoDisplay; }
  // Switching it on (from off) loads the memo.
  void SetAutoDisplay(bool AValue);
  bool MemoLoaded() const { return FMemoLoaded; }
  bool FocusedState() const { return FFocused; }
  // Bound: the link has a data source, a field name and a data set.
  bool IsBound() const;

  // The edit-operation steps, in this class's order, then LoadMemo.
  virtual void EditOperationFailed() {}
  virtual void AfterPaste() {}
  virtual void AfterCut() {}
  virtual void AfterUndo() {}
  virtual void AfterClear() {}
  virtual void BeforePaste();
  virtual void BeforeCut();
  virtual void BeforeUndo();
  virtual void BeforeClear();
  virtual void AfterUnboundEdit() {}
  // Loads the whole blob text into the memo (only when not loaded).
  virtual void LoadMemo();

  void Loaded() override;
  void Change() override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

 protected:
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void SetFocused(bool AValue);
  bool FieldProtected() const;
  // Text set by the memo itself: no Modified, no change of the loaded state.
  void ShowText(const UnicodeString& AText);

 private:
  void EditOperation(TMessage& Message, void (TZCLCustMemo::*ABefore)(), void (TZCLCustMemo::*AAfter)());
  bool FAutoDisplay = true;
  bool FFocused = false;
  bool FMemoLoaded = false;
  bool fShowing = false;
};

class TZCLMemo : public TZCLCustMemo {
 public:
  using TZCLCustMemo::TZCLCustMemo;
};

// The memo under a custom style: disabled or read-only memos in the
// style's disabled edit colours, others in their own explicit colour or the
// style's edit colour, and a rounded frame in the framework's named colour
// of the memo's focus and state.
class TZCLCustMemoStyleHook : public TMemoStyleHook {
 public:
  explicit TZCLCustMemoStyleHook(TControl* AControl);
  TColor BrushColor() const { return fBrushColor; }
  TColor FontColor() const { return fFontColor; }
  // The frame's colour name in the memo's state.
  static UnicodeString FrameColorName(TControl* AControl);

 protected:
  void WndProc(TMessage& Message) override;
  void PaintNC(HDC ACanvas) override;
  void UpdateColors();

 private:
  TColor fBrushColor = clWindow, fFontColor = clWindowText;
};

void uZCLMemoInitialization();
void uZCLMemoFinalization();
