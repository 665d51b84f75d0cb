// The page outline with its tree mirror and stream form, and the base of
// export filters.
#include <algorithm>
#include <cstring>

#include "QRPrntr.h"
#include "iZRLScope.h"

namespace {

// Keeps the outline entries of a report in a list, mirrors them as nodes of an attached tree, and
// writes and reads them as a flat binary stream. New entries go to the list and the tree together,
// while attaching a tree rebuilds it from the list. Loading detaches the tree, fills the list and
// attaches the tree again, so list and tree agree afterwards, also on failure. The export filter
// base at the end keeps a few settings and an active flag, and its drawing methods do nothing.
TQROutlineNodesOf gQROutlineNodesOf = nullptr;

// The bytes go out as they lie in memory, so the stream has the byte order of the machine that
// wrote it.
void QROutlineWrite32(TStream& S, int32_t AValue) { S.WriteBuffer(&AValue, 4); }

int32_t QROutlineRead32(TStream& S) {
  int32_t v;
  if (S.Read(&v, 4) != 4) throw EQRError(u"Invalid outline");
  return v;
}

}  // namespace

// Until a function is set here, the getter below returns null.
void QRSetOutlineNodesOf(TQROutlineNodesOf AFunc) { gQROutlineNodesOf = AFunc; }
TQROutlineNodesOf QROutlineNodesOf() { return gQROutlineNodesOf; }

// ---------------------------------------------------------------------------
// TQROutline

void TQROutline::Clear() { NodeList.clear(); }

void TQROutline::AddNode(const UnicodeString& ACaption, int ALevel, const TRect& ARect, int APage) {
  TQROutlineNode node;
  node.Caption = ACaption;
  // UpdateTreeNodes uses Level as an index into an array of MaxLevel + 1 slots, so the clamp keeps
  // that access in range; a level of -1 becomes 0.
  node.Level = std::clamp(ALevel, 0, MaxLevel);
  node.Rect = ARect;
  node.Page = APage;
  // With tree levels 0, 1, 2 and a new entry of level 1, the search skips the deeper last node,
  // meets the node of level 1 and adds the entry as its sibling.
  if (FTreeNodes) {
    if (FTreeNodes->Count() == 0) {
      node.TreeNode = FTreeNodes->Add(nullptr, ACaption);
    } else {
      // From the last node back: a shallower one takes the entry as its
      // child, one of the same level as its sibling.
      for (int i = FTreeNodes->Count() - 1; i >= 0; --i) {
        TTreeNode* t = FTreeNodes->Item(i);
        int level = FTreeNodes->Level(t);
        if (level < node.Level) {
          node.TreeNode = FTreeNodes->AddChild(t, ACaption);
          break;
        }
        if (level == node.Level) {
          node.TreeNode = FTreeNodes->Add(t, ACaption);
          break;
        }
      }
    }
  }
  NodeList.push_back(std::move(node));
}

void TQROutline::SetTreeNodes(TQROutlineTreeNodes* Value) {
  // The tree that was attached before is neither cleared nor freed; null just detaches it.
  FTreeNodes = Value;
  if (FTreeNodes) UpdateTreeNodes();
}

// Needs an attached tree, which SetTreeNodes checks before the call.
void TQROutline::UpdateTreeNodes() {
  FTreeNodes->Clear();
  FTreeNodes->BeginUpdate();
  TZvScopeExit atEnd([&] { FTreeNodes->EndUpdate(); });
  // Slot k holds the last node made at level k. For levels 0, 1, 1 both deeper entries find their
  // parent in slot 0; an entry whose parent slot is still null goes to the top level.
  TTreeNode* recent[MaxLevel + 1] = {};
  for (TQROutlineNode& n : NodeList) {
    TTreeNode* parent = n.Level > 0 ? recent[n.Level - 1] : nullptr;
    n.TreeNode = parent ? FTreeNodes->AddChild(parent, n.Caption) : FTreeNodes->Add(nullptr, n.Caption);
    recent[n.Level] = n.TreeNode;
  }
}

// A null node matches no entry. Like an unknown node, it gives an empty rectangle and page 0.
void TQROutline::FindPosition(TTreeNode* ATreeNode, TRect& ARect, int& APage) const {
  for (const TQROutlineNode& n : NodeList)
    if (ATreeNode && n.TreeNode == ATreeNode) {
      ARect = n.Rect;
      APage = n.Page;
      return;
    }
  ARect = Rect(0, 0, 0, 0);
  APage = 0;
}

