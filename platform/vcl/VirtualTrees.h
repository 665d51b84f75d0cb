// A small virtual tree: nodes that carry a block of user data and are
// initialised on demand through callbacks (a node when it is first needed,
// its children when it is first expanded), painted row by row with texts
// and images the descendant answers, expand buttons from four prepared
// bitmaps, keyboard navigation, a colour table of seventeen slots, header
// columns, moving nodes by attach mode and drag and drop inside the same
// tree. Only as deep as the framework's trees use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "StdCtrls.h"
#include "Styles.h"
#include "Themes.h"
#include "VclGraphics.h"

class TBaseVirtualTree;
class TImageList;

// Node states (a set of bits).
enum : uint32_t {
  vsInitialized = 1u << 0,
  vsHasChildren = 1u << 1,
  vsExpanded = 1u << 2,
  vsSelected = 1u << 3,
  vsDeleting = 1u << 4,
};
using TVirtualNodeStates = uint32_t;

// What a node initialisation may ask for.
enum : uint32_t { ivsHasChildren = 1u << 0, ivsExpanded = 1u << 1 };
using TVirtualNodeInitStates = uint32_t;

struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  TVirtualNode* PrevSibling = nullptr;
  TVirtualNode* NextSibling = nullptr;
  TVirtualNode* FirstChild = nullptr;
  TVirtualNode* LastChild = nullptr;
  unsigned Index = 0;       // among its siblings
  unsigned ChildCount = 0;
  TVirtualNodeStates States = 0;
  std::unique_ptr<uint8_t[]> Data;  // NodeDataSize bytes, zeroed
};
using PVirtualNode = TVirtualNode*;

enum TVTNodeAttachMode { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
enum TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
enum TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum TVSTTextType { ttNormal, ttStatic };

// Drop effects (a set of bits).
enum : uint32_t { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4 };

// A column index; NoColumn when the tree has no header columns.
using TColumnIndex = int;
inline constexpr TColumnIndex NoColumn = -1;

// The one clipboard format of a drag inside a tree: its own nodes.
inline constexpr uint16_t CF_VIRTUALTREE = 0xC0A1;
using TFormatArray = std::vector<uint16_t>;

// What a drop carries: the tree it left and the formats it offers (drags
// between programs do not exist here).
struct TVTDataObject {
  TBaseVirtualTree* Tree = nullptr;
  TFormatArray Formats;
};

// ---------------------------------------------------------------------------
// Options

enum : uint32_t {
  toShowButtons = 1u << 0, toShowRoot = 1u << 1, toShowTreeLines = 1u << 2, toShowHorzGridLines = 1u << 3,
  toShowVertGridLines = 1u << 4, toHideSelection = 1u << 5, toThemeAware = 1u << 6, toUseBlendedImages = 1u << 7,
  toHotTrack = 1u << 8, toShowDropmark = 1u << 9,
};
enum : uint32_t {
  toFullRowSelect = 1u << 0, toMultiSelect = 1u << 1, toRightClickSelect = 1u << 2, toExtendedFocus = 1u << 3,
};
enum : uint32_t {
  toAcceptOLEDrop = 1u << 0, toToggleOnDblClick = 1u << 1, toWheelPanning = 1u << 2, toFullRepaintOnResize = 1u << 3,
  toEditable = 1u << 4,
};
enum : uint32_t {
  toAutoDropExpand = 1u << 0, toAutoScroll = 1u << 1, toAutoScrollOnExpand = 1u << 2, toAutoTristateTracking = 1u << 3,
  toAutoDeleteMovedNodes = 1u << 4, toAutoChangeScale = 1u << 5,
};
enum : uint32_t { toSaveCaptions = 1u << 0, toShowStaticText = 1u << 1, toAutoAcceptEditChange = 1u << 2 };

class TCustomVirtualTreeOptions : public TPersistent {
 public:
  explicit TCustomVirtualTreeOptions(TBaseVirtualTree* AOwner) : fOwner(AOwner) {}
  TBaseVirtualTree* Owner() const { return fOwner; }
  uint32_t PaintOptions() const { return fPaint; }
  void SetPaintOptions(uint32_t AValue);
  uint32_t SelectionOptions() const { return fSelection; }
  void SetSelectionOptions(uint32_t AValue) { fSelection = AValue; }
  uint32_t MiscOptions() const { return fMisc; }
  void SetMiscOptions(uint32_t AValue) { fMisc = AValue; }
  uint32_t AutoOptions() const { return fAuto; }
  void SetAutoOptions(uint32_t AValue) { fAuto = AValue; }
  void Assign(TPersistent* ASource) override;

