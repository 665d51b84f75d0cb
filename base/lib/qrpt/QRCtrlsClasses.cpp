// The text controls in the class registry: their published properties
// (the names a report is stored under) and their stream constructors.
#include <mutex>

#include "DB.h"
#include "QRCtrls.h"
#include "TypInfo.h"

namespace {

// The function-local static gives the name table one fixed address for the life of the program.
// EnumProp is handed that address, so a table built on the stack would leave it dangling.
const TZvEnumInfo& QRAlignmentInfo() {
  static const TZvEnumInfo info{u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
  return info;
}

const TZvEnumInfo& QRSysDataTypeInfo() {
  static const TZvEnumInfo info{u"TQRSysDataType",
                                {u"qrsTime", u"qrsDate", u"qrsDateTime", u"qrsPageNumber", u"qrsReportTitle",
                                 u"qrsDetailCount", u"qrsDetailNo"}};
  return info;
}

const TZvEnumInfo& QRBiDiModeInfo() {
  static const TZvEnumInfo info{
      u"TBiDiMode", {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly"}};
  return info;
}

// What every text control publishes; the caption only where it is the
// text, OnPrint where a handler may change it.
template <class T>
void QRLabelProps(TZvClassBuilder<T>& B, bool ACaption, bool AStretch, bool AOnPrint = true) {
  using TPrintMethod = TQRLabelOnPrintEvent::TMethodType;
  // BiDiMode is stored only while ParentBiDiMode is false. A control that follows its parent
  // therefore has its own mode left out, and the stored ParentBiDiMode tells which of the two
  // cases applies.
  B.Owned()
      .EnumProp(u"BiDiMode", &QRBiDiModeInfo(), &T::BiDiMode, &T::SetBiDiMode)
      .Stored([](T* o) { return !o->ParentBiDiMode(); })
      .Prop(u"ParentBiDiMode", &T::ParentBiDiMode, &T::SetParentBiDiMode)
      .Default(true);
  // These are plain run-time tests, not if constexpr, so the skipped branches still compile for
  // each T. A class registered with a flag off, such as TQRMemo without OnPrint, must still have
  // the members named here, or the template fails to build.
  if (AOnPrint)
    B.MethodProp(
        u"OnPrint",
        [](T* o) {
          // The typed event is taken apart into the code and data pointers of a plain TMethod, the
          // form MethodProp works with. The setter below casts the code pointer back to the same
          // TCode type, and the two casts must stay a matching pair.
          const TPrintMethod& m = o->OnPrint.Method();
          return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
        },
        [](T* o, const TMethod& m) {
          // A null code pointer becomes an empty event rather than an event wrapped around null,
          // so code that tests whether OnPrint is assigned sees it as unassigned.
          o->OnPrint = m.Code ? TQRLabelOnPrintEvent(TPrintMethod{reinterpret_cast<TPrintMethod::TCode>(m.Code), m.Data})
                              : TQRLabelOnPrintEvent();
        });
  B
      .EnumProp(u"Alignment", &QRAlignmentInfo(), &T::Alignment, &T::SetAlignment)
      .Default(0)
      .Prop(u"AlignToBand", &T::AlignToBand, &T::SetAlignToBand)
      .Default(false)
      .Prop(u"AutoSize", &T::AutoSize, &T::SetAutoSize)
      .Default(false)
      .Prop(u"Transparent", &T::Transparent, &T::SetTransparent)
      .Prop(u"NumberOfSplitParts", &T::NumberOfSplitParts, &T::SetNumberOfSplitParts)
      .Default(0)
      .Prop(u"RotationAngle", &T::RotationAngle, &T::SetRotationAngle)
      .Default(0)
      .Prop(u"ExportedType", &T::ExportedType, &T::SetExportedType)
      .Default(0);
  // TQRSysData is the one caller that passes false here, so it publishes neither AutoStretch nor
  // WordWrap.
  if (AStretch)
    B.Prop(u"AutoStretch", &T::AutoStretch, &T::SetAutoStretch)
        .Default(false)
        .Prop(u"WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false);
  if (ACaption) B.Prop(u"Caption", &T::Caption, &T::SetCaption);
}

// Builds class information from the base down, because each builder needs its parent's reference:
// TQRPrintable first, then the custom bases, then the concrete controls. The RegisterClass calls
// come after the builders whose information they use. It runs under the once flag in
// QRCtrlsInitialization and is not meant to be called directly.
void QRRegisterTextClasses() {
  QuickRptInitialization();
  TZvClassRef printable = ZvClassInfo<TQRPrintable>();
  // An intermediate base: it gets class information to serve as the parent of the label classes,
  // but is not passed to RegisterClass.
  TZvClassRef custom = TZvClassBuilder<TQRCustomLabel>(u"TQRCustomLabel", printable).Info();
  {
    // The builder needs a name because QRLabelProps takes it by non-const reference, which a
    // temporary cannot bind to. The braces keep each builder's life to its own class.
    TZvClassBuilder<TQRLabel> b(u"TQRLabel", custom);
    QRLabelProps(b, true, true);
  }
  {
    TZvClassBuilder<TQRMemo> b(u"TQRMemo", custom);
    // The flags are caption, stretch and OnPrint in that order, so a memo gets the stretch
    // properties but neither Caption nor OnPrint.
    QRLabelProps(b, false, true, false);
  }
  {
    using T = TQRDBText;
    TZvClassBuilder<T> b(u"TQRDBText", custom);
    QRLabelProps(b, true, true);
    // The setters of DataSetName and DataField both rebuild the caption, so a Caption assigned
    // before either of them is overwritten.
    b.ObjectProp<TDataSet>(u"DataSet", &T::DataSet, &T::SetDataSet)
        .Prop(u"DataSetName", &T::DataSetName, &T::SetDataSetName)
        .Default(u"")
        .Prop(u"DataField", &T::DataField, &T::SetDataField)
        .Default(u"")
        .Prop(u"Mask", &T::Mask, &T::SetMask)
        .Default(u"")
        .Prop(u"NamedMask", &T::NamedMask, &T::SetNamedMask)
        .Default(u"")
        .Prop(u"ReportChannel", &T::ReportChannel, &T::SetReportChannel)
        .Default(u"");
  }
  {
    using T = TQRExpr;
    TZvClassBuilder<T> b(u"TQRExpr", custom);
    // No Caption here: SetExpression derives it from the expression, and the setters of Mask and
    // NamedMask run SetExpression again, so the caption comes out the same in whatever order the
    // three are set.
    QRLabelProps(b, false, true);
    b.Prop(u"Expression", &T::Expression, &T::SetExpression)
        .Default(u"")
        .Prop(u"Mask", &T::Mask, &T::SetMask)
        .Default(u"")
        .Prop(u"NamedMask", &T::NamedMask, &T::SetNamedMask)
        .Default(u"")
        .ObjectProp<TComponent>(u"Master", &T::Master, &T::SetMaster)
        .Prop(u"ResetAfterPrint", &T::ResetAfterPrint, &T::SetResetAfterPrint)
        .Default(false);
  }
  {
    TZvClassBuilder<TQRSysData> b(u"TQRSysData", custom);
    QRLabelProps(b, false, false);
    b.EnumProp(u"Data", &QRSysDataTypeInfo(), &TQRSysData::Data, &TQRSysData::SetData)
        .Default(0)
        .Prop(u"Text", &TQRSysData::Text, &TQRSysData::SetText);
  }
  {
    // The picture streams itself as "Picture.Data".
    using T = TQRImage;
    TZvClassBuilder<T>(u"TQRImage", printable)
        .Owned()
        .Prop(u"AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Default(false)
        .Prop(u"Center", &T::Center, &T::SetCenter)
        .Default(false)
        .Prop(u"Stretch", &T::Stretch, &T::SetStretch)
        .Default(false);
  }
  {
    using T = TQRCustomMultiFormatImage;
    // Center defaults to true for this family but to false for TQRImage above. A declared default
    // has to agree with what the constructor sets, so the two blocks must not be merged or copied
    // blindly. The resulting reference is the parent of both multi-format classes below.
    TZvClassRef multi = TZvClassBuilder<T>(u"TQRCustomMultiFormatImage", printable)
                            .Prop(u"AutoSize", &T::AutoSize, &T::SetAutoSize)
                            .Default(false)
                            .Prop(u"Center", &T::Center, &T::SetCenter)
                            .Default(true)
                            .Prop(u"KeepAspectRatio", &T::KeepAspectRatio, &T::SetKeepAspectRatio)
                            .Default(false)
                            .Prop(u"Stretch", &T::Stretch, &T::SetStretch)
                            .Default(false)
                            .Info();
    // The expression's picture streams itself as "Picture.Data" while the
    // expression is blank.
    TZvClassBuilder<TQRMultiFormatImage>(u"TQRMultiFormatImage", multi)
        .Owned()
        .Prop(u"PictureExpression", &TQRMultiFormatImage::PictureExpression, &TQRMultiFormatImage::SetPictureExpression)
        .Default(u"")
        .Prop(u"ReportChannel", &TQRMultiFormatImage::ReportChannel, &TQRMultiFormatImage::SetReportChannel)
        .Default(u"");
    using D = TQRDBMultiFormatImage;
    // AddDataProps adds the data properties to the builder it is given and returns it for
    // chaining, so ReportChannel joins the same class.
    D::AddDataProps(TZvClassBuilder<D>(u"TQRDBMultiFormatImage", multi).Owned())
        .Prop(u"ReportChannel", &D::ReportChannel, &D::SetReportChannel)
        .Default(u"");
  }
  {
    // The custom rich text has class information (bands ask for it) but no
    // stream registration.
    using T = TQRCustomRichText;
    TZvClassRef rich = TZvClassBuilder<T>(u"TQRCustomRichText", printable)
                           .Prop(u"AutoStretch", &T::AutoStretch, &T::SetAutoStretch)
                           .Default(false)
                           .Info();
    using D = TQRDBRichText;
    TZvClassBuilder<D>(u"TQRDBRichText", rich)
        .Owned()
        .ObjectProp<TDataSet>(u"DataSet", &D::DataSet, &D::SetDataSet)
        .Prop(u"DataSetName", &D::GetDataSetName, &D::SetDataSetName)
        .Default(u"")
        .Prop(u"DataField", &D::DataField, &D::SetDataField)
        .Default(u"");
    // TQRDBRichText is registered here because the list below does not name it.
    RegisterClass(ZvClassInfo<TQRDBRichText>());
  }
  // A new control needs both a builder block above and an entry here. ZvClassInfo must find
  // information that is already built, which is why the loop stands last.
  for (TZvClassRef c : {ZvClassInfo<TQRLabel>(), ZvClassInfo<TQRMemo>(), ZvClassInfo<TQRDBText>(), ZvClassInfo<TQRExpr>(),
                        ZvClassInfo<TQRSysData>(), ZvClassInfo<TQRImage>(), ZvClassInfo<TQRMultiFormatImage>(),
                        ZvClassInfo<TQRDBMultiFormatImage>()}) RegisterClass(c);
}

}  // namespace

// Concurrent first callers wait until the registration has finished. If it throws, the flag stays
// unset and the next call tries again.
void QRCtrlsInitialization() {
  static std::once_flag once;
  std::call_once(once, QRRegisterTextClasses);
  // This stands outside the once flag, so it runs on later calls too, after the text classes are
  // in place.
  QRQRCodeInitialization();
}
