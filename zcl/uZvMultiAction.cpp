/*
 * Wraps both ways of running a multi-action in the profiler scope and lets its menu offer the
 * variants in a dialog.
 */
#include "uZvMultiAction.h"

#include "fChoice.h"
#include "uZvAction.h"

void TZvMultiMenuControl::Choice() {
  std::vector<UnicodeString> lines;
  for (int i = 0; i < Items()->Count(); ++i) lines.push_back(Items()->Get(i));
  TZCLCustMultiAction* multi = MultiAction();
  const int chosen = ZvChoiceDialog(GetParentForm(this), Caption(), lines, multi ? multi->ChoiceDefault() : 0, 0,
                                    multi ? multi->Hint() : UnicodeString());
  // A negative result runs nothing; any other is an index into Items, as lines was filled in the
  // same order.
  if (chosen >= 0) DoItemClick(this, chosen);
}

TZCLMultiMenuControl* TZvMultiAction::CreateMultiMenuControl(TComponent* AOwner) {
  return new TZvMultiMenuControl(AOwner);
}

bool TZvMultiAction::Execute() {
  return ZvProfiledActionRun(this, fProfiler, u"Execute", [this] { return TZCLMultiAction::Execute(); });
}

void TZvMultiAction::ExecuteItem(int AIndex, bool AWithoutActionListCheck) {
  ZvProfiledActionRun(this, fProfiler, u"ExecuteItem", [&] {
    TZCLMultiAction::ExecuteItem(AIndex, AWithoutActionListCheck);
    // ExecuteItem has no result of its own; true just satisfies the signature of ARun.
    return true;
  });
}
