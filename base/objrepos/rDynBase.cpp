/*
 * Gives condition frames their shared row of option check boxes and moves their flags between the
 * link's value bag and the screen. Loading keeps the link, makes each box the first time the link
 * allows it, sets the checks and ends with the layout, which asks the virtual GetNegationPosition
 * where the row begins. Saving writes the flags of the existing boxes to the bag of the link it is
 * given. The height also depends on the kept link, so a frame has to be loaded before its height
 * counts the negation and with-empty options.
 */
#include "rDynBase.h"

#include "StringList.h"
#include "TypInfo.h"
#include "uParams.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"

TZvBaseDynFrame::TZvBaseDynFrame(TComponent* AOwner) : TZvConditionListFrame(AOwner) {
  // Asked once, at construction. With an owner that is not a condition list the flag stays false,
  // so AllowsQuerry refuses the box.
  if (auto* list = dynamic_cast<TZvConditionList*>(AOwner)) fOwnerSupportsQuerrying = list->SupportsValueQuerrying();
}

bool TZvBaseDynFrame::AllowsNegation() {
  // The link must be set first; LoadDataFromLink stores it before it asks.
  ZRL_ASSERT(fLink);
  return fLink->SupportNegation();
}

bool TZvBaseDynFrame::AllowsWithNull() {
  ZRL_ASSERT(fLink);
  return !fLink->SupportWithNull().empty();
}

bool TZvBaseDynFrame::AllowsQuerry() { return SupportsQuerying() && fOwnerSupportsQuerrying; }

bool TZvBaseDynFrame::AllowsExcludeIfEmpty() { return fLink && fLink->SupportExcludeIfEmpty(); }

// The frame owns the box and pnAll is its first parent. It stays hidden until LayoutControls gives
// it a place, so it does not flash at its default position.
TZvCheckBox* TZvBaseDynFrame::CreateOptionBox(const char16_t* AName, const char16_t* ACaption) {
  const TZvCndListMetrics& m = CndListMetrics();
  auto* box = new TZvCheckBox(this);
  box->SetName(AName);
  box->SetVisible(false);
  box->SetParent(pnAll);
  box->SetParentColor(false);
  box->SetParentFont(false);
  box->SetCaption(ACaption);
  box->Font().SetName(u"MS Shell Dlg 2");
  box->Font().SetColor(clCaptionText);
  box->SetBounds(box->Left(), box->Top(), CndListCaptionWidth(ACaption) + m.CheckBoxExtraWidth, m.CheckBoxHeight);
  return box;
}

void TZvBaseDynFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  fLink = ALink;
  TZvParameter* bag = fLink ? fLink->GetValueBag() : nullptr;
  auto entry = [bag](const char16_t* AName) { return bag ? bag->ParamByName(AName) : nullptr; };
  auto isOne = [&entry](const char16_t* AName) {
    TZvParameter* p = entry(AName);
    // A missing bag, a missing entry and any text other than "1" all count as unchecked.
    return p && p->GetAsString() == u"1";
  };
  // The null test lets a second load reuse the box instead of making another with the same name.
  if (!chkNegation && AllowsNegation()) {
    chkNegation = CreateOptionBox(u"chkNegation", SZvDynFrameNegation);
    if (ReadOnly()) chkNegation->SetReadOnly(true);
  }
  if (chkNegation) chkNegation->SetChecked(isOne(ZvBagIsNegation));
  if (!chkWithNull && AllowsWithNull()) chkWithNull = CreateOptionBox(u"chkWithNull", SZvDynFrameWithNull);
  if (chkWithNull) chkWithNull->SetChecked(isOne(ZvBagWithNull));
  if (!chkQuerry && AllowsQuerry()) chkQuerry = CreateOptionBox(u"chkQuerry", SZvDynFrameQuerry);
  // Unlike the two flags above, a missing entry here leaves the check as it stands.
  if (chkQuerry)
    if (TZvParameter* p = entry(ZvBagQuerryValues)) chkQuerry->SetChecked(p->GetAsBoolean());
  if (!chkExcludeIfEmpty && AllowsExcludeIfEmpty()) {
    chkExcludeIfEmpty = CreateOptionBox(u"chkExcludeIfEmpty", SZvDynFrameExcludeIfEmpty);
    chkExcludeIfEmpty->SetHint(SZvDynFrameExcludeIfEmptyHint);
    chkExcludeIfEmpty->SetShowHint(true);
  }
  if (chkExcludeIfEmpty)
    if (TZvParameter* p = entry(ZvBagExcludeIfEmpty)) chkExcludeIfEmpty->SetChecked(p->GetAsBoolean());
  LayoutControls();
}