 private:
  TBaseVirtualTree* fOwner;
  uint32_t fPaint = toShowButtons | toShowRoot | toShowTreeLines | toThemeAware | toShowDropmark;
  uint32_t fSelection = 0;
  uint32_t fMisc = toAcceptOLEDrop | toToggleOnDblClick | toWheelPanning;
  uint32_t fAuto = toAutoDropExpand | toAutoScroll | toAutoScrollOnExpand | toAutoDeleteMovedNodes |
                   toAutoChangeScale | toAutoTristateTracking;
};

class TStringTreeOptions : public TCustomVirtualTreeOptions {
 public:
  using TCustomVirtualTreeOptions::TCustomVirtualTreeOptions;
  uint32_t StringOptions() const { return fString; }
  void SetStringOptions(uint32_t AValue) { fString = AValue; }
  void Assign(TPersistent* ASource) override;

 private:
  uint32_t fString = toSaveCaptions | toAutoAcceptEditChange;
};

// ---------------------------------------------------------------------------
// Colours: seventeen slots, each the tree's own value unless a descendant
// of the colour class answers another.

class TVTColors : public TPersistent {
 public:
  static constexpr int kCount = 17;
  explicit TVTColors(TBaseVirtualTree* AOwner);
  TBaseVirtualTree* Owner() const { return fOwner; }
  virtual TColor GetColor(int AIndex);
  void SetColor(int AIndex, TColor AValue);
  // The stored value of a slot (what GetColor answers unless overridden).
  TColor StoredColor(int AIndex) const { return fColors[AIndex]; }

  TColor DisabledColor() { return GetColor(0); }
  TColor DropMarkColor() { return GetColor(1); }
  TColor DropTargetColor() { return GetColor(2); }
  TColor FocusedSelectionColor() { return GetColor(3); }
  TColor GridLineColor() { return GetColor(4); }
  TColor TreeLineColor() { return GetColor(5); }
  TColor UnfocusedSelectionColor() { return GetColor(6); }
  TColor BorderColor() { return GetColor(7); }
  TColor HotColor() { return GetColor(8); }
  TColor FocusedSelectionBorderColor() { return GetColor(9); }
  TColor UnfocusedSelectionBorderColor() { return GetColor(10); }
  TColor DropTargetBorderColor() { return GetColor(11); }
  TColor SelectionRectangleBlendColor() { return GetColor(12); }
  TColor SelectionRectangleBorderColor() { return GetColor(13); }
  TColor HeaderHotColor() { return GetColor(14); }
  TColor SelectionTextColor() { return GetColor(15); }
  TColor UnfocusedColor() { return GetColor(16); }
  void Assign(TPersistent* ASource) override;

 private:
  TBaseVirtualTree* fOwner;
  TColor fColors[kCount];
};

// ---------------------------------------------------------------------------
// Header and columns

enum : uint32_t {
  coAllowClick = 1u << 0, coDraggable = 1u << 1, coEnabled = 1u << 2, coParentBidiMode = 1u << 3,
  coParentColor = 1u << 4, coResizable = 1u << 5, coShowDropMark = 1u << 6, coVisible = 1u << 7,
};
using TVTColumnOptions = uint32_t;
enum : uint32_t { hoAutoResize = 1u << 0, hoColumnResize = 1u << 1, hoDrag = 1u << 2, hoVisible = 1u << 3 };

class TVirtualTreeColumn {
 public:
  TVTColumnOptions Options() const { return fOptions; }
  void SetOptions(TVTColumnOptions AValue);
  const UnicodeString& Text() const { return fText; }
  void SetText(const UnicodeString& AValue) { fText = AValue; }
  int Width() const { return fWidth; }
  void SetWidth(int AValue) { fWidth = AValue; }
  int Index() const { return fIndex; }
  // The place in the header's display order; the left edge follows it
  // after the header's position update.
  int Position() const { return fPosition; }
  void SetPosition(int AValue) { fPosition = AValue; }
  int Left() const { return fLeft; }

