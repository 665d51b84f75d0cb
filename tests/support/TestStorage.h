// A repository storage for tests behind IZvComStorage: an in-memory key
// tree under the four roots with typed variant values. Several storage
// objects (cursors, each with its own root and current key) share one tree,
// as the storages of one installation share its repository. Every call is
// counted by operation name, and one operation can be made to fail.
//
// Key paths: "\" separates parts; a path starting with "\" is absolute
// within the root, any other is relative to the current key; names compare
// ignoring case. LoadKey and SaveKey use a file format of this storage's
// own (the persistent value stream of the subtree).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "iZelvoBase.h"

class TTestStorageData : public TInterfacedObject {
 public:
  struct Node {
    UnicodeString Name;
    std::vector<std::pair<UnicodeString, Variant>> Values;
    std::vector<std::unique_ptr<Node>> Keys;
    Node* Find(StringView AName) const;
    Node* Add(const UnicodeString& AName);
    Variant* Value(StringView AName);
  };

  TTestStorageData();
  // Calls of one operation ("OpenKey", "ReadValuesEx", ...) and of all.
  int Calls(const std::string& AOperation);
  int TotalCalls();
  void ResetCalls();
  // The operation fails from now on: with an exception of this text, or
  // when the text is empty, with the answer false (operations without a
  // Boolean answer raise "failure").
  void FailOn(const std::string& AOperation, const UnicodeString& AText = UnicodeString());
  void StopFailing() { FailOn(std::string()); }
  // Counts the call and applies the failure; true when the call goes on.
  bool Enter(const std::string& AOperation);

  Node* Root(TZvRootKey ARoot) { return &fRoots[ARoot]; }
  // Absolute path to the node (nil when absent).
  Node* Resolve(TZvRootKey ARoot, StringView APath, bool ACreate);
  // A value of an absolute key, for assertions ("\A\B", "Name").
  Variant Get(TZvRootKey ARoot, StringView AKey, StringView AName);
  void Put(TZvRootKey ARoot, StringView AKey, StringView AName, const Variant& AValue);
  bool Has(TZvRootKey ARoot, StringView AKey);
  std::recursive_mutex Mutex;
  // The file the last LoadKey was asked to load.
  UnicodeString LastLoadKeyFile;
  // The storage's change marker.
  TGUID Timestamp;
  // OpenKey of this absolute key of a root fails (also for the top key "\\").
  void RefuseKey(TZvRootKey ARoot, const UnicodeString& AKey);
  bool Refused(TZvRootKey ARoot, StringView AKey);

 private:
  Node fRoots[4];
  std::map<std::string, int> fCalls;
  std::string fFailOp;
  UnicodeString fFailText;
  std::vector<std::pair<TZvRootKey, UnicodeString>> fRefused;
};

class TTestStorage : public TInterfacedObject, public virtual IZvComStorage {
 public:
  TTestStorage(IRef<TTestStorageData> AData, bool AServer) : fData(std::move(AData)), fServer(AServer) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  const IRef<TTestStorageData>& Data() const { return fData; }
  UnicodeString OpenedMachine, OpenedUser;

  UnicodeString Get_CurrentMachine() override;
  UnicodeString Get_CurrentPath() override;
  UnicodeString Get_CurrentUser() override;
  UnicodeString Get_FileName() override;
  UnicodeString Get_Id() override;
  TZvRootKey Get_RootKey() override;
  void Set_RootKey(TZvRootKey ARootKey) override;
  UnicodeString Get_RootPath() override;
  void Close() override;
  void CloseKey() override;
  bool CloseStorage() override;
  bool CreateKey(const UnicodeString& AKey) override;
  bool DeleteKey(const UnicodeString& AKey) override;
  bool DeleteValue(const UnicodeString& AName) override;
  bool GetDataInfo(const UnicodeString& AValueName, Variant& AValue) override;
  int32_t GetDataSize(const UnicodeString& AValueName) override;
  TZvStorageDataType GetDataType(const UnicodeString& AValueName) override;
  bool GetKeyInfo(Variant& AValue) override;
  void GetKeyNames(TStrings* AStrings) override;
  UnicodeString GetStringOfType(const Variant& AValue) override;
  void GetValueNames(TStrings* AStrings) override;
  bool HasSubKeys() override;
  bool KeyExists(const UnicodeString& AKey) override;
  bool LoadKey(const UnicodeString& AFileName) override;
  bool LockKey(bool& AWasUnLocked) override;
  bool MoveKey(const UnicodeString& AnOldName, const UnicodeString& ANewName, bool ADelete) override;
  void Open(const UnicodeString& AMachineName, const UnicodeString& AUserName) override;
  bool OpenKey(const UnicodeString& AKey, bool ACanCreate) override;
  Variant ReadData(const UnicodeString& AName) override;
  void ReadValues(const UnicodeString& ANames, Variant& AValues) override;
  bool ReadValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                    Variant& AValues) override;
  bool RenameStorage(const UnicodeString& AnOldName, const UnicodeString& ANewName) override;
  bool RenameValue(const UnicodeString& AnOldName, const UnicodeString& ANewName) override;
  bool SaveKey(const UnicodeString& AFileName) override;
  bool UnLockKey() override;
  bool ValueExists(const UnicodeString& AName) override;
  void WriteData(const UnicodeString& AName, const Variant& ABuffer) override;
  void WriteValues(const UnicodeString& ANames, const Variant& AValues) override;
  bool WriteValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                     const Variant& AValues) override;
  TBytes GetStorageBytes() override { return {}; }
  TGUID GetTimestamp() override { return fData->Timestamp; }

 private:
  UnicodeString Absolute(StringView AKey) const;
  TTestStorageData::Node* Current();
  IRef<TTestStorageData> fData;
  bool fServer;
  TZvRootKey fRoot = ROOT;
  UnicodeString fPath = u"\\";
};

// The data type the storage reports for a variant.
TZvStorageDataType TestStorageTypeOf(const Variant& AValue);
