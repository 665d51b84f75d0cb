/*
 * Shows a roll's records as a tree whose levels are read on demand. Fill puts in the top node and
 * expands it, DoInitChildren turns the rows from GetIDsByParent into child nodes, and DoGetText
 * looks captions up in the roll by ID when text is wanted. A refresh frees the nodes below the
 * refreshed one, so records are followed by ID and their nodes found again with FindNode. Roll,
 * field names and filter belong before Fill, because levels already read do not react to later
 * changes until they are refreshed.
 */
#include "uZvBusinessRollTreeView.h"

#include <memory>
#include <new>
#include <set>

#include "iAppContext.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "TypInfo.h"
#include "uCoreFunc.h"
#include "uParams.h"

namespace {
// Plays two parts: the ID of the top node, and the link value of records that have no parent.
// Reading the top node's children is therefore the same query as for any other node.
constexpr const char16_t* kNoID = u"0000000000";
constexpr const char16_t* kInvalidRecord = u"Neplatný záznam";
int gBusinessRollTreeStarts = 0;
}  // namespace

// One step between EnterProc and ExitProc of the component profiler, with
// the component's name as class; nothing without a profiler.
class TZvBusinessRollTreeView::TStepScope : public TZvProfilerScope {
 public:
  TStepScope(TZvBusinessRollTreeView* ATree, const char16_t* AStep)
      : TZvProfilerScope(ProfilerOf(ATree), ATree->Name(), AStep) {}

 private:
  static IRef<IZvProfiler> ProfilerOf(TZvBusinessRollTreeView* ATree) {
    // The flag is set before the query, so a context without a profiler is asked once and not
    // again at every step.
    if (!ATree->fProfilerLookedUp) {
      ATree->fProfilerLookedUp = true;
      if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AppContext()))
        ATree->fProfiler = profilers->GetCPNTProfiler();
    }
    return ATree->fProfiler;
  }
};

// Sixteen bytes: the ID string (made and freed with the node) and the
// "loaded once, not to be reloaded" flag.
struct TZvBusinessRollTreeView::TNodeData {
  UnicodeString* ID;
  bool Loaded;
};

TZvBusinessRollTreeView::TZvBusinessRollTreeView(TComponent* AOwner)
    : TZvVirtualStringTree(AOwner), fFilterData(new TZvParameters()), fConditions(new TZvParameters()) {
  // A pointer of eight bytes and a bool pad to 16, the same number the class registration below
  // gives as the NodeDataSize default. A field added to TNodeData has to keep both in step.
  static_assert(sizeof(void*) != 8 || sizeof(TNodeData) == 16);
  SetNodeDataSize(sizeof(TNodeData));
}

TZvBusinessRollTreeView::~TZvBusinessRollTreeView() {
  // Must happen here: once this destructor is done, the DoFreeNode of this class is no longer
  // reached by virtual calls, and the ID strings of the remaining nodes would leak.
  Clear();
  delete fFilterData;
  delete fConditions;
}

HRESULT TZvBusinessRollTreeView::QueryInterface(const TGUID& iid, void** obj) {
  // The cast at each call matters, since every interface base has its own address inside the
  // object and the caller reads the void pointer as exactly that interface. No reference is
  // counted, as _AddRef and _Release do nothing here.
  auto answer = [&](IInterface* i) {
    *obj = i;
    return S_OK;
  };
  if (!obj) return E_POINTER;
  if (iid == IZvRollTreeView::IID) return answer(static_cast<IZvRollTreeView*>(this));
  if (iid == IZvBusinessRollTreeViewCondition::IID) return answer(static_cast<IZvBusinessRollTreeViewCondition*>(this));
  if (iid == IZvRollKeeper::IID) return answer(static_cast<IZvRollKeeper*>(this));
  if (iid == IZvRollInjection::IID) return answer(static_cast<IZvRollInjection*>(this));
  return TZvVirtualStringTree::QueryInterface(iid, obj);
}

