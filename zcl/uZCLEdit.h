// The framework edits: the edit base (binding to one field of a data set
// with personal-data protection, a read-only state made of its own flag,
// the link's and the protection's, Enter/Escape/Ctrl+Enter handling,
// guarded clipboard and undo messages with roll-back, and the edit's half
// of the drop-down popup protocol) and the buttoned edit with its embedded
// button. The rules stand in docs/contracts/edits.md.
#pragma once

#include <memory>

#include "DB.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "Styles.h"
#include "iZCLEdit.h"
#include "uDataSetLinks.h"
#include "uZCLControlFieldLink.h"

class TZCLPopupWindow;
class TCanvas;

class TZCLCustEdit : public TZCLProtectedFieldControl<TCustomMaskEdit, TZCLCustEdit> {
 public:
  explicit TZCLCustEdit(TComponent* AOwner);
  ~TZCLCustEdit() override;

  // Setting the source or the field runs its changed step.
  void SetDataSource(TDataSource* AValue);
  void SetDataField(const UnicodeString& AValue);
  // The link's field while bound.
  TField* Field() const;
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  void SetEnabled(bool AValue) override;
  bool ShowFrameOnFocus() const { return fShowFrameOnFocus; }
  void SetShowFrameOnFocus(bool AValue) { fShowFrameOnFocus = AValue; }
  bool AutoSelectOnEnter() const { return fAutoSelectOnEnter; }
  void SetAutoSelectOnEnter(bool AValue) { fAutoSelectOnEnter = AValue; }
  bool PopupVisible() { return IsPopupVisible(); }
  bool FocusFlag() const { return fFocused; }
  // The width of the caret the edit last made (0 while a popup hides it).
  int CaretWidth() const { return fCaretWidth; }
  bool DisableWhispererWindowUpdate() const { return fDisableWhispererWindowUpdate; }
  // Bound: the link has a data source, a field name and a data set.
  bool IsBound() const;
  // The popup, made through CreatePopup on first use.
  TZCLPopupWindow* GetPopup();
  void FreePopup();
  // Text goes to the form file only for an unbound edit whose text is not
  // its name.
  bool IsTextStored() const;

  // Introduced operations, in their slot order.
  virtual void DataFieldChanged() {}
  virtual void DataSourceChanged() {}
  virtual bool ReservedBooleanHook() { return false; }
  virtual void BeforeUpdateData() { ValidateEdit(); }
  virtual void UpdateData();
  virtual void BeforeActiveChange(TObject*) {}
  virtual void ActiveChange() {}
  virtual void BeforeDataChange(TObject*) {}
  virtual void DataChange();
  virtual void BeforeEditingChange(TObject*) {}
  virtual void EditingChange();
  virtual void SetEditReadOnly(bool AValue) { TCustomEdit::SetReadOnly(AValue); }
  virtual TZCLPopupWindow* CreatePopup() { return nullptr; }
  virtual void DoDropDown() {}
  virtual void DoCloseUp() {}
  virtual bool IsPopupValueChanged() { return false; }
  virtual void AcceptPopupValue() {}
  virtual bool IsPopupVisible();
  virtual void DropDown(bool ADisableEdit);
  virtual void CloseUp(bool AAccept);
  virtual bool AcceptOnAutoCloseUp() { return false; }
  virtual bool CanAcceptWithoutPopup() { return false; }
  virtual bool IsValidChar(char16_t AKey);
  virtual bool CanExit() { return true; }
  virtual void UpdateFocusState() {}
  virtual void CheckCursorHook() { CheckCursor(); }
  virtual void EditErrorRestored() {}
  virtual void AfterPaste() {}
  virtual void AfterCut() {}
  virtual void AfterUndo() {}
  virtual void AfterClear() {}
  virtual void BeforePaste();
  virtual void BeforeCut();
  virtual void BeforeUndo();
  virtual void BeforeClear();
  virtual void UnboundTextChanged() {}
  virtual void BeforeExitUpdate() {}

  bool EditCanModify() override;
  void Reset() override;
  void Change() override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SelectAllText();
  // During a focus change (exit) the focus returns once the change is done.
  void TakeFocusBack(bool AAfterFocusChange = false);
  // The clipboard and undo messages: before-hook, the operation, roll-back.
  void GuardedClipboard(TMessage& Message, void (TZCLCustEdit::*ABefore)(), void (TZCLCustEdit::*AAfter)());
  bool DataProtectionAccessible() const;
  // The value step of an accepted popup.
  bool AcceptValueStep();

