#include "uZvDBRollTreeView.h"

#include "TypInfo.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uParams.h"

namespace {
int gDBRollTreeStarts = 0;
}  // namespace

TZvTreeViewLink::TZvTreeViewLink(TZvDBRollTreeView* ATree) : FTree(ATree) {
  OnEditingChanged = [this](TObject*) { FTree->LinkEditingChanged(); };
  OnDataSetChanged = [this](TObject*) { FTree->LinkDataSetChanged(); };
  OnActiveChanged = [this](TObject*) { FTree->LinkActiveChanged(); };
}

TZvDBRollTreeView::TZvDBRollTreeView(TComponent* AOwner)
    : TZvBusinessRollTreeView(AOwner), fLink(new TZvTreeViewLink(this)) {}

TZvDBRollTreeView::~TZvDBRollTreeView() {
  fLink->SetDataSource(nullptr);
  delete fLink;
  fLink = nullptr;
}

HRESULT TZvDBRollTreeView::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvDataLinkControl::IID) {
    *obj = static_cast<IZvDataLinkControl*>(this);
    return S_OK;
  }
  return TZvBusinessRollTreeView::QueryInterface(iid, obj);
}

TDataSource* TZvDBRollTreeView::GetDataSource() const { return fLink->DataSource(); }

void TZvDBRollTreeView::SetDataSource(TDataSource* AValue) {
  if (AValue != fLink->DataSource()) fLink->SetDataSource(AValue);
}

void TZvDBRollTreeView::LinkActiveChanged() {
  Clear();
  fLastParentNode = nullptr;
  TDataSet* ds = fLink->DataSet();
  if (ds && ds->Active()) Fill();
}

void TZvDBRollTreeView::LinkEditingChanged() {
  if (fLink->Editing()) {
    fLastParentNode = FocusedNode() ? FocusedNode()->Parent : nullptr;
    fLastParentIsTop = fLastParentNode && IsRoot(fLastParentNode);
    fLastParentID = NodeID(fLastParentNode);
  } else {
    fAfterEdit = true;
  }
}

void TZvDBRollTreeView::LinkDataSetChanged() {
  auto* ds = dynamic_cast<TZvDataDataSet*>(fLink->DataSet());
  if (!ds || !ds->Collection() || ds->Collection()->GetCount() == 0) return;
  if (fAfterEdit) {
    fAfterEdit = false;
    TZvDataItem* item = ds->CurrentItem();
    if (!item) return;
    // The record's new parent ID, as the posted item holds it.
    TZvParameters values;
    values.New<TZvStringParameter>(FieldLink());
    item->GetFieldValues(&values);
    const UnicodeString newParent = values.ParamAsString(FieldLink(), UnicodeString());
    // The old parent is found again by its ID: the node kept at the start
    // of the edit may have been freed by a refresh in between.
    PVirtualNode oldParent = nullptr;
    if (fLastParentNode) oldParent = fLastParentIsTop ? GetFirst() : FindNode(fLastParentID);
    fLastParentNode = nullptr;
    if (oldParent) RefreshNodeEx(oldParent, newParent);
    return;
  }
  if (IsEditMode(ds->State())) return;
  if (TZvDataItem* item = ds->CurrentItem()) DoOpenNode(item->GetID(), false);
}

void TZvDBRollTreeView::DoFocusChange(PVirtualNode ANode) {
  TDataSet* ds = fLink->DataSet();
  if (ANode && ds && ds->Active() && !IsRoot(ANode)) {
    if (auto* dds = dynamic_cast<TZvDataDataSet*>(ds)) {
      try {
        // The move by ID through the collection; the collection's own
        // GotoID does not move the data set's cursor, SeekID does both.
        dds->SeekID(NodeID(ANode));
      } catch (...) {
        // A failed move leaves the selection as it is.
      }
    }
  }
  TZvBusinessRollTreeView::DoFocusChange(ANode);
}

void uZvDBRollTreeViewInitialization() {
  if (gDBRollTreeStarts++ > 0) return;
  uZvBusinessRollTreeViewInitialization();
  if (ZvClassInfo<TZvDBRollTreeView>()) return;
  // A form holding the tree holds its data source too.
  ZvRegisterDataSourceClass();
  using T = TZvDBRollTreeView;
  TZvClassBuilder<T>(u"TZvDBRollTreeView", ZvClassInfo<TZvBusinessRollTreeView>())
      .Owned()
      .ObjectProp<TDataSource>(u"DataSource", &T::GetDataSource, &T::SetDataSource);
}

void uZvDBRollTreeViewFinalization() {
  if (gDBRollTreeStarts == 0 || --gDBRollTreeStarts > 0) return;
  uZvBusinessRollTreeViewFinalization();
}