TZvBusinessRollTreeView::TNodeData* TZvBusinessRollTreeView::Data(PVirtualNode ANode) const {
  return ANode ? static_cast<TNodeData*>(GetNodeData(ANode)) : nullptr;
}

UnicodeString TZvBusinessRollTreeView::NodeID(PVirtualNode ANode) const {
  TNodeData* d = Data(ANode);
  return d && d->ID ? *d->ID : UnicodeString();
}

IRef<IZvRollRecords> TZvBusinessRollTreeView::Records() const { return Supports<IZvRollRecords>(fRoll); }

PVirtualNode TZvBusinessRollTreeView::AddRecordNode(PVirtualNode AParent, const UnicodeString& AID,
                                                    bool AHasChildren) {
  PVirtualNode n = AddChild(AParent);
  TNodeData* d = Data(n);
  d->ID = new UnicodeString(AID);
  d->Loaded = false;
  // Marked as initialised by hand, since the ID and the button are filled in right here and
  // nothing is left for a later initialisation of the node.
  n->States |= vsInitialized;
  SetHasChildren(n, AHasChildren);
  return n;
}

void TZvBusinessRollTreeView::Fill() {
  Clear();
  PVirtualNode top = AddRecordNode(nullptr, kNoID, false);
  IRef<IZvRollRecords> records = Records();
  // FindExact gives back kNoID when nothing matches, so any other answer means that at least one
  // record sits on the first level. Otherwise the top node stays alone, without a button.
  if (records && records->FindExact(fFieldLink, kNoID) != kNoID) {
    SetHasChildren(top, true);
    SetExpanded(top, true);
  }
}

std::vector<TZvRollTreeChild> TZvBusinessRollTreeView::GetIDsByParent(const UnicodeString& AParentID) {
  TStepScope step(this, u"GetIDsByParent");
  std::vector<TZvRollTreeChild> result;
  IRef<IZvRollRecords> records = Records();
  if (!records) return result;
  // Works on a copy, so the parent condition added below does not stay in fFilterData. With a link
  // field "Parent", the entries "@@Parent" and "@$Parent;ID" are removed and "@@Parent" is added
  // again with AParentID, leaving one condition on the parent.
  std::unique_ptr<TZvParameters> filter(fFilterData->CloneList());
  filter->DeleteByName(u"@@" + fFieldLink);
  filter->DeleteByName(u"@$" + fFieldLink + u";ID");
  filter->New<TZvStringParameter>(u"@@" + fFieldLink)->SetAsString(AParentID);
  if (!fPaging) fPaging = records->GetPaging()->NewPsa();
  // The paging object is kept between calls, so conditions, filter and sort key are set anew each
  // time; this is how a later Setup or SetFilter reaches the next level read.
  fPaging->SetConditions(fConditions, true);
  fPaging->SetFilter(filter.get());
  fPaging->SetSortKey(fFieldOrder, dssAscending);
  IRef<IZvPersistAction> action = fPaging->GetPersistAction(u"ID;HasSubTree");
  TZvParameters row;
  while (action->ReadLine(&row)) {
    result.push_back({row.ParamAsString(u"ID", UnicodeString()), row.ParamAsBoolean(u"HasSubTree", false)});
    row.ClearMembers();
  }
  return result;
}

void TZvBusinessRollTreeView::DoInitChildren(PVirtualNode ANode, unsigned& AChildCount) {
  TStepScope step(this, u"DoInitChildren");
  TZvVirtualStringTree::DoInitChildren(ANode, AChildCount);
  const UnicodeString parentID = IsRoot(ANode) ? UnicodeString(kNoID) : NodeID(ANode);
  std::vector<TZvRollTreeChild> children = GetIDsByParent(parentID);
  AChildCount = static_cast<unsigned>(children.size());
  // The button was only a promise, for instance after RefreshNode; an empty answer takes it back.
  if (children.empty()) SetHasChildren(ANode, false);
  for (const TZvRollTreeChild& c : children) AddRecordNode(ANode, c.ID, c.HasSubTree);
  // From here on RefreshNode leaves this node alone, so its children stay as first read until the
  // node itself is freed.
  if (fDisableRealodOnReopen) Data(ANode)->Loaded = true;
}

