/*
 * Builds sample controls with fixed, visible content and lays them out in a grid of equal cells. A
 * static table pairs a class name with a function that makes one control for a given owner; the
 * filling code calls these in table order, wrapping round when more are asked for than the table
 * holds. A maker sets content and sometimes a size, while parent and final place come later, so
 * what needs a parent waits in a SetParent override. The parent doubles as owner, so the controls
 * are freed with it.
 */
#include "ControlGallery.h"

#include <algorithm>

#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "uVclPageControl.h"

namespace {

// Returns the concrete type rather than TControl, so a caller can go on setting it up, as
// MakeDefaultButton does. An ampersand in the caption marks the next letter as the access key.
template <class T>
T* Captioned(TComponent* AOwner, const char16_t* ACaption) {
  auto* c = new T(AOwner);
  c->SetCaption(ACaption);
  return c;
}

TControl* MakeProgressBar(TComponent* AOwner) {
  auto* c = new TProgressBar(AOwner);
  c->SetPosition(60);
  return c;
}

// A control of a class with the lines or items given.
template <class T>
T* Listing(TComponent* AOwner, std::initializer_list<const char16_t*> AItems, TStrings* (T::*AList)() const) {
  auto* c = new T(AOwner);
  // The getter is passed in because the string list goes by different names: Lines for a memo,
  // Items for a combo box.
  for (auto* i : AItems) (c->*AList)()->Add(i);
  return c;
}

TControl* MakeEdit(TComponent* AOwner) {
  auto* c = new TEdit(AOwner);
  c->SetText(u"Edit text");
  return c;
}

TControl* MakeMaskEdit(TComponent* AOwner) {
  auto* c = new TMaskEdit(AOwner);
  // The mask has three parts: six required digits around a dash, 1 to keep the dash in the text,
  // and the underscore shown for blanks.
  c->SetEditMask(u"000-000;1;_");
  return c;
}

TControl* MakeTabControl(TComponent* AOwner) {
  auto* c = new TTabControl(AOwner);
  for (auto* t : {u"First", u"Second", u"Third"}) c->Tabs().Add(t);
  return c;
}

// Sheets join their control once it has a parent: they are made with it
// and joined when the control's window is made (the gallery parents it).
class TGalleryPageControl : public TPageControl {
 public:
  explicit TGalleryPageControl(TComponent* AOwner) : TPageControl(AOwner) {
    for (auto* t : {u"General", u"Hidden", u"Details"}) {
      auto* s = new TTabSheet(AOwner);
      s->SetCaption(t);
      fSheets.push_back(s);
    }
  }
  void SetParent(TWinControl* AParent) override {
    TPageControl::SetParent(AParent);
    // Without a parent the sheets stay in the list and wait for a later call that brings one.
    if (!AParent) return;
    for (TTabSheet* s : fSheets) s->SetPageControl(this);
    // Index 1 is the sheet captioned Hidden, so two of the three tabs remain to be seen.
    fSheets[1]->SetTabVisible(false);
    fSheets.clear();
  }

 private:
  std::vector<TTabSheet*> fSheets;
};

class TGalleryFrameworkPages : public TZVclPageControl {
 public:
  explicit TGalleryFrameworkPages(TComponent* AOwner) : TZVclPageControl(AOwner) {
    for (auto* t : {u"Settings", u"Accounts"}) {
      auto* s = new TZvclTabSheet(AOwner);
      s->SetCaption(t);
      fSheets.push_back(s);
    }
  }
  void SetParent(TWinControl* AParent) override {
    TZVclPageControl::SetParent(AParent);
    if (!AParent) return;
    for (TZvclTabSheet* s : fSheets) s->SetPageControl(this);
    // Once emptied, the list makes a later change of parent join nothing a second time.
    fSheets.clear();
  }

 private:
  std::vector<TZvclTabSheet*> fSheets;
};

// Bars are aligned by default; in the gallery they sit in their cells.
TControl* MakeToolBar(TComponent* AOwner) {
  auto* c = new TToolBar(AOwner);
  c->SetAlign(alNone);
  c->SetShowCaptions(true);
  for (auto s : {tbsButton, tbsSeparator, tbsCheck, tbsDropDown}) {
    auto* b = new TToolButton(AOwner);
    b->SetStyle(s);
    b->SetCaption(s == tbsDropDown ? u"More" : u"Tool");
    b->SetDown(s == tbsCheck);
    // A toolbar orders its buttons by their left edge, so a large value set before the parent puts
    // each new button after the earlier ones.
    b->SetLeft(1000);
    b->SetParent(c);
  }
  return c;
}

TControl* MakeStatusBar(TComponent* AOwner) {
  auto* c = new TStatusBar(AOwner);
  c->SetAlign(alNone);
  for (auto t : {u"Ready", u"Line 1"}) c->Panels().Add()->SetText(t);
  return c;
}

TControl* MakeDefaultButton(TComponent* AOwner) {
  auto* c = Captioned<TButton>(AOwner, u"&OK");
  c->SetDefault(true);
  return c;
}

TControl* MakeRadioGroup(TComponent* AOwner) {
  auto* c = Captioned<TRadioGroup>(AOwner, u"Choice");
  c->SetBounds(0, 0, 150, 80);
  c->Items()->SetCommaText(u"One,Two,Three");
  // Selects Two, counting from zero; the items must be there first for the index to have something
  // to point at.
  c->SetItemIndex(1);
  return c;
}

template <class T>
TControl* MakeList(TComponent* AOwner) {
  auto* c = new T(AOwner);
  c->SetBounds(0, 0, 150, 80);
  c->Items()->SetCommaText(u"Alpha,Beta,Gamma,Delta,Epsilon,Zeta,Eta");
  c->SetItemIndex(1);
  // Only the check list has boxes to tick. Its ticked row 0 and selected row 1 differ, so the two
  // states can be told apart.
  if (auto* checks = dynamic_cast<TCheckListBox*>(c)) checks->SetChecked(0, true);
  return c;
}

TControl* MakeScrollBar(TComponent* AOwner) {
  auto* c = new TScrollBar(AOwner);
  c->SetPageSize(20);
  c->SetPosition(30);
  return c;
}

TControl* MakeImage(TComponent* AOwner) {
  auto* c = new TImage(AOwner);
  c->SetBounds(0, 0, 40, 30);
  TBitmap& b = c->Picture().Bitmap();
  b.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.SetPixel(x, y, (x + y) % 2 ? 0x3060C0 : 0xE0E0E0);
  c->SetStretch(true);
  // With stretch, this keeps the bitmap's shape: 16 by 16 in a 40 by 30 box grows by 30/16 to 30
  // by 30.
  c->SetProportional(true);
  c->PictureChanged();
  return c;
}

TControl* MakePaintBox(TComponent* AOwner) {
  auto* c = new TPaintBox(AOwner);
  c->SetBounds(0, 0, 40, 30);
  c->OnPaint = [c](TObject*) {
    c->Canvas()->SetBrushColor(0x40A040);
    // The size is read at each paint, so the fill follows the bounds set later; at 40 by 30 it
    // covers 4,4 to 36,26.
    c->Canvas()->FillRect(Rect(4, 4, c->Width() - 4, c->Height() - 4));
  };
  return c;
}

}  // namespace

