// A tree of a roll's records arranged by a parent-ID field. Each node holds
// one record's object ID; a level is read when its node is first expanded,
// with one paging query that also tells which children have children.
#pragma once

#include "Site.Interfaces.h"

#include "iBusinessObjectsX.h"
#include "iPersistActions.h"
#include "iProfiler.h"
#include "iZRLDataSetSorter.h"
#include "uZvVirtualStringTree.h"

class TZvParameters;

// The roll's paging query: conditions, filter and sort key, then a persist
// action that reads the rows.
struct IZvPsaPaging : public virtual IInterface {
  static constexpr TGUID IID{0x5C0E51B2, 0x8D0A, 0x4B7E, {0x9A, 0x61, 0x3E, 0x27, 0xC4, 0x90, 0x1D, 0x55}};
  virtual void SetConditions(TZvParameters* AConditions, bool AIgnoreMissingLink) = 0;
  virtual void SetFilter(TZvParameters* AFilterData) = 0;
  virtual void SetSortKey(const UnicodeString& ASortFieldName, TZRLDatasetSorting AOrderSorting) = 0;
  // AFields: the field names to read, separated by ";".
  virtual IRef<IZvPersistAction> GetPersistAction(const UnicodeString& AFields) = 0;
};

struct IZvRollServicePaging : public virtual IInterface {
  static constexpr TGUID IID{0x1F6B7C3E, 0x2A94, 0x4D0B, {0x8E, 0x3C, 0x77, 0x0A, 0x5B, 0x12, 0xC8, 0x6D}};
  virtual IRef<IZvPsaPaging> NewPsa() = 0;
};

// What the tree asks a roll of its records by object ID. A roll the tree is
// given answers it besides IZvRoll; one that does not shows no records.
struct IZvRollRecords : public virtual IInterface {
  static constexpr TGUID IID{0x8B3D2E41, 0x6C5F, 0x4A19, {0xB2, 0x07, 0x4E, 0x9D, 0x13, 0x6A, 0xF0, 0x2C}};
  // Whether the record exists.
  virtual bool LookUp(const UnicodeString& AID) = 0;
  // A field's value of the record; false when the record is unknown.
  virtual bool LookUp(const UnicodeString& AID, const UnicodeString& AFieldName, UnicodeString& AResult) = 0;
  // The ID of a record whose field equals AValue, "0000000000" when none.
  virtual UnicodeString FindExact(const UnicodeString& AFieldName, const UnicodeString& AValue) = 0;
  virtual IRef<IZvRollServicePaging> GetPaging() = 0;
};

struct IZvRollTreeView : public virtual IInterface {
  static constexpr TGUID IID{0xEE2F3519, 0xE813, 0x4A3E, {0xB7, 0x1F, 0xF3, 0xFA, 0x98, 0x62, 0xBF, 0xEB}};
  virtual UnicodeString GetFieldDisplaySubstitution() = 0;
  virtual UnicodeString GetFieldOrder() = 0;
  virtual UnicodeString GetRootCaption() = 0;
  virtual void SetFieldDisplaySubstitution(const UnicodeString& AValue) = 0;
  virtual void SetFieldOrder(const UnicodeString& AValue) = 0;
  virtual void SetRootCaption(const UnicodeString& AValue) = 0;
};

struct IZvBusinessRollTreeViewCondition : public virtual IInterface {
  static constexpr TGUID IID{0xAA6E8538, 0xFFF2, 0x45DC, {0xB2, 0xAA, 0x22, 0x19, 0x1B, 0x45, 0xAC, 0x9B}};
  // The conditions become a copy of AConditions.
  virtual void Setup(TZvParameters* AConditions) = 0;
};

// IZvRollKeeper and IZvRollInjection: the site interfaces' (a roll tree
// keeps and takes a roll as a site container does).

// One child of a level: its ID and whether it has children itself.
struct TZvRollTreeChild {
  UnicodeString ID;
  bool HasSubTree = false;
};

