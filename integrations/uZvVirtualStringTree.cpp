#include "uZvVirtualStringTree.h"

#include "SysUtils.h"
#include "uCoreFunc.h"
#include "uVisualEffects.h"

UnicodeString ZvGetTreeViewProperties(TBaseVirtualTree* ATree) {
  UnicodeString result;
  TVTHeader& header = ATree->Header();
  for (int i = 0; i < header.ColumnCount(); ++i) {
    const TVirtualTreeColumn* c = header.Column(i);
    result += IntToStr(c->Position()) + u"=" + IntToStr(c->Width()) + u";";
  }
  return result;
}

void ZvSetTreeViewProperties(TBaseVirtualTree* ATree, const UnicodeString& AText) {
  TVTHeader& header = ATree->Header();
  UnicodeString rest = AText;
  for (int n = 0; !rest.empty(); ++n) {
    UnicodeString pair = ZvToken(rest, u";");
    UnicodeString position = ZvToken(pair, u"=");
    UnicodeString width = ZvToken(pair, u"=");
    if (position.empty() || width.empty() || n >= header.ColumnCount()) continue;
    TVirtualTreeColumn* c = header.Column(n);
    c->SetWidth(StrToIntDef(width, 0));
    c->SetPosition(StrToIntDef(position, 0));
  }
  header.UpdatePositions();
}

void TZvVirtualStringTree::Loaded() {
  TZALVirtualStringTree::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  fDefaultSetting = ZvGetTreeViewProperties(this);
  if (!ZvGetShowVerticalLineOnGrid())
    TreeOptions()->SetPaintOptions(TreeOptions()->PaintOptions() & ~static_cast<uint32_t>(toShowVertGridLines));
}