 private:
  friend class TVTHeader;
  class TVTHeader* fHeader = nullptr;
  int fIndex = 0;
  int fPosition = 0;
  int fLeft = 0;
  TVTColumnOptions fOptions = coAllowClick | coDraggable | coEnabled | coParentColor | coResizable |
                              coShowDropMark | coVisible;
  UnicodeString fText;
  int fWidth = 50;
};

class TVTHeader {
 public:
  explicit TVTHeader(TBaseVirtualTree* AOwner) : fOwner(AOwner) {}
  TBaseVirtualTree* Tree() const { return fOwner; }
  int ColumnCount() const { return static_cast<int>(fColumns.size()); }
  TVirtualTreeColumn* Column(int AIndex) const { return fColumns[AIndex].get(); }
  TVirtualTreeColumn* AddColumn(const UnicodeString& AText, int AWidth = 50);
  void ClearColumns() { fColumns.clear(); }
  uint32_t Options() const { return fOptions; }
  void SetOptions(uint32_t AValue);
  int Height() const { return fHeight; }
  void SetHeight(int AValue) { fHeight = AValue; }
  // The main column: the first visible one (NoColumn without columns).
  TColumnIndex MainColumn() const;
  // Recomputes the left edges at once: the visible columns side by side in
  // position order (ties by index), hidden ones at the edge they would take.
  void UpdatePositions();

 private:
  friend class TVirtualTreeColumn;
  void Changed();
  TBaseVirtualTree* fOwner;
  std::vector<std::unique_ptr<TVirtualTreeColumn>> fColumns;
  uint32_t fOptions = hoColumnResize | hoDrag;
  int fHeight = 19;
};

// ---------------------------------------------------------------------------
// The tree

using TVTInitNodeEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode ParentNode, PVirtualNode Node,
                                            TVirtualNodeInitStates& InitialStates)>;
using TVTInitChildrenEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, unsigned& ChildCount)>;
using TVTChangeEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node)>;
using TVTNodeMovingEvent =
    std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, PVirtualNode Target, bool& Allowed)>;
using TVTNodeMovedEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node)>;
using TVTDragAllowedEvent =
    std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column, bool& Allowed)>;
using TVTDragDropEvent =
    std::function<void(TBaseVirtualTree* Sender, TObject* Source, const TVTDataObject* DataObject,
                       const TFormatArray& Formats, TShiftState Shift, TPoint Pt, uint32_t& Effect, TDropMode Mode)>;
using TVTFreeNodeEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node)>;
using TVTEditChangingEvent =
    std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column, bool& Allowed)>;
using TVTEditChangeEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column)>;
using TVSTNewTextEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                                            const UnicodeString& NewText)>;

class TBaseVirtualTree;

// The edit a node's text is changed in: Enter keeps what was typed,
// Escape leaves the node as it was, leaving the edit keeps it too.
class TVTEdit : public TCustomEdit {
 public:
  TVTEdit(TBaseVirtualTree* ATree);
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  TBaseVirtualTree* fTree;
};

class TBaseVirtualTree : public TCustomControl {
 public:
  explicit TBaseVirtualTree(TComponent* AOwner);
  ~TBaseVirtualTree() override;

  // Structure.
  PVirtualNode RootNode() const { return fRoot.get(); }
  unsigned RootNodeCount() const { return fRoot->ChildCount; }
  void SetRootNodeCount(unsigned AValue) { SetChildCount(nullptr, AValue); }
  // Adds or removes uninitialised children at the end.
  void SetChildCount(PVirtualNode ANode, unsigned ACount);
  unsigned ChildCount(PVirtualNode ANode) const { return (ANode ? ANode : fRoot.get())->ChildCount; }
  // A new last child of AParent (nullptr: a top-level node).
  PVirtualNode AddChild(PVirtualNode AParent);
  void DeleteNode(PVirtualNode ANode);
  void DeleteChildren(PVirtualNode ANode);
  void Clear();
  unsigned NodeDataSize() const { return fNodeDataSize; }
  // Only while the tree holds no nodes.
  void SetNodeDataSize(unsigned AValue);
  void* GetNodeData(PVirtualNode ANode) const;
  // The parent; nullptr for top-level nodes.
  PVirtualNode NodeParent(PVirtualNode ANode) const;
  // 0 for top-level nodes.
  unsigned GetNodeLevel(PVirtualNode ANode) const;
  PVirtualNode GetFirst() const { return fRoot->FirstChild; }
  // Depth first, every node.
  PVirtualNode GetNext(PVirtualNode ANode) const;
  // Depth first through expanded nodes only (nodes a user can see).
  PVirtualNode GetFirstVisible();
  PVirtualNode GetNextVisible(PVirtualNode ANode);
  PVirtualNode GetPreviousVisible(PVirtualNode ANode);
  PVirtualNode GetLastVisible();
  int VisibleCount();
  bool HasChildren(PVirtualNode ANode) const { return ANode && (ANode->States & vsHasChildren); }
  void SetHasChildren(PVirtualNode ANode, bool AValue);

