// The object clipboard's information dialog: the classes that hold marked
// records with their counts; clears one class, saves the clipboard to a
// file, loads it from one, and opens the agenda of one class restricted to
// its marked records (through the owner's show-site event).
#pragma once

#include <functional>
#include <memory>

#include "fCustomModalDialog.h"

class TDataSource;
class TField;
class TStringList;
class TStrings;
class TZvButton;
class TZvDBGrid;
class TZvKVORClipboardWrapper;
class TZvMemoryDataset;
class TZvPanel;
struct IZvKVORClipboardWrapper;

// Asks the owner to open the agenda ASiteCLSID restricted to AIDList, with
// ASelectionComment as the restriction's caption.
using TZvKVORClipboardShowSiteEvent =
    std::function<void(TObject* Sender, const IRef<IZvContext>& AContext, const TGUID& ASiteCLSID,
                       TStrings* AIDList, const UnicodeString& ASelectionComment)>;

inline constexpr const char16_t* SZvKvorShowCaption = u"Obsah KVOR schránky";
inline constexpr const char16_t* SZvKvorShowSelectionComment = u"Omezení dle položek KVOR schránky";
inline constexpr const char16_t* SZvKvorClearQuestion = u"Opravdu chcete vymazat aktuální položku?";
inline constexpr const char16_t* SZvKvorSaveCaption = u"Ukládání KVOR schránky";
inline constexpr const char16_t* SZvKvorSaveNoFolder =
    u"Není možné uložit obsah KVOR schránky, protože nelze vytvořit soubor \"%s\".";
inline constexpr const char16_t* SZvKvorSaveFailed = u"Soubor \"%s\" se nepodařilo uložit.";
inline constexpr const char16_t* SZvKvorNoRecords = u"Neexistují žádné záznamy k zobrazení.";
inline constexpr const char16_t* SZvKvorCannotShow = u"Tato agenda nelze zobrazit.";
inline constexpr const char16_t* SZvKvorAgendaChoice = u"Zobrazit záznamy z agendy";
inline constexpr const char16_t* SZvKvorJournalItem = u"Účetní deník (%s záznamů)";
inline constexpr const char16_t* SZvKvorRequestsItem = u"Účetní žádosti (%s záznamů)";
inline constexpr int ZvKvorShowHelpContext = 104;

// The class grid of the information dialog and of the load wizard: class
// name, identifier count, packed class identifier (not shown).
struct TZvKvorClassGrid {
  TZvMemoryDataset* mdtInfo = nullptr;
  TField* mdtClassName = nullptr;
  TField* mdtItemsCount = nullptr;
  TField* mdtCLSID = nullptr;
  TDataSource* dsInfo = nullptr;
  TZvDBGrid* grdList = nullptr;
  // Made on AOwner, the grid on AParent at (ALeft, ATop).
  void Create(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, int AWidth, int AHeight);
  void Clear();
  void Append(const UnicodeString& AClassName, int ACount, const UnicodeString& AClsid);
  int RowCount() const;
};

class TZvKvorClipboardShowDialog : public TZvCustomModalDialog {
 public:
  explicit TZvKvorClipboardShowDialog(TComponent* AOwner);
  ~TZvKvorClipboardShowDialog() override;

  TZvPanel* pnAll;
  TZvPanel* pnButtons;
  TZvKvorClassGrid Grid;
  TZvDBGrid* grdList;
  TZvButton* btnShow;
  TZvButton* btnClear;
  TZvButton* btnSave;
  TZvButton* btnLoad;
  TZvButton* btnClose;
  TZvButton* btnHelp;

  void FillClipboardList();
  void SetOnShowSite(TZvKVORClipboardShowSiteEvent AEvent) { fOnShowSite = std::move(AEvent); }
  TStringList* IDList() const { return fIDList.get(); }

  void btnShowClick(TObject* Sender);
  void btnClearClick(TObject* Sender);
  void btnSaveClick(TObject* Sender);
  void btnLoadClick(TObject* Sender);
  void btnCloseClick(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void grdListDblClick(TObject* Sender);
  void grdListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormActivate(TObject* Sender);
  void pnAllResize(TObject* Sender);

  // For the accounting class: the identifiers split into the journal's and
  // the requests'; one kind opens its own agenda, both ask which. False
  // when the user cancelled the choice.
  bool ResolveAccountingSite(const TGUID& ABusinessClass, TStrings* AList, TGUID& ASiteClsid);

 protected:
  bool StoresProperties() override { return false; }

 private:
  TZvKVORClipboardWrapper* Wrapper();
  IRef<IZvKVORClipboardWrapper> fClipboardWrapper;
  std::unique_ptr<TStringList> fIDList;
  TZvKVORClipboardShowSiteEvent fOnShowSite;
};

// The company cache's clipboard store of AContext, fetched into AHolder once
// (AHolder keeps it alive); nil without a context, cache or store.
TZvKVORClipboardWrapper* ZvKvorClipboardWrapperOf(const IRef<IZvContext>& AContext,
                                                  IRef<IZvKVORClipboardWrapper>& AHolder);

// Shows the information dialog over AParentForm; true when it closed with OK.
bool ZvKvorClipboardShowDialog(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                               TZvKVORClipboardShowSiteEvent AOnShowSite);
