/*
 * Ties the check marks of a list box to the characters of one text field and colours the items.
 * DataChange leads to ReadChecks, which spreads the text over the items, and UpdateData to
 * WriteChecks, which builds the text from them; the two must agree on which position belongs to
 * which item. ClickCheck puts the record into edit mode and leaves the writing to a later
 * UpdateData, with fInClickCheck holding off reads meanwhile. The style hook supplies the box's
 * own background and font colours, while DrawItem sets those of each item.
 */
#include "uZCLCheckListBox.h"

#include <algorithm>

#include "iZRLScope.h"
#include "uZCLHookRegistry.h"
#include "DB.h"
#include "StringList.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uZCLListBox.h"

namespace {
int gCheckListUnitStarts = 0;
constexpr const char16_t* kCheckListHookClass = u"TZCLCheckListBoxStyleHook";
}  // namespace

TZCLCustCheckListBox::TZCLCustCheckListBox(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCheckListBox, TZCLCustCheckListBox>(
          AOwner, {[this](TObject* s) { DataChange(s); }, nullptr, [this](TObject* s) { UpdateData(s); }, nullptr}),
      fKeyItems(std::make_unique<TStringList>()) {}

TZCLCustCheckListBox::~TZCLCustCheckListBox() = default;

TField* TZCLCustCheckListBox::Field() { return fLink.Link() ? fLink.Link()->Field() : nullptr; }

void TZCLCustCheckListBox::SetKeyItems(const TStrings& AValue) {
  fKeyItems->Assign(AValue);
  // The old items go even when the new list is empty. The lines "A=1", "B=0", "C=1" show A and C
  // as items 0 and 1, while their characters in the field stay at positions 0 and 2.
  Items()->Clear();
  for (int i = 0; i < fKeyItems->Count(); ++i)
    if (fKeyItems->ValueFromIndex(i) == u"1") Items()->Add(fKeyItems->Names(i));
}

void TZCLCustCheckListBox::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  // An inaccessible field makes the box read-only whatever was asked; fBaseReadOnly keeps the
  // request itself.
  fReadOnly = AValue || !FieldAccessible();
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, fLink.Link(), fReadOnly);
}

bool TZCLCustCheckListBox::ReadOnly() { return TComponentHelper::DBAwareGetReadOnly(this, fLink.Link(), fReadOnly); }

void TZCLCustCheckListBox::Loaded() {
  TCheckListBox::Loaded();
  TComponentHelper::DBAwareSetReadOnly(this, fLink.Link(), fReadOnly);
  if (ComponentState().Contains(csDesigning)) DataChange(this);
}

void TZCLCustCheckListBox::DataChange(TObject*) {
  // Going into edit mode can report a data change. Reading the field then would wipe out the mark
  // the user has just toggled, before it is written.
  if (LinkActive() && !fInClickCheck) ReadChecks();
}

void TZCLCustCheckListBox::UpdateData(TObject*) {
  if (LinkActive()) WriteChecks();
}

void TZCLCustCheckListBox::ReadChecks() {
  TField* field = Field();
  if (!field) return;
  if (!FieldAccessible()) {
    for (int i = 0; i < Count(); ++i) SetState(i, cbGrayed);
    SetReadOnly(true);
    return;
  }
  const UnicodeString text = field->AsString();
  auto at = [&](int APosition) {  // 0-based position
    // A text shorter than the list leaves the remaining items unchecked, and any character but "1"
    // counts as unchecked: "1x" over three items checks the first alone.
    return APosition < static_cast<int>(text.size()) && text[static_cast<size_t>(APosition)] == u'1';
  };
  auto assign = [&](int AItem, bool AChecked) {
    if (AItem >= Count()) return;
    SetChecked(AItem, AChecked);
    // An item grayed while the field was inaccessible is not checked, so setting it to unchecked
    // may change nothing; the gray state is therefore cleared explicitly.
    if (State(AItem) == cbGrayed) SetState(AItem, cbUnchecked);
  };
  if (fKeyItems->Count() > 0) {
    int shown = 0;
    for (int k = 0; k < fKeyItems->Count(); ++k)
      if (fKeyItems->ValueFromIndex(k) == u"1") assign(shown++, at(k));
  } else {
    for (int i = 0; i < Count(); ++i) assign(i, at(i));
  }
}

