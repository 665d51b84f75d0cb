// The dataset join and its moniker: the secondary data set of a join holds
// one join moniker, which resolves the reference path from the primary's
// current object again on every call, so it follows later changes of the
// references along the path.
#pragma once

#include <memory>

#include "iBusinessObjects.h"
#include "iDatasetJoin.h"
#include "uZvObjects.h"

class TDataSet;
class TDataSource;
class TField;
struct IZvDataSetNotifyEventHandler;
struct IZvBusinessObject;

class TZvDatasetJoin : public TZvInterfacedObject, public virtual IZvDatasetJoin {
 public:
  TZvDatasetJoin();
  ~TZvDatasetJoin() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvDatasetJoin
  void Connect(TZvCustomObjectDataSet* APrimary, TZvObjectDataSet* ASecondary, const UnicodeString& AField) override;
  void Disconnect() override;
  void UpdatePrimary() override;
  void Activate() override;
  void Deactivate() override;

 private:
  void AddEvents();
  void RemoveEvents();
  // The fifteen handlers, in the order of their fields.
  void SetHandlersActive(bool AValue);
  void EnableEvents();
  void DisableEvents();
  void CancelSecondary();
  void ClearSecondary();
  void FillSecondary();
  IRef<IZvBusinessMoniker> GetPrimaryMoniker();
  IRef<IZvBusinessMoniker> CreateJoinMoniker(const IRef<IZvBusinessMoniker>& ATopMoniker);
  // The data sets while they live (a freed one leaves its data source).
  TZvCustomObjectDataSet* Primary() const;
  TZvObjectDataSet* Secondary() const;
  [[noreturn]] void Refuse(const char16_t* AText, int AWhich);

  void SecondaryBeforeInsert(TDataSet* ADataSet);
  void SecondaryBeforeOpen(TDataSet* ADataSet);
  void SecondaryBeforeEdit(TDataSet* ADataSet);
  void SecondaryBeforePost(TDataSet* ADataSet);
  void SecondaryBeforeDelete(TDataSet* ADataSet);
  void SecondaryBeforeCancel(TDataSet* ADataSet);
  void SecondaryBeforeClose(TDataSet* ADataSet);
  void PrimaryAfterScroll(TDataSet* ADataSet);
  void PrimaryBeforePost(TDataSet* ADataSet);
  void PrimaryAfterPost(TDataSet* ADataSet);
  void PrimaryBeforeCancel(TDataSet* ADataSet);
  void PrimaryAfterInsert(TDataSet* ADataSet);
  void PrimaryAfterClose(TDataSet* ADataSet);
  void PrimaryAfterOpen(TDataSet* ADataSet);
  void PrimaryBeforeDelete(TDataSet* ADataSet);
  void PrimaryUpdateData();
  void PrimaryDataChange();
  void SecondaryDataChange();
  IRef<IZvBusinessObject> SecondaryInsertObject();
  void InstallHooks();
  void RemoveHooks();
  void SetHooksOn(bool AValue);

  TZvCustomObjectDataSet* fPrimary = nullptr;
  TZvObjectDataSet* fSecondary = nullptr;
  std::unique_ptr<TDataSource> fPrimaryDS;
  std::unique_ptr<TDataSource> fSecondaryDS;
  bool fDoNotRaiseCancelException = false;
  // The data sources' and the secondary's hooks, switched on and off.
  bool fPrimaryUpdateDataOn = false, fPrimaryDataChangeOn = false, fSecondaryInsertOn = false,
       fSecondaryDataChangeOn = false;
  UnicodeString fSecondaryField;
  IRef<IZvDataSetNotifyEventHandler> fSecondaryBeforeInsert, fSecondaryBeforeOpen, fSecondaryBeforeEdit,
      fSecondaryBeforePost, fSecondaryBeforeDelete, fSecondaryBeforeCancel, fSecondaryBeforeClose;
  IRef<IZvDataSetNotifyEventHandler> fPrimaryAfterScroll, fPrimaryBeforePost, fPrimaryAfterPost, fPrimaryBeforeCancel,
      fPrimaryAfterInsert, fPrimaryAfterClose, fPrimaryAfterOpen, fPrimaryBeforeDelete;
};

// Stands for the object reached from the top moniker's object through the
// path (empty, a field name or field names joined by "."); every operation
// but IsLoaded resolves the path again and forwards to the moniker found.
// A path that reaches no object answers as a null moniker.
class TZvJoinMoniker : public TZvInterfacedObject, public virtual IZvBusinessMoniker {
 public:
  TZvJoinMoniker(IRef<IZvBusinessMoniker> ATopMoniker, UnicodeString AField);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  bool GetConnected() override;
  void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) override;
  bool GetBinded() override;
  UnicodeString GetOID() override;
  IRef<IZvBusinessObject> GetBusinessObject() override;
  TGUID GetCLSID() override;
  bool GetIsNull() override;
  UnicodeString GetDisplayName() override;
  TZvBusinessObjectStates GetState() override;
  UnicodeString GetName() override;
  void SetName(const UnicodeString& AValue) override;
  void Unbind() override;
  void Save() override;
  IRef<IEntityValues> GetEntityValues() override;
  void SetEntityValues(const IRef<IEntityValues>& AValues) override;
  bool IsLoaded() override { return true; }

  IRef<IEntityValues> EntityValues() { return GetEntityValues(); }

 private:
  IRef<IZvBusinessMoniker> ResolveMoniker();

  IRef<IZvBusinessMoniker> fTopMoniker;
  UnicodeString fField;
};
