#include "uSitePrintMenuList.h"

#include "SysUtils.h"
#include "TypInfo.h"
#include "iZRLGuids.h"

TZvSitePrintMenuListItem::TZvSitePrintMenuListItem(const UnicodeString& ACaption, const UnicodeString& AId,
                                                   TPrintVerifyFunction APrintVerifyFunction,
                                                   const TGUID& AProgramReportPoint)
    : fProgramReportPoint(AProgramReportPoint),
      fId(AId.substr(0, ZvSitePrintIdLength)),
      fPrintVerifyFunction(std::move(APrintVerifyFunction)),
      fCaption(ACaption) {}

UnicodeString TZvSitePrintMenuListItem::ProgramReportPointText() const { return ZRLGuid::ToString(fProgramReportPoint); }

bool TZvSitePrintMenuListItem::CanPrint() const { return !fPrintVerifyFunction || fPrintVerifyFunction(); }

void TZvSitePrintMenuList::Add(const UnicodeString& AId, const UnicodeString& ACaption,
                               TPrintVerifyFunction APrintVerifyFunction, const TGUID& AProgramReportPoint) {
  int index = -1;
  ZRL_ASSERT(!Find(AId, index));
  fPrintMenuItemsList.push_back(std::make_unique<TZvSitePrintMenuListItem>(
      ACaption, AId, std::move(APrintVerifyFunction), AProgramReportPoint));
}

bool TZvSitePrintMenuList::Find(const UnicodeString& AId, int& AIndex) const {
  for (size_t i = 0; i < fPrintMenuItemsList.size(); ++i)
    if (fPrintMenuItemsList[i]->Id() == AId) {
      AIndex = static_cast<int>(i);
      return true;
    }
  return false;
}

void uSitePrintMenuListInitialization() {
  using I = TZvSitePrintMenuListItem;
  TZvClassBuilder<I>(u"TZvSitePrintMenuListItem", ZvSiteHelperObjectInfo())
      .Constructor<const UnicodeString&, const UnicodeString&, TPrintVerifyFunction, const TGUID&>()
      .Call<&I::CanPrint>(u"CanPrint")
      .Prop(u"Id", &I::Id)
      .Prop(u"Caption", &I::Caption)
      .Prop(u"ProgramReportPoint", &I::ProgramReportPointText)
      .Prop(u"PrintVerifyFunction", &I::HasPrintVerifyFunction);
  using L = TZvSitePrintMenuList;
  TZvClassBuilder<L>(u"TZvSitePrintMenuList", ZvSiteHelperObjectInfo())
      .Constructor<>()
      .Call<&L::Find>(u"Find")
      .Call<&L::Add>(u"Add")
      .Call<&L::GetItem>(u"GetItem")
      .Prop(u"Count", &L::Count);
}

void uSitePrintMenuListFinalization() {}
