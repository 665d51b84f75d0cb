// The business roll tree bound to a data source: it follows the data set's
// current record and moves the data set when the user selects a node.
#pragma once

#include "iDataLinkControl.h"
#include "uDataSetLinks.h"
#include "uZvBusinessRollTreeView.h"

class TZvDBRollTreeView;

// Forwards the link's editing, data-set and active changes to the tree.
class TZvTreeViewLink : public TZvDataLink {
 public:
  explicit TZvTreeViewLink(TZvDBRollTreeView* ATree);
  TZvDBRollTreeView* PackageTreeView() const { return FTree; }

 private:
  TZvDBRollTreeView* FTree;
};

class TZvDBRollTreeView : public TZvBusinessRollTreeView, public virtual IZvDataLinkControl {
 public:
  explicit TZvDBRollTreeView(TComponent* AOwner);
  ~TZvDBRollTreeView() override;

  TZvTreeViewLink* DataLink() const { return fLink; }
  TDataSource* GetDataSource() const;
  // Only a different source is passed to the link.
  void SetDataSource(TDataSource* AValue);

  bool IsDataLinkActive() override { return fLink->Active(); }
  bool GetDataLinkEnabled() override { return fLink->GetEnabled(); }
  void SetDataLinkEnabled(bool Value) override { fLink->SetEnabled(Value); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  // The tree's change notification: the pack tells a change of the focused
  // node, which is how a selection made by the user arrives.
  void DoFocusChange(PVirtualNode ANode) override;

 private:
  friend class TZvTreeViewLink;
  void LinkActiveChanged();
  void LinkEditingChanged();
  void LinkDataSetChanged();

  TZvTreeViewLink* fLink;
  // Only as a mark that an edit started on a focused node; the node itself
  // is found again by its ID (and whether it is the top node).
  PVirtualNode fLastParentNode = nullptr;
  UnicodeString fLastParentID;
  bool fLastParentIsTop = false;
  bool fAfterEdit = false;
};

void uZvDBRollTreeViewInitialization();
void uZvDBRollTreeViewFinalization();