void TZvBaseDynFrame::GetNegationPosition(int& ALeft, int& ATop) {
  ALeft = CndListMetrics().OptionLeft;
  ATop = CndListMetrics().OptionTop;
}

void TZvBaseDynFrame::LayoutControls() {
  const TZvCndListMetrics& m = CndListMetrics();
  int left = 0, top = 0;
  GetNegationPosition(left, top);
  for (TZvCheckBox* box : {chkNegation, chkWithNull, chkQuerry, chkExcludeIfEmpty}) {
    if (!box) continue;
    box->SetBounds(left, top, box->Width(), box->Height());
    box->SetVisible(true);
    // Only existing boxes use up width. With a start of 20, a negation box 100 wide and a gap of
    // 8, the next existing box stands at 128.
    left += box->Width() + m.OptionGap;
    RecordCoordinates(box);
  }
  fLastTop = top + m.OptionRowHeight;
  fLastLeft = left;
}

void TZvBaseDynFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvParameter* bag = ALink->GetValueBag();
  // These two flags are stored as the strings "1" and "0", the form isOne compares with on load;
  // the two further down are stored as booleans.
  if (chkNegation) bag->GetOrCreateParam(dtString, ZvBagIsNegation)->SetAsString(chkNegation->Checked() ? u"1" : u"0");
  if (chkWithNull) bag->GetOrCreateParam(dtString, ZvBagWithNull)->SetAsString(chkWithNull->Checked() ? u"1" : u"0");
  ALink->ClearDisplayTextCacheBuffer();
  if (chkQuerry) bag->GetOrCreateParam(dtBoolean, ZvBagQuerryValues)->SetAsBoolean(chkQuerry->Checked());
  if (chkExcludeIfEmpty)
    bag->GetOrCreateParam(dtBoolean, ZvBagExcludeIfEmpty)->SetAsBoolean(chkExcludeIfEmpty->Checked());
}

void TZvBaseDynFrame::CalcFrameHeight(int& AHeight) {
  TZvConditionListFrame::CalcFrameHeight(AHeight);
  // Exclude-if-empty alone shares no row of its own.
  const bool optionRow = (fLink && (fLink->SupportNegation() || !fLink->SupportWithNull().empty())) || AllowsQuerry();
  if (optionRow) AHeight += CndListMetrics().OptionRowHeight;
}

TPoint ZvDynDesignPlace(TZvConditionListFrame* AFrame, TControl* AControl) {
  TPoint place{AControl->Left(), AControl->Top()};
  // An entry "31,4" gives X 31 and Y 4. Without a comma both present coordinates stay, and a half
  // that is no number keeps only its own.
  const UnicodeString text = AFrame->OriginalCoordinates()->Values(AControl->Name());
  const size_t comma = text.find(u',');
  if (comma != UnicodeString::npos) {
    place.X = StrToIntDef(text.substr(0, comma), place.X);
    place.Y = StrToIntDef(text.substr(comma + 1), place.Y);
  }
  return place;
}

void rDynBaseInitialization() {
  TZvClassBuilder<TZvBaseDynFrame>(u"TZvBaseDynFrame", ZvClassInfo<TZvConditionListFrame>()).Owned();
}

void rDynBaseFinalization() {}
