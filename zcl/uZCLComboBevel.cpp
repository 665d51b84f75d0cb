#include "uZCLComboBevel.h"

#include "TypInfo.h"
#include "iZCLFunc.h"

TZCLCustComboBevel::TZCLCustComboBevel(TComponent* AOwner) : TZCLCustPanel(AOwner) {
  ControlStyle().Include(csOpaque).Include(csReplicatable);
  TZCLCustPanel::SetCaption(u"");
  SetBounds(Left(), Top(), 160, 21);
  fLabel = new TZCLLabel(this);
  SetPanelColor(pcTransparent);
  fLabel->Font().SetColor(ZCLStyleColor(u"acl_GlyphFaceEnabled"));
  fLabel->Font().SetHeight(-11);
  fLabel->Font().SetName(u"Tahoma");
  fLabel->SetParent(this);
  fLabel->SetCaption(u"");
  fLabel->SetAlign(alNone);
  fLabel->SetLayout(tlCenter);
  fLabel->SetAlignment(taLeftJustify);
  fLabel->SetAutoSize(false);
  fLabel->SetWidth(0);
  fLabel->SetShowAccelChar(false);
  fLabel->SetTransparent(true);
  Resize();
}

void TZCLCustComboBevel::SetName(const UnicodeString& AValue) {
  TZCLCustPanel::SetName(AValue);
  // Naming a control sets its text to the name; this panel shows none.
  TZCLCustPanel::SetCaption(u"");
}

void TZCLCustComboBevel::Resize() {
  TZCLCustPanel::Resize();
  if (!fLabel) return;
  TRect r = ClientRect();
  AdjustClientRect(r);
  r.Left = 5;
  r.Right -= 5;
  fLabel->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TZCLCustComboBevel::Loaded() {
  TZCLCustPanel::Loaded();
  fLabel->SetCaption(u"");
}

namespace {

const TZvEnumInfo& AlignmentInfo() {
  static const TZvEnumInfo info{u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
  return info;
}

const TZvEnumInfo& TextLayoutInfo() {
  static const TZvEnumInfo info{u"TTextLayout", {u"tlTop", u"tlCenter", u"tlBottom"}};
  return info;
}

}  // namespace

void uZCLComboBevelInitialization() {
  if (ZvClassInfo<TZCLCustComboBevel>()) return;
  using B = TZCLCustComboBevel;
  TZvClassBuilder<B>(u"TZCLCustComboBevel", ZvClassInfo<TCustomPanel>());
  TZvClassBuilder<TZCLComboBevel>(u"TZCLComboBevel", ZvClassInfo<B>())
      .Owned()
      .Prop(u"LabelCaption", &B::LabelCaption, &B::SetLabelCaption)
      .EnumProp(u"LabelAlignment", &AlignmentInfo(), &B::LabelAlignment, &B::SetLabelAlignment)
      .Default(static_cast<int32_t>(taLeftJustify))
      .Prop(u"LabelColor", &B::LabelColor, &B::SetLabelColor)
      .EnumProp(u"LabelLayout", &TextLayoutInfo(), &B::LabelLayout, &B::SetLabelLayout)
      .Default(static_cast<int32_t>(tlCenter));
  TZvClassBuilder<TZvComboBevel>(u"TZvComboBevel", ZvClassInfo<TZCLComboBevel>()).Owned();
}

void uZCLComboBevelFinalization() {}
