/*
 * Builds the strip from panels, labels and a button aligned to the left, then keeps their
 * captions, positions and the strip's width in step with the numbers it is given. The setters
 * write the captions, lay out the changed part and call AutoWidth, which sums the shown parts.
 * While the paging event answers true, the total and position are dropped and the button asks the
 * count events instead. The total must be set before the position, because SetActual discards a
 * position while the total is zero.
 */
#include "uZvInfoGridPanel.h"

#include "Themes.h"
#include "iDPIScaling.h"
#include "uZvBevel.h"
#include "uZvButton.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

// The platform's style services enabled and showing the system style.
bool SystemStyleShown() { return StyleServices()->Enabled() && StyleServices()->IsSystemStyle(); }

UnicodeString NumberText(int AValue) { return IntToStr(AValue) + u" "; }

}  // namespace

// The bevel is owned by the part and fills it, so it goes when the part goes. Outside the system
// style a part has no frame.
TZvPanel* TZvInfoGridPanel::NewPart() {
  auto* p = new TZvPanel(this);
  p->SetParent(this);
  p->SetAlign(alLeft);
  p->SetBevelOuter(bvNone);
  p->SetCaption(u"");
  if (SystemStyleShown()) {
    auto* b = new TZvBevel(p);
    b->SetParent(p);
    b->SetAlign(alClient);
    b->SetShape(bsBox);
    b->SetStyle(bsRaised);
  }
  return p;
}

TZvLabel* TZvInfoGridPanel::NewLabel(TWinControl* AParent, const UnicodeString& ACaption, bool ABold) {
  auto* l = new TZvLabel(this);
  l->SetParent(AParent);
  l->SetLayout(tlCenter);
  l->SetCaption(ACaption);
  if (ABold) {
    TFontStyles s = l->Font().Style();
    s.Include(fsBold);
    l->Font().SetStyle(s);
    l->Font().SetHeight(CFxDPIScaling::DescaleByFontHeight(l->Font().Height()));
  }
  return l;
}

TZvInfoGridPanel::TZvInfoGridPanel(TComponent* AOwner) : TZCLInfoGridPanel(AOwner) {
  fLeftTextSpace = 5;
  fAutoSize = true;
  // No real count is -1, so the SetSelectedCount(0) at the end of the constructor differs from it
  // and really hides the marked part.
  fSelectedCount = -1;
  fMultiSelect = false;
  fFiltered = false;
  SetBevelOuter(bvNone);
  SetCaption(u"");
  SetBounds(Left(), Top(), 269, 25);
  // 1-3: the summary part with its four labels.
  fSummaryPanel = NewPart();
  fLabelSummaryDesc = NewLabel(fSummaryPanel, UnicodeString(u" ") + SZvInfoGridSummary, false);
  fActual = NewLabel(fSummaryPanel, u"0 ", true);
  fLabelSummaryDividerDesc = NewLabel(fSummaryPanel, SZvInfoGridOf, false);
  fAll = NewLabel(fSummaryPanel, u"0 ", true);
  LayoutSummary();
  // 4: the space between the parts.
  fSpacePanel = new TZvPanel(this);
  fSpacePanel->SetParent(this);
  fSpacePanel->SetAlign(alLeft);
  fSpacePanel->SetBevelOuter(bvNone);
  fSpacePanel->SetCaption(u"");
  fSpacePanel->SetWidth(5);
  // 5-6: the marked part.
  fSelectedPanel = NewPart();
  fLabelSelectedDesc = NewLabel(fSelectedPanel, UnicodeString(u" ") + SZvInfoGridSelected, false);
  fSelected = NewLabel(fSelectedPanel, u"0 ", true);
  LayoutSelected();
  // 7: the record-count button.
  fRecordCountButton = new TZvButton(this);
  fRecordCountButton->SetName(u"btnRecordCount");
  fRecordCountButton->SetParent(this);
  fRecordCountButton->SetAlign(alLeft);
  fRecordCountButton->Hide();
  fRecordCountButton->OnClick = TZvNotifyEvent::Bind<TZvInfoGridPanel, &TZvInfoGridPanel::RecordCountClick>(this);
  fRecordCountButton->SetHint(SZvInfoGridRecordCountHint);
  fRecordCountButton->SetShowHint(true);
  fRecordCountButton->Font().SetHeight(CFxDPIScaling::DescaleByFontHeight(fRecordCountButton->Font().Height()));
  InitRecordCountButtonCaption();
  // 8: the inner panels' colour.
  const TZCLPanelColor kind = SystemStyleShown() ? pcTabSheetGray : pcTransparent;
  fSummaryPanel->SetPanelColor(kind);
  fSpacePanel->SetPanelColor(kind);
  fSelectedPanel->SetPanelColor(kind);
  // 9: nothing counted yet.
  fAllCount = 0;
  SetSelectedCount(0);
  SetActual(0);
}

