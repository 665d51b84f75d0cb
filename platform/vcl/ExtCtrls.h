// The timer component: OnTimer every Interval milliseconds of the platform
// clock, through a window timer of its own hidden window (so it runs only
// while its thread handles messages).
#pragma once

#include "Controls.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "VclGraphics.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue);
  UINT Interval() const { return fInterval; }
  void SetInterval(UINT AValue);
  TZvNotifyEvent OnTimer;

 private:
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  void Update();
  HWND fWindow = 0;
  bool fEnabled = true;
  UINT fInterval = 1000;
};

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

class TCustomRadioGroup;

// A radio button of a group: its click first asks the group (CanModify).
class TGroupButton : public TRadioButton {
 public:
  TGroupButton(TCustomRadioGroup* AGroup);

 protected:
  void ButtonClick() override;

 private:
  TCustomRadioGroup* fGroup;
};

// A group box of radio buttons, one per line of Items, in Columns.
class TCustomRadioGroup : public TCustomGroupBox {
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  TStrings* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  int ItemIndex() const { return fItemIndex; }
  // Clamped to -1 .. the last button; checks that button, which fires the
  // group's Click.
  void SetItemIndex(int AValue);
  int Columns() const { return fColumns; }
  // 1 to 16.
  void SetColumns(int AValue);
  int ButtonCount() const { return static_cast<int>(fButtons.size()); }
  TGroupButton* Buttons(int AIndex) const { return fButtons.at(AIndex); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;
  // Whether the user may change the selection now.
  virtual bool CanModify() { return true; }

 protected:
  friend class TGroupButton;
  void ButtonClicked(TGroupButton* AButton);
  void UpdateButtons();
  void ArrangeButtons();

 private:
  std::unique_ptr<TStringList> fItems;
  std::vector<TGroupButton*> fButtons;
  int fItemIndex = -1;
  int fColumns = 1;
  bool fUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  using TCustomRadioGroup::TCustomRadioGroup;
};
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// The bevels of a panel.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

// A panel: bevels and a border round its client area (docs/contracts/
// controls.md CS7), its caption drawn in the middle.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelOuter() const { return fBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  TBevelCut BevelInner() const { return fBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  int BevelWidth() const { return fBevelWidth; }
  void SetBevelWidth(int AValue);
  int BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int AValue);
  // Under a style the panel shows its parent's background, no fill.
  bool ParentBackground() const { return fParentBackground; }
  void SetParentBackground(bool AValue);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);
  TVerticalAlignment VerticalAlignment() const { return fVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue);
  bool ShowCaption() const { return fShowCaption; }
  void SetShowCaption(bool AValue);
  void AdjustClientRect(TRect& ARect) override;
  void Paint() override;

 private:
  void Changed();
  TBevelCut fBevelOuter = bvRaised, fBevelInner = bvNone;
  int fBevelWidth = 1, fBorderWidth = 0;
  bool fParentBackground = true, fShowCaption = true;
  TAlignment fAlignment = taCenter;
  TVerticalAlignment fVerticalAlignment = taVerticalCenter;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A lowered or raised box, frame or line.
class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return fShape; }
  void SetShape(TBevelShape AValue);
  TBevelStyle Style() const { return fStyle; }
  void SetStyle(TBevelStyle AValue);
  void Paint() override;

 private:
  TBevelShape fShape = bsBox;
  TBevelStyle fStyle = bsLowered;
};

// A picture shown at (0, 0), centred, stretched or scaled keeping its
// aspect ratio.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  // Whatever changes the picture (assigned, loaded, resized) repaints the
  // image and sizes it with AutoSize.
  TPicture& Picture() { return fPicture; }
  void SetPicture(TPicture& AValue);
  // Tells the image that its picture's pixels changed.
  void PictureChanged();
  bool Stretch() const { return fStretch; }
  void SetStretch(bool AValue);
  bool Center() const { return fCenter; }
  void SetCenter(bool AValue);
  bool Proportional() const { return fProportional; }
  void SetProportional(bool AValue);
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool AValue);
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool AValue);
  // Where the picture goes in the client area.
  TRect DestRect();
  void Paint() override;

 private:
  void PictureChangedBy(TObject*) { PictureChanged(); }
  TPicture fPicture;
  bool fStretch = false, fCenter = false, fProportional = false, fTransparent = false, fAutoSize = false;
};

// A surface the program paints on: OnPaint runs with Canvas() set.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TZvNotifyEvent OnPaint;
  void Paint() override;
};

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using TCanResizeEvent = TZvEvent<void(TObject* Sender, int& NewSize, bool& Accept)>;

// A bar between a control aligned to one side and the rest of its parent:
// dragging it resizes that control (see the contract's M14).
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize() const { return fMinSize; }
  void SetMinSize(int v) { fMinSize = v; }
  TResizeStyle ResizeStyle() const { return fResizeStyle; }
  void SetResizeStyle(TResizeStyle v) { fResizeStyle = v; }
  bool AutoSnap() const { return fAutoSnap; }
  void SetAutoSnap(bool v) { fAutoSnap = v; }
  bool Beveled() const { return fBeveled; }
  void SetBeveled(bool v) { fBeveled = v; Invalidate(); }
  // The control it resizes: the one aligned to the same side whose edge
  // touches the splitter; nullptr for none.
  TControl* FindResizeControl() const;
  // While a drag runs: the size the control would get.
  bool Dragging() const { return fControl != nullptr; }
  int DragSize() const { return fNewSize; }

  TCanResizeEvent OnCanResize;
  // OnMoved runs once at the release of a drag that resized.
  TZvNotifyEvent OnMoved, OnPaint;
  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Dispatch(TMessage& Message) override;

 private:
  bool Horizontal() const { return fAlign == alTop || fAlign == alBottom; }
  // The new size for the mouse at the parent point, within the limits.
  int SizeFor(int AParentPos) const;
  // True when the control changed size.
  bool Apply(int ASize);
  int fMinSize = 30;
  TResizeStyle fResizeStyle = rsPattern;
  bool fAutoSnap = true, fBeveled = false, fResized = false;
  TControl* fControl = nullptr;
  int fDownPos = 0, fOldSize = 0, fNewSize = 0, fMaxSize = 0;
};
