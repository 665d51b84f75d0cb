// The completion list of the framework's code editor: a small popup under
// the caret that owns a script source parser, is filled through it (the
// edited text and its used modules, the objects of the host's script
// engine, the reserved words) and lists, for the word being typed, the
// entities the parser's completion query answers, one owner-drawn row each
// (kind, owning class, name with the typed part in red, parameters,
// module). Picking a row raises OnCompletion with its entity. The window
// never takes the activation: the editor keeps the focus.
#pragma once

#include <memory>

#include "Forms.h"
#include "NotifyMethod.h"
#include "Variants.h"
#include "uISParser.h"

class TZvListBox;
class TZvMemo;
class TSynCompletionProposal;
struct IZvContext;
struct IZvScriptItem;
struct IZvScriptItems;

using TCompletionEvent = TZvEvent<void(TObject* Sender, TQxParEntity* AParEntity, int AIndex)>;

class TZvCodeComplForm : public TForm {
 public:
  explicit TZvCodeComplForm(TComponent* AOwner);
  ~TZvCodeComplForm() override;

  TZvListBox* ListBox() const { return lbCompletion; }
  TZvMemo* ReservedMemo() const { return mmReserved; }
  TQxPasPar* Parser() const { return fQxPasPar.get(); }
  TStringList* DataTree() const { return fDataTree.get(); }
  TQxGetUsesStreamEvent& OnGetUsesStreamEvent() { return fQxPasPar->OnGetUsesStreamEvent; }
  bool FindFromBegin() const { return fFindFromBegin; }
  void SetFindFromBegin(bool AValue) { fFindFromBegin = AValue; }
  const UnicodeString& Filter() const { return fFilter; }
  IRef<IZvContext> SiteContext() const;
  void SetSiteContext(const IRef<IZvContext>& AValue);
  int RequiredWidth() const { return fRequiredWidth; }
  void SetRequiredWidth(int AValue) { fRequiredWidth = AValue; }

  TCompletionEvent OnCompletion;

  // Parses the lines as the module ANameStream ("-loc-" when empty);
  // without AAppend every entity goes first, with it the module (and with
  // AWithUses the modules it uses).
  void ParseSS(TStrings* ASS, bool AAppend, const UnicodeString& ANameStream, bool AWithImplementation,
               bool AWithUses);
  // The script's items, then those of the scripts above it, as entities of
  // the module "-sys-".
  void ReadFromScript(IZvScriptItems* AScript);
  // One reserved-word entity (module "-reserved-") per line of mmReserved.
  void AddReserved();
  // A stored option of the user's company; ADefault without a site
  // context or when nothing is stored.
  Variant ReadCompanyOption(const UnicodeString& AName, const Variant& ADefault);
  // Refills the list with the entities that fit; false while another
  // request runs (in the whole process).
  bool CorrrectCompletion(const UnicodeString& AFilter, const UnicodeString& AParentClass,
                          const UnicodeString& ANameStream, int32_t ALine);
  void DoCompletion();
  // Places the form at AValue of ASender's client area (below its line).
  void SetPosition(TWinControl* ASender, TPoint AValue);
  // Shows and hides the window without activating anything.
  void Show();
  void Hide();
  void ClearEntities(const UnicodeString& AModuleName);
  void ClearEntitiesWithoutBasic();
  UnicodeString LocParamForNameEnt(TQxParEntity* AEnt);
  UnicodeString FindProcOrFunc(TQxParEntity* AParent, const UnicodeString& ANameEnt);
  TQxParEntity* FindEntityByName(TQxParEntity* AParent, const UnicodeString& AName);

  void Dispatch(TMessage& Message) override;

  // The caption and colour of a kind in the list.
  static UnicodeString KindCaption(TQxStatementType AKind);
  static TColor KindColor(TQxStatementType AKind);

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  void iAdd(IZvScriptItem* AItem, TQxParEntity* AParent);
  TQxParEntity* iiPrefill(IZvScriptItem* AItem, TQxParEntity* AParent);
  // Rows point at entities: before the entities change the list goes.
  void DropRows();
  void FormShow(TObject* Sender);
  void lbCompletionDblClick(TObject* Sender);
  void lbCompletionDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
  void lbCompletionKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  TZvListBox* lbCompletion = nullptr;
  TZvMemo* mmReserved = nullptr;
  std::unique_ptr<TQxPasPar> fQxPasPar;
  UnicodeString fFilter;
  bool fFindFromBegin = true;
  std::unique_ptr<TStringList> fDataTree;
  IRef<IInterface> fSiteContext;
  int32_t fRequiredWidth = 0;
};

// The current parameter the proposal's hint window shows in bold.
void QxSetCurrentIndexOfSynPropForm(TSynCompletionProposal* AProposal, int AIndex);
