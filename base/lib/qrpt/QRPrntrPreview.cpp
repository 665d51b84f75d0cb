// The preview control and its page image, the page's frame and shadow, and
// the dispatch of the pages' hyperlinks.
#include <cmath>

#include "QRPrntr.h"
#include "VclGraphics.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uPrinterIndexFix.h"
#include "uZCLTreeView.h"

// ---------------------------------------------------------------------------
// Hyperlink sources, one list per thread (it goes when its thread ends).

namespace {

// Keeps one report page on screen and acts on clicks in its links. The preview holds page number,
// zoom and scroll position and gives its child image a size; the image fetches the page and its
// link areas from the printer, paints them and looks up the link under the mouse. The printer
// announces finished pages and progress by posted messages, which the preview's window procedure
// turns into reloads and events. Links go first to sources registered on this thread, then to the
// desktop, unless a prefix picks one way. Outlines reach a tree view through a per-thread adapter
// that must be detached before it is freed.
thread_local std::unique_ptr<std::vector<TQRHyperlinkSourceRecord>> tQRHyperlinkSources;

// The schemes the desktop may open; anything else (a file, a program's
// own scheme) could start what the report's author chose.
bool QRExternalLinkAllowed(const UnicodeString& ALink) {
  const int colon = Pos(u":", ALink);
  if (colon <= 1) return false;
  const UnicodeString scheme = UpperCase(Copy(ALink, 1, colon - 1));
  // Something must follow the colon: a bare "mailto:" has length 7 and its colon at 7, so it is
  // refused.
  if (scheme == u"MAILTO") return static_cast<int>(ALink.size()) > colon;
  return (scheme == u"HTTP" || scheme == u"HTTPS") && Copy(ALink, colon + 1, 2) == u"//";
}

// The first registered source whose signature starts the link takes it and gets the remainder. A
// source with an empty method also counts as a match, which keeps PerformHyperlink from trying the
// link as an external one.
bool QRDoInternal(TQRPrinter* APrinter, const UnicodeString& S) {
  for (const TQRHyperlinkSourceRecord& r : QRHyperlinkSources()) {
    if (r.Signature.size() > S.size() || Copy(S, 1, static_cast<int>(r.Signature.size())) != r.Signature) continue;
    if (r.SourceMethod) r.SourceMethod(APrinter, Copy(S, static_cast<int>(r.Signature.size()) + 1, static_cast<int>(S.size())));
    return true;
  }
  return false;
}

void QRDoExternal(TQRPrinter*, const UnicodeString& S) {
  if (!QRExternalLinkAllowed(S)) {
    CFxLog::Log(ZvPrintLog(), llWarning, u"Hyperlink refused: " + S);
    return;
  }
  // One argument to the opener, never through a shell.
  ZvDesktopOpen(S);
}

// The outline's nodes in a framework tree view.
class TQRTreeViewNodes : public TQROutlineTreeNodes {
 public:
  explicit TQRTreeViewNodes(TZCLTreeView* AView) : fView(AView) {}
  void Clear() override { fView->Items()->Clear(); }
  void BeginUpdate() override { fView->Items()->BeginUpdate(); }
  void EndUpdate() override { fView->Items()->EndUpdate(); }
  int Count() const override { return fView->Items()->Count(); }
  TTreeNode* Item(int AIndex) const override {
    // Counts down across the roots, because Walk lessens it by the nodes it passes. With root A
    // holding B and C, then root D, index 3 falls to 0 after A, B and C, and D is returned.
    int left = AIndex;
    TTreeNodes* items = fView->Items();
    for (int i = 0; i < items->RootCount(); ++i)
      if (TTreeNode* n = Walk(items->Root(i), left)) return n;
    return nullptr;
  }
  int Level(TTreeNode* ANode) const override { return ANode->Level(); }
  TTreeNode* Add(TTreeNode* ASibling, const UnicodeString& ACaption) override {
    return fView->Items()->Add(ASibling, ACaption);
  }
  TTreeNode* AddChild(TTreeNode* AParent, const UnicodeString& ACaption) override {
    return fView->Items()->AddChild(AParent, ACaption);
  }

