// The record-set condition: the records picked from a roll shown as one
// text, the "..." button that opens the roll, and a menu under a narrow
// arrow button that fills, extends or thins the set from the record
// clipboard of the roll's class. The users' roll adds a box that stands for
// the active user instead of a fixed set.
#pragma once

#include <memory>

#include "fKvorClipboardShow.h"
#include "rDynButton.h"

class TBitmap;
class TStringList;
class TZvKVORClipboard;
class TZvLabel;
class TZvParameters;
class TZvPopupMenu;
class TZvSpeedButton;
struct IZvKVORClipboardWrapper;
struct IZvRollMaster;

inline constexpr const char16_t* SZvRollIDsOpenRoll = u"Otevřít číselník";
inline constexpr const char16_t* SZvRollIDsReplaceFromClipboard = u"Vložit z KVOR schránky (přepsat)";
inline constexpr const char16_t* SZvRollIDsAddFromClipboard = u"Přidat z KVOR schránky";
inline constexpr const char16_t* SZvRollIDsRemoveByClipboard = u"Odebrat podle KVOR schránky";
inline constexpr const char16_t* SZvRollIDsShowClipboard = u"Zobrazit info o obsahu KVOR schránky";
inline constexpr const char16_t* SZvRollIDsUseActiveUser = u"Použít aktuálního uživatele";
inline constexpr const char16_t* SZvRollIDsActiveUser = u"Aktuální uživatel";
// The value-bag entry of the active-user box.
inline constexpr const char16_t* ZvBagUseActiveUser = u"{USEACTIVEUSER}";
// The glyph of the menu button, among this library's bitmaps.
inline constexpr const char16_t* ZvComboButtonArrowGlyph = u"COMBOBTNARROW2";

class TZvDynRollIDsFrame : public TZvDynButtonFrame {
 public:
  explicit TZvDynRollIDsFrame(TComponent* AOwner);
  ~TZvDynRollIDsFrame() override;

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  void LayoutControls() override;
  bool SupportsQuerying() override { return true; }
  void DoButtonClick() override;
  void CalcFrameHeight(int& AHeight) override;

  // The selection's text: the active user, or the roll master's text.
  void UpdateInfoText();
  // The menu's actions by the index of their caption (0 to 4).
  void DoPopupAction(int AIndex);
  // The clipboard of the roll's class when it holds identifiers; nil else.
  TZvKVORClipboard* iGetKVORClipboard();

  void btnPopupClick(TObject* Sender);
  void btnButtonKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void UseActiveUserClick(TObject* Sender);

  TZvParameters* Selected() const { return fSelected.get(); }
  TZvPopupMenu* Popup() const { return fPopup.get(); }
  const IRef<IZvRollMaster>& RollMaster() const { return fRollMaster; }
  TStringList* Items() const { return fItems.get(); }
  const TZvKVORClipboardShowSiteEvent& OnShowSite() const { return fOnShowSite; }
  void SetOnShowSite(TZvKVORClipboardShowSiteEvent AValue) { fOnShowSite = std::move(AValue); }

  TZvLabel* lblInfo = nullptr;
  TZvSpeedButton* btnPopup = nullptr;
  TZvCheckBox* chkUseActiveUser = nullptr;

 private:
  void PopupItemClick(TObject* Sender);
  IRef<IZvDynamicSQLController> Controller();
  bool IsUsersRoll();
  bool IsNonOIDRoll();
  // The clipboard's identifiers without apostrophes; false without one.
  bool ClipboardOIDs(TStringList& AOIDs);
  void StoreAndRefresh();

  IRef<IZvContext> fContextWithoutProvider;
  IRef<IZvRollMaster> fRollMaster;
  std::unique_ptr<TZvParameters> fSelected;
  std::unique_ptr<TBitmap> fComboButtonBitmap;
  std::unique_ptr<TStringList> fItems;
  std::unique_ptr<TZvPopupMenu> fPopup;
  IRef<IZvKVORClipboardWrapper> fClipboardHolder;
  TZvKVORClipboardShowSiteEvent fOnShowSite;
};

void rDynRollIDsInitialization();
void rDynRollIDsFinalization();
