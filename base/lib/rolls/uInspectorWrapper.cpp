#include "uInspectorWrapper.h"

void TZvObjectInspectorItem::GetPublishedProperties(TStrings* AList) {
  ZRL_ASSERT_MSG(AList != nullptr, SZvInspectorListRequired);
  AList->Clear();
}

bool TZvObjectInspectorItem::ListsPublishedProperty(const UnicodeString& APropertyName) {
  TStringList names;
  GetPublishedProperties(&names);
  for (int i = 0; i < names.Count(); ++i)
    if (SameText(names.Get(i), APropertyName)) return true;
  return false;
}

UnicodeString TZvObjectInspectorItem::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  ZRL_ASSERT_MSG(ListsPublishedProperty(APropertyName), SZvInspectorNameNotRegistered);
  return APropertyName;
}

UnicodeString ZvTranslatePublishedPropertyName(TZvObjectInspectorItem* AItem, const UnicodeString& APropertyName) {
  ZRL_ASSERT(AItem != nullptr);
  return AItem->TranslatePublishedPropertyName(APropertyName);
}