 private:
  // Depth first: the node ALeft further on from ANode, or nil with ALeft
  // lessened by the nodes passed.
  static TTreeNode* Walk(TTreeNode* ANode, int& ALeft) {
    if (ALeft-- == 0) return ANode;
    for (int i = 0; i < ANode->Count(); ++i)
      if (TTreeNode* n = Walk(ANode->Item(i), ALeft)) return n;
    return nullptr;
  }
  // Not owned; the adapter frees nothing of the view.
  TZCLTreeView* fView;
};

// The nodes of each tree view a preview of this thread shows an outline in.
thread_local std::map<TZCLTreeView*, std::unique_ptr<TQRTreeViewNodes>> tQRTreeViewNodes;

// Makes the adapter on first use and returns the same one for a view until QRForgetTreeView erases
// it. The map owns it, so callers hold a borrowed pointer.
TQROutlineTreeNodes* QRTreeViewNodesOf(TZCLTreeView* AView) {
  std::unique_ptr<TQRTreeViewNodes>& nodes = tQRTreeViewNodes[AView];
  if (!nodes) nodes = std::make_unique<TQRTreeViewNodes>(AView);
  return nodes.get();
}

// The view's nodes are no longer filled by the printer.
void QRForgetTreeView(TQRPrinter* APrinter, TZCLTreeView* AView) {
  if (!AView) return;
  auto it = tQRTreeViewNodes.find(AView);
  if (it == tQRTreeViewNodes.end()) return;
  // Detaches the outline before the erase below frees the adapter. Comparing the pointers leaves
  // an outline that meanwhile fills another view alone.
  if (APrinter && APrinter->PageList()->QROutline()->TreeNodes() == it->second.get())
    APrinter->PageList()->QROutline()->SetTreeNodes(nullptr);
  tQRTreeViewNodes.erase(it);
}

}  // namespace

// Creates the list on first use in a thread. A source registered on one thread is therefore
// unknown to links followed on another.
std::vector<TQRHyperlinkSourceRecord>& QRHyperlinkSources() {
  if (!tQRHyperlinkSources) tQRHyperlinkSources = std::make_unique<std::vector<TQRHyperlinkSourceRecord>>();
  return *tQRHyperlinkSources;
}

// Registration order matters: where two signatures both start a link, QRDoInternal takes the one
// added earlier.
void QRRegisterHyperlinkSource(const UnicodeString& ASignature, const TQRHyperlinkSourceMethod& AMethod) {
  QRHyperlinkSources().push_back({ASignature, AMethod});
}

// The first four characters, in either case, choose the route. "ext:" skips the registered
// sources, "int:" ends with them even if none matches, and an untagged link tries them before the
// desktop.
void PerformHyperlink(TQRPrinter* APrinter, const UnicodeString& ALink) {
  const UnicodeString head = UpperCase(Copy(ALink, 1, 4));
  const UnicodeString rest = Copy(ALink, 5, static_cast<int>(ALink.size()));
  if (head == u"EXT:")
    QRDoExternal(APrinter, rest);
  else if (head == u"INT:")
    QRDoInternal(APrinter, rest);
  else if (!QRDoInternal(APrinter, ALink))
    QRDoExternal(APrinter, ALink);
}

// Works inward from the rectangle's edges. For 100 by 50 at the origin the frame lines run at x 0
// and 97 and y 0 and 47, and the two-pixel shadow fills x 98 to 99 and y 48 to 49, starting 2
// pixels in from the corner.
void PaintPageToCanvas(TMetafile* AMetafile, TCanvas& ACanvas, const TRect& ARect, bool ADesigning) {
  const int w = ARect.Width(), h = ARect.Height();
  const bool frame = AMetafile || ADesigning;
  if (frame) {
    ACanvas.Brush.SetColor(clWhite);
    ACanvas.Brush.SetStyle(bsSolid);
    ACanvas.Pen = TPen(clWhite, 1);
    ACanvas.Rectangle(Rect(ARect.Left + 1, ARect.Top + 1, ARect.Left + w - 3, ARect.Top + h - 3));
  }
  // Drawn after the white ground, which would cover it, and before the frame, so that the lines
  // stay on top.
  if (AMetafile) StretchDraw(ACanvas, ARect, *AMetafile);
  if (frame) {
    ACanvas.Pen = TPen(clBlack, 1);
    ACanvas.MoveTo(ARect.Left, ARect.Top);
    ACanvas.LineTo(ARect.Left, ARect.Top + h - 3);
    ACanvas.LineTo(ARect.Left + w - 3, ARect.Top + h - 3);
    ACanvas.LineTo(ARect.Left + w - 3, ARect.Top);
    ACanvas.LineTo(ARect.Left, ARect.Top);
    ACanvas.Brush.SetColor(clBlack);
    ACanvas.Brush.SetStyle(bsSolid);
    ACanvas.FillRect(Rect(ARect.Left + w - 2, ARect.Top + 2, ARect.Right, ARect.Bottom));
    ACanvas.FillRect(Rect(ARect.Left + 2, ARect.Top + h - 2, ARect.Right, ARect.Bottom));
  }
}

