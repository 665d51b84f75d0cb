// The type-to-find strip of list forms.
//
// The user types into a small edit (or the owner feeds keys through
// ProcessKey); 333 ms after the last change of the text the panel looks
// for the first item that matches it and reports it as the active item.
// The list is not known to the panel: the owner answers through events
// how many items there are, what text an item has and in which direction
// the list is sorted. The comparison and the search itself belong to a
// descendant.
#pragma once

#include "ExtCtrls.h"
#include "uZCLEdit.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

using TZCLGetItemsCount = TZvEvent<void(TObject* Sender, int& Result)>;
using TZCLOnActiveItemChange = TZvEvent<void(TObject* Sender, int ActiveItem)>;
using TZCLOnGetItemData = TZvEvent<void(TObject* Sender, int ItemIndex, UnicodeString& Result)>;
using TZCLOnCorrectBuffer = TZvEvent<void(TObject* Sender, UnicodeString& Buffer)>;
using TZCLOnGetDescendingOrder = TZvEvent<void(TObject* ASender, bool& AResult)>;
using TZCLOnUnsuccesfullSearch = TZvEvent<void(TObject* ASender, UnicodeString& ASearchString, int& AActualItem,
                                               bool& AResult, UnicodeString& ADisplayText)>;
using TZCLOnSearch = TZvEvent<void(TObject* ASender, const UnicodeString& ASearchString, bool& AResult)>;

inline constexpr const char16_t* SZCLSearchPanelNoItemsCount = u"SearchPanel: chybí definice OnGetItemsCount.";
inline constexpr const char16_t* SZCLSearchPanelNoItemData = u"SearchPanel: chybí definice OnGetItemData.";

class TZCLCustSearchPanel : public TZCLPanel {
 public:
  // The delay between the last change of the text and the search.
  static constexpr UINT SearchDelay = 333;

  explicit TZCLCustSearchPanel(TComponent* AOwner);
  ~TZCLCustSearchPanel() override;

  const UnicodeString& ActualBuffer() const { return FActualBuffer; }
  // A changed text restarts the delay.
  void SetActualBuffer(const UnicodeString& AValue);
  bool DescendingOrder() const { return GetDescendingOrder(); }
  int ItemsCount() const { return GetItemsCount(); }
  int ActiveItem() const { return FActiveItem; }
  const UnicodeString& TextLabel() const { return FActualLabel; }
  void SetTextLabel(const UnicodeString& AValue);
  int TextLabelPanelWidth() const { return fTextLabelPanelWidth; }
  void SetTextLabelPanelWidth(int AValue);

  // Backspace drops the last character, a character from the blank up is
  // appended; both are consumed (Key becomes #0). Other control characters
  // stay in Key.
  void ProcessKey(Char& Key);
  void ClearBuffer();
  virtual void SearchBuffer();
  void SetFocus() override;

  TZCLEdit* Edit() const { return FLabelText; }
  TZCLLabel* CaptionLabel() const { return FLabelLabel; }
  TZCLPanel* CaptionPanel() const { return FLabelPanel; }
  TZCLLabel* AdditionalInfo() const { return fAdditionalInfo; }
  TTimer* Timer() const { return FTimer; }

  TZCLGetItemsCount OnGetItemsCount;
  TZCLOnActiveItemChange OnActiveItemChange;
  TZCLOnGetItemData OnGetItemData;
  TZCLOnCorrectBuffer OnCorrectBuffer;
  TZCLOnGetDescendingOrder OnGetDescendingOrder;
  TZCLOnUnsuccesfullSearch OnUnsuccesfullSearch;
  TZCLOnSearch OnSearch;

 protected:
  void AlignControls(TControl* AControl, TRect& ARect) override;
  // Negative when the buffer sorts before item AIndex, 0 equal, positive after.
  virtual int CompareBufferWithItem(int AIndex, bool APrefix);
  [[noreturn]] virtual void RaiseError(const UnicodeString& AMessage);

  int GetItemsCount() const;
  UnicodeString GetItemData(int AIndex) const;
  bool GetDescendingOrder() const;
  // The edit's text, its change notification suppressed.
  void ShowInEdit(const UnicodeString& AText);
  void ClearAdditionalInfo();

  int FActiveItem = 0;
  TZCLEdit* FLabelText = nullptr;
  bool fFoundByAlternativeMethod = false;
  TZCLLabel* fAdditionalInfo = nullptr;

 private:
  void PlaceEdit();
  void EditChange(TObject* Sender);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void TimerStep(TObject* Sender);

  TZCLLabel* FLabelLabel = nullptr;
  TZCLPanel* FLabelPanel = nullptr;
  TTimer* FTimer = nullptr;
  UnicodeString FActualLabel;
  UnicodeString FActualBuffer;
  int fTextLabelPanelWidth = 44;
  bool fDoNotChange = false;
  bool fAligning = false;
};

class TZCLSearchPanel : public TZCLCustSearchPanel {
 public:
  using TZCLCustSearchPanel::TZCLCustSearchPanel;
};
