/*
 * Turns report elements into Czech phrases, finds the component that drives a band, and keeps a
 * shape's figure in step with its style and corner size. A description starts from a class table,
 * gives way to band wording for bands, and ends with the band the control sits on. For group
 * footers the wording depends on the master search, which lists the report's bands anew. On the
 * shape's side, changes end in a repaint, and the pixel rounding is derived from the corner size
 * kept in report units.
 */
#include "QRCtrls.h"

#include "iGenericsCollectionsFactory.h"
#include "iZRLScope.h"

namespace {

struct TQRDescriptionRow {
  const char16_t* ClassName;
  const char16_t* Text;
};

// In order: the last row whose class the control is wins.
const TQRDescriptionRow kQRDescriptions[] = {
    {u"TQuickRep", u"Sestava"},
    {u"TQRLabel", u"Text"},
    {u"TQRShape", u"Útvar"},
    {u"TQRMultiFormatImage", u"Obrázek"},
    {u"TQRSysData", u"Systémový údaj"},
    {u"TQRExpr", u"Výraz"},
    {u"TQRDBMultiFormatImage", u"Obrázek z databáze"},
    {u"TQRDBText", u"Text z databáze"},
    {u"TQRDBCheckBox", u"Zatržítko"},
    {u"TQRDbGraph", u"Graf"},
    {u"TQRAsBarcode", u"Čárový kód z databáze"},
    {u"TQRDbBarCode", u"Čárový kód z databáze"},
    {u"TQRExprBarCode", u"Čárový kód z výrazu"},
    {u"TQRQRCode", u"QR Code z výrazu"},
    {u"TQRDBQrCode", u"QR Code z databáze"},
};

}  // namespace

UnicodeString GetComponentDescription(TComponent* Control) {
  // Also the answer for a component that matches no row and is not a band.
  UnicodeString text = u"Chyba";
  if (!Control) return text;
  // There is no early exit: a TQRExprBarCode is also a TQRAsBarcode, so it first gets that row's
  // text and then its own. A derived class's row must stay below its base's.
  for (const TQRDescriptionRow& row : kQRDescriptions)
    if (QRClassIs(Control, row.ClassName)) text = row.Text;
  if (auto* band = dynamic_cast<TQRCustomBand*>(Control)) text = GetBandDescriptionWithDesignName(band);
  // Only the direct parent counts: a TQRLabel on a title band named X reads "Text, Titulek (X)".
  if (auto* c = dynamic_cast<TControl*>(Control))
    if (auto* parent = dynamic_cast<TQRCustomBand*>(c->Parent()))
      text += u", " + GetBandDescriptionWithDesignName(parent);
  return text;
}

UnicodeString GetBandDescription(TQRCustomBand* Band) {
  if (!Band) return u"Pruh";
  // Tested before the band type, so a loop band keeps this name whatever its type.
  if (QRClassIs(Band, u"TQRLoopBand")) return u"Cyklický pruh";
  switch (Band->BandType()) {
    case rbTitle: return u"Titulek";
    case rbPageHeader: return u"Hlavička stránky";
    case rbDetail: return u"Detail";
    case rbPageFooter: return u"Patička stránky";
    case rbSummary: return u"Shrnutí";
    case rbGroupHeader: return QRClassIs(Band, u"TQRGroup") ? u"Hlavička skupiny" : u"Hlavička vnořeného detailu";
    // The type alone does not tell whose footer it is, so the owner is searched for among the
    // report's bands.
    case rbGroupFooter:
      return QRClassIs(MasterOfBand(Band), u"TQRSubDetail") ? u"Patička vnořeného detailu" : u"Patička skupiny";
    case rbSubDetail: return u"Vnořený detail";
    case rbColumnHeader: return u"Hlavička sloupce";
    case rbOverlay: return u"Cyklický pruh";
    case rbChild: return u"Připojený pruh";
    default: return u"Pruh";
  }
}

UnicodeString GetBandDescriptionWithDesignName(TQRCustomBand* Band) {
  // Without a band the result is "Pruh ()".
  return GetBandDescription(Band) + u" (" + (Band ? Band->GetDesignName() : UnicodeString()) + u")";
}

