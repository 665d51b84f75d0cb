#include "qrGraph.h"

#include <mutex>

#include "Filer.h"
#include "TypInfo.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"

TZVTabDefineItem::TZVTabDefineItem() : PackGUID(ZRLGuid::CreateNewPacked()) {}

bool TZVTabDefineItem::QueryOwnInterface(const TGUID& iid, void** obj) {
  return ZvGetInterface<IZvExpressionPrepared>(this, iid, obj);
}

TZVTabDefine::TZVTabDefine() : fList(CFxCollectionsFactory<TZVTabDefineItem*>::NewList()) {}

TZVTabDefine::~TZVTabDefine() { Clear(); }

TZVTabDefineItem* TZVTabDefine::Add() {
  auto item = std::make_unique<TZVTabDefineItem>();
  fList->Add(item.get());
  return item.release();
}

TZVTabDefineItem* TZVTabDefine::FindOfGUID(const UnicodeString& aGUID) {
  for (int i = 0; i < fList->GetCount(); ++i)
    if (fList->GetItem(i)->PackGUID == aGUID) return fList->GetItem(i);
  return nullptr;
}

void TZVTabDefine::DeleteOfGUID(const UnicodeString& aGUID) {
  for (int i = 0; i < fList->GetCount(); ++i) {
    TZVTabDefineItem* item = fList->GetItem(i);
    if (item->PackGUID != aGUID) continue;
    fList->Delete(i);
    delete item;
    return;
  }
}

void TZVTabDefine::Clear() {
  for (int i = fList->GetCount() - 1; i >= 0; --i) {
    TZVTabDefineItem* item = fList->GetItem(i);
    fList->Delete(i);
    delete item;
  }
}

void TZVTabDefine::AssignTo(TPersistent* Dest) {
  auto* dest = dynamic_cast<TZVTabDefine*>(Dest);
  if (!dest) {
    TPersistent::AssignTo(Dest);
    return;
  }
  if (dest == this) return;
  dest->Clear();
  for (int i = 0; i < Count(); ++i) {
    TZVTabDefineItem* from = GetItem(i);
    TZVTabDefineItem* to = dest->Add();
    to->PackGUID = from->PackGUID;
    to->Caption = from->Caption;
    to->SQL = from->SQL;
    to->PreparedSQL = from->PreparedSQL;
  }
}

void TZVTabDefine::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      u"Item", [this](TReader& R) { ReadItems(R); }, [this](TWriter& W) { WriteItems(W); }, Count() > 0);
}

void TZVTabDefine::ReadItems(TReader& Reader) {
  Reader.ReadListBegin();
  Clear();
  while (!Reader.EndOfList()) {
    TZVTabDefineItem* item = Add();
    item->PackGUID = Reader.ReadString();
    item->Caption = Reader.ReadString();
    item->SQL = Reader.ReadString();
  }
  Reader.ReadListEnd();
}

void TZVTabDefine::WriteItems(TWriter& Writer) {
  Writer.WriteListBegin();
  for (int i = 0; i < Count(); ++i) {
    TZVTabDefineItem* item = GetItem(i);
    Writer.WriteString(item->PackGUID);
    Writer.WriteString(item->Caption);
    Writer.WriteString(item->SQL);
  }
  Writer.WriteListEnd();
}

void QRGraphInitialization() {
  static std::once_flag once;
  std::call_once(once, [] { TZvClassBuilder<TZVTabDefine>(u"TZVTabDefine", ZvClassInfo<TPersistent>()).Creatable(); });
}