  bool fShowFrameOnFocus = true;
  // A canvas descendants may make for their painting.
  std::unique_ptr<TCanvas> fEditCanvas;
  bool fFocused = false;
  bool fAutoSelectOnEnter = false;
  TZCLPopupWindow* fPopup = nullptr;
  bool fDisableWhispererWindowUpdate = false;
  bool fDisableEditOnPopup = false;
  bool fForcedFocusOnPopupClose = true;
  int fCaretWidth = 1;
};

class TImageList;
class TChangeLink;
class TPopupMenu;
class TBitmap;
struct IZvProfiler;
class TZCLCustButtonedEdit;

enum TZvBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TZvBevelEdge { beLeft, beTop, beRight, beBottom };
using TZvBevelEdges = TSet<TZvBevelEdge>;

// The button embedded at the right edge of a buttoned edit: an object
// owning the child control (the glyph) that paints an image of the edit's
// image list, tracks hot and pushed states, and clicks.
class TZCLEditButton : public TPersistent, public virtual IZCLEditButton {
 public:
  enum TButtonState { bsNormal, bsHot, bsPushed };

  class TGlyph : public TCustomControl {
   public:
    explicit TGlyph(TZCLEditButton* AButton);
    ~TGlyph() override;
    TButtonState State() const { return fState; }
    void ResetBitmapIndex() { fBitMapIndexLoaded = -1; }
    // The image the glyph shows now (-1 for none).
    int GetImageIndex();
    int BitmapIndexLoaded() const { return fBitMapIndexLoaded; }
    TBitmap* Bitmap() const { return fBitMap.get(); }
    void PaintGlyph(const TRect& ARect);
    void Click() override;
    void WndProc(TMessage& Message) override;

   protected:
    void CreateParams(TCreateParams& AParams) override;
    void CreateWnd() override;
    void Paint() override;

   private:
    void UpdateBitmap();
    void SetState(TButtonState AState);
    TZCLEditButton* fButton;
    TButtonState fState = bsNormal;
    std::unique_ptr<TBitmap> fBitMap;
    int fBitMapIndexLoaded = -1;
  };

  explicit TZCLEditButton(TZCLCustButtonedEdit* AEditControl);
  ~TZCLEditButton() override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  int GetWidth() override;
  int Width() { return GetWidth(); }
  TGlyph* Glyph() const { return fGlyph; }
  TZCLCustButtonedEdit* EditControl() const { return fEditControl; }
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue);
  int DisabledImageIndex() const { return fDisabledImageIndex; }
  void SetDisabledImageIndex(int AValue);
  int HotImageIndex() const { return fHotImageIndex; }
  void SetHotImageIndex(int AValue);
  int PressedImageIndex() const { return fPressedImageIndex; }
  void SetPressedImageIndex(int AValue);
  TPopupMenu* DropDownMenu() const { return fDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* AValue);
  bool Enabled() const;
  void SetEnabled(bool AValue);
  bool Visible() const;
  void SetVisible(bool AValue);
  int ImageWidth() const { return fImageWidth; }
  void SetImageWidth(int AValue);
  void SetHint(const UnicodeString& AValue);
  void Click();
  // Lays the glyph out at the edit's right edge.
  void UpdateBounds();
  TPersistent* GetOwner() override;
  void Assign(TPersistent* Source) override;

 private:
  friend class TGlyph;
  void RepaintIf(TButtonState AState);
  int fImageIndex = -1, fDisabledImageIndex = -1, fHotImageIndex = -1, fPressedImageIndex = -1;
  TPopupMenu* fDropDownMenu = nullptr;
  TZCLCustButtonedEdit* fEditControl;
  TGlyph* fGlyph = nullptr;
  int fImageWidth = 16;
  bool fMouseHot = false;
};

// Where a styled edit takes its button images from when none is set: the
// list "ComponentImages" of the image-list registry (nullptr: none).
using TZvComponentImagesSource = TImageList* (*)();
void ZvSetComponentImagesSource(TZvComponentImagesSource ASource);

class TZCLCustButtonedEdit : public TZCLCustEdit, public virtual IZCLButtonInCustomEdit {
 public:
  explicit TZCLCustButtonedEdit(TComponent* AOwner);
  ~TZCLCustButtonedEdit() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  IZCLEditButton* GetButton() override { return fButton.get(); }

  TZCLEditButton* Button() const { return fButton.get(); }
  TImageList* Images();
  void SetImages(TImageList* AValue);
  TShortCut ClickKey() const { return fClickKey; }
  void SetClickKey(TShortCut AValue) { fClickKey = AValue; }
  TZvNotifyEvent OnButtonClick;
  TColor EditButtonNormalColor() const { return fEditButtonNormalColor; }
  TColor EditButtonDisabledColor() const { return fEditButtonDisabledColor; }
  TColor EditButtonHotColor() const { return fEditButtonHotColor; }
  TColor EditButtonFocusedColor() const { return fEditButtonFocusedColor; }