void TZCLCustCheckListBox::WriteChecks() {
  TField* field = Field();
  if (!field || !FieldAccessible()) return;
  UnicodeString text;
  if (fKeyItems->Count() > 0) {
    int shown = 0;
    for (int k = 0; k < fKeyItems->Count(); ++k) {
      if (fKeyItems->ValueFromIndex(k) != u"1") {
        // A hidden key must still take its place, or the characters after it would shift to the
        // wrong keys. With A=1, B=0, C=1 and only C checked the result is "001".
        text += u'0';
        continue;
      }
      const int item = shown++;
      // The whole && expression is the condition. A key whose item is missing from the list gives
      // "0", as does a grayed item.
      text += item < Count() && Checked(item) ? u'1' : u'0';
    }
  } else {
    for (int i = 0; i < Count(); ++i) text += Checked(i) ? u'1' : u'0';
  }
  field->SetAsString(text);
}

void TZCLCustCheckListBox::ClickCheck() {
  if (!LinkActive()) {
    TCheckListBox::ClickCheck();
    return;
  }
  bool editing = false;
  {
    // Set before Edit, which is the call that can bring DataChange in, and dropped at the end of
    // the block.
    fInClickCheck = true;
    TZvScopeExit atEnd([&] { fInClickCheck = false; });
    editing = fLink.Link()->Edit();
    if (editing) {
      // This only marks the link; the text is built when the link asks for it through UpdateData.
      fLink.Link()->Modified();
      TCheckListBox::ClickCheck();
    }
  }
  // A record that takes no change (its field read-only, say) keeps its
  // marks: the toggled one goes back to what the field holds, instead of
  // showing a check that is never stored.
  if (!editing) ReadChecks();
}

void TZCLCustCheckListBox::KeyPress(char16_t& Key) {
  // The space bar toggles the item, so it is dropped before the inherited code sees it; other keys
  // still work in a read-only box.
  if (Key == u' ' && ReadOnly()) return;
  TCheckListBox::KeyPress(Key);
}

void TZCLCustCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The whole left click is dropped, so a read-only box does not select an item by it either.
  // Other buttons pass.
  if (Button == mbLeft && ReadOnly()) return;
  TCheckListBox::MouseDown(Button, Shift, X, Y);
}

void TZCLCustCheckListBox::Dispatch(TMessage& Message) {
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case WM_UNDO:
      // The record has to be in edit mode before the inherited code carries out the undo.
      if (LinkActive()) fLink.Link()->Edit();
      break;
    case CM_EXIT:
      fLink.Exit(ReadOnly());
      break;
    default: break;
  }
  TCheckListBox::Dispatch(Message);
}

bool TZCLCustCheckListBox::ExecuteAction(TBasicAction* Action) {
  return TCheckListBox::ExecuteAction(Action) || (LinkActive() && fLink.Link()->ExecuteAction(Action));
}

bool TZCLCustCheckListBox::UpdateAction(TBasicAction* Action) {
  return TCheckListBox::UpdateAction(Action) || (LinkActive() && fLink.Link()->UpdateAction(Action));
}

int TZCLCustCheckListBox::FitHeight() {
  SetItemHeight(ItemHeight());
  // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows, which at an item height of 16 gives
  // 52. An empty list is measured as one row.
  int rows = Columns() != 0 ? (Count() + Columns() - 1) / Columns() : Count();
  rows = std::max(rows, 1);
  return rows * ItemHeight() + 4;
}

int TZCLCustCheckListBox::FitWidth() {
  int widest = 0;
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font.Assign(&Font());
  for (int i = 0; i < Count(); ++i) widest = std::max(widest, canvas.TextWidth(Items()->Get(i)));
  // A widest text of 80 with a check width of 15 gives 105, and two columns double it to 210. An
  // empty list keeps the room for the check mark.
  int width = widest + GetCheckWidth() + 10;
  if (Columns() != 0) width *= Columns();
  return width;
}

void TZCLCustCheckListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  TZvCanvas* c = Canvas();
  // The colours are put on the canvas before the inherited DrawItem, which does the drawing.
  if (c) {
    TCustomStyleServices* style = StyleServices();
    // An index below zero stands for no item and is never treated as selected.
    const bool selected = AIndex >= 0 && (AState & ODS_SELECTED) != 0;
    if (ZvListStyled()) {
      // Selection comes before the read-only test, so a selected item stands out in a read-only
      // box too.
      if (selected) {
        const bool focused = Focused();
        c->SetBrushColor(ColorToRGB(ZvKvorColor(
            focused ? u"acl_ActiveRecordHavingFocusBack" : u"acl_ActiveSelectedRecordWithoutFocusBack", clHighlight)));
        c->SetTextColor(ColorToRGB(ZvKvorColor(
            focused ? u"acl_ActiveRecordHavingFocusFont" : u"acl_InactiveSelectedRecordHavingFocusFont",
            clHighlightText)));
      } else if (ReadOnly() || !Enabled()) {
        c->SetBrushColor(style->GetStyleColor(scListBoxDisabled));
        c->SetTextColor(ZvListItemTextColor(true));
      } else {
        // System colours have the top bit set and are negative as TColor, so only an explicit
        // colour passes the test; the others give way to the style's list colour.
        c->SetBrushColor(Color() >= 0 ? Color() : style->GetStyleColor(scListBox));
        c->SetTextColor(ZvListItemTextColor(false));
      }
    } else if (selected && Focused()) {
      const bool services = style->Enabled();
      c->SetBrushColor(services ? style->GetSystemColor(clHighlight) : ColorToRGB(clHighlight));
      // Without a custom style, items that are not selected keep the colours the canvas already
      // has.
      c->SetTextColor(services ? style->GetSystemColor(clHighlightText) : ColorToRGB(clHighlightText));
    } else if (selected) {
      c->SetBrushColor(ColorToRGB(cl3DLight));
      c->SetTextColor(ColorToRGB(clWindowText));
    }
  }
  TCheckListBox::DrawItem(AIndex, ARect, AState);
}

// ---------------------------------------------------------------------------
// The style hook

TZCLCheckListBoxStyleHook::TZCLCheckListBoxStyleHook(TControl* AControl) : TListBoxStyleHook(AControl) {
  // Virtual calls in a constructor do not reach a derived class, and the qualified name makes that
  // plain.
  if (TStyleManager::IsCustomStyleActive()) TZCLCheckListBoxStyleHook::UpdateColors();
}

void TZCLCheckListBoxStyleHook::UpdateColors() {
  TCustomStyleServices* style = StyleServices();
  // The cast gives null for a control of another class; it then counts as writable and gets the
  // style's own colours.
  auto* box = dynamic_cast<TZCLCustCheckListBox*>(Control());
  const bool inactive = !Control()->Enabled() || (box && box->ReadOnly());
  if (inactive) {
    SetBrush(style->GetStyleColor(scListBoxDisabled));
    SetFontColor(ZvListItemTextColor(true));
    return;
  }
  SetBrush(box && box->Color() >= 0 ? box->Color() : style->GetStyleColor(scListBox));
  SetFontColor(ZvListItemTextColor(false));
}

void TZCLCheckListBoxStyleHook::WndProc(TMessage& Message) {
  if (Message.Msg == CM_ENABLEDCHANGED || Message.Msg == CM_COLORCHANGED) {
    UpdateColors();
    return;  // unhandled: the control's own handling runs
  }
  if (Message.Msg >= static_cast<UINT>(CN_BASE) + WM_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    // Worked out again at each request, so a change of ReadOnly, which sends neither message
    // tested above, shows the next time the box asks for its colours.
    UpdateColors();
    if (auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam)) {
      dc->SetTextColor(ColorToRGB(FontColor()));
      dc->SetBrushColor(ColorToRGB(Brush()));
    }
    Message.Result = 1;
    // The request counts as answered even when it brought no canvas, and the inherited hook does
    // not see it.
    SetHandled(true);
    return;
  }
  TListBoxStyleHook::WndProc(Message);
}

void uZCLCheckListBoxInitialization() {
  // Later starts only raise the count. The hook is tied to TZCLCheckListBox by name, after its
  // class has been registered.
  if (gCheckListUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustCheckListBox>(u"TZCLCustCheckListBox", ZvClassInfo<TCustomListBox>());
  TZvClassBuilder<TZCLCheckListBox>(u"TZCLCheckListBox", ZvClassInfo<TZCLCustCheckListBox>())
      .Owned()
      .Prop(u"DataField", &TZCLCheckListBox::DataField, &TZCLCheckListBox::SetDataField)
      .Prop(u"ReadOnly", &TZCLCheckListBox::ReadOnly, &TZCLCheckListBox::SetReadOnly)
      .Default(false);
  ZvRegisterHookClass<TZCLCheckListBoxStyleHook>(kCheckListHookClass);
  ZvRegisterControlHook(u"TZCLCheckListBox", kCheckListHookClass);
}

void uZCLCheckListBoxFinalization() {
  // Stops without a start are ignored, and the hook stays until as many stops as starts have come.
  if (gCheckListUnitStarts == 0 || --gCheckListUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLCheckListBox", kCheckListHookClass);
}