// ---------------------------------------------------------------------------
// The page image

TQRPreviewImage::TQRPreviewImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(Left(), Top(), 100, 50);
}

TQRPreviewImage::~TQRPreviewImage() { delete FMetafile; }

// Drops the old page and its links before asking for the new ones, so a page that cannot be had
// leaves an empty image without clickable areas left over from the last one.
void TQRPreviewImage::SetPageNumber(int Value) {
  FPageNumber = Value;
  delete FMetafile;
  FMetafile = nullptr;
  FHyperlinks.reset();
  if (FQRPrinter && FQRPrinter->PrinterOK()) {
    // The metafile returned belongs to this image, which deletes it at the next page change or in
    // its destructor.
    FMetafile = FQRPrinter->GetPage(Value);
    if (FMetafile) {
      auto links = FQRPrinter->PageHyperlinks(Value);
      if (!links.empty()) {
        FHyperlinks = std::make_unique<std::vector<THyperlink>>();
        for (auto& [area, link] : links) FHyperlinks->emplace_back(area, link);
      }
    }
  }
  Repaint();
}

void TQRPreviewImage::Paint() {
  if (!Canvas()) return;
  TCanvas c(Canvas());
  PaintPageToCanvas(FMetafile, c, Rect(0, 0, Width(), Height()), ComponentState().Contains(csDesigning));
}

// Turns the mouse position back into page units: at zoom 5, x 42 becomes 840. Area borders count
// as inside, and the first matching link wins. It also stores the hit in FLastLink, which
// SetIsLink and MouseDown read later.
UnicodeString TQRPreviewImage::HyperlinkAt(int X, int Y) {
  // A zoom not yet set would divide by zero.
  if (!FHyperlinks || FZoom <= 0) return {};
  const int tx = QRRound(double(X) / FZoom * 100), ty = QRRound(double(Y) / FZoom * 100);
  for (const THyperlink& h : *FHyperlinks) {
    if (tx >= h.Area.Left && tx <= h.Area.Right && ty >= h.Area.Top && ty <= h.Area.Bottom) {
      FLastLink = h.Link;
      return h.Link;
    }
  }
  return {};
}

// Raises the move events only when the state flips, not on each mouse move. FLastLink must already
// hold the link, so HyperlinkAt has to run first, as in MouseMove.
void TQRPreviewImage::SetIsLink(bool Value) {
  if (Value == FIsLink) return;
  FIsLink = Value;
  if (!OnHyperlink) return;
  bool handled = false;
  if (Value)
    OnHyperlink(FQRPrinter, heCursorMoveOver, FLastLink, handled);
  else
    OnHyperlink(FQRPrinter, heCursorMoveAway, UnicodeString(), handled);
}

void TQRPreviewImage::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  const bool hit = !HyperlinkAt(X, Y).empty();
  SetCursor(hit ? crHandPoint : crDefault);
  SetIsLink(hit);
}

// Follows the link found by the last mouse move rather than searching again. The handler sees the
// click first, and PerformHyperlink runs only if it leaves handled false.
void TQRPreviewImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!FIsLink || !OnHyperlink) return;
  bool handled = false;
  OnHyperlink(FQRPrinter, heGoto, FLastLink, handled);
  if (!handled) PerformHyperlink(FQRPrinter, FLastLink);
}

// ---------------------------------------------------------------------------
// The preview

TQRPreview::TQRPreview(TComponent* AOwner) : TZCLScrollBox(AOwner) {
  // Lets the printer's SetOutline obtain nodes for a tree view through a function pointer. One
  // that is already installed stays.
  if (!QROutlineNodesOf()) QRSetOutlineNodesOf(&QRTreeViewNodesOf);
  // Owned by the preview as a component, so the destructor does not delete it.
  FPreviewImage = new TQRPreviewImage(this);
  FPreviewImage->SetParent(this);
  FPreviewImage->SetBounds(0, 0, FPreviewImage->Width(), FPreviewImage->Height());
  HorzScrollBar().SetTracking(true);
  VertScrollBar().SetTracking(true);
  OnResize = [this](TObject*) { PreviewResize(); };
  OnEnter = [this](TObject*) { PreviewResize(); };
  SetBounds(Left(), Top(), 250, 250);
}

