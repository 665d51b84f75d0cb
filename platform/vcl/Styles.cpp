#include "Styles.h"

#include <string>

namespace {

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

void Frame(HDC DC, const TRect& R, TColor ATopLeft, TColor ABottomRight) {
  DC->SetPenColor(ColorToRGB(ATopLeft));
  DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
  DC->SetPenColor(ColorToRGB(ABottomRight));
  DC->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
}

}  // namespace

bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState) {
  ZvStyleDrawLogAdd("DrawFrameControl " + std::to_string(AType) + " " + std::to_string(AState) + " " + RectText(R));
  if (!DC) return false;
  bool inactive = AState & DFCS_INACTIVE;
  if (AType == DFC_BUTTON && !(AState & DFCS_BUTTONPUSH)) {
    // Check boxes and radio buttons: a sunken white box with the mark.
    DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_PUSHED) ? clBtnFace : clWindow));
    DC->FillRect(R);
    Frame(DC, R, clBtnShadow, clBtnHighlight);
    if (AState & DFCS_CHECKED) {
      DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_BUTTON3STATE) ? clGrayText : clWindowText));
      DC->FillRect(Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3));
    }
    return true;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(R);
  if (AState & DFCS_PUSHED)
    Frame(DC, R, clBtnShadow, clBtnHighlight);
  else
    Frame(DC, R, clBtnHighlight, cl3DDkShadow);
  return true;
}

bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags) {
  if (!DC) return false;
  int width = 0;
  if (AEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = AEdge & BDR_RAISEDOUTER;
    Frame(DC, R, raised ? clBtnHighlight : clBtnShadow, raised ? cl3DDkShadow : clBtnHighlight);
    ++width;
  }
  if (AEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = AEdge & BDR_RAISEDINNER;
    TRect in = Rect(R.Left + width, R.Top + width, R.Right - width, R.Bottom - width);
    Frame(DC, in, raised ? cl3DLight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight);
    ++width;
  }
  if (AFlags & BF_ADJUST) {
    if (AFlags & BF_LEFT) R.Left += width;
    if (AFlags & BF_TOP) R.Top += width;
    if (AFlags & BF_RIGHT) R.Right -= width;
    if (AFlags & BF_BOTTOM) R.Bottom -= width;
  }
  return true;
}

void TMouseTrackControlStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      if (!fMouseInControl) {
        fMouseInControl = true;
        MouseEnter();
      }
      break;
    case CM_MOUSELEAVE:
      if (fMouseInControl) {
        fMouseInControl = false;
        MouseLeave();
      }
      break;
    default:
      break;
  }
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
