/*
 * Lists, makes and deletes descriptors through one repository facade, whose current key is state
 * the methods share. GetRepository leaves the folder open, so look-ups and creation pass bare
 * names, while deletion closes it and passes a full path. Look-ups ask the storage, not the name
 * list, so a key added elsewhere is found before Refresh lists it.
 */
#include "uDescriptorIterators.h"

#include "uRepos.h"

TZvCustomDescriptorIterator::TZvCustomDescriptorIterator(const IRef<IZvApplicationContext>& AAppContext,
                                                         TDescriptorClass AClassOf, const UnicodeString& AKey,
                                                         TZvCustomDescriptor* AOwner)
    : fAppContext(AAppContext),
      fClassOf(std::move(AClassOf)),
      fKey(AKey),
      fNames(std::make_unique<TStringList>()),
      fOwner(AOwner) {}

TZvCustomDescriptorIterator::~TZvCustomDescriptorIterator() = default;

void TZvCustomDescriptorIterator::CreateRepository() {
  if (fRepository) throw ERepositoryAlreadyAssigned(SZvRepositoryAlreadyAssigned);
  fRepository = std::make_unique<TZvRepository>(fAppContext, true);
}

TZvRepository* TZvCustomDescriptorIterator::GetRepository() {
  if (!fRepository) CreateRepository();
  fRepository->SetRootKey(ROOT);
  fRepository->OpenKey(fKey, true);
  return fRepository.get();
}

void TZvCustomDescriptorIterator::FillNamesFrom(const UnicodeString& AFolder) {
  fNames->Clear();
  if (!fRepository) CreateRepository();
  fRepository->SetRootKey(ROOT);
  if (fRepository->OpenKey(AFolder, false)) fRepository->GetKeyNames(fNames.get());
}

TZvCustomDescriptor* TZvCustomDescriptorIterator::MakeItem(const UnicodeString& AName) {
  if (!GetRepository()->KeyExists(AName)) return nullptr;
  // The factory gets the context but not the name: the descriptor comes back unopened, and opening
  // it is the caller's task.
  return fClassOf ? fClassOf(fAppContext) : CreateDescriptor();
}

TZvCustomDescriptor* TZvCustomDescriptorIterator::GetItemByName(const UnicodeString& AName) {
  if (fCached && fCachedName == AName) return fCached.get();
  // Made before the cache is touched, so a look-up that finds nothing leaves the earlier
  // descriptor alive.
  TZvCustomDescriptor* d = MakeItem(AName);
  if (!d) return nullptr;
  fCached.reset(d);
  fCachedName = AName;
  return d;
}

TZvCustomDescriptor* TZvCustomDescriptorIterator::GetItemByNameFree(const UnicodeString& AName) {
  return MakeItem(AName);
}

TZvCustomDescriptor* TZvCustomDescriptorIterator::NewItem(const UnicodeString& AIdent) {
  // The test against the list keeps a name that is already there from being listed twice.
  if (GetRepository()->CreateKey(AIdent) && fNames->IndexOf(AIdent) < 0) fNames->Add(AIdent);
  return GetItemByName(AIdent);
}

bool TZvCustomDescriptorIterator::DeleteItem(const UnicodeString& AIdent) {
  int i = fNames->IndexOf(AIdent);
  if (i < 0) return false;
  fNames->Delete(i);
  TZvRepository* r = GetRepository();
  r->CloseKey();
  // With the folder key "\A", deleting "B" asks for "\A\B".
  return r->DeleteKey(ZvIncludeTrailingKeyDelimiter(fKey) + AIdent);
}

bool TZvCustomDescriptorIterator::DeleteAllKey() {
  fNames->Clear();
  TZvRepository* r = GetRepository();
  r->CloseKey();
  return r->DeleteKey(fKey);
}

void TZvCustomDescriptorIterator::Refresh() {
  fNames->Clear();
  // Pointers handed out by GetItemByName end here.
  fCached.reset();
  fCachedName.clear();
  FillNames();
}