TQRPreview::~TQRPreview() {
  // Comes first, while the printer pointer is still there, since the printer's outline may hold
  // the adapter being freed.
  QRForgetTreeView(FQRPrinter, FOutlineControl);
  if (FQRPrinter) {
    // Another preview may have taken the printer over; its registration must stay.
    if (FQRPrinter->Client() == this) FQRPrinter->SetClient(nullptr);
    // The printer learns that its preview closed.
    if (FQRPrinter->ShowingPreview()) FQRPrinter->SetShowingPreview(false);
    FQRPrinter = nullptr;
  }
}

void TQRPreview::SetQRPrinter(TQRPrinter* Value) {
  TQRPrinter* old = FQRPrinter;
  // Passing null leaves the old printer's client and preview flag as they are. The printer's
  // destructor relies on this path and clears its client itself.
  if (old && old->Client() == this && Value) {
    old->SetShowingPreview(false);
    old->SetClient(nullptr);
  }
  // The printer tells only its client when it goes: a preview that showed
  // it before lets go of it, or it would keep a freed printer.
  if (Value && Value != old)
    if (auto* previous = dynamic_cast<TQRPreview*>(Value->Client()); previous && previous != this)
      previous->SetQRPrinter(nullptr);
  FQRPrinter = Value;
  FPreviewImage->SetQRPrinter(Value);
  if (Value && Value != old) {
    Value->SetClient(this);
    Value->SetShowingPreview(true);
  }
  SetPageNumber(1);
  // Needed besides the call above, which returns early without a printer or pages. This one still
  // makes the image drop the old page.
  FPreviewImage->SetPageNumber(1);
  Repaint();
  // The image covers the page area, so the preview's handlers are copied to it. They are taken as
  // they stand now; one assigned later reaches the image at the next SetQRPrinter.
  FPreviewImage->OnClick = OnClick;
  FPreviewImage->OnDblClick = OnDblClick;
  FPreviewImage->OnDragDrop = OnDragDrop;
  FPreviewImage->OnDragOver = OnDragOver;
  FPreviewImage->OnEndDrag = OnEndDrag;
  FPreviewImage->OnMouseDown = OnMouseDown;
  FPreviewImage->OnMouseMove = OnMouseMove;
  FPreviewImage->OnMouseUp = OnMouseUp;
  if (Value && Value != old) Value->SetOutline(FOutlineControl);
}

void TQRPreview::WndProc(TMessage& Message) {
  if (Message.Msg == WM_QR_PAGEAVAILABLE) {
    const int pages = static_cast<int>(Message.WParam);
    // WParam carries the number of finished pages, so equality means that the page on show has
    // just been completed.
    if (pages == FPageNumber) UpdateImage();
    if (OnPageAvailable) OnPageAvailable(this, pages);
    return;
  }
  if (Message.Msg == WM_QR_PROGRESS) {
    if (OnProgressUpdate) OnProgressUpdate(this, static_cast<int>(Message.WParam));
    return;
  }
  TZCLScrollBox::WndProc(Message);
}

// Ignores numbers outside 1 to the page count. The current number is loaded again only while the
// image has no valid page.
void TQRPreview::SetPageNumber(int Value) {
  if ((Value == FPageNumber && FPreviewImage->ImageOK()) || Value <= 0 || !FQRPrinter ||
      Value > FQRPrinter->PageCount())
    return;
  FPreviewImage->SetPageNumber(Value);
  FPageNumber = Value;
  HorzScrollBar().SetPosition(0);
  VertScrollBar().SetPosition(0);
}

// Acts only while the image lacks its page and the printer has finished it. Loading it this way
// also switches the zoom to page width.
void TQRPreview::UpdateImage() {
  if (FPreviewImage->ImageOK() || !FQRPrinter || FQRPrinter->AvailablePages() < FPreviewImage->PageNumber()) return;
  ZoomToWidth();
  FPreviewImage->SetPageNumber(FPreviewImage->PageNumber());
}

void TQRPreview::SetZoom(int Value) {
  if (Value < 2 || Value > 2000) return;
  // Also resets the state for the fit modes, which therefore set their own state after calling
  // this.
  FZoomState = qrZoomOther;
  FZoom = Value;
  UpdateZoom();
}

