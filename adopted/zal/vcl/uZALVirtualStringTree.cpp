/*
 * Switches header columns on and off by position and registers the tree's properties and its
 * scroll-bar style hook. Initialization and finalization share one start count, so only the first
 * start and the last stop do the work.
 */
#include "uZALVirtualStringTree.h"

#include "TypInfo.h"

namespace {

constexpr const char* kUnit = "uZALVirtualStringTree";
constexpr const char16_t* kTreeClass = u"TZALVirtualStringTree";
int gStarts = 0;

}  // namespace

void TZALVirtualStringTree::SetColumnVisible(int APosition, bool AVisible) {
  if (!(APosition < Header().ColumnCount())) ZRLAssertFailed(u"Assertion failure", kUnit, 263);
  if (!(APosition >= 0)) ZRLAssertFailed(u"Assertion failure", kUnit, 264);
  TVirtualTreeColumn* column = Header().Column(APosition);
  // Only the coVisible bit changes; the column's other options stay as they were.
  column->SetOptions(AVisible ? column->Options() | coVisible : column->Options() & ~coVisible);
}

void uZALVirtualStringTreeInitialization() {
  if (gStarts++ > 0) return;
  VirtualTreesInitialization();
  // Finalization does not remove the class information, so a start after a full stop finds it and
  // skips the builder. The style hook is removed there, which is why its registration stands
  // outside this test.
  if (!ZvClassInfo<TZALVirtualStringTree>()) {
    using T = TZALVirtualStringTree;
    TZvClassBuilder<T>(kTreeClass, ZvClassInfo<TWinControl>())
        .Owned()
        .Prop(u"DefaultNodeHeight", &T::NodeHeightProp, &T::SetNodeHeightProp)
        .Default(18)
        .Prop(u"DefaultText", &T::DefaultText, &T::SetDefaultText)
        .Prop(u"EditDelay", &T::EditDelayProp, &T::SetEditDelayProp)
        .Default(1000)
        .Prop(u"Indent", &T::IndentProp, &T::SetIndentProp)
        .Default(18)
        .Prop(u"Margin", &T::Margin, &T::SetMargin)
        .Default(4)
        .Prop(u"NodeDataSize", &T::NodeDataSizeProp, &T::SetNodeDataSizeProp)
        .Prop(u"RootNodeCount", &T::RootNodeCountProp, &T::SetRootNodeCountProp)
        .Prop(u"TabStop", &T::TabStop, &T::SetTabStop)
        .Prop(u"TextMargin", &T::TextMargin, &T::SetTextMargin)
        .Default(4)
        .ObjectProp<TStringTreeOptions>(u"TreeOptions", &T::TreeOptions, &T::SetTreeOptions);
  }
  TStyleEngine::RegisterStyleHook(kTreeClass, TVclStyleScrollBarsHook::kClassName);
}

void uZALVirtualStringTreeFinalization() {
  if (gStarts == 0 || --gStarts > 0) return;
  // Undone in the reverse order of the start: the hook first, then the tree unit beneath it.
  TStyleEngine::UnRegisterStyleHook(kTreeClass, TVclStyleScrollBarsHook::kClassName);
  VirtualTreesFinalization();
}