TZvInfoGridPanel::~TZvInfoGridPanel() = default;

// Without a handler the data set counts as not paging.
bool TZvInfoGridPanel::Paging() { return OnIsPagingDataSet && OnIsPagingDataSet(); }

// The filtered state wins over ANoRecords. The last branch sets just the two descriptions and
// leaves the number labels to SetAllCount and SetActual.
void TZvInfoGridPanel::SetCaptions(bool ANoRecords) {
  if (fFiltered) {
    fLabelSummaryDesc->SetCaption(u"");
    fLabelSummaryDividerDesc->SetCaption(u"");
    fActual->SetCaption(u"???");
    fAll->SetCaption(u"");
    SetHint(SZvInfoGridFilteredHint);
    SetParentShowHint(false);
    SetShowHint(true);
  } else if (ANoRecords) {
    fLabelSummaryDesc->SetCaption(UnicodeString(u" ") + SZvInfoGridNoRecords);
    fLabelSummaryDividerDesc->SetCaption(u"");
    fActual->SetCaption(u"");
    fAll->SetCaption(u"");
  } else {
    fLabelSummaryDesc->SetCaption(UnicodeString(u" ") + SZvInfoGridRecord);
    fLabelSummaryDividerDesc->SetCaption(SZvInfoGridOf);
  }
}

// SetAllCount(120) followed by SetActual(5) leaves the number labels at "5 " and "120 ".
void TZvInfoGridPanel::SetAllCount(int Value) {
  if (Paging()) {
    fAllCount = 0;
    fSummaryPanel->Hide();
    fRecordCountButton->Show();
  } else {
    fAllCount = Value;
    if (Value != 0) {
      SetCaptions(false);
      fAll->SetCaption(NumberText(Value));
    } else {
      SetCaptions(true);
      // With the position back at 0, a later SetActual(5) is not taken for unchanged, and the
      // label emptied by SetCaptions gets its number again.
      fActualNumber = 0;
    }
  }
  LayoutSummary();
  AutoWidth();
}

void TZvInfoGridPanel::SetActual(int Value) {
  if (Paging()) {
    fActualNumber = 0;
    return;
  }
  if (fAllCount == 0) {
    fActualNumber = 0;
    SetCaptions(true);
  } else {
    if (Value == fActualNumber) return;
    fActualNumber = Value;
    SetCaptions(false);
    fActual->SetCaption(NumberText(Value));
  }
  LayoutSummary();
  AutoWidth();
}

void TZvInfoGridPanel::SetSelectedCount(int Value) {
  if (Value == fSelectedCount) return;
  if (Value <= 0) {
    fSpacePanel->Hide();
    fSelectedPanel->Hide();
  } else {
    if (!fSelectedPanel->Visible()) {
      fSelectedPanel->Show();
      // Each shown at the left before the parts already shown: summary or
      // button, space, selected.
      fSelectedPanel->SetLeft(0);
      fSpacePanel->Show();
      fSpacePanel->SetLeft(0);
      if (Paging()) {
        fRecordCountButton->Show();
        fRecordCountButton->SetLeft(0);
      } else {
        fSummaryPanel->Show();
        fSummaryPanel->SetLeft(0);
        fRecordCountButton->Hide();
      }
    }
    fSelected->SetCaption(NumberText(Value));
    // The no-records text is chosen here when the total is zero and no filter is set. While
    // paging, the button stands in for these labels.
    if (!Paging()) SetCaptions(!(fAllCount != 0 || fFiltered));
  }
  LayoutSelected();
  AutoWidth();
  fSelectedCount = Value;
}

// Turning the mode on shows nothing by itself; the marked part appears with the next changed count
// above zero.
void TZvInfoGridPanel::SetMultiSelect(bool Value) {
  if (Value == fMultiSelect) return;
  fMultiSelect = Value;
  if (!Value) {
    fSelectedPanel->Hide();
    fSpacePanel->Hide();
    AutoWidth();
  }
}

