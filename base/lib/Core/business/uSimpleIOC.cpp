/*
 * Maps names to factory functions and runs the matching one on New. Exchange lays a replacement
 * over a registered factory without losing it, and RestoreAll takes the replacements away again.
 * TZvSimpleIOC passes its calls on to the base class and, in RestoreAll, also restores the entries
 * of its own list.
 */
#include "uSimpleIOC.h"

#include <memory>

#include "uGenericsCollections.h"

namespace {

const char16_t* const SEmptyTypeName = u"Název musí být vyplněn!";
const char16_t* const SNilProc = u"Proc pro typ %s musí být předána!";
const char16_t* const SAlreadyRegistered = u"Druhá registrace třídy %s!";

void Validate(const UnicodeString& AName, const TIOCFunc& AProc) {
  if (AName.empty()) throw ESimpleIOC_EmptyTypeName(SEmptyTypeName);
  if (!AProc) throw ESimpleIOC_NilProc(Format(SNilProc, {AName}));
}

}  // namespace

TZvDeprecatedIOC::TZvDeprecatedIOC() : fList(TZvStrings<TItem*>::New()) {
  fList->SetCaseSensitive(false);
  fList->SetDuplicates(dupError);
  fList->SetSorted(true);
}

// The list holds plain pointers, so the items have to be deleted here.
TZvDeprecatedIOC::~TZvDeprecatedIOC() {
  for (int i = 0, n = fList->GetCount(); i < n; ++i) delete fList->GetDataValue(i);
}

void TZvDeprecatedIOC::RegisterType(const UnicodeString& AName, const TIOCFunc& AProc) {
  Validate(AName, AProc);
  int index;
  if (fList->Find(AName, index)) throw ESimpleIOC_AlreadyRegistered(Format(SAlreadyRegistered, {AName}));
  // Held by the unique_ptr until the list has the pointer, so the item is freed if AddData throws.
  auto item = std::make_unique<TItem>(AProc);
  fList->AddData(AName, item.get());
  item.release();
}

IRef<IInterface> TZvDeprecatedIOC::New(const UnicodeString& AName) {
  int index;
  if (!fList->Find(AName, index)) throw ESimpleIOC_HaveNotBeenRegistered(Format(SSimpleIOCHaveNotBeenRegistered, {AName}));
  // A copy: the factory may touch the registry while it runs.
  TItem* item = fList->GetDataValue(index);
  TIOCFunc proc = item->OverrideProc ? item->OverrideProc : item->Proc;
  return proc();
}

// For a registered name the first factory stays in Proc and RestoreAll brings it back. For an
// unknown name AProc itself becomes the registered factory, so RestoreAll leaves it in place.
void TZvDeprecatedIOC::Exchange(const UnicodeString& AName, const TIOCFunc& AProc) {
  Validate(AName, AProc);
  int index;
  if (fList->Find(AName, index))
    fList->GetDataValue(index)->OverrideProc = AProc;
  else
    RegisterType(AName, AProc);
}

void TZvDeprecatedIOC::RestoreAll() {
  for (int i = 0, n = fList->GetCount(); i < n; ++i) fList->GetDataValue(i)->OverrideProc = nullptr;
}

TZvSimpleIOC::TZvSimpleIOC() : fList2(TZvStrings<IRef<IItem>>::New()) {
  fList2->SetDuplicates(dupError);
  fList2->SetSorted(true);
}

void TZvSimpleIOC::RegisterType(const UnicodeString& AName, const TIOCFunc& AProc) {
  TZvDeprecatedIOC::RegisterType(AName, AProc);
}

IRef<IInterface> TZvSimpleIOC::New(const UnicodeString& AName) { return TZvDeprecatedIOC::New(AName); }

void TZvSimpleIOC::Exchange(const UnicodeString& AName, const TIOCFunc& AProc) {
  TZvDeprecatedIOC::Exchange(AName, AProc);
}

void TZvSimpleIOC::RestoreAll() {
  TZvDeprecatedIOC::RestoreAll();
  for (int i = 0, n = fList2->GetCount(); i < n; ++i) fList2->GetDataValue(i)->Restore();
}

IRef<IZvSimpleIOC> ZvCreateSimpleIOC() { return MakeObj<TZvSimpleIOC>(); }
