// The framework's search panel: items compare as business keys of the
// panel's item type, and the search is a binary search from the active
// item (or the owner's own search through OnSearch).
#pragma once

#include "iBusinessKeys.h"
#include "uZCLSearchPanel.h"

inline constexpr int ZvSearchPanelErrorCode = 2605;

class TZvSearchPanel : public TZCLSearchPanel {
 public:
  explicit TZvSearchPanel(TComponent* AOwner);

  TZvKeyDataType ItemType() const { return FItemType; }
  void SetItemType(TZvKeyDataType AValue) { FItemType = AValue; }

  void SearchBuffer() override;
  void SetFocus() override;
  // The last search matched only through OnUnsuccesfullSearch.
  bool FoundByAlternativeMethod() const { return fFoundByAlternativeMethod; }

 protected:
  int CompareBufferWithItem(int AIndex, bool APrefix) override;
  [[noreturn]] void RaiseError(const UnicodeString& AMessage) override;
  // The binary search from the active item; the answer is the new active
  // item.
  int FindActiveItem();

 private:
  void ListSearch();
  void EventSearch();
  bool IsMatch();

  TZvKeyDataType FItemType = ktString;
};
