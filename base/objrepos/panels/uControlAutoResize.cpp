/*
 * Walks a control tree and widens what is too narrow for its caption or its children. Resize makes
 * a walker and starts ResizeChildren, which goes down first and then asks NeedsResize and
 * ResizeControl about each child. The widths of inner controls are therefore final before an
 * enclosing group box is measured.
 */
#include "uControlAutoResize.h"

#include <memory>

#include "ControlCanvas.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboButton.h"
#include "uZvGroupBox.h"
#include "uZvPageControl.h"
#include "uZvRadioButton.h"

namespace {

// The caption's width as a canvas of the control measures it.
int CaptionWidth(TControl* AControl) {
  TControlCanvas canvas;
  canvas.SetControl(AControl);
  return canvas.TextWidth(AControl->Text());
}

// The room a control's caption needs beside it; 0 for controls sized
// otherwise.
int CaptionRoom(TControl* AControl) {
  // These rooms must stay at least as large as the margins tested in NeedsResize, or a resize
  // could leave a control still too narrow.
  if (dynamic_cast<TZvButton*>(AControl)) return 10;
  if (dynamic_cast<TZvRadioButton*>(AControl)) return 35;
  if (dynamic_cast<TZvCheckBox*>(AControl)) return 35;
  if (dynamic_cast<TZvComboButton*>(AControl)) return 30;
  return 0;
}

}  // namespace

void TZvAutoResize::Resize(TWinControl* AStartFrom) {
  auto walker = std::make_unique<TZvAutoResize>();
  walker->ResizeChildren(AStartFrom);
}

bool TZvAutoResize::CanWalkInto(TWinControl*) { return true; }

void TZvAutoResize::ResizeChildren(TWinControl* AParent) {
  if (!AParent || !CanWalkInto(AParent)) return;
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    TControl* child = AParent->Controls(i);
    if (auto* w = dynamic_cast<TWinControl*>(child); w && w->ControlCount() > 0) {
      auto* sheet = dynamic_cast<TZvTabSheet*>(w);
      // A sheet that opts out is skipped with everything below it.
      if (!(sheet && sheet->DoNotAutoResize())) ResizeChildren(w);
    }
    if (NeedsResize(child)) ResizeControl(child);
  }
}

bool TZvAutoResize::NeedsResize(TControl* AControl) {
  // A button is tested against the bare caption but widened with 10 pixels to spare: for a caption
  // of 80, a width of 85 stays and a width of 70 becomes 90.
  if (dynamic_cast<TZvButton*>(AControl)) return AControl->Width() < CaptionWidth(AControl);
  if (dynamic_cast<TZvRadioButton*>(AControl) || dynamic_cast<TZvCheckBox*>(AControl))
    return AControl->Width() < CaptionWidth(AControl) + 35;
  // Group boxes go through unconditionally, since WidenGroupBox does its own comparison for each
  // child.
  if (dynamic_cast<TZvGroupBox*>(AControl)) return true;
  if (dynamic_cast<TZvComboButton*>(AControl)) return AControl->Width() < CaptionWidth(AControl) + 30;
  return false;
}

void TZvAutoResize::ResizeControl(TControl* AControl) {
  if (auto* box = dynamic_cast<TZvGroupBox*>(AControl)) {
    WidenGroupBox(box);
    return;
  }
  if (const int room = CaptionRoom(AControl)) AControl->SetWidth(CaptionWidth(AControl) + room);
}

void TZvAutoResize::WidenGroupBox(TZvGroupBox* AGroupBox) {
  for (int i = 0; i < AGroupBox->ControlCount(); ++i) {
    TControl* child = AGroupBox->Controls(i);
    // The width ratchets up to the rightmost child plus 10: a child at 100 with width 80 asks for
    // 190, and later children can only raise that.
    if (AGroupBox->Width() < child->Left() + child->Width() + 10) AGroupBox->SetWidth(child->Left() + child->Width() + 10);
  }
}
