/*
 * Turns a tree header's column layout into text and back, and on loading a tree outside the
 * designer keeps that text as its default setting. Both directions walk the columns by index, so
 * the n-th pair belongs to column n, and the header recomputes its positions once after all pairs
 * are applied. A start counter lets nested initializations and finalizations run the base unit's
 * part once.
 */
#include "uZvVirtualStringTree.h"

#include "SysUtils.h"
#include "TypInfo.h"
#include "uCoreFunc.h"
#include "uVisualEffects.h"

namespace {
int gVirtualStringTreeStarts = 0;
}  // namespace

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
    // The pair counter moves on even for a skipped pair: "0=120;1;2=90;" leaves column 1 alone and
    // still gives column 2 its 90.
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

void uZvVirtualStringTreeInitialization() {
  if (gVirtualStringTreeStarts++ > 0) return;
  uZALVirtualStringTreeInitialization();
  // The designed layout is taken at loading; it is no property of its own.
  if (!ZvClassInfo<TZvVirtualStringTree>())
    TZvClassBuilder<TZvVirtualStringTree>(u"TZvVirtualStringTree", ZvClassInfo<TZALVirtualStringTree>()).Owned();
}

void uZvVirtualStringTreeFinalization() {
  // A call without a matching start leaves the counter at 0.
  if (gVirtualStringTreeStarts == 0 || --gVirtualStringTreeStarts > 0) return;
  uZALVirtualStringTreeFinalization();
}