// The caption goes as its count of UTF-16 units and the bare units, with no terminator. An entry
// with a caption of 3 units takes 4 + 6 + 4 + 16 + 4 + 8 = 42 bytes.
void TQROutlineNode::SaveToStream(TStream& AStream) const {
  QROutlineWrite32(AStream, static_cast<int32_t>(Caption.size()));
  if (!Caption.empty()) AStream.WriteBuffer(Caption.data(), static_cast<int64_t>(Caption.size() * 2));
  QROutlineWrite32(AStream, Level);
  QROutlineWrite32(AStream, Rect.Left);
  QROutlineWrite32(AStream, Rect.Top);
  QROutlineWrite32(AStream, Rect.Right);
  QROutlineWrite32(AStream, Rect.Bottom);
  QROutlineWrite32(AStream, Page);
  // The address means nothing to a later reader, and LoadFromStream skips it; it takes 8 bytes
  // whatever the pointer size.
  int64_t reference = static_cast<int64_t>(reinterpret_cast<intptr_t>(TreeNode));
  AStream.WriteBuffer(&reference, 8);
}

void TQROutline::SaveToStream(TStream& AStream) const {
  QROutlineWrite32(AStream, static_cast<int32_t>(NodeList.size()));
  for (const TQROutlineNode& n : NodeList) n.SaveToStream(AStream);
}

void TQROutline::LoadFromStream(TStream& AStream) {
  // The smallest entry: its numbers and the skipped reference.
  constexpr int64_t kEntry = 4 + 4 + 16 + 4 + 8;
  Clear();
  TQROutlineTreeNodes* tree = FTreeNodes;
  // With no tree, AddNode fills the list alone, and SetTreeNodes then builds the tree once.
  FTreeNodes = nullptr;
  try {
    int32_t count = QROutlineRead32(AStream);
    // Refuses an impossible count before any entry is read: with 360 bytes left, at most 10
    // entries of 36 bytes fit.
    if (count < 0 || count > (AStream.Size() - AStream.Position()) / kEntry) throw EQRError(u"Invalid outline");
    for (int32_t i = 0; i < count; ++i) {
      int32_t length = QROutlineRead32(AStream);
      // Checked before the string is allocated, so a damaged length cannot ask for more than the
      // stream holds.
      if (length < 0 || length > (AStream.Size() - AStream.Position()) / 2) throw EQRError(u"Invalid outline");
      UnicodeString caption(static_cast<size_t>(length), u'\0');
      if (length && AStream.Read(caption.data(), length * 2) != length * 2) throw EQRError(u"Invalid outline");
      int32_t level = QROutlineRead32(AStream);
      TRect r;
      r.Left = QROutlineRead32(AStream);
      r.Top = QROutlineRead32(AStream);
      r.Right = QROutlineRead32(AStream);
      r.Bottom = QROutlineRead32(AStream);
      int32_t page = QROutlineRead32(AStream);
      int64_t skipped;
      if (AStream.Read(&skipped, 8) != 8) throw EQRError(u"Invalid outline");
      AddNode(caption, level, r, page);
    }
  } catch (...) {
    // Half-read entries are dropped before the tree returns, which leaves both list and tree
    // empty.
    Clear();
    SetTreeNodes(tree);
    throw;
  }
  SetTreeNodes(tree);
}

// ---------------------------------------------------------------------------
// TQRExportFilter

TQRExportFilter::TQRExportFilter(const UnicodeString& Filename) : FFilename(Filename) {}

UnicodeString TQRExportFilter::GetDescription() { return u"Abstract non-working export filter"; }
UnicodeString TQRExportFilter::GetFileExtension() { return UnicodeString(); }
UnicodeString TQRExportFilter::GetName() { return u"Abstract filter"; }
UnicodeString TQRExportFilter::GetVendor() { return u"Olvar"; }
bool TQRExportFilter::GetStreaming() { return false; }
// The arguments are ignored here; the flag stays set until Finish clears it.
void TQRExportFilter::Start(int, int, TFont*) { FActive = true; }
void TQRExportFilter::SetEncoding(TTextExportEncoding ATextExportEncoding) {
  FTextExportEncoding = ATextExportEncoding;
}
void TQRExportFilter::EndPage() {}
void TQRExportFilter::Finish() { FActive = false; }
void TQRExportFilter::NewPage() {}
void TQRExportFilter::AcceptGraphic(double, double, TControl*) {}
void TQRExportFilter::AcceptFrame(const TRect&, TPersistent*) {}
void TQRExportFilter::AcceptRect(const TRect&, TColor) {}
void TQRExportFilter::AcceptBand(TControl*, double, double, double) {}
void TQRExportFilter::TextOut(double, double, TFont*, TColor, TAlignment, const UnicodeString&, TControl*) {}
