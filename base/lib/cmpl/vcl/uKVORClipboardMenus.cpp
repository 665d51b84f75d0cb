#include "uKVORClipboardMenus.h"

#include <algorithm>
#include <vector>

#include "Menus.h"
#include "iZRLGuids.h"
#include "uError.h"

namespace {

#define KVOR_ASSERT(cond) \
  do { \
    if (!(cond)) ::ZRLAssertFailed(u"Assertion failure", "uKVORClipboard", __LINE__); \
  } while (0)

TMenuItem* NewItem(TComponent* AOwner, TMenuItem* AParent, const UnicodeString& AName, const UnicodeString& ACaption,
                   const TZvNotifyEvent& AOnClick) {
  auto* item = new TMenuItem(AOwner);
  try {
    item->SetName(AName);
    item->SetCaption(ACaption);
    item->OnClick = AOnClick;
    AParent->Add(item);
  } catch (...) {
    delete item;
    throw;
  }
  return item;
}

// Steps 3 to 5 of a rebuild: the class's own clipboard, then one pair per
// link entry grouped by linked class, else the disabled placeholders.
void FillSelectMenus(TZvKVORClipboardFields& AFields, const UnicodeString& AClsid, TMenuItem* ASelectMenu,
                     TMenuItem* AUnselectMenu, const TZvNotifyEvent& ASelectEvent,
                     const TZvNotifyEvent& AUnselectEvent, const UnicodeString& ANoObjectSuffix) {
  TComponent* owner = ASelectMenu->Owner();
  TZvKVORClipboardField* own = nullptr;
  if (AFields.Find(AClsid, own)) {
    NewItem(owner, ASelectMenu, u"miACS_" + own->GetKey(), AFields.GetOwnerBusinessClassName(), ASelectEvent);
    NewItem(owner, AUnselectMenu, u"miACU_" + own->GetKey(), AFields.GetOwnerBusinessClassName(), AUnselectEvent);
  }
  for (int i = 0; i < AFields.GetCount(); ++i)
    for (int j = 0; j < AFields.GetCount(); ++j) {
      TZvKVORClipboardField* e = AFields.GetItem(j);
      if (e->ClsidStr != AFields.GetItem(i)->ClsidStr || e->DisplayLabel.empty()) continue;
      const UnicodeString tail = IntToStr(j) + u"_" + e->GetKey();
      bool held = false;
      for (int k = 0; k < ASelectMenu->Count() && !held; ++k) held = SameText(ASelectMenu->Items(k)->Name(), u"miACS" + tail);
      if (held) continue;
      NewItem(owner, ASelectMenu, u"miACS" + tail, e->GetCaptionForUsingClipboard(), ASelectEvent);
      NewItem(owner, AUnselectMenu, u"miACU" + tail, e->GetCaptionForUsingClipboard(), AUnselectEvent);
    }
  if (ASelectMenu->Count() == 0) {
    NewItem(owner, ASelectMenu, u"miACS_NoObject" + ANoObjectSuffix, SZvKvorNoObject, nullptr)->SetEnabled(false);
    NewItem(owner, AUnselectMenu, u"miACU_NoObject" + ANoObjectSuffix, SZvKvorNoObject, nullptr)->SetEnabled(false);
  }
}

TMenuItem* TopItemByCaption(TPopupMenu* AMenu, const UnicodeString& ACaption) {
  TMenuItem* items = AMenu->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Caption() == ACaption) return items->Items(i);
  return nullptr;
}

}  // namespace