  // Bevels of the edit (the button keeps clear of them).
  TZvBevelKind BevelKind() const { return fBevelKind; }
  void SetBevelKind(TZvBevelKind v) { fBevelKind = v, BevelChanged(); }
  TBevelCut BevelInner() const { return fBevelInner; }
  void SetBevelInner(TBevelCut v) { fBevelInner = v, BevelChanged(); }
  TBevelCut BevelOuter() const { return fBevelOuter; }
  void SetBevelOuter(TBevelCut v) { fBevelOuter = v, BevelChanged(); }
  TZvBevelEdges BevelEdges() const { return fBevelEdges; }
  void SetBevelEdges(TZvBevelEdges v) { fBevelEdges = v, BevelChanged(); }
  int BevelWidth() const { return fBevelWidth; }
  void SetBevelWidth(int v) { fBevelWidth = v, BevelChanged(); }

  virtual void SetDefaultButtonImages();
  virtual void UpdateButtonColors();
  virtual void ButtonClick();
  virtual void TogglePopup();

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // The glyph's click: the profiled scope "OnGlyphButtonClick".
  void GlyphClick();
  void UpdateEditMargins() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoSetTextHint(const UnicodeString& AValue) override;
  // Descendants with colours of their own (number and date edits).
  void SetEditButtonColors(TColor ANormal, TColor ADisabled, TColor AHot, TColor AFocused) {
    fEditButtonNormalColor = ANormal, fEditButtonDisabledColor = ADisabled, fEditButtonHotColor = AHot,
    fEditButtonFocusedColor = AFocused;
  }

 private:
  void ImageListChange(TObject* Sender);
  // A bevel setting changed: the button keeps clear of the bevels.
  void BevelChanged();
  std::unique_ptr<TCanvas> FCanvas;
  TImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::unique_ptr<TZCLEditButton> fButton;
  TShortCut fClickKey;
  TColor fEditButtonNormalColor = clFuchsia, fEditButtonDisabledColor = clFuchsia, fEditButtonHotColor = clFuchsia,
         fEditButtonFocusedColor = clFuchsia;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
  TZvBevelKind fBevelKind = bkNone;
  TBevelCut fBevelInner = bvRaised, fBevelOuter = bvLowered;
  TZvBevelEdges fBevelEdges{beLeft, beTop, beRight, beBottom};
  int fBevelWidth = 1;
};

// The published buttoned edit.
class TZCLEdit : public TZCLCustButtonedEdit {
 public:
  using TZCLCustButtonedEdit::TZCLCustButtonedEdit;
};

// The frame and colours of the framework edits under an application style
// (other than the system style; otherwise the platform hook's behaviour).
class TZCLCustEditStyleHook : public TEditStyleHook {
 public:
  explicit TZCLCustEditStyleHook(TControl* AControl);
  // A control's text and background colours under the style: disabled
  // (not enabled, or a read-only framework edit) or normal, a framework
  // edit's own non-system colours first.
  static void GetEditColors(TControl* AControl, TColor& AText, TColor& ABack);
  TColor FontColor() const { return fFontColor; }
  TColor BrushColor() const { return fBrushColor; }
  // The colour key of the frame in the control's state.
  static UnicodeString FrameColorKey(TControl* AControl);

 protected:
  void WndProc(TMessage& Message) override;
  void PaintBackground(HDC ACanvas) override;
  void PaintNC(HDC ACanvas) override;

 private:
  void RefreshColors();
  TColor fFontColor = clWindowText, fBrushColor = clWindow;
};

// The framework's edit style hook for a control class, at a unit's first
// start and last end (a class already registered is left alone).
void ZvRegisterEditStyleHook(const UnicodeString& AControlClass);
void ZvUnregisterEditStyleHook(const UnicodeString& AControlClass);

// How often an edit refused a typed character with the default beep.
int ZvEditBeepCount();

// Unit start and end (counted): the edits' classes in the class registry.
void uZCLEditInitialization();
void uZCLEditFinalization();

// The data-bound key rules of edits (bound edits only): Delete, or Insert
// with Shift, put the data set into edit; a refused character of 32 or
// above beeps and is dropped; Escape resets the field and selects all;
// Backspace, Ctrl+V, Ctrl+X and characters of 32 or above need the data
// set in edit (dropped when that fails); other control characters pass.
void ZvEditDBAwareKeyDown(TFieldDataLink* ALink, bool ABound, uint16_t AKey, TShiftState AShift);
void ZvEditDBAwareKeyPress(TCustomEdit* AEdit, TFieldDataLink* ALink, bool AValid, char16_t& AKey);
