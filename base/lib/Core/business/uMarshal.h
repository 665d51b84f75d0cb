// Serializable objects and the marshaller: the common base of objects that
// save themselves into a data-tree node and load themselves from one, the
// factory that creates them by class identifier, and the process-wide
// marshaller that recreates objects from trees and turns data sets and
// SQLite tables into the data-set tree layout and back.
#pragma once

#include <typeinfo>
#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"
#include "iGenericsCollections.h"
#include "uDataTree.h"

class IZvMarshalDataSet;
class TZvSQLite3Database;

ZRL_DECLARE_EXCEPTION(EZvMarshal, Exception);

struct IZvSerializable : virtual IInterface {
  // {7660D463-02B1-45BE-8770-E1C5E3EC1232}
  static constexpr TGUID IID{0x7660D463, 0x02B1, 0x45BE, {0x87, 0x70, 0xE1, 0xC5, 0xE3, 0xEC, 0x12, 0x32}};
  virtual UnicodeString GetClassID() = 0;
  virtual UnicodeString GetClassDisplayName() = 0;
  virtual UnicodeString GetDisplayName() = 0;
  virtual void Load(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void Save(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void Clear() = 0;
  virtual bool SameAs(const IRef<IZvSerializable>& AObject) = 0;
};

struct IZvSerializableFactory : virtual IInterface {
  // {CDD5D36F-5F87-4691-9ADB-A760B411DC5A}
  static constexpr TGUID IID{0xCDD5D36F, 0x5F87, 0x4691, {0x9A, 0xDB, 0xA7, 0x60, 0xB4, 0x11, 0xDC, 0x5A}};
  // None when the identifier is unknown.
  virtual IRef<IZvSerializable> CreateObject(StringView AClassID) = 0;
  // Empty when the identifier is unknown.
  virtual UnicodeString GetClassDisplayName(StringView AClassID) = 0;
};

// A class reference of the serializable family: its constructor and its
// class-level identifier and display name.
struct TZvSerializableClassRec {
  IRef<IZvSerializable> (*Create)();
  UnicodeString (*ClassID)();
  UnicodeString (*ClassDisplayName)();
};
using TZvSerializableObjectClass = const TZvSerializableClassRec*;

class TZvSerializableObject : public TInterfacedObject, public virtual IZvSerializable {
 public:
  UnicodeString GetClassID() override { return DoGetClassID(); }
  UnicodeString GetClassDisplayName() override { return DoGetClassDisplayName(); }
  UnicodeString GetDisplayName() override { return GetClassDisplayName(); }
  // Clears, then reads the node's content (nothing more for no node).
  void Load(const IRef<IZvDataTreeNode>& AData) override;
  void Save(const IRef<IZvDataTreeNode>& AData) override;
  void Clear() override { DoClear(); }
  // Same class identifier (case-sensitive) and equal content.
  bool SameAs(const IRef<IZvSerializable>& AObject) override;

  void AfterConstruction() override {
    TInterfacedObject::AfterConstruction();
    Clear();
  }
  // IZvSerializable by its identifier (descendants add their interfaces).
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Class level: the class name less its first three characters
  // (TZvStringList gives "StringList"). A class that hides these must
  // override DoGetClassID / DoGetClassDisplayName to match.
  template <class C>
  static UnicodeString ClassIDOf() {
    return ClassIDOfName(ClassNameOf(typeid(C)));
  }
  static UnicodeString ClassIDOfName(const UnicodeString& AClassName) {
    return AClassName.size() > 3 ? AClassName.substr(3) : UnicodeString();
  }
  template <class C>
  static UnicodeString ClassDisplayNameOf() {
    return C::template ClassIDOf<C>();
  }

 protected:
  virtual void DoLoad(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void DoSave(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void DoClear() = 0;
  virtual bool DoSameAs(const IRef<IZvSerializable>& AObject) { return false; }
  virtual UnicodeString DoGetClassID() { return ClassIDOfName(ClassName()); }
  virtual UnicodeString DoGetClassDisplayName() { return DoGetClassID(); }
  bool Loading() const { return fLoading; }

 private:
  bool fLoading = false;
};

// The class reference of T.
template <class T>
TZvSerializableObjectClass ZvSerializableClass() {
  static const TZvSerializableClassRec rec{[]() -> IRef<IZvSerializable> { return MakeObj<T>(); },
                                           &T::template ClassIDOf<T>, &T::template ClassDisplayNameOf<T>};
  return &rec;
}

class TZvSerializableObjectFactory : public TInterfacedObject, public virtual IZvSerializableFactory {
 public:
  TZvSerializableObjectFactory();
  void RegisterClass(TZvSerializableObjectClass AClass);
  void UnregisterClass(TZvSerializableObjectClass AClass);
  template <class T>
  void RegisterClass() {
    RegisterClass(ZvSerializableClass<T>());
  }
  IRef<IZvSerializable> CreateObject(StringView AClassID) override;
  UnicodeString GetClassDisplayName(StringView AClassID) override;

 private:
  IRef<IZvStrings<TZvSerializableObjectClass>> fClasses;
};

class TZvMarshal : public TObject {
 public:
  void RegisterFactory(const IRef<IZvSerializableFactory>& AFactory);
  void UnregisterFactory(const IRef<IZvSerializableFactory>& AFactory);

  // The first object a factory creates, in registration order; EZvMarshal
  // when none does.
  IRef<IZvSerializable> CreateObject(StringView AClassID);
  UnicodeString GetClassDisplayName(StringView AClassID);

  // Writes "ClassID", then the object's content, into AData.
  void Save(const IRef<IZvDataTreeNode>& AData, const IRef<IZvSerializable>& AObject);
  // Into a new child AName of AData; nothing for no object.
  void Save(const IRef<IZvDataTreeNode>& AData, StringView AName, const IRef<IZvSerializable>& AObject);
  // The object AData describes; none for no node.
  IRef<IZvSerializable> Load(const IRef<IZvDataTreeNode>& AData);
  // From the first child AName of AData; none when there is none.
  IRef<IZvSerializable> Load(const IRef<IZvDataTreeNode>& AData, StringView AName);
  IRef<IZvSerializable> CloneObject(const IRef<IZvSerializable>& AObject);

  void SaveDataSet(const IRef<IZvDataTreeNode>& AData, StringView AName, IZvMarshalDataSet* ADataSet);
  void LoadDataSet(const IRef<IZvDataTreeNode>& AData, StringView AName, IZvMarshalDataSet* ADataSet);
  // Table and column names must be plain SQL names
  // (CFxStructure::ValidateNameForSQL), else EZvMarshal and no SQL runs;
  // values are always bound.
  void SaveSQLite3Table(const IRef<IZvDataTreeNode>& AData, StringView AName, TZvSQLite3Database* ADatabase,
                        StringView ATableName);
  void LoadSQLite3Table(const IRef<IZvDataTreeNode>& AData, StringView AName, TZvSQLite3Database* ADatabase,
                        StringView ATableName);

 private:
  std::vector<IRef<IZvSerializableFactory>> fFactories;
};

// A blob inflated on its way into a table is refused beyond this size.
inline constexpr int64_t kZvMarshalMaxBlobBytes = int64_t(256) * 1024 * 1024;

// The process-wide marshaller (from the unit's initialization to its
// finalization).
TZvMarshal& ZvMarshal();

void uMarshalInitialization();
void uMarshalFinalization();