void TZvBusinessRollTreeView::DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType,
                                        UnicodeString& AText) {
  TStepScope step(this, u"DoGetText");
  TZvVirtualStringTree::DoGetText(ANode, AColumn, ATextType, AText);
  const UnicodeString id = NodeID(ANode);
  if (id == kNoID) {
    AText = fRootCaption;
    return;
  }
  // Whatever a lookup raises ends as the invalid-record text, so one bad record does not stop the
  // tree from showing the others.
  try {
    IRef<IZvRollRecords> records = Records();
    AText.clear();
    if (!records) {
      AText = kInvalidRecord;
      return;
    }
    // The substitution field wins when it yields text. If it is blank, the display field decides:
    // an unknown record gives the invalid-record text, while a known record with a blank field
    // stays blank.
    if (!ZvIsBlank(fFieldDisplaySubstitution)) records->LookUp(id, fFieldDisplaySubstitution, AText);
    if (ZvIsBlank(AText)) {
      UnicodeString value;
      AText = records->LookUp(id, fFieldDisplay, value) ? value : UnicodeString(kInvalidRecord);
    }
  } catch (...) {
    AText = kInvalidRecord;
  }
}

void TZvBusinessRollTreeView::DoFreeNode(PVirtualNode ANode) {
  if (TNodeData* d = Data(ANode)) {
    // The tree knows the node data only as raw bytes, so the string has to be deleted by hand. The
    // pointer is then cleared, which makes NodeID answer empty instead of reading freed memory.
    delete d->ID;
    d->ID = nullptr;
  }
  TZvVirtualStringTree::DoFreeNode(ANode);
}

PVirtualNode TZvBusinessRollTreeView::FindNode(const UnicodeString& AID) {
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    if (NodeID(n) == AID) return n;
  return nullptr;
}

// True for nil as well as for a node without a parent node, which is what the top node is.
bool TZvBusinessRollTreeView::IsRoot(PVirtualNode ANode) const { return !ANode || !NodeParent(ANode); }

void TZvBusinessRollTreeView::RefreshNode(PVirtualNode ANode) {
  if (!ANode || Data(ANode)->Loaded) return;
  // Both states are taken first, because collapsing and deleting the children below wipes them
  // out.
  const bool expanded = Expanded(ANode);
  const bool hadChildren = HasChildren(ANode);
  SetExpanded(ANode, false);
  DeleteChildren(ANode);
  ReinitNode(ANode, false);
  // An expanded node asks again at once (an empty answer takes the button
  // away); a collapsed one keeps its button until it is opened.
  SetHasChildren(ANode, expanded || hadChildren);
  if (expanded) SetExpanded(ANode, true);
}

void TZvBusinessRollTreeView::RefreshNodeEx(PVirtualNode ANode, const UnicodeString& ANewParent) {
  // The refresh comes before the search for the new parent: that node may lie below ANode and be
  // freed here, so a pointer taken earlier could dangle.
  RefreshNode(ANode);
  if (ANewParent != NodeID(ANode) && !ZvIsEmptyOID(ANewParent)) {
    // The new parent holds the record now, even when it had no children
    // before: it gets its button, so that opening it reads the level.
    if (PVirtualNode parent = FindNode(ANewParent)) {
      if (!HasChildren(parent)) SetHasChildren(parent, true);
      RefreshNode(parent);
    }
    DoOpenNode(ANewParent, true);
  }
}

