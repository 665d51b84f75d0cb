#include "rProfilerArea.h"

#include "iProfilerAreas.h"
#include "iProfilerMethodStatistics.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

TZvClassRef ZvProfilerAreaFormClass() {
  return ZvProfilerFormClass<TZvProfilerAreaForm>(u"TZvProfilerAreaForm", ZvClassInfo<TForm>());
}

TZvProfilerAreaFrame::TZvProfilerAreaFrame(const char16_t* ACode) : TZvProfilerAreaFrame(ZvProfilerAreaRow(ACode)) {}

TZvProfilerAreaFrame::TZvProfilerAreaFrame(const TZvProfilerAreaRow& ARow)
    : TZvProfilerArea(ARow.Code, ARow.Caption), fRow(&ARow) {}

TColor TZvProfilerAreaFrame::DoGetColor() { return fRow ? fRow->Color : TZvProfilerArea::DoGetColor(); }

TZvClassRef TZvProfilerAreaFrame::GetFormClass() { return ZvProfilerAreaFormClass(); }

TForm* TZvProfilerAreaFrame::CreateForm(TComponent* AOwner) {
  TZvClassRef cls = GetFormClass();
  ZRL_ASSERT(cls && cls->CreateOwned);
  auto* form = dynamic_cast<TZvProfilerAreaForm*>(cls->CreateOwned(AOwner));
  ZRL_ASSERT(form);
  form->SetProfilerArea(IRef<IZvProfilerAreaFrame>(this));
  form->InitializeForm();
  return form;
}

TZvProfilerAreaForm::TZvProfilerAreaForm(TComponent* AOwner) : TForm(AOwner) {
  SetClientSize(612, 223);
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  pnFrame = new TZCLPanel(this);
  pnFrame->SetName(u"pnFrame");
  pnFrame->SetCaption(u"");
  pnFrame->SetBevelOuter(bvNone);
  pnFrame->SetParent(this);
  pnFrame->SetAlign(alClient);
  lblDescription = new TZCLLabel(this);
  lblDescription->SetName(u"lblDescription");
  lblDescription->SetParent(pnFrame);
  lblDescription->SetLeft(12);
  lblDescription->SetTop(9);
  lblDescription->SetCaption(u"No detail avaliable.");
}

TZvProfilerAreaForm::~TZvProfilerAreaForm() = default;

void TZvProfilerAreaForm::SetDockTo(TWinControl* AControl) {
  pnFrame->SetParent(AControl);
  DestroyHandle();
}

TWinControl* TZvProfilerAreaForm::GetDockTo() const { return pnFrame->Parent(); }

void TZvProfilerAreaForm::ActivateFrameForm() { pnFrame->SetVisible(true); }

void TZvProfilerAreaForm::DeactivateFrameForm() { pnFrame->SetVisible(false); }

void TZvProfilerAreaForm::UpdateData(const IRef<IZvMethodStatistics>& AStatistics) {
  if (!AStatistics) ZRLAssertFailed(u"Assertion failure", "rProfilerArea", __LINE__);
  DoUpdateData(AStatistics);
}