class TZvBusinessRollTreeView : public TZvVirtualStringTree,
                                public virtual IZvRollTreeView,
                                public virtual IZvBusinessRollTreeViewCondition,
                                public virtual IZvRollKeeper,
                                public virtual IZvRollInjection {
 public:
  explicit TZvBusinessRollTreeView(TComponent* AOwner);
  ~TZvBusinessRollTreeView() override;

  // Clears the tree and adds the top node; when some record has no parent
  // the top node is expanded, which reads the first level.
  void Fill();
  void RefreshNode(PVirtualNode ANode);
  void RefreshNodeEx(PVirtualNode ANode, const UnicodeString& ANewParent);
  // Makes the record's node visible, selected and focused, expanding the
  // way down to it.
  void DoOpenNode(const UnicodeString& AOID, bool AExpand);
  // Only among nodes made so far; none is initialised on the way.
  PVirtualNode FindNode(const UnicodeString& AID);
  bool IsRoot(PVirtualNode ANode) const;
  void SetFilter(TZvParameters* AFilterData);
  // The node's record ID ("0000000000" for the top node); empty for nil.
  UnicodeString NodeID(PVirtualNode ANode) const;
  // The ordered children of ParentID, read with one paging query.
  std::vector<TZvRollTreeChild> GetIDsByParent(const UnicodeString& AParentID);

  const UnicodeString& FieldLink() const { return fFieldLink; }
  void SetFieldLink(const UnicodeString& AValue) { fFieldLink = AValue; }
  const UnicodeString& FieldDisplay() const { return fFieldDisplay; }
  void SetFieldDisplay(const UnicodeString& AValue) { fFieldDisplay = AValue; }
  bool FilteringEnabled() const { return fFilteringEnabled; }
  void SetFilteringEnabled(bool AValue) { fFilteringEnabled = AValue; }
  bool DisableRealodOnReopen() const { return fDisableRealodOnReopen; }
  void SetDisableRealodOnReopen(bool AValue) { fDisableRealodOnReopen = AValue; }

  UnicodeString GetFieldDisplaySubstitution() override { return fFieldDisplaySubstitution; }
  UnicodeString GetFieldOrder() override { return fFieldOrder; }
  UnicodeString GetRootCaption() override { return fRootCaption; }
  void SetFieldDisplaySubstitution(const UnicodeString& AValue) override { fFieldDisplaySubstitution = AValue; }
  void SetFieldOrder(const UnicodeString& AValue) override { fFieldOrder = AValue; }
  void SetRootCaption(const UnicodeString& AValue) override { fRootCaption = AValue; }
  void Setup(TZvParameters* AConditions) override;
  IRef<IZvRoll> GetRoll() override { return fRoll; }
  void SetRoll(const IRef<IZvRoll>& ARoll) override { fRoll = ARoll; }

  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void DoInitChildren(PVirtualNode ANode, unsigned& AChildCount) override;
  void DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType, UnicodeString& AText) override;
  void DoFreeNode(PVirtualNode ANode) override;

 private:
  struct TNodeData;
  class TStepScope;
  TNodeData* Data(PVirtualNode ANode) const;
  PVirtualNode AddRecordNode(PVirtualNode AParent, const UnicodeString& AID, bool AHasChildren);
  IRef<IZvRollRecords> Records() const;

  UnicodeString fFieldLink;
  UnicodeString fFieldDisplay;
  UnicodeString fFieldDisplaySubstitution;
  UnicodeString fFieldOrder;
  UnicodeString fRootCaption;
  bool fFilteringEnabled = false;
  bool fDisableRealodOnReopen = false;
  IRef<IZvPsaPaging> fPaging;
  // The component profiler, taken once from the application context.
  IRef<IZvProfiler> fProfiler;
  bool fProfilerLookedUp = false;
  IRef<IZvRoll> fRoll;
  TZvParameters* fFilterData;
  TZvParameters* fConditions;
};

void uZvBusinessRollTreeViewInitialization();
void uZvBusinessRollTreeViewFinalization();
