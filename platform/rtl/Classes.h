// Stand-in for the platform's stream classes (the abstract stream, a file
// stream over POSIX descriptors and a simple growing memory stream) and of
// its component core: persistent objects, components with ownership, names
// and free notification, collections and the bit list.
#pragma once

#include <functional>
#include <vector>

#include "CollectionNotification.h"
#include "Interfaces.h"
#include "SysUtils.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// Messages of the platform's stream errors.
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SWriteError = u"Stream write error";
inline constexpr const char16_t* SInvalidPropertyValue = u"Invalid property value";
inline constexpr const char16_t* SArgumentOutOfRange = u"Argument out of range";
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
inline constexpr const char16_t* SFCreateErrorEx = u"Cannot create file \"%s\". %s";
inline constexpr const char16_t* SFOpenErrorEx = u"Cannot open file \"%s\". %s";

class TStream : public TObject {
 public:
  ~TStream() override = default;

  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t newSize);

  int64_t Size() { return GetSize(); }
  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t p) { Seek(p, soBeginning); }

  // Whole-buffer forms: raise EReadError / EWriteError on a short transfer.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes (everything from position 0 when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

enum : uint16_t {
  fmCreate = 0xFF00,
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
};

// File stream. File names are UTF-16 and go to the system as UTF-8.
// fmCreate creates or truncates; nothing is created for the open modes.
class TFileStream : public TStream {
 public:
  TFileStream(const UnicodeString& fileName, uint16_t mode);
  ~TFileStream() override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  const UnicodeString& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }
  // Flushes to disk (used before renaming a finished file into place).
  void Flush();

 private:
  UnicodeString FFileName;
  int FHandle = -1;
};

// The platform's memory stream over a byte vector (the framework's own
// 32-bit memory stream lives in the runtime library).
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes bytes) : FData(std::move(bytes)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t newSize) override;
  void Clear() {
    FData.clear();
    FPos = 0;
  }
  const uint8_t* Memory() const { return FData.data(); }
  const TBytes& Bytes() const { return FData; }
  TBytes& Bytes() { return FData; }
  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s);
  void LoadFromFile(const UnicodeString& fileName);
  void SaveToFile(const UnicodeString& fileName);

 private:
  TBytes FData;
  int64_t FPos = 0;
};
using TBytesStream = TMemoryStream;

// Read-only stream over memory the caller keeps alive.
class TPointerStream : public TStream {
 public:
  TPointerStream(const void* p, size_t n) : FData(static_cast<const uint8_t*>(p)), FSize(static_cast<int64_t>(n)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return FSize; }

 private:
  const uint8_t* FData;
  int64_t FSize;
  int64_t FPos = 0;
};

// ---------------------------------------------------------------------------
// Persistent objects

inline constexpr const char16_t* SAssignError = u"Cannot assign a %s to a %s";
inline constexpr const char16_t* SDuplicateName = u"A component named %s already exists";
inline constexpr const char16_t* SInvalidName = u"''%s'' is not a valid component name";
inline constexpr const char16_t* SClassNotFound = u"Class %s not found";
inline constexpr const char16_t* SBitsIndexError = u"Bits index out of range";

ZRL_DECLARE_EXCEPTION(EComponentError, Exception);
ZRL_DECLARE_EXCEPTION(EBitsError, Exception);

class TFiler;

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The base asks Source to copy itself
  // into this one (AssignTo); nobody knowing how raises EConvertError
  // "Cannot assign a <Source> to a <this>" (Source nil reads "nil").
  virtual void Assign(TPersistent* Source);
  // "Owner.Path.Class": the owner's path and this class's name.
  virtual UnicodeString GetNamePath();

 protected:
  virtual void AssignTo(TPersistent* Dest);
  // Properties a stream holds beyond the published ones.
  virtual void DefineProperties(TFiler* Filer) {}
  virtual TPersistent* GetOwner() { return nullptr; }
  [[noreturn]] void AssignError(TPersistent* Source);
  friend class TFiler;
};

// ---------------------------------------------------------------------------
// Components

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

class TComponent;
class TBasicAction;
using TGetChildProc = std::function<void(TComponent* Child)>;

// The process-wide handler of exceptions a component handles itself (the
// application's exception handler). Until the application installs one,
// the exception is recorded (its class and message, see
// LastHandledException) and swallowed. Call it inside a catch block.
using TApplicationExceptionHandler = std::function<void(TObject* Sender, const std::exception& E)>;
void SetApplicationExceptionHandler(TApplicationExceptionHandler Handler);
void ApplicationHandleException(TObject* Sender);
// "EClass: message" of the last exception recorded by the default handler,
// and how many it recorded.
UnicodeString LastHandledException();
int HandledExceptionCount();

