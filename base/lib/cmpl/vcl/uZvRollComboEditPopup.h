// The type-ahead list of the roll combo edit: a borderless drop-down that
// shows the roll's records matching the typed text, each with a caption,
// an optional second row and an optional header band, the typed words in
// bold. It never takes the focus: the edit forwards its keys, a click on
// an item closes it accepted.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "Roll.Interfaces.h"
#include "iBusinessObjectsX.h"
#include "iProfiler.h"
#include "uZCLListBox.h"
#include "uZCLPopupWindow.h"

class TBitmap;
class TCanvas;

using TZvOnGetRollEvent = std::function<IRef<IZvRoll>()>;
using TZvOnSetTextToEditEvent = std::function<void(TObject* Sender, const UnicodeString& AText)>;

struct IZvOnSetTextToEditEventInjection : public virtual IInterface {
  static constexpr TGUID IID{0x04958CC2, 0xF36E, 0x4C49, {0xA9, 0x0D, 0xFC, 0x37, 0x22, 0x74, 0xAC, 0xAE}};
  virtual void SetOnSetTextToEditEvent(const TZvOnSetTextToEditEvent& AValue) = 0;
};

struct IZvOnGetRollEventInjection : public virtual IInterface {
  static constexpr TGUID IID{0x1B2195A4, 0x9FEB, 0x48CF, {0xA6, 0x86, 0x96, 0xEF, 0xF4, 0xA1, 0xA6, 0xB9}};
  virtual void SetOnGetRollEvent(const TZvOnGetRollEvent& AValue) = 0;
};

// The owner-drawn list of the popup: items of variable height, found by
// their identification (the list strings).
class TZvPopupRollListBox : public TZCLListBox, public virtual IZvProfilerProperty {
 public:
  using TGetDataItemEvent = std::function<IRef<IZvWhispererItem>(const UnicodeString& AItemID)>;
  explicit TZvPopupRollListBox(TComponent* AOwner);
  ~TZvPopupRollListBox() override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TGetDataItemEvent OnGetDataItem;
  // A press or release of the left button at a client point.
  std::function<void(int X, int Y)> OnItemMouse;
  const UnicodeString& Filter() const { return fFilter; }
  void SetFilter(const UnicodeString& AValue);
  bool IsLoading() const { return fIsLoading; }
  void SetIsLoading(bool AValue);
  bool IsOnlyAutoCompleteDataSource() const { return fIsOnlyAutoCompleteDataSource; }
  void SetIsOnlyAutoCompleteDataSource(bool AValue) { fIsOnlyAutoCompleteDataSource = AValue; }
  // Sets every item's height; the sum of the first AMaxCount heights.
  int MeasureItems(int AMaxCount);
  // Line heights of "W" at the normal and the small size, measured once.
  int NormalLineHeight();
  int SmallLineHeight();
  TBitmap* FindImage() const { return fFindImg.get(); }

  IRef<IZvProfiler> GetProfiler() override { return fProfiler; }
  void SetProfiler(const IRef<IZvProfiler>& AValue) override { fProfiler = AValue; }
  void SetEnabled(bool AValue) override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void MeasureItem(int AIndex, int& AHeight) override;
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;

 private:
  IRef<IZvWhispererItem> ItemAt(int AIndex);
  // One row from x on: the words of AWords in bold, the rest in ABase.
  void WriteRow(TCanvas& ACanvas, const TRect& ARect, int X, int Y, const UnicodeString& AText,
                const std::vector<UnicodeString>& AWords, bool AItalic);
  int LineHeight(int ASize);

  int fNormalHeightFont = -1, fSmallHeightFont = -1;
  int fNormalFontSize = 10, fSmallFontSize = 8;
  UnicodeString fFilter;
  std::unique_ptr<TBitmap> fFindImg;
  bool fIsOnlyAutoCompleteDataSource = false;
  bool fIsLoading = false;
  IRef<IZvProfiler> fProfiler;
};

class TZvRollComboEditPopup : public TZCLPopupWindow,
                              public virtual IZvOnSetTextToEditEventInjection,
                              public virtual IZvOnGetRollEventInjection {
 public:
  explicit TZvRollComboEditPopup(TComponent* AOwner);
  ~TZvRollComboEditPopup() override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SetOnSetTextToEditEvent(const TZvOnSetTextToEditEvent& AValue) override { fOnSetTextToEditEvent = AValue; }
  void SetOnGetRollEvent(const TZvOnGetRollEvent& AValue) override { fOnGetRoll = AValue; }
  void SetProfiler(const IRef<IZvProfiler>& AValue);

  // Refreshes the list for the text; false when a refresh is running
  // already, else whether anything was found.
  bool UpdateWhisperer(const UnicodeString& AText, const IRef<IZvBusinessObject>& ABusinessObject);
  void StartUpdateWhisperer() { fControl->SetIsLoading(true); }
  void StopUpdateWhisperer() { fControl->SetIsLoading(false); }
  int ItemCount() { return fControl->Count(); }
  int DisplayCount() const { return fDisplayCount; }
  TZvPopupRollListBox* List() const { return fControl; }
  // The selected item; without one the empty auto-complete item.
  IRef<IZvWhispererItem> GetItem();

  void Show(TPoint AOrigin) override;
  IRef<IInterface> GetValue() override { return IRef<IInterface>(GetItem().get()); }
  void SetValue(const IRef<IInterface>&) override {}
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 protected:
  void KeyPress(char16_t&) override {}

 private:
  void InternalUpdateWhisperer(const UnicodeString& AText, const IRef<IZvBusinessObject>& ABusinessObject,
                               bool& AFound);
  void ListMouse(int X, int Y);
  IRef<IZvWhispererItem> FindItem(const UnicodeString& AItemID);

  int fDisplayCount = 6;
  TZvPopupRollListBox* fControl = nullptr;
  IRef<IZvWhispererItems> fData;
  // The shown items by identification.
  std::unordered_map<std::u16string, IRef<IZvWhispererItem>> fIndex;
  TZvOnGetRollEvent fOnGetRoll;
  bool fUpdatingWhisperer = false;
  UnicodeString fActuallySearched;
  bool fUseActuallySearched = false;
  TZvOnSetTextToEditEvent fOnSetTextToEditEvent;
  IRef<IZvProfiler> fProfiler;
};