void TZvInfoGridPanel::InitRecordCountButtonCaption() {
  fRecordCountButton->SetCaption(SZvInfoGridRecordCount);
  FitRecordCountButton();
}

void TZvInfoGridPanel::UpdateRecordCount() {
  if (fRecordCountButton->Visible()) fRecordCountButton->Click();
}

// A missing handler counts as 0, and a count of 0 gives the no-records text whatever the position
// is. Position 5 of 120 gives "Záznam: 5 z 120".
void TZvInfoGridPanel::RecordCountClick(TObject*) {
  const int count = OnRecordCount ? OnRecordCount() : 0;
  const int position = OnRecordPosition ? OnRecordPosition() : 0;
  if (count != 0)
    fRecordCountButton->SetCaption(Format(UnicodeString(SZvInfoGridRecord) + u"%0:d " + SZvInfoGridOf + u"%1:d",
                                          {static_cast<int64_t>(position), static_cast<int64_t>(count)}));
  else
    fRecordCountButton->SetCaption(SZvInfoGridNoRecords);
  FitRecordCountButton();
}

// A temporary label without owner or parent sizes itself to the caption and so measures the text.
// A text 80 wide, with one pixel scaled to 1, gives a button 80 + 1 + 23 = 104 wide.
void TZvInfoGridPanel::FitRecordCountButton() {
  TZvLabel measure(nullptr);
  measure.Font().SetName(u"MS Shell Dlg 2");
  measure.SetAutoSize(true);
  measure.SetCaption(fRecordCountButton->Caption());
  fRecordCountButton->SetWidth(measure.Width() + CFxDPIScaling::ScaleByFontHeight(1) + 23);
  AutoWidth();
}

// Sets the labels side by side with 2 pixels between them and fits the panel to the last one. With
// a left space of 5, labels 40, 12 and 10 wide start at 5, 47 and 61, and the panel becomes 73
// wide. A hidden part is left as it is.
void TZvInfoGridPanel::LayoutPart(TZvPanel* APart, std::initializer_list<TZvLabel*> ALabels) {
  if (!APart->Visible()) return;
  int x = fLeftTextSpace;
  int descTop = 0;
  bool first = true;
  TZvLabel* last = nullptr;
  for (TZvLabel* l : ALabels) {
    const int top = (Height() - 2 * BorderWidth() - l->Height()) / 2;
    if (first) descTop = top;
    // The divider takes the first label's top, so the two plain texts line up even where the bold
    // number between them has another height.
    l->SetBounds(x, l == fLabelSummaryDividerDesc ? descTop : top, l->Width(), l->Height());
    x = l->Left() + l->Width() + 2;
    first = false;
    last = l;
  }
  if (last) APart->SetWidth(last->Left() + last->Width() + 2);
}

void TZvInfoGridPanel::LayoutSummary() {
  // A size message can arrive before the constructor has made the part, hence the null test.
  if (fSummaryPanel) LayoutPart(fSummaryPanel, {fLabelSummaryDesc, fActual, fLabelSummaryDividerDesc, fAll});
}

void TZvInfoGridPanel::LayoutSelected() {
  if (fSelectedPanel) LayoutPart(fSelectedPanel, {fLabelSelectedDesc, fSelected});
}

void TZvInfoGridPanel::AutoWidth() {
  // A panel not yet placed keeps its designed size.
  if (!fAutoSize || !fSummaryPanel || !fRecordCountButton || !Parent()) return;
  // A summary 120 wide with a marked part of 90 and a space of 5 gives a strip of 215.
  int w = Paging() ? fRecordCountButton->Width() : fSummaryPanel->Width();
  if (fSelectedPanel && fSelectedPanel->Visible()) w += fSelectedPanel->Width() + fSpacePanel->Width();
  SetWidth(w);
}

void TZvInfoGridPanel::Loaded() {
  TZCLInfoGridPanel::Loaded();
  LayoutSummary();
  // Back to -1, so that the next call is not taken for unchanged and hides the marked part.
  fSelectedCount = -1;
  SetSelectedCount(0);
  AutoWidth();
}

void TZvInfoGridPanel::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_SIZE) {
    // The labels are centred by the strip's height, so a new size needs both parts laid out again.
    LayoutSummary();
    LayoutSelected();
    AutoWidth();
  }
  TZCLInfoGridPanel::Dispatch(Message);
}