  // Initialisation.
  void InitNode(PVirtualNode ANode);
  void InitChildren(PVirtualNode ANode);
  // Initialises the node again (its children with ARecursive).
  void ReinitNode(PVirtualNode ANode, bool ARecursive);

  // Expanding.
  bool Expanded(PVirtualNode ANode) const { return ANode && (ANode->States & vsExpanded); }
  void SetExpanded(PVirtualNode ANode, bool AValue);
  void FullExpand(PVirtualNode ANode = nullptr);
  void FullCollapse(PVirtualNode ANode = nullptr);

  // Focus and selection.
  PVirtualNode FocusedNode() const { return fFocusedNode; }
  void SetFocusedNode(PVirtualNode ANode);
  bool Selected(PVirtualNode ANode) const { return ANode && (ANode->States & vsSelected); }
  void SetSelected(PVirtualNode ANode, bool AValue);
  void ClearSelection();
  unsigned SelectedCount() const { return fSelectedCount; }
  std::vector<PVirtualNode> GetSortedSelection() const;
  // Scrolls the node's row into the client area.
  void ScrollIntoView(PVirtualNode ANode);

  // Editing a node's text in place (with toEditable; F2 on the focused
  // node starts it, as does a click on the focused node once the edit
  // delay has passed without another click, key or drag). False when the
  // tree or the editing check refuses.
  bool EditNode(PVirtualNode ANode, TColumnIndex AColumn);
  // The text typed is given to the tree (DoNewText); false without an edit.
  bool EndEditNode();
  // The edit closes and the node keeps its text.
  bool CancelEditNode();
  bool IsEditing() const { return fEditNode != nullptr; }
  PVirtualNode EditingNode() const { return fEditNode; }
  // The edit while one is open; nullptr otherwise.
  TVTEdit* EditLink() const { return IsEditing() ? fEdit : nullptr; }
  // Milliseconds from a click on the focused node to its edit.
  unsigned EditDelay() const { return fEditDelay; }
  void SetEditDelay(unsigned AValue) { fEditDelay = AValue; }

  // Moves ASource to ATarget by the mode, when the moving check allows.
  void MoveTo(PVirtualNode ASource, PVirtualNode ATarget, TVTNodeAttachMode AMode);

  // Geometry.
  unsigned DefaultNodeHeight() const { return fDefaultNodeHeight; }
  void SetDefaultNodeHeight(unsigned AValue);
  unsigned Indent() const { return fIndent; }
  void SetIndent(unsigned AValue);
  int Margin() const { return fMargin; }
  void SetMargin(int AValue);
  int OffsetY() const { return fOffsetY; }
  void SetOffsetY(int AValue);
  // The node's row in client coordinates (empty for a node not shown).
  TRect GetDisplayRect(PVirtualNode ANode);
  // The shown node at the client point (nullptr for none), with the drop
  // mode the point's place in the row gives.
  PVirtualNode GetNodeAt(int X, int Y, TDropMode* AMode = nullptr);
  // The expand button's cell of a node's row.
  TRect ButtonRect(PVirtualNode ANode);

