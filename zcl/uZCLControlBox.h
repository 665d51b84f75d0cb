// The control box: a panel that stacks its children in one direction with
// a fixed distance between them, places them across the box, and, when
// the box is too small, moves the controls that do not fit into an
// overflow box on a borderless popup form that a "more" button opens.
#pragma once

#include <vector>

#include "AppEvnts.h"
#include "Forms.h"
#include "uZCLButton.h"
#include "uZCLPanel.h"

enum TLayoutType { ltFront, ltCenter, ltOpposite, ltAutosize };
// ldVertical top to bottom, ldHorizontal left to right, ldVerticalBottom
// bottom to top, ldHorizontalRight right to left.
enum TLayoutDirection { ldVertical, ldHorizontal, ldVerticalBottom, ldHorizontalRight };

class TZCLCustControlBox : public TZCLPanel {
 public:
  explicit TZCLCustControlBox(TComponent* AOwner);
  ~TZCLCustControlBox() override;

  TLayoutType LayoutType() const { return fLayoutType; }
  void SetLayoutType(TLayoutType AValue);
  TLayoutDirection LayoutDirection() const { return fLayoutDirection; }
  void SetLayoutDirection(TLayoutDirection AValue);
  int LayoutDistance() const { return fLayoutDistance; }
  void SetLayoutDistance(int AValue);
  bool MoreButtonShow() const { return fMoreButtonShow; }
  void SetMoreButtonShow(bool AValue);
  int MoreButtonSize() const { return fMoreButtonSize; }
  void SetMoreButtonSize(int AValue);
  int MoreButtonOffset() const { return fMoreButtonOffset; }
  void SetMoreButtonOffset(int AValue);
  const UnicodeString& MoreButtonCaption() const { return fMoreButtonCaption; }
  void SetMoreButtonCaption(const UnicodeString& AValue);
  const UnicodeString& MoreButtonShortCaption() const { return fMoreButtonShortCaption; }
  void SetMoreButtonShortCaption(const UnicodeString& AValue);
  int TopOffset() const { return fTopOffset; }
  void SetTopOffset(int AValue) { fTopOffset = AValue; }
  TColor TopOffsetColor() const { return fTopOffsetColor; }
  void SetTopOffsetColor(TColor AValue);

  // The popup parts (nullptr until the first layout with the more button on).
  TForm* MoreForm() const { return fMoreFrm; }
  TZCLButton* MoreButton() const { return fMoreBtn; }
  TZCLCustControlBox* MoreBox() const { return fMoreCB; }

  void AlignControls(TControl* AControl, TRect& ARect) override;
  // Reorders the children into layout order.
  virtual void SortControls(std::vector<TControl*>& AList);
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // Opens the overflow popup below the more button.
  void MoreBtnClick(TObject* Sender);

 protected:
  void Loaded() override;

 private:
  void Changed();
  void CreateMoreControls();
  bool IsNotMoreControl(TControl* AControl) const;
  void ControlVisibility(TControl* AControl, const TRect& AArea);
  void SetBtnMorePosition(TControl* AMoved, const TRect& B, const TRect& AArea, int ALimitX, int ALimitY);
  void MoveIntoMoreBox(TControl* AControl);
  bool Vertical() const { return fLayoutDirection == ldVertical || fLayoutDirection == ldVerticalBottom; }
  void MoreCBResize(TObject* Sender);
  void MoreFrmKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void MoreFrmDeactivate(TObject* Sender);
  void AppEventsActionExecute(TBasicAction* AAction, bool& Handled);
  void AppEventsDeactivate(TObject* Sender);
  void CloseMoreForm();

  TLayoutType fLayoutType = ltAutosize;
  TLayoutDirection fLayoutDirection = ldVertical;
  int fLayoutDistance = 8;
  TForm* fMoreFrm = nullptr;
  TZCLButton* fMoreBtn = nullptr;
  TZCLCustControlBox* fMoreCB = nullptr;
  TApplicationEvents* fAppEvents = nullptr;
  bool fMoreButtonShow = false;
  int fMoreButtonSize = 18;
  int fMoreButtonOffset = 5;
  UnicodeString fMoreButtonCaption = u">", fMoreButtonShortCaption = u">";
  int fTopOffset = 0;
  TColor fTopOffsetColor = clWindow;
  // The work list of the layout running now (for the more button's place).
  std::vector<TControl*>* fWork = nullptr;
};

class TZCLControlBox : public TZCLCustControlBox {
 public:
  using TZCLCustControlBox::TZCLCustControlBox;
};

class TZvControlBox : public TZCLControlBox {
 public:
  using TZCLControlBox::TZCLControlBox;
};

void uZCLControlBoxInitialization();
void uZCLControlBoxFinalization();