// Lays the page out in pixels from its paper size in tenths of a millimetre. A 2100 wide page at
// zoom 5 and 8 units per tenth gives 105 * 8 + 4 = 844; the 4 extra pixels make room for frame and
// shadow.
void TQRPreview::UpdateZoom() {
  int w, h;
  if (FQRPrinter) {
    w = FQRPrinter->XSize(FQRPrinter->PaperWidthValue() / 100.0 * FZoom) + 4;
    h = FQRPrinter->YSize(FQRPrinter->PaperLengthValue() / 100.0 * FZoom) + 4;
  } else {
    w = QRRound(215.9 / 100 * FZoom) + 4;
    h = QRRound(279.4 / 100 * FZoom) + 4;
  }
  HorzScrollBar().SetPosition(0);
  VertScrollBar().SetPosition(0);
  // Centres a page smaller than the control: width 1000 and page 844 give 78. A larger one starts
  // at 0.
  const int left = w < Width() ? (Width() - w) / 2 : 0;
  const int top = h < Height() ? (Height() - h) / 2 : 0;
  FPreviewImage->SetBounds(left, top, w, h);
  FPreviewImage->SetZoom(FZoom);
}

// Takes the smaller of the two ratios so that both sides fit, with 5 percent to spare. A page of
// 16800 by 23760 units in a 1000 by 1000 control gives 6 and 4, so zoom 4.
void TQRPreview::ZoomToFit() {
  int a, b;
  if (FQRPrinter) {
    a = QRRound(double(Width()) / FQRPrinter->XSize(FQRPrinter->PaperWidthValue()) * 95);
    b = QRRound(double(Height()) / FQRPrinter->YSize(FQRPrinter->PaperLengthValue()) * 95);
  } else {
    a = QRRound(Width() / 215.9 * 95);
    b = QRRound(Height() / 279.4 * 95);
  }
  SetZoom(std::min(a, b));
  // SetZoom returns without a layout when the value is outside its range; this call then centres
  // the page at the zoom kept.
  UpdateZoom();
  FZoomState = qrZoomToFit;
}

void TQRPreview::ZoomToWidth() {
  if (FQRPrinter)
    SetZoom(QRRound(double(Width()) / FQRPrinter->XSize(FQRPrinter->PaperWidthValue()) * 90));
  else
    SetZoom(QRRound(Width() / 215.9 * 95));
  UpdateZoom();
  FZoomState = qrZoomToWidth;
}

void TQRPreview::PreviewResize() {
  if (FZoomState == qrZoomToFit)
    ZoomToFit();
  else if (FZoomState == qrZoomToWidth)
    ZoomToWidth();
  // For a zoom set by hand this is the only step, and it centres the page in the new size.
  UpdateZoom();
}

void TQRPreview::SetOutline(TZCLTreeView* Value) {
  // The detaching has to happen here, because the printer's SetOutline leaves its nodes alone when
  // given null.
  if (Value != FOutlineControl) QRForgetTreeView(FQRPrinter, FOutlineControl);
  FOutlineControl = Value;
  if (FQRPrinter) FQRPrinter->SetOutline(Value);
}

void TQRPreview::WheelDown() {
  TControlScrollBar& bar = VertScrollBar();
  const int before = bar.Position();
  bar.SetPosition(before + bar.Increment());
  // A position that did not move means the bar is at its end, so the next page is due.
  if (bar.Position() != before) return;
  SetPageNumber(FPageNumber + 1);
  if (OnProgressUpdate) OnProgressUpdate(this, 0);
}

void TQRPreview::WheelUp() {
  TControlScrollBar& bar = VertScrollBar();
  const int before = bar.Position();
  bar.SetPosition(before - bar.Increment());
  if (bar.Position() != before || FPageNumber <= 1) return;
  SetPageNumber(FPageNumber - 1);
  // Ends up at the foot of the previous page by stepping until the bar stops moving. With an end
  // position of 2500 it goes 0, 1000, 2000, 2500, and the next step changes nothing.
  for (int pos = bar.Position();;) {
    bar.SetPosition(pos + 1000);
    if (bar.Position() == pos) break;
    pos = bar.Position();
  }
  if (OnProgressUpdate) OnProgressUpdate(this, 0);
}

bool TQRPreview::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // A handler of the control's event first; the scroll box's own
  // scrolling is replaced by the page turning below.
  if (TControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (WheelDelta < 0)
    WheelDown();
  else if (WheelDelta > 0)
    WheelUp();
  // Reports the wheel as handled even when no page turned, so the event goes no further.
  return true;
}