TComponent* MasterOfBand(TQRCustomBand* Band) {
  if (!Band || !Band->ParentReport()) return nullptr;
  IRef<IZvList<TQRCustomBand*>> bands = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  Band->ParentReport()->FillBandList(bands);
  TComponent* master = nullptr;
  switch (Band->BandType()) {
    case rbDetail:
      // The first group in list order without a master of its own wins; with none, the result
      // stays nullptr.
      for (TQRCustomBand* b : *bands)
        if (QRClassIs(b, u"TQRGroup") && !b->MasterComponent()) {
          master = b;
          break;
        }
      break;
    case rbGroupHeader:
      // A group carries its master itself; a plain header is found through the sub-detail that
      // refers to it.
      if (QRClassIs(Band, u"TQRGroup")) {
        master = Band->MasterComponent();
        break;
      }
      for (TQRCustomBand* b : *bands)
        if (QRClassIs(b, u"TQRSubDetail") && b->HeaderBandOf() == Band) {
          master = b;
          break;
        }
      break;
    case rbGroupFooter:
      for (TQRCustomBand* b : *bands)
        if ((QRClassIs(b, u"TQRSubDetail") || QRClassIs(b, u"TQRGroup")) && b->FooterBandOf() == Band) {
          master = b;
          break;
        }
      break;
    case rbSubDetail:
      master = Band->MasterComponent();
      break;
    case rbChild:
      // One step only: a child of a child band answers with that child, not with the band at the
      // top.
      if (auto* c = dynamic_cast<TQRChildBand*>(Band)) master = c->ParentBand();
      break;
    default:
      break;
  }
  // Callers cannot tell a band driven by the report from one whose master was not found.
  return master == Band->ParentReport() ? nullptr : master;
}

// ---------------------------------------------------------------------------
// Shape

TQRShapeRoundSize::TQRShapeRoundSize(TQRShape* AParent) : TQRValueSize(AParent) {}

void TQRShapeRoundSize::UpdateParent() {
  auto* shape = static_cast<TQRShape*>(FParent);
  if (!shape) return;
  ParentUpdating = true;
  // Lowers the flag on every exit, an exception from SetRound included.
  TZvScopeExit atEnd([&] { ParentUpdating = false; });
  shape->SetRound(QRRound(LoadUnit(FValue, TQRUnit::Pixels, true)));
}

TQRShape::TQRShape(TComponent* AOwner) : TQRPrintable(AOwner, u"TQRShape") {
  SetWidth(65);
  SetHeight(65);
  FPen.OnChange = TNotifyEventMethod::Bind<TQRShape, &TQRShape::StyleChanged>(this);
  FBrush.OnChange = TNotifyEventMethod::Bind<TQRShape, &TQRShape::StyleChanged>(this);
  FRoundSize = new TQRShapeRoundSize(this);
}

TQRShape::~TQRShape() {
  // Printed by a creation in the background: that ends first.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete FRoundSize;
  FRoundSize = nullptr;
}

void TQRShape::SetShape(TQRShapeType Value) {
  if (Value == FShape) return;
  FShape = Value;
  Invalidate();
}

void TQRShape::StyleChanged(TObject*) { Invalidate(); }

void TQRShape::SetBrush(const TBrush& Value) { FBrush = Value; }

void TQRShape::SetPen(const TPen& Value) { FPen = Value; }

// Does not write back to FRoundSize, so a value set here lasts until the next UpdateParent.
void TQRShape::SetRound(int Value) {
  if (Value == FRound) return;
  FRound = Value;
  Invalidate();
}

void TQRShape::SetUnits(TQRUnit Value) {
  TQRPrintable::SetUnits(Value);
  // The corner size has a unit of its own, which must follow the control's.
  FRoundSize->SetUnits(Value);
}

void TQRShape::Loaded() {
  TQRPrintable::Loaded();
  // Replaces whatever FRound held with the pixels of the loaded corner size.
  FRoundSize->UpdateParent();
}