  TVTHeader& Header() { return fHeader; }
  TVTColors* Colors();
  TCustomVirtualTreeOptions* TreeOptionsBase();
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* AValue);
  TImageList* StateImages() const { return fStateImages; }
  void SetStateImages(TImageList* AValue);
  // The four expand-button bitmaps (made at the first paint or image change).
  TBitmap* PlusBM() { return &fPlusBM; }
  TBitmap* MinusBM() { return &fMinusBM; }
  TBitmap* HotPlusBM() { return &fHotPlusBM; }
  TBitmap* HotMinusBM() { return &fHotMinusBM; }
  // Prepares the bitmaps again and repaints.
  void UpdateButtonBitmaps();

  // Drag and drop inside the tree.
  uint32_t DragOperations() const { return fDragOperations; }
  void SetDragOperations(uint32_t AValue) { fDragOperations = AValue; }
  PVirtualNode DropTargetNode() const { return fDropTarget; }
  // Processes a drop of this tree's nodes (the selection) onto ATarget.
  void ProcessDrop(const TVTDataObject* ADataObject, PVirtualNode ATarget, uint32_t& AEffect,
                   TVTNodeAttachMode AMode);
  // Dragging starts: the node under the point and the drag-allowed check.
  bool CanStartDrag(int X, int Y);

  void Paint() override;
  void WndProc(TMessage& Message) override;
  // The client inside the window's bars.
  TRect ClientRect() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Invalidate() override;

  TVTInitNodeEvent OnInitNode;
  TVTInitChildrenEvent OnInitChildren;
  TVTChangeEvent OnFocusChanged, OnExpanded, OnCollapsed;
  TVTNodeMovingEvent OnNodeMoving;
  TVTNodeMovedEvent OnNodeMoved;
  TVTDragAllowedEvent OnDragAllowed;
  TVTDragDropEvent OnDragDrop;
  TVTFreeNodeEvent OnFreeNode;
  TVTEditChangingEvent OnEditing;
  TVTEditChangeEvent OnEdited, OnEditCancelled;

 protected:
  // The colour and option classes of a descendant.
  virtual TVTColors* NewColors() { return new TVTColors(this); }
  virtual TCustomVirtualTreeOptions* NewOptions() { return new TCustomVirtualTreeOptions(this); }
  virtual void DoInitNode(PVirtualNode AParent, PVirtualNode ANode, TVirtualNodeInitStates& AInitStates);
  virtual void DoInitChildren(PVirtualNode ANode, unsigned& AChildCount);
  virtual void DoFreeNode(PVirtualNode ANode);
  virtual void DoFocusChange(PVirtualNode ANode);
  virtual bool DoNodeMoving(PVirtualNode ANode, PVirtualNode ATarget);
  virtual void DoNodeMoved(PVirtualNode ANode);
  virtual bool DoDragAllowed(PVirtualNode ANode, TColumnIndex AColumn);
  virtual void DoDragDrop(TObject* ASource, const TVTDataObject* ADataObject, const TFormatArray& AFormats,
                          TShiftState AShift, TPoint APt, uint32_t& AEffect, TDropMode AMode);
  // Puts a node taken out of the tree at the target by the mode.
  virtual void InternalConnectNode(PVirtualNode ANode, PVirtualNode ATarget, TVTNodeAttachMode AMode);
  // Makes the four expand-button bitmaps.
  virtual void PrepareBitmaps();
  // One row: the cell rectangle is the node's text area.
  virtual void PaintNodeContent(TCanvas& ACanvas, PVirtualNode ANode, const TRect& AContentRect, bool ASelected);
  // The width the selection covers from the content's left (the rest of
  // the row unless a descendant measures its content).
  virtual int ContentWidth(TCanvas& ACanvas, PVirtualNode ANode, const TRect& AContentRect);
  // A sunken client edge round the tree.
  void CreateParams(TCreateParams& AParams) override;
  // The image of a node of a kind in a column; -1 for none.
  virtual int DoGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn);
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // Whether the node's cell may be edited (OnEditing may refuse).
  virtual bool DoCanEdit(PVirtualNode ANode, TColumnIndex AColumn);
  // The text the edit starts with and the one it gives back.
  virtual UnicodeString DoGetEditText(PVirtualNode ANode, TColumnIndex AColumn);
  virtual void DoNewText(PVirtualNode ANode, TColumnIndex AColumn, const UnicodeString& AText);
  // Where the edit stands: the node's text cell.
  virtual TRect EditRect(PVirtualNode ANode);
  // The tree lines of a row: a dotted line from each ancestor that has a
  // following sibling, and the node's own joint.
  virtual void PaintTreeLines(TCanvas& ACanvas, PVirtualNode ANode, int ATop, int ALevel);
  friend class TVTHeader;
  friend class TCustomVirtualTreeOptions;

 private:
  PVirtualNode NewNode();
  void FreeNode(PVirtualNode ANode);
  void Unlink(PVirtualNode ANode);
  void LinkAsChild(PVirtualNode AParent, PVirtualNode ANode, PVirtualNode ABefore);
  void Renumber(PVirtualNode AParent);
  void EnsureInitialized(PVirtualNode ANode) {
    if (ANode && !(ANode->States & vsInitialized)) InitNode(ANode);
  }
  bool IsAncestor(PVirtualNode AAncestor, PVirtualNode ANode) const;
  int RowTop(PVirtualNode ANode);
  int HeaderHeight();
  int PageRows();
  void PaintHeader(TCanvas& ACanvas);
  // The vertical bar written again from the rows and the page.
  void UpdateVertBar();
  void VScroll(TMessage& Message);
  void CloseEdit(bool AAccept);
  int ContentLeft(PVirtualNode ANode);
  void CancelPendingEdit();

  std::unique_ptr<TVirtualNode> fRoot;
  unsigned fNodeDataSize = 0;
  unsigned fSelectedCount = 0;
  PVirtualNode fFocusedNode = nullptr;
  PVirtualNode fDropTarget = nullptr;
  TDropMode fDropMode = dmNowhere;
  unsigned fDefaultNodeHeight = 18;
  unsigned fIndent = 18;
  int fMargin = 4;
  int fOffsetY = 0;
  TVTHeader fHeader;
  std::unique_ptr<TVTColors> fColors;
  std::unique_ptr<TCustomVirtualTreeOptions> fOptions;
  TImageList* fImages = nullptr;
  TImageList* fStateImages = nullptr;
  TBitmap fPlusBM, fMinusBM, fHotPlusBM, fHotMinusBM;
  bool fBitmapsReady = false;
  uint32_t fDragOperations = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  TVTEdit* fEdit = nullptr;
  PVirtualNode fEditNode = nullptr;
  TColumnIndex fEditColumn = NoColumn;
  unsigned fEditDelay = 1000;
  // The node a slow click will edit when the delay's timer comes.
  PVirtualNode fPendingEdit = nullptr;
  bool fUpdatingBar = false;
  bool fBarDirty = true;
};

using TVSTGetTextEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                                            TVSTTextType TextType, UnicodeString& CellText)>;
using TVTGetImageEvent = std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                                            TColumnIndex Column, bool& Ghosted, int& ImageIndex)>;

// The tree of texts: each cell's text comes from the descendant or the
// text event, the default text where neither answers.
class TCustomVirtualStringTree : public TBaseVirtualTree {
 public:
  explicit TCustomVirtualStringTree(TComponent* AOwner);
  TStringTreeOptions* TreeOptions() { return static_cast<TStringTreeOptions*>(TreeOptionsBase()); }
  const UnicodeString& DefaultText() const { return fDefaultText; }
  void SetDefaultText(const UnicodeString& AValue) { fDefaultText = AValue; }
  int TextMargin() const { return fTextMargin; }
  void SetTextMargin(int AValue);
  // The text of a node's cell.
  UnicodeString Text(PVirtualNode ANode, TColumnIndex AColumn = NoColumn);

  TVSTGetTextEvent OnGetText;
  TVTGetImageEvent OnGetImageIndex;
  TVSTNewTextEvent OnNewText;

 protected:
  TCustomVirtualTreeOptions* NewOptions() override { return new TStringTreeOptions(this); }
  virtual void DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType, UnicodeString& AText);
  int DoGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn) override;
  void PaintNodeContent(TCanvas& ACanvas, PVirtualNode ANode, const TRect& AContentRect, bool ASelected) override;
  // The text with a text margin either side.
  int ContentWidth(TCanvas& ACanvas, PVirtualNode ANode, const TRect& AContentRect) override;
  UnicodeString DoGetEditText(PVirtualNode ANode, TColumnIndex AColumn) override;
  void DoNewText(PVirtualNode ANode, TColumnIndex AColumn, const UnicodeString& AText) override;

 private:
  UnicodeString fDefaultText = u"Node";
  int fTextMargin = 4;
};

// The scroll-bar style hook of virtual trees: the bars in the style's
// colours while a custom style is active.
class TVclStyleScrollBarsHook : public TScrollingStyleHook {
 public:
  using TScrollingStyleHook::TScrollingStyleHook;
  static constexpr const char16_t* kClassName = u"TVclStyleScrollBarsHook";
};

// Registers the hook class's factory with the style engine (counted).
void VirtualTreesInitialization();
void VirtualTreesFinalization();
