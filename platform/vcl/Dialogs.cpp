#include "Dialogs.h"

#include <memory>

namespace {

constexpr TColor Rgb(uint32_t ARgb) {
  return static_cast<TColor>(((ARgb & 0xFF) << 16) | (ARgb & 0xFF00) | ((ARgb >> 16) & 0xFF));
}

// Six rows of eight: light, full, dark and deep shades of the hues, then
// the greys.
const std::array<TColor, TZvColorDialogForm::kBasicCount> kBasic = {
    Rgb(0xFF8080), Rgb(0xFFFF80), Rgb(0x80FF80), Rgb(0x00FF80), Rgb(0x80FFFF), Rgb(0x0080FF), Rgb(0xFF80C0),
    Rgb(0xFF80FF), Rgb(0xFF0000), Rgb(0xFFFF00), Rgb(0x80FF00), Rgb(0x00FF40), Rgb(0x00FFFF), Rgb(0x0080C0),
    Rgb(0x8080C0), Rgb(0xFF00FF), Rgb(0x804040), Rgb(0xFF8040), Rgb(0x00FF00), Rgb(0x008080), Rgb(0x004080),
    Rgb(0x8080FF), Rgb(0x800040), Rgb(0xFF0080), Rgb(0x800000), Rgb(0xFF8000), Rgb(0x008000), Rgb(0x008040),
    Rgb(0x0000FF), Rgb(0x0000A0), Rgb(0x800080), Rgb(0x8000FF), Rgb(0x400000), Rgb(0x804000), Rgb(0x004000),
    Rgb(0x004040), Rgb(0x000080), Rgb(0x000040), Rgb(0x400040), Rgb(0x400080), Rgb(0x000000), Rgb(0x808000),
    Rgb(0x808040), Rgb(0x808080), Rgb(0x408080), Rgb(0xC0C0C0), Rgb(0x202020), Rgb(0xFFFFFF)};

}  // namespace

TZvColorDialogForm::TZvColorDialogForm(TComponent* AOwner, TColor AColor,
                                       const std::array<TColor, kCustomCount>& ACustom)
    : TForm(AOwner), fColor(AColor) {
  SetCaption(u"Barvy");
  SetBorderStyle(bsDialog);
  const int step = kSwatch + kGap;
  auto* basic = new TLabel(this);
  basic->SetParent(this);
  basic->SetBounds(8, 6, 180, 16);
  basic->SetCaption(u"Základní barvy:");
  auto* custom = new TLabel(this);
  custom->SetParent(this);
  custom->SetBounds(8, 28 + 6 * step, 180, 16);
  custom->SetCaption(u"Vlastní barvy:");
  for (int i = 0; i < kBasicCount + kCustomCount; ++i) {
    bool isBasic = i < kBasicCount;
    int cell = isBasic ? i : i - kBasicCount;
    int top = isBasic ? 26 : 48 + 6 * step;
    auto* s = new TPanel(this);
    s->SetParent(this);
    s->SetBounds(8 + (cell % kColumns) * step, top + (cell / kColumns) * step, kSwatch, kSwatch);
    s->SetBevelOuter(bvLowered);
    s->SetParentBackground(false);
    s->SetColor(isBasic ? kBasic[i] : ACustom[cell]);
    s->OnClick = [this, i](TObject*) { SelectSwatch(i); };
    fSwatches[i] = s;
  }
  int bottom = 48 + 8 * step + 8;
  fOk = new TButton(this);
  fOk->SetParent(this);
  fOk->SetBounds(8, bottom, 75, 25);
  fOk->SetCaption(u"OK");
  fOk->SetDefault(true);
  fOk->SetModalResult(mrOk);
  fCancel = new TButton(this);
  fCancel->SetParent(this);
  fCancel->SetBounds(8 + 75 + 8, bottom, 75, 25);
  fCancel->SetCaption(u"Storno");
  fCancel->SetCancel(true);
  fCancel->SetModalResult(mrCancel);
  SetClientSize(16 + kColumns * step - kGap, bottom + 25 + 8);
  // The dialog opens on the colour given when it is one of its swatches.
  for (int i = 0; i < kBasicCount + kCustomCount; ++i)
    if (fSwatches[i]->Color() == AColor) {
      SelectSwatch(i);
      break;
    }
}

void TZvColorDialogForm::SelectSwatch(int AIndex) {
  if (AIndex < 0 || AIndex >= kBasicCount + kCustomCount) return;
  if (fSelected >= 0) fSwatches[fSelected]->SetBevelOuter(bvLowered);
  fSelected = AIndex;
  fSwatches[AIndex]->SetBevelOuter(bvRaised);
  fColor = fSwatches[AIndex]->Color();
}

const std::array<TColor, TZvColorDialogForm::kBasicCount>& TColorDialog::BasicColors() { return kBasic; }

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) { fCustomColors.fill(clWhite); }

int TColorDialog::ShowDialogForm(TForm* AForm, HWND) { return AForm->ShowModal(); }

bool TColorDialog::Execute(HWND AParentWnd) {
  auto form = std::make_unique<TZvColorDialogForm>(nullptr, fColor, fCustomColors);
  if (ShowDialogForm(form.get(), AParentWnd) != mrOk) return false;
  fColor = form->SelectedColor();
  return true;
}
