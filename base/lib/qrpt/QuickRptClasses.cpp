// The report classes in the class registry: their published properties
// (the names a report is stored under) and their stream constructors.
#include <mutex>

#include "QRCtrls.h"
#include "QuickRpt.h"
#include "TypInfo.h"

namespace {

// A published property over a public field.
template <class T, class V>
void QRFieldProp(TZvClassRef AInfo, const char16_t* AName, V T::*AField, const Variant& ADefault = Variant()) {
  // The accessors capture the member pointer, so T may be an ancestor of the class that AInfo
  // describes, as with the printer settings below. The cast is unchecked: the object passed in
  // must really be a T.
  TZvPropInfo p;
  p.Name = AName;
  p.Kind = zv_rtti_detail::KindOf<V>();
  if constexpr (std::is_same_v<V, bool>) p.EnumType = &ZvBooleanEnumInfo();
  p.GetValue = [AField](TObject* o) { return zv_rtti_detail::ToVariant<V>(static_cast<T*>(o)->*AField); };
  p.SetValue = [AField](TObject* o, const Variant& v) {
    static_cast<T*>(o)->*AField = zv_rtti_detail::FromVariant<V>(v);
  };
  p.Default = ADefault;
  // Class infos are handed out as const, hence the cast. Each call appends an entry, so running
  // the registration twice would list a property twice; the once flag at the end prevents that.
  const_cast<TZvClassInfo*>(AInfo)->Props.push_back(std::move(p));
}

// An enumeration over a public field.
template <class T, class E>
void QREnumField(TZvClassRef AInfo, const char16_t* AName, const TZvEnumInfo* AType, E T::*AField,
                 const Variant& ADefault = Variant()) {
  TZvPropInfo p;
  p.Name = AName;
  p.Kind = tkEnumeration;
  p.EnumType = AType;
  // The value travels as its ordinal, so a default given for such a property must be an int32
  // ordinal too, and the names in AType must follow the order of the enum.
  p.GetValue = [AField](TObject* o) { return Variant(static_cast<int32_t>(static_cast<T*>(o)->*AField)); };
  p.SetValue = [AField](TObject* o, const Variant& v) { static_cast<T*>(o)->*AField = static_cast<E>(v.AsInteger()); };
  p.Default = ADefault;
  const_cast<TZvClassInfo*>(AInfo)->Props.push_back(std::move(p));
}

const TZvEnumInfo& QRBandTypeInfo() {
  // A name's position is its ordinal: rbTitle is 0, rbChild 10 and rbUnknown 11. Names put in the
  // middle would shift those after them. The object is static because property entries keep its
  // address.
  static const TZvEnumInfo info{u"TQRBandType",
                                {u"rbTitle", u"rbPageHeader", u"rbDetail", u"rbPageFooter", u"rbSummary",
                                 u"rbGroupHeader", u"rbGroupFooter", u"rbSubDetail", u"rbColumnHeader", u"rbOverlay",
                                 u"rbChild", u"rbUnknown"}};
  return info;
}
const TZvEnumInfo& QRUnitInfo() {
  // Native stands beside the display units because it is an ordinary value of the type; the band
  // code switches to it to copy lengths.
  static const TZvEnumInfo info{u"TQRUnit", {u"MM", u"Inches", u"Pixels", u"Characters", u"Native"}};
  return info;
}
const TZvEnumInfo& QRPenStyleInfo() {
  static const TZvEnumInfo info{
      u"TPenStyle", {u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame"}};
  return info;
}
const TZvEnumInfo& QROrientationInfo() {
  static const TZvEnumInfo info{u"TPrinterOrientation", {u"poPortrait", u"poLandscape"}};
  return info;
}
const TZvEnumInfo& QRPaperSizeInfo() {
  // Up to A3ExtraTrans the positions match the Windows paper codes, A4 being 9 for example.
  // Reserved1 and Reserved2 hold places 48 and 49, and removing them would move every later size.
  static const TZvEnumInfo info{
      u"TQRPaperSize",
      {u"Default",        u"Letter",        u"LetterSmall",     u"Tabloid",       u"Ledger",        u"Legal",
       u"Statement",      u"Executive",     u"A3",              u"A4",            u"A4Small",       u"A5",
       u"B4",             u"B5",            u"Folio",           u"Quarto",        u"qr10X14",       u"qr11X17",
       u"Note",           u"Env9",          u"Env10",           u"Env11",         u"Env12",         u"Env14",
       u"CSheet",         u"DSheet",        u"ESheet",          u"EnvDL",         u"EnvC5",         u"EnvC3",
       u"EnvC4",          u"EnvC6",         u"EnvC65",          u"EnvB4",         u"EnvB5",         u"EnvB6",
       u"EnvItaly",       u"EnvMonarch",    u"EnvPersonal",     u"FanfoldUSStd",  u"FanfoldGerStd", u"FanfoldGerLegal",
       u"B4ISO",          u"PostcardJap",   u"qr9X11",          u"qr10X11",       u"qr15X11",       u"EnvInvite",
       u"Reserved1",      u"Reserved2",     u"LetterExtra",     u"LegalExtra",    u"TabloidExtra",  u"A4Extra",
       u"LetterTrans",    u"A4Trans",       u"LetterExtraTrans", u"SuperASuperAA4", u"SuperBSuperBA3", u"LetterPlus",
       u"A4Plus",         u"A5Trans",       u"B5Trans",         u"A3Extra",       u"A5Extra",       u"B5Extra",
       u"A2",             u"A3Trans",       u"A3ExtraTrans",    u"Custom"}};
  return info;
}
const TZvEnumInfo& QRBinInfo() {
  static const TZvEnumInfo info{u"TQRBin",
                                {u"First", u"Upper", u"Lower", u"Middle", u"Manual", u"Envelope", u"EnvManual",
                                 u"Auto", u"Tractor", u"SmallFormat", u"LargeFormat", u"LargeCapacity", u"Cassette",
                                 u"Last"}};
  return info;
}
const TZvEnumInfo& QRTextExportEncodingInfo() {
  static const TZvEnumInfo info{u"TTextExportEncoding", {u"teeUTF8", u"teeANSI"}};
  return info;
}
const TZvEnumInfo& QRZoomStateInfo() {
  static const TZvEnumInfo info{u"TQRZoomState", {u"qrZoomToFit", u"qrZoomToWidth", u"qrZoomOther"}};
  return info;
}
const TZvEnumInfo& QRReportOptionInfo() {
  // These name the members of a set, not single values: the Options property of TQuickRep can hold
  // several of them at once.
  static const TZvEnumInfo info{u"TQuickReportOption", {u"FirstPageHeader", u"LastPageFooter", u"Compression"}};
  return info;
}
const TZvEnumInfo& QRShapeTypeInfo() {
  static const TZvEnumInfo info{u"TQRShapeType",
                                {u"qrsRectangle", u"qrsCircle", u"qrsVertLine", u"qrsHorLine", u"qrsTopAndBottom",
                                 u"qrsRightAndLeft", u"qrsRoundRect", u"qrsAscDiagonal", u"qrsDescDiagonal",
                                 u"qrsBothDiagonal"}};
  return info;
}

// A length published in the object's units; the stream carries it in "Values".
template <class T, class G, class S>
void QRLength(TZvClassBuilder<T>& B, const char16_t* AName, G AGet, S ASet) {
  // The property can still be read and set by name, but the stored test answers false for every
  // object, so a length is not written a second time under its own name.
  B.Prop(AName, AGet, ASet).Stored([](T*) { return false; });
}

// Parents must come before their descendants, since each builder takes the finished class info of
// its parent. Moving a block above the class it descends from would break the chain.
void QRRegisterReportClasses() {
  // TCustomPanel and TCustomControl serve as parents further down, so the control classes have to
  // be registered first.
  ZvRegisterControlClasses();
  TZvClassBuilder<TQRFrame>(u"TQRFrame", ZvClassInfo<TPersistent>())
      .Prop(u"Color", &TQRFrame::Color, &TQRFrame::SetColor)
      .Prop(u"DrawTop", &TQRFrame::DrawTop, &TQRFrame::SetDrawTop)
      .Prop(u"DrawBottom", &TQRFrame::DrawBottom, &TQRFrame::SetDrawBottom)
      .Prop(u"DrawLeft", &TQRFrame::DrawLeft, &TQRFrame::SetDrawLeft)
      .Prop(u"DrawRight", &TQRFrame::DrawRight, &TQRFrame::SetDrawRight)
      .EnumProp(u"Style", &QRPenStyleInfo(), &TQRFrame::Style, &TQRFrame::SetStyle)
      .Prop(u"Width", &TQRFrame::Width, &TQRFrame::SetWidth);
  // Publishes nothing itself, but the size and page classes below need it as their parent.
  TZvClassBuilder<TQRUnitBase>(u"TQRUnitBase", ZvClassInfo<TPersistent>());
  {
    // The stored names and defaults of the report's printer choices; a
    // property without a default is always stored. PrintQuality's default
    // is 0, its initial value, so a stored 600 is written and kept.
    using S = TQuickRepPrinterSettings;
    // The base gets no properties. Its fields are published on the descendant, so only
    // TQuickRepPrinterSettings stores them.
    TZvClassRef base = TZvClassBuilder<TQRPrinterSettings>(u"TQRPrinterSettings", ZvClassInfo<TPersistent>()).Info();
    TZvClassRef info = TZvClassBuilder<S>(u"TQuickRepPrinterSettings", base).Info();
    QRFieldProp<TQRPrinterSettings, int>(info, u"Copies", &TQRPrinterSettings::Copies);
    QREnumField<TQRPrinterSettings, TQRBin>(info, u"OutputBin", &QRBinInfo(), &TQRPrinterSettings::OutputBin);
    QRFieldProp<TQRPrinterSettings, bool>(info, u"Duplex", &TQRPrinterSettings::Duplex);
    QRFieldProp<TQRPrinterSettings, int>(info, u"FirstPage", &TQRPrinterSettings::FirstPage);
    QRFieldProp<TQRPrinterSettings, int>(info, u"LastPage", &TQRPrinterSettings::LastPage);
    QRFieldProp<TQRPrinterSettings, bool>(info, u"UseStandardprinter", &TQRPrinterSettings::UseStandardprinter, false);
    QRFieldProp<TQRPrinterSettings, bool>(info, u"UseCustomBinCode", &TQRPrinterSettings::UseCustomBinCode, false);
    QRFieldProp<TQRPrinterSettings, int>(info, u"CustomBinCode", &TQRPrinterSettings::CustomBinCode, 0);
    QRFieldProp<TQRPrinterSettings, int>(info, u"ExtendedDuplex", &TQRPrinterSettings::ExtendedDuplex, 0);
    QRFieldProp<TQRPrinterSettings, bool>(info, u"UseCustomPaperCode", &TQRPrinterSettings::UseCustomPaperCode, false);
    QRFieldProp<TQRPrinterSettings, int>(info, u"CustomPaperCode", &TQRPrinterSettings::CustomPaperCode, 0);
    QRFieldProp<S, bool>(info, u"PrintMetaFile", &S::PrintMetaFile, false);
    // A value equal to its default is left out of the stream and comes back as whatever a new
    // object starts with. The two must therefore agree, or an omitted setting would change on
    // loading.
    QRFieldProp<TQRPrinterSettings, int>(info, u"MemoryLimit", &TQRPrinterSettings::MemoryLimit, QRDefaultMemoryLimit);
    QRFieldProp<TQRPrinterSettings, int>(info, u"PrintQuality", &TQRPrinterSettings::PrintQuality, 0);
    QRFieldProp<TQRPrinterSettings, int>(info, u"Collate", &TQRPrinterSettings::Collate);
    QRFieldProp<TQRPrinterSettings, int>(info, u"ColorOption", &TQRPrinterSettings::ColorOption);
  }
  {
    // Lengths here are not stored under these names. They are published so that code working with
    // properties can still reach them in the units the object currently has.
    TZvClassBuilder<TQRBandSize> b(u"TQRBandSize", ZvClassInfo<TQRUnitBase>());
    QRLength(b, u"Height", &TQRBandSize::Height, &TQRBandSize::SetHeight);
    QRLength(b, u"Width", &TQRBandSize::Width, &TQRBandSize::SetWidth);
  }
  {
    TZvClassBuilder<TQRPage> b(u"TQRPage", ZvClassInfo<TQRUnitBase>());
    QRLength(b, u"BottomMargin", &TQRPage::BottomMargin, &TQRPage::SetBottomMargin);
    QRLength(b, u"ColumnSpace", &TQRPage::ColumnSpace, &TQRPage::SetColumnSpace);
    // A count and not a length, so it does not go through QRLength and is stored in the ordinary
    // way, as are the orientation, the paper size and the ruler.
    b.Prop(u"Columns", &TQRPage::Columns, &TQRPage::SetColumns);
    QRLength(b, u"LeftMargin", &TQRPage::LeftMargin, &TQRPage::SetLeftMargin);
    QRLength(b, u"Length", &TQRPage::Length, &TQRPage::SetLength);
    b.EnumProp(u"Orientation", &QROrientationInfo(), &TQRPage::Orientation, &TQRPage::SetOrientation);
    b.EnumProp(u"PaperSize", &QRPaperSizeInfo(), &TQRPage::PaperSize, &TQRPage::SetPaperSize);
    QRLength(b, u"RightMargin", &TQRPage::RightMargin, &TQRPage::SetRightMargin);
    b.Prop(u"Ruler", &TQRPage::Ruler, &TQRPage::SetRuler);
    QRLength(b, u"TopMargin", &TQRPage::TopMargin, &TQRPage::SetTopMargin);
    QRLength(b, u"Width", &TQRPage::Width, &TQRPage::SetWidth);
  }
  {
    TZvClassBuilder<TQRPrintableSize> b(u"TQRPrintableSize", ZvClassInfo<TQRUnitBase>());
    QRLength(b, u"Height", &TQRPrintableSize::Height, &TQRPrintableSize::SetHeight);
    QRLength(b, u"Left", &TQRPrintableSize::Left, &TQRPrintableSize::SetLeft);
    QRLength(b, u"Top", &TQRPrintableSize::Top, &TQRPrintableSize::SetTop);
    QRLength(b, u"Width", &TQRPrintableSize::Width, &TQRPrintableSize::SetWidth);
  }
  {
    TZvClassBuilder<TQRValueSize> b(u"TQRValueSize", ZvClassInfo<TQRUnitBase>());
    QRLength(b, u"Value", &TQRValueSize::Value, &TQRValueSize::SetValue);
  }
  // Adds nothing to the Value it inherits; it is registered so that TQRShape can publish its
  // RoundSize under its own type.
  TZvClassBuilder<TQRShapeRoundSize>(u"TQRShapeRoundSize", ZvClassInfo<TQRValueSize>());

  TZvClassBuilder<TQRBasePanel>(u"TQRBasePanel", ZvClassInfo<TCustomPanel>())
      .ObjectProp<TQRFrame>(u"Frame", &TQRBasePanel::Frame);
  // Default belongs to the property named just before it in the chain. LinkBand is set through
  // SetLinkBand, so the check for circular links applies however the property is set. The
  // published Enabled is the band's own flag, read through BandEnabled.
  TZvClassRef band = TZvClassBuilder<TQRCustomBand>(u"TQRCustomBand", ZvClassInfo<TQRBasePanel>())
                         .Prop(u"Enabled", &TQRCustomBand::BandEnabled, &TQRCustomBand::SetBandEnabled)
                         .Default(true)
                         .ObjectProp<TQRCustomBand>(u"LinkBand", &TQRCustomBand::LinkBand, &TQRCustomBand::SetLinkBand)
                         .ObjectProp<TQRBandSize>(u"Size", &TQRCustomBand::Size)
                         .Info();
  using B = TQRCustomBand;
  QRFieldProp<B, bool>(band, u"AlignToBottom", &B::AlignToBottom, false);
  QRFieldProp<B, bool>(band, u"ForceNewColumn", &B::ForceNewColumn, false);
  QRFieldProp<B, bool>(band, u"ForceNewPage", &B::ForceNewPage, false);
  // The default is the text "1", so a band with that condition stores nothing for it. The
  // conditions and scripts below have no default and are stored even when empty.
  QRFieldProp<B, UnicodeString>(band, u"PrintCountCondition", &B::PrintCountCondition, u"1");
  QRFieldProp<B, UnicodeString>(band, u"PrintCondition", &B::PrintCondition);
  QRFieldProp<B, UnicodeString>(band, u"BeforePrintScript", &B::BeforePrintScript);
  QRFieldProp<B, UnicodeString>(band, u"AfterPrintScript", &B::AfterPrintScript);
  QRFieldProp<B, UnicodeString>(band, u"DesignName", &B::DesignName);
  QRFieldProp<B, bool>(band, u"AlignFooterBandRight", &B::AlignFooterBandRight, false);
  // BandType goes through its setter, so setting it on a band in a report also rebuilds the band
  // list.
  TZvClassRef qrband = TZvClassBuilder<TQRBand>(u"TQRBand", band)
                           .Owned()
                           .EnumProp(u"BandType", &QRBandTypeInfo(), &TQRBand::BandType, &TQRBand::SetBandType)
                           .Info();
  // These fields belong to TQRCustomBand, so every band has them, but they are published only
  // here: child, group and sub-detail bands do not store them.
  QRFieldProp<B, bool>(qrband, u"TransparentBand", &B::TransparentBand, false);
  QRFieldProp<B, bool>(qrband, u"PreCaluculateBandHeight", &B::PreCaluculateBandHeight, false);
  QRFieldProp<B, bool>(qrband, u"KeepOnOnePage", &B::KeepOnOnePage, false);
  // SetParentBand rewrites the parent's name from the band it holds, so the name is listed after
  // the band itself.
  TZvClassBuilder<TQRChildBand>(u"TQRChildBand", band)
      .Owned()
      .ObjectProp<TQRCustomBand>(u"ParentBand", &TQRChildBand::ParentBand, &TQRChildBand::SetParentBand)
      .Prop(u"ParentBandName", &TQRChildBand::ParentBandName, &TQRChildBand::SetParentBandName);

  TZvClassRef custom = TZvClassBuilder<TCustomQuickRep>(u"TCustomQuickRep", ZvClassInfo<TQRBasePanel>())
                           .Prop(u"DataSourceID", &TCustomQuickRep::DataSourceID, &TCustomQuickRep::SetDataSourceID)
                           .Info();
  using R = TCustomQuickRep;
  // One loop serves all five because they are UnicodeString members of the same class; a braced
  // list needs a single type, so a bool or int field cannot join it.
  for (auto [name, field] : {std::pair{u"InitialExpressions", &R::InitialExpressions},
                             std::pair{u"FinalExpressions", &R::FinalExpressions},
                             std::pair{u"InvalidPageExpression", &R::InvalidPageExpression},
                             std::pair{u"MemoryStructures", &R::MemoryStructures},
                             std::pair{u"CustomKeysDef", &R::CustomKeysDef}})
    QRFieldProp<R, UnicodeString>(custom, name, field);
  // Without a default these flags are stored whether true or false, unlike PDFSignUserSizes, which
  // is written only when true.
  QRFieldProp<R, bool>(custom, u"CustomKeys", &R::CustomKeys);
  QRFieldProp<R, bool>(custom, u"PrintPageThirds", &R::PrintPageThirds);
  QRFieldProp<R, bool>(custom, u"PrintPageCentre", &R::PrintPageCentre);
  QRFieldProp<R, UnicodeString>(custom, u"Variables", &R::Variables);
  QRFieldProp<R, bool>(custom, u"IsForm", &R::IsForm);
  QRFieldProp<R, UnicodeString>(custom, u"CommandLineReplaceScripts", &R::CommandLineReplaceScripts);
  QRFieldProp<R, UnicodeString>(custom, u"DefaultPackageForScripting", &R::DefaultPackageForScripting);
  QRFieldProp<R, int>(custom, u"PDFFontMode", &R::PDFFontMode, 0);
  QRFieldProp<R, int>(custom, u"RTFFormatType", &R::RTFFormatType, 0);
  QRFieldProp<R, bool>(custom, u"PDFSignUserSizes", &R::PDFSignUserSizes, false);
  QRFieldProp<R, int>(custom, u"PDFSignTop", &R::PDFSignTop, 0);
  QRFieldProp<R, int>(custom, u"PDFSignLeft", &R::PDFSignLeft, 0);
  QRFieldProp<R, int>(custom, u"PDFSignWidth", &R::PDFSignWidth, 0);
  QRFieldProp<R, int>(custom, u"PDFSignHeight", &R::PDFSignHeight, 0);
  // The default is cast to its ordinal because the getter returns one; the comparison that leaves
  // defaults out needs the same kind of value on both sides.
  QREnumField<R, TTextExportEncoding>(custom, u"TextExportEncoding", &QRTextExportEncodingInfo(),
                                      &R::TextExportEncoding, static_cast<int32_t>(teeUTF8));

  // Page and PrinterSettings have only a getter: the report keeps its own objects, and a reader
  // fills those in instead of replacing them.
  TZvClassRef quick = TZvClassBuilder<TQuickRep>(u"TQuickRep", custom)
                          .Owned()
                          .SetProp(u"Options", &QRReportOptionInfo(), &TQuickRep::GetOptions, &TQuickRep::SetOptions)
                          .ObjectProp<TQRPage>(u"Page", &TQuickRep::Page)
                          .ObjectProp<TQuickRepPrinterSettings>(u"PrinterSettings", &TQuickRep::PrinterSettings)
                          .Prop(u"PrintIfEmpty", &TQuickRep::PrintIfEmpty, &TQuickRep::SetPrintIfEmpty)
                          .Info();
  // The fields come from TCustomQuickRep but are attached to TQuickRep, so another descendant of
  // the custom class would not publish them.
  QRFieldProp<R, UnicodeString>(quick, u"BackImageControl", &R::BackImageControl);
  QRFieldProp<R, UnicodeString>(quick, u"ReportTitle", &R::ReportTitle);
  // Only a false value is stored, so a report has to start with progress shown for an omitted
  // property to mean true. The same holds for the two preview flags below.
  QRFieldProp<R, bool>(quick, u"ShowProgress", &R::ShowProgress, true);
  QRFieldProp<R, bool>(quick, u"SnapToGrid", &R::SnapToGrid);
  QRFieldProp<R, int>(quick, u"SnapToGridX", &R::SnapToGridX);
  QRFieldProp<R, int>(quick, u"SnapToGridY", &R::SnapToGridY);
  QRFieldProp<R, bool>(quick, u"AutomaticResizeHeightBand", &R::AutomaticResizeHeightBand, false);
  {
    // A second builder over the same class carries on after the fields above, which puts the
    // units, zoom and preview sizes behind them in the property list.
    TZvClassBuilder<TQuickRep> b(u"TQuickRep", custom);
    b.EnumProp(u"Units", &QRUnitInfo(), &TQuickRep::Units, &TQuickRep::SetUnits)
        .Prop(u"Zoom", &TQuickRep::Zoom, &TQuickRep::SetZoom)
        .Prop(u"PreviewWidth", &TQuickRep::PreviewWidth, &TQuickRep::SetPreviewWidth)
        .Default(500)
        .Prop(u"PreviewHeight", &TQuickRep::PreviewHeight, &TQuickRep::SetPreviewHeight)
        .Default(500);
  }
  QRFieldProp<R, bool>(quick, u"PrevShowThumbs", &R::PrevShowThumbs, true);
  QRFieldProp<R, bool>(quick, u"PrevShowSearch", &R::PrevShowSearch, true);
  QREnumField<R, TQRZoomState>(quick, u"PrevInitialZoom", &QRZoomStateInfo(), &R::PrevInitialZoom);

  // As with bands, the published Enabled is the printing flag, read through PrintEnabled, and not
  // the enabled state of the control.
  TZvClassRef printable = TZvClassBuilder<TQRPrintable>(u"TQRPrintable", ZvClassInfo<TCustomControl>())
                              .Prop(u"Enabled", &TQRPrintable::PrintEnabled, &TQRPrintable::SetPrintEnabled)
                              .ObjectProp<TQRFrame>(u"Frame", &TQRPrintable::Frame)
                              .ObjectProp<TQRPrintableSize>(u"Size", &TQRPrintable::Size)
                              .Info();
  QRFieldProp<TQRPrintable, UnicodeString>(printable, u"PrintCondition", &TQRPrintable::PrintCondition);
  {
    TZvClassBuilder<TQRShape> b(u"TQRShape", printable);
    // RoundSize is stored only for a qrsRoundRect shape. A shape of another type that had a
    // rounding set loses it when saved and loaded.
    b.Owned()
        .EnumProp(u"Shape", &QRShapeTypeInfo(), &TQRShape::Shape, &TQRShape::SetShape)
        .ObjectProp<TQRShapeRoundSize>(u"RoundSize", &TQRShape::RoundSize)
        .Stored([](TQRShape* s) { return s->Shape() == qrsRoundRect; });
    QRFieldProp<TQRShape, int>(b.Info(), u"VertAdjust", &TQRShape::VertAdjust, 0);
  }
  // FooterBand is the link that GetHeaderBand follows backwards to get from a footer to its group.
  // Master is published as a plain TComponent, so the property itself does not limit it to bands.
  TZvClassRef group = TZvClassBuilder<TQRGroup>(u"TQRGroup", band)
                          .Owned()
                          .Prop(u"Expression", &TQRGroup::Expression, &TQRGroup::SetExpression)
                          .ObjectProp<TQRCustomBand>(u"FooterBand", &TQRGroup::FooterBand, &TQRGroup::SetFooterBand)
                          .ObjectProp<TComponent>(u"Master", &TQRGroup::Master, &TQRGroup::SetMaster)
                          .Info();
  QRFieldProp<TQRGroup, bool>(group, u"ReprintOnNewPage", &TQRGroup::ReprintOnNewPage, false);
  // Holds what sub-details and loop bands have in common. It is neither marked as owned nor
  // registered below, so it serves only as a parent. PrintIfEmpty has a default of true here,
  // while the report's property of that name has none.
  TZvClassRef controllerBand =
      TZvClassBuilder<TQRControllerBand>(u"TQRControllerBand", band)
          .ObjectProp<TComponent>(u"Master", &TQRControllerBand::Master, &TQRControllerBand::SetMaster)
          .Prop(u"PrintBefore", &TQRControllerBand::PrintBefore, &TQRControllerBand::SetPrintBefore)
          .Default(false)
          .Prop(u"PrintIfEmpty", &TQRControllerBand::PrintIfEmpty, &TQRControllerBand::SetPrintIfEmpty)
          .Default(true)
          .Info();
  // HeaderBand and FooterBand refer to separate bands, which are stored as objects of their own.
  // DataSetName is kept beside the DataSet reference as plain text and is always stored.
  TZvClassRef subDetail =
      TZvClassBuilder<TQRSubDetail>(u"TQRSubDetail", controllerBand)
          .Owned()
          .ObjectProp<TDataSet>(u"DataSet", &TQRSubDetail::DataSet, &TQRSubDetail::SetDataSet)
          .ObjectProp<TQRCustomBand>(u"HeaderBand", &TQRSubDetail::HeaderBand, &TQRSubDetail::SetHeaderBand)
          .ObjectProp<TQRCustomBand>(u"FooterBand", &TQRSubDetail::FooterBand, &TQRSubDetail::SetFooterBand)
          .Prop(u"ColumnarSubDetail", &TQRSubDetail::ColumnarSubDetail, &TQRSubDetail::SetColumnarSubDetail)
          .Default(false)
          .Info();
  QRFieldProp<TQRSubDetail, UnicodeString>(subDetail, u"DataSetName", &TQRSubDetail::DataSetName);
  QRFieldProp<TQRSubDetail, bool>(subDetail, u"WrapColumnarSubDetail", &TQRSubDetail::WrapColumnarSubDetail, false);
  // PrintCountCondition is already published for all bands as a field with the default "1". Here
  // it goes through the loop band's own methods and has no default.
  TZvClassBuilder<TQRLoopBand>(u"TQRLoopBand", controllerBand)
      .Owned()
      .Prop(u"PrintCountCondition", &TQRLoopBand::PrintCountCondition, &TQRLoopBand::SetPrintCountCondition)
      .Prop(u"PrintCount", &TQRLoopBand::PrintCount, &TQRLoopBand::SetPrintCount)
      .Default(0);
  // Only these seven classes can be created by name from a stream, the same seven that are marked
  // as owned above. A new concrete band or printable needs both, while sizes, frames and settings
  // live inside their owners and are not listed.
  for (TZvClassRef c : {ZvClassInfo<TQuickRep>(), ZvClassInfo<TQRBand>(), ZvClassInfo<TQRChildBand>(),
                        ZvClassInfo<TQRShape>(), ZvClassInfo<TQRGroup>(), ZvClassInfo<TQRSubDetail>(),
                        ZvClassInfo<TQRLoopBand>()})
    RegisterClass(c);
}

}  // namespace

void QuickRptInitialization() {
  static std::once_flag once;
  // Callers on other threads wait until the first has finished, so none sees a half-filled
  // registry. If the registration throws, the flag stays unset and the next call tries again. Code
  // that looks up report classes by name before any band exists must call this itself.
  std::call_once(once, QRRegisterReportClasses);
}