// A component: owned by another (or by nobody), owning a list of its own
// that it frees with itself, last created first. Names are unique under an
// owner, compared ignoring ASCII case. Components are freed by delete (or
// Free); an owner tells everything it owns when a component arrives or
// leaves (Notification), and components that asked for FreeNotification
// of one another hear when the other goes. A component's interfaces count
// no references: an IRef to a component never frees it.
//
// Destruction order: a derived destructor runs first (call Destroying()
// there when its clean-up must see csDestroying), then the base frees
// what the component owns, tells its free-notification peers and leaves
// its owner.
class TComponent : public TPersistent, public virtual IInterface {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Marks the component (and what it owns) as being destroyed, then frees it.
  void Free();

  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    if (obj) *obj = nullptr;
    return E_NOINTERFACE;
  }

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  // Position in the owner's list, -1 without owner.
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  const UnicodeString& Name() const { return FName; }
  virtual void SetName(const UnicodeString& NewName);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt v) { FTag = v; }
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  void SetSubComponent(bool IsSubComponent);

  TComponent* FindComponent(StringView AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  void Destroying();

  // Mutual free notification with a component under another owner (or
  // when this one has none): each hears opRemove when the other goes.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  UnicodeString GetNamePath() override;
  TPersistent* GetOwner() override { return FOwner; }

  // The child protocol of component streams and of parent controls.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* Child, int Order) {}
  virtual bool HasParent() { return false; }
  virtual TComponent* GetParentComponent() { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) {}

  // Action hooks: a component that can run or update an action answers true.
  virtual bool ExecuteAction(TBasicAction* Action) { return false; }
  virtual bool UpdateAction(TBasicAction* Action) { return false; }

  // Everything owned, recursively, in creation order.
  void ForEachOwned(const std::function<void(TComponent*)>& Proc);

 protected:
  // Called when AComponent arrives under (opInsert) or leaves (opRemove)
  // this component's owner, or when a free-notification peer goes. The
  // base drops a leaving peer and passes the news to everything owned:
  // overrides call it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Once after a stream (or a build in loading brackets) set the
  // component's properties: clears csLoading.
  virtual void Loaded();
  virtual void ValidateRename(TComponent* AComponent, StringView CurName, StringView NewName);
  virtual void ValidateContainer(TComponent* AComponent) {}
  virtual void ValidateInsert(TComponent* AComponent) {}
  virtual void ChangeName(const UnicodeString& NewName) { FName = NewName; }
  virtual void Updating() { FComponentState.Include(csUpdating); }
  virtual void Updated() { FComponentState.Exclude(csUpdating); }
  // SetChildren: the owned components, and theirs, follow.
  void SetDesigning(bool Value, bool SetChildren = true);
  void IncludeState(TComponentStateItem s) { FComponentState.Include(s); }
  void ExcludeState(TComponentStateItem s) { FComponentState.Exclude(s); }

 private:
  friend class TComponentLoading;
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  UnicodeString FName;
  NativeInt FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};
  bool FDestroyed = false;
};

// A valid Pascal identifier: a letter or "_", then letters, digits or "_".
bool IsValidIdent(StringView Ident);

// Loading brackets for a tree of components built by code: Root and every
// component created under it while the bracket stands carry csLoading and
// csReading; Finish (or the destructor) clears csReading and calls Loaded
// once for each, in the order they joined (Root first), after the whole
// tree stands.
class TComponentLoading {
 public:
  explicit TComponentLoading(TComponent* Root);
  ~TComponentLoading();
  void Finish();
  // A failed build: the flags go, Loaded is not called.
  void Abort();
  void Add(TComponent* C);

 private:
  void Leave();
  std::vector<TComponent*> FLoaded;
  TComponent* FRoot;
  bool FDone = false;
};

// ---------------------------------------------------------------------------
// Collections

class TCollection;
class TCollectionItem;
using TCollectionItemClass = TCollectionItem* (*)(TCollection* Collection);
template <class T>
TCollectionItem* CollectionItemClassOf(TCollection* c) {
  return new T(c);
}


class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* Value);
  int ID() const { return FID; }
  int Index() const;
  virtual void SetIndex(int Value);
  virtual UnicodeString GetDisplayName() { return ClassName(); }
  virtual void SetDisplayName(const UnicodeString& Value) { Changed(false); }
  UnicodeString DisplayName() { return GetDisplayName(); }
  UnicodeString GetNamePath() override;

 protected:
  // Tells the collection of a change: of this item, or of all (AllItems).
  void Changed(bool AllItems);
  TPersistent* GetOwner() override;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
 public:
  explicit TCollection(TCollectionItemClass ItemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  void SetItem(int Index, TCollectionItem* Value);
  TCollectionItem* FindItemID(int ID) const;
  void Exchange(int Index1, int Index2);
  TCollectionItemClass ItemClass() const { return FItemClass; }
  void Assign(TPersistent* Source) override;
  UnicodeString GetNamePath() override;
  TPersistent* Owner() { return GetOwner(); }
  // The name of the owner's property that holds this collection (for name
  // paths: "Form1.Columns[2]").
  const UnicodeString& PropName() const { return FPropName; }
  void SetPropName(const UnicodeString& v) { FPropName = v; }

 protected:
  // Item nil: the whole collection changed.
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(int CurIndex, int NewIndex);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  UnicodeString FPropName;
  friend class TOwnedCollection;
};

class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

 protected:
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// ---------------------------------------------------------------------------
// Bit list

class TBits : public TObject {
 public:
  int Size() const { return static_cast<int>(FBits.size()); }
  void SetSize(int Value);
  // Reading past the end raises EBitsError; writing past it grows the list.
  bool Get(int Index) const;
  void Set(int Index, bool Value);
  // The first clear bit (Size when all are set).
  int OpenBit() const;

 private:
  std::vector<bool> FBits;
};