namespace ZvKvorMenus {

void CreateMenuItems(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS, const TGUID& ABusObjClsid,
                     TMenuItem* AMenuItem, const TZvNotifyEvent& ASaveEvent, const TZvNotifyEvent& AOpenEvent) {
  KVOR_ASSERT(AOS && ABusObjClsid != TGUID{} && AMenuItem != nullptr && ASaveEvent && AOpenEvent);
  const UnicodeString clsid = ZRLGuid::Pack(ABusObjClsid);
  TZvKVORClipboard* clipboard = AWrapper.GetOrCreateClipboard(AOS, clsid);
  KVOR_ASSERT(clipboard != nullptr);
  TComponent* owner = AMenuItem->Owner();
  NewItem(owner, AMenuItem, u"miAC_" + clsid, clipboard->BusinessClassName(), ASaveEvent);
  TZvKVORClipboardFields* fields = clipboard->Fields();
  const TStringList& important = AWrapper.ImportantClasses();
  for (int c = 0; c < important.Count(); ++c)
    for (int i = 0; i < fields->GetCount(); ++i) {
      TZvKVORClipboardField* e = fields->GetItem(i);
      if (e->ClsidStr == important.Strings(c))
        NewItem(owner, AMenuItem, u"miAC" + IntToStr(i) + u"_" + e->GetKey(), e->GetCaptionForSaving(), ASaveEvent);
    }
  NewItem(owner, AMenuItem, u"miAC_OtherItemsSeparator", u"-", nullptr);
  NewItem(owner, AMenuItem, u"miAC_OtherItems", SZvKvorOtherItems + clipboard->BusinessClassName(), AOpenEvent);
}

void UpdateMenuItems(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                     const UnicodeString& ABusObjClsid, TMenuItem* ASelectMenu, TMenuItem* AUnselectMenu,
                     const TZvNotifyEvent& ASelectEvent, const TZvNotifyEvent& AUnselectEvent) {
  KVOR_ASSERT(AOS && CFxKvorClipboard::IsPackedClsid(ABusObjClsid) && ABusObjClsid != UnicodeString(26, u'0') &&
              ASelectMenu != nullptr && AUnselectMenu != nullptr);
  ASelectMenu->Clear();
  AUnselectMenu->Clear();
  TZvKVORClipboardFields fields(CFxKvorClipboard::GetBusinessClassName(AOS, ABusObjClsid));
  AWrapper.PrepareDataForSelection(AOS, ABusObjClsid, u"", u"", &fields);
  FillSelectMenus(fields, ABusObjClsid, ASelectMenu, AUnselectMenu, ASelectEvent, AUnselectEvent, u"");
}

void CreateMenuItemsRows(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const TGUID& ABusObjectClsidForClipboard, TPopupMenu* APopupMenu,
                         const TZvNotifyEvent& ASaveEvent, const TZvNotifyEvent& AOpenEvent) {
  KVOR_ASSERT(AOS && ABusObjectClsidForClipboard != TGUID{} && APopupMenu != nullptr && ASaveEvent && AOpenEvent);
  const UnicodeString clsid = ZRLGuid::Pack(ABusObjectClsidForClipboard);
  TZvKVORClipboard* clipboard = AWrapper.GetOrCreateClipboard(AOS, clsid);
  KVOR_ASSERT(clipboard != nullptr);
  TComponent* owner = APopupMenu->Owner();
  TMenuItem* top = APopupMenu->Items();
  NewItem(owner, top, u"miSeparator_ACRows", u"-", nullptr);
  TMenuItem* save = NewItem(owner, top, u"miSaveToKVORClipboardRows", SZvKvorSaveRows, nullptr);
  NewItem(owner, save, u"miAC_" + clsid, clipboard->BusinessClassName(), ASaveEvent);
  NewItem(owner, top, u"miSelectByKVORClipboardRows", SZvKvorSelectBy, nullptr);
  NewItem(owner, top, u"miUnselectByKVORClipboardRows", SZvKvorUnselectBy, nullptr);
  NewItem(owner, top, u"miShowKVORClipboardRows", SZvKvorShowInfo, AOpenEvent);
}

void UpdateMenuItemsRows(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const UnicodeString& ABusObjClsid, const UnicodeString& ABusObjectClsidForClipboard,
                         TPopupMenu* APopupMenu, const TZvNotifyEvent& ASelectEvent,
                         const TZvNotifyEvent& AUnselectEvent) {
  const UnicodeString null(26, u'0');
  KVOR_ASSERT(AOS && CFxKvorClipboard::IsPackedClsid(ABusObjClsid) && ABusObjClsid != null &&
              CFxKvorClipboard::IsPackedClsid(ABusObjectClsidForClipboard) && ABusObjectClsidForClipboard != null &&
              APopupMenu != nullptr);
  TZvKVORClipboardFields fields(CFxKvorClipboard::GetBusinessClassName(AOS, ABusObjectClsidForClipboard));
  AWrapper.PrepareDataForSelection(AOS, ABusObjClsid, u"", u"", &fields);
  TMenuItem* select = TopItemByCaption(APopupMenu, SZvKvorSelectBy);
  TMenuItem* unselect = TopItemByCaption(APopupMenu, SZvKvorUnselectBy);
  // The items come from CreateMenuItemsRows; a menu without them is a fault of its site.
  KVOR_ASSERT(select != nullptr && unselect != nullptr);
  select->Clear();
  unselect->Clear();
  FillSelectMenus(fields, ABusObjClsid, select, unselect, ASelectEvent, AUnselectEvent, u"Rows");
}

void FillComboBoxStrings(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const UnicodeString& ABusObjClsid, TStrings* AResult) {
  KVOR_ASSERT(AOS && ABusObjClsid.size() == 26 && AResult != nullptr);
  TZvKVORClipboard* clipboard = AWrapper.FindClipboard(ABusObjClsid);
  KVOR_ASSERT(clipboard != nullptr);
  TZvKVORClipboardFields* fields = clipboard->Fields();
  std::vector<UnicodeString> classes;
  for (int i = 0; i < fields->GetCount(); ++i)
    if (std::find(classes.begin(), classes.end(), fields->GetItem(i)->ClsidStr) == classes.end())
      classes.push_back(fields->GetItem(i)->ClsidStr);
  for (const UnicodeString& c : classes)
    for (int i = 0; i < fields->GetCount(); ++i) {
      TZvKVORClipboardField* e = fields->GetItem(i);
      if (e->ClsidStr != c) continue;
      const UnicodeString caption = e->GetCaptionForSaving();
      if (AResult->IndexOf(caption) < 0) AResult->AddObject(caption, e);
    }
}

}  // namespace ZvKvorMenus
