// Iteration over the descriptors stored as sub-keys of one repository
// folder: the names are listed once (FillNames), a descriptor is made per
// name on demand; the last one asked for is kept, and freed at the look-up
// of another name (a caller that keeps one longer takes GetItemByNameFree).
#pragma once

#include <functional>
#include <memory>

#include "StringList.h"
#include "iAppContext.h"
#include "uDescriptors.h"

ZRL_DECLARE_EXCEPTION(ERepositoryAlreadyAssigned, Exception);
inline constexpr const char16_t* SZvRepositoryAlreadyAssigned = u"RepositoryAlreadyAssigned";

class TZvCustomDescriptorIterator : public TZvPersistent {
 public:
  // Makes a descriptor of the iterator's class.
  using TDescriptorClass = std::function<TZvCustomDescriptor*(const IRef<IZvApplicationContext>&)>;

  // Without a class, CreateDescriptor makes the descriptors. The owner is
  // kept for descendants.
  TZvCustomDescriptorIterator(const IRef<IZvApplicationContext>& AAppContext, TDescriptorClass AClassOf,
                              const UnicodeString& AKey, TZvCustomDescriptor* AOwner = nullptr);
  ~TZvCustomDescriptorIterator() override;

  // The iterator's facade on the local storage, made on first use; every
  // call sets root ROOT and opens the folder key, creating it.
  TZvRepository* GetRepository();
  int GetCount() const { return fNames->Count(); }
  TZvCustomDescriptor* GetItems(int AIndex) { return GetItemByName(fNames->Strings(AIndex)); }
  TZvCustomDescriptor* ItemByName(const UnicodeString& AIdent) { return GetItemByName(AIdent); }
  // The cached descriptor of that name (compared exactly), or a new one that
  // replaces it when the key exists; nil otherwise. The iterator owns it.
  virtual TZvCustomDescriptor* GetItemByName(const UnicodeString& AName);
  // A new descriptor the caller owns, nil when the key is absent.
  virtual TZvCustomDescriptor* GetItemByNameFree(const UnicodeString& AName);
  TZvCustomDescriptor* NewItem(const UnicodeString& AIdent);
  // False when the name is not listed. A cached descriptor of that name
  // stays valid until the next look-up.
  bool DeleteItem(const UnicodeString& AIdent);
  // Forgets the names and deletes the folder key itself.
  bool DeleteAllKey();
  // Lists the folder again; the cached descriptor goes.
  virtual void Refresh();
  // A new descriptor when the iterator has no class; nil in the base.
  virtual TZvCustomDescriptor* CreateDescriptor() { return nullptr; }
  TZvCustomDescriptor* Owner() const { return fOwner; }
  const TStringList& Names() const { return *fNames; }
  const IRef<IZvApplicationContext>& AppContext() const { return fAppContext; }
  const UnicodeString& Key() const { return fKey; }

 protected:
  // Call once the object is whole (the constructor cannot reach FillNames
  // of a descendant); Create functions of the descendants do it.
  void Init() { FillNames(); }
  // Raises ERepositoryAlreadyAssigned when the iterator has one already.
  void CreateRepository();
  virtual void FillNames() = 0;
  // Fills the names with the sub-keys of the folder (none when it cannot be
  // opened).
  void FillNamesFrom(const UnicodeString& AFolder);
  // The folder made when missing (through GetRepository), then listed.
  void ListFolder() {
    GetRepository();
    FillNamesFrom(fKey);
  }
  TZvCustomDescriptor* MakeItem(const UnicodeString& AName);

  IRef<IZvApplicationContext> fAppContext;
  TDescriptorClass fClassOf;
  UnicodeString fKey;
  std::unique_ptr<TStringList> fNames;
  std::unique_ptr<TZvRepository> fRepository;
  UnicodeString fCachedName;
  std::unique_ptr<TZvCustomDescriptor> fCached;
  TZvCustomDescriptor* fOwner = nullptr;
};