void TZvBusinessRollTreeView::DoOpenNode(const UnicodeString& AOID, bool AExpand) {
  IRef<IZvRollRecords> records = Records();
  const bool known = records && records->LookUp(AOID);
  // An unknown record falls back to the top node, which then gets the selection.
  PVirtualNode start = known ? FindNode(AOID) : GetFirst();
  if (known && !start) {
    // The way up to the first ancestor that has a node. A parent that
    // repeats means a cycle in the data: the walk ends there.
    std::vector<UnicodeString> path{AOID};
    std::set<UnicodeString> seen{AOID};
    for (;;) {
      // Example: C lies under B, B under A, and A has no parent. If only the top node exists, path
      // becomes C, B, A, kNoID; if B already has a node, it stops at C, B.
      UnicodeString parent;
      if (!records->LookUp(path.back(), fFieldLink, parent)) break;
      if (ZvIsBlank(parent) || parent == kNoID) {
        path.push_back(kNoID);
        break;
      }
      if (!seen.insert(parent).second) break;
      if (!records->LookUp(parent)) break;
      path.push_back(parent);
      if (FindNode(parent)) break;
    }
    // The ancestors open from the top; the record itself opens only when
    // asked (below).
    PVirtualNode last = nullptr;
    // Runs from the last entry down to index 1, leaving out index 0, the record itself. Expanding
    // a node creates its children, so the next FindNode can succeed only after the step before it;
    // a path of one entry skips the loop.
    for (size_t i = path.size(); i-- > 1;) {
      PVirtualNode n = FindNode(path[i]);
      if (!n) continue;
      RefreshNode(n);
      SetExpanded(n, true);
      last = n;
    }
    PVirtualNode own = FindNode(AOID);
    // If the record still has no node, perhaps because the filter hides it, the deepest ancestor
    // opened is selected instead.
    start = own ? own : last ? last : GetFirst();
  }
  if (!start) return;
  RefreshNode(start);
  if (AExpand) SetExpanded(start, true);
  ClearSelection();
  SetSelected(start, true);
  SetFocusedNode(start);
}

void TZvBusinessRollTreeView::SetFilter(TZvParameters* AFilterData) {
  fFilterData->ClearMembers();
  if (AFilterData) fFilterData->Assign(AFilterData);
}

void TZvBusinessRollTreeView::Setup(TZvParameters* AConditions) {
  // Emptied first, so nil means no conditions at all; otherwise the caller keeps its own list.
  fConditions->ClearMembers();
  if (AConditions) fConditions->Assign(AConditions);
}

void uZvBusinessRollTreeViewInitialization() {
  if (gBusinessRollTreeStarts++ > 0) return;
  uZvVirtualStringTreeInitialization();
  // Finalization does not take the class out again, so a start after a full stop finds it
  // registered and must not build it twice.
  if (ZvClassInfo<TZvBusinessRollTreeView>()) return;
  using T = TZvBusinessRollTreeView;
  TZvClassBuilder<T>(u"TZvBusinessRollTreeView", ZvClassInfo<TZvVirtualStringTree>())
      .Owned()
      // The tree's own node data: a form stores another size only.
      .Prop(u"NodeDataSize", &T::NodeDataSizeProp, &T::SetNodeDataSizeProp)
      .Default(16)
      .Prop(u"FieldLink", &T::FieldLink, &T::SetFieldLink)
      .Prop(u"FieldDisplay", &T::FieldDisplay, &T::SetFieldDisplay)
      .Prop(u"FieldOrder", &T::GetFieldOrder, &T::SetFieldOrder)
      .Prop(u"RootCaption", &T::GetRootCaption, &T::SetRootCaption)
      // No default: a form always says whether its tree filters.
      .Prop(u"FilteringEnabled", &T::FilteringEnabled, &T::SetFilteringEnabled)
      .Prop(u"DisableRealodOnReopen", &T::DisableRealodOnReopen, &T::SetDisableRealodOnReopen)
      .Default(false);
}

void uZvBusinessRollTreeViewFinalization() {
  // Calls pair with the initialization: after two starts the first stop only counts down to 1, and
  // the second shuts the base unit down. A stop without a start does nothing.
  if (gBusinessRollTreeStarts == 0 || --gBusinessRollTreeStarts > 0) return;
  uZvVirtualStringTreeFinalization();
}
