/*
 * A combo edit picks one record by its code, and the condition stores that choice as a text
 * literal. Loading points the edit at the class and text field named by the link's parameters,
 * then shows the stored value. Validation is handed to the controller of the statement that the
 * link belongs to, looked up anew at each call.
 */
#include "rDynRollID.h"

#include "TypInfo.h"
#include "iZRLGuids.h"
#include "rDynText.h"
#include "uParams.h"
#include "uZvPanel.h"
#include "uZvRollComboEdit.h"

TZvDynRollIDFrame::TZvDynRollIDFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 163, Height());
  cedID = new TZvRollComboEdit(this);
  cedID->SetName(u"cedID");
  cedID->SetParent(pnAll);
  cedID->SetBounds(5, 0, 100, 21);
  cedID->SetComplete(true);
  cedID->SetMinLengthComplete(0);
  cedID->SetTextField(u"Code");
  cedID->SetClassGUID(TGUID{});
  cedID->SetMultiChoice(false);
  cedID->SetForcedField(false);
  cedID->SetSecurityMask(0);
  cedID->SetPrefilling(TZvPrefillingMethod::pmNone);
  cedID->OnBeforeValidate = [this](TObject*, bool& AResult, TZvParameters* AParams, TZvValidate AType) {
    // Without a controller AResult keeps the value it came in with.
    if (IRef<IZvDynamicSQLController> c = Controller()) c->DoBeforeValidate(fLink, AResult, AParams, AType);
  };
  cedID->OnAfterValidate = [this](TObject*, bool& AResult, TZvParameters* AParams, TZvValidate AType) {
    if (IRef<IZvDynamicSQLController> c = Controller()) c->DoAfterValidate(fLink, AResult, AParams, AType);
  };
}

// The statement comes from the link's resolver; the frame's own fDynSql is used only when there is
// no resolver. Each step may yield null, and then the result is null, so callers must test it.
IRef<IZvDynamicSQLController> TZvDynRollIDFrame::Controller() {
  if (!fLink) return nullptr;
  IRef<IZvDynamicSQLResolver> resolver = fLink->GetResolver();
  IRef<IZvDynamicSQL> sql = resolver ? resolver->GetDynSQL() : fDynSql;
  return sql ? sql->GetController() : nullptr;
}

void TZvDynRollIDFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  // Class and field go back to their defaults first, so that a link without these parameters does
  // not inherit them from the link loaded before.
  cedID->SetClassGUID(TGUID{});
  cedID->SetTextField(u"Code");
  if (ALink->ParamExist(u"ClassID")) cedID->SetClassID(ALink->GetParamValue(u"ClassID"));
  cedID->SetSecurityMask(ALink->GetSecurityMask());
  if (ALink->ParamExist(u"TextField")) cedID->SetTextField(ALink->GetParamValue(u"TextField"));
  // Only a single value can be shown. ZvDynLiteralText turns the stored literal into plain text,
  // the reverse of ZvDynTextLiteral on saving.
  if (ALink->GetUsedKind() == ckSingle) cedID->SetDataText(ZvDynLiteralText(ALink->GetValue()));
}

void TZvDynRollIDFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  // The kind is set to ckSingle, the one kind that loading reads back.
  ALink->SetUsedKind(ckSingle);
  ALink->SetValue(ZvDynTextLiteral(cedID->DataText()));
}

void TZvDynRollIDFrame::SetFirstFocus() {
  if (cedID->CanFocus()) cedID->SetFocus();
}

void TZvDynRollIDFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, cedID);
  ALeft = place.X;
  ATop = place.Y + cedID->Height() + 5;
}

void rDynRollIDInitialization() {
  TZvClassBuilder<TZvDynRollIDFrame>(u"TZvDynRollIDFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynRollIDFinalization() {}