const std::vector<TZvGalleryEntry>& ZvControlGallery() {
  // Built on the first call and kept until the program ends, so references to it stay valid. The
  // order here decides which cell a control gets.
  static const std::vector<TZvGalleryEntry> kGallery = {
      {"TLabel", [](TComponent* o) -> TControl* { return Captioned<TLabel>(o, u"&Label text"); }},
      {"TCheckBox", [](TComponent* o) -> TControl* { return Captioned<TCheckBox>(o, u"&Check box"); }},
      {"TProgressBar", MakeProgressBar},
      {"TTabControl", MakeTabControl},
      {"TPageControl", [](TComponent* o) -> TControl* { return new TGalleryPageControl(o); }},
      {"TZVclPageControl", [](TComponent* o) -> TControl* { return new TGalleryFrameworkPages(o); }},
      {"TToolBar", MakeToolBar},
      {"TStatusBar", MakeStatusBar},
      {"TEdit", MakeEdit},
      {"TMaskEdit", MakeMaskEdit},
      {"TMemo", [](TComponent* o) -> TControl* { return Listing<TMemo>(o, {u"First line", u"Second"}, &TMemo::Lines); }},
      {"TComboBox", [](TComponent* o) -> TControl* { return Listing<TComboBox>(o, {u"One", u"Two"}, &TComboBox::Items); }},
      {"TListBox", MakeList<TListBox>},
      {"TCheckListBox", MakeList<TCheckListBox>},
      {"TButton", MakeDefaultButton},
      {"TRadioButton", [](TComponent* o) -> TControl* { return Captioned<TRadioButton>(o, u"&Radio"); }},
      {"TRadioGroup", MakeRadioGroup},
      {"TGroupBox", [](TComponent* o) -> TControl* { return Captioned<TGroupBox>(o, u"Group"); }},
      {"TPanel", [](TComponent* o) -> TControl* { return Captioned<TPanel>(o, u"Panel"); }},
      {"TBevel", [](TComponent* o) -> TControl* { return new TBevel(o); }},
      {"TScrollBox", [](TComponent* o) -> TControl* { return new TScrollBox(o); }},
      {"TScrollBar", MakeScrollBar},
      {"TImage", MakeImage},
      {"TPaintBox", MakePaintBox},
  };
  return kGallery;
}

std::unique_ptr<TForm> ZvMakeGalleryForm(int AColumns) {
  int count = static_cast<int>(ZvControlGallery().size());
  // Rounds up so a part-filled last row still gets its height: 24 controls in 5 columns give 28 /
  // 5 = 5 rows. AColumns must be above zero.
  int rows = (count + AColumns - 1) / AColumns;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize(AColumns * kGalleryCellWidth, rows * kGalleryCellHeight);
  form->SetColor(clBtnFace);
  ZvFillGallery(form.get(), count, AColumns);
  form->Show();
  return form;
}

// Returns the new controls in cell order as plain pointers that AParent owns; a count of zero
// gives an empty list.
std::vector<TControl*> ZvFillGallery(TWinControl* AParent, int ACount, int AColumns) {
  const auto& gallery = ZvControlGallery();
  std::vector<TControl*> made;
  // Holds back alignment while controls are added and placed; the matching EnableAlign must
  // follow, since the calls are counted.
  AParent->DisableAlign();
  for (int i = 0; i < ACount; ++i) {
    TControl* c = gallery[i % gallery.size()].Make(AParent);
    // Fills row by row: with 5 columns, control 7 lands in column 2, row 1.
    int col = i % AColumns, row = i / AColumns;
    c->SetParent(AParent);
    // A control keeps its own size unless it exceeds the cell less a margin of 4 on each side, so
    // neighbours don't overlap.
    c->SetBounds(col * kGalleryCellWidth + 4, row * kGalleryCellHeight + 4, std::min(c->Width(), kGalleryCellWidth - 8),
                 std::min(c->Height(), kGalleryCellHeight - 8));
    made.push_back(c);
  }
  AParent->EnableAlign();
  return made;
}
