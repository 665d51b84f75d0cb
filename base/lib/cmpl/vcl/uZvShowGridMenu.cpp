// The panel grid's menu: hide the panel, choose a default or stored
// definition, open the definition editor, copy the current cell.
#include <memory>

#include "Clipbrd.h"
#include "DB.h"
#include "Forms.h"
#include "Menus.h"
#include "StringList.h"
#include "ZRLMessageBox.h"
#include "iDynamicSQL.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uDynamicSQL.h"
#include "uFunc.h"
#include "uRawDataSetFactory.h"
#include "uZvPopupMenu.h"
#include "uZvSecurity.h"
#include "uZvShowGrid.h"

namespace {

// The copy right of lists, as the multi-line grid's copy checks it.
constexpr TGUID kShowGridCopyPoint{0xD0305A86, 0x0353, 0x4D63, {0xAD, 0xC5, 0xB7, 0xA6, 0x39, 0x14, 0x2C, 0x04}};
constexpr TGUID kShowGridCopyOperation{0xC514B726, 0xC989, 0x444B, {0x92, 0xBF, 0x7F, 0x56, 0xC2, 0x91, 0xAE, 0x8F}};

// Removes each '&', so "S&ales" becomes "Sales". ClickDefinition uses the result as the name to
// load, because a menu caption may carry an accelerator mark that the name to look up must not
// have.
UnicodeString ShowGridCaptionWithoutMarks(const UnicodeString& s) {
  UnicodeString r;
  for (Char c : s)
    if (c != u'&') r += c;
  return r;
}

// Removes only the first '&' and keeps later ones, so "&R&D" becomes "R&D". FillMenuItem compares
// the result with the captions of the default definitions.
UnicodeString ShowGridWithoutFirstMark(const UnicodeString& s) {
  UnicodeString r = s;
  const size_t p = r.find(u'&');
  if (p != UnicodeString::npos) r.erase(p, 1);
  return r;
}

void ShowGridRefused(TZvDBShowGrid* AGrid, const IRef<IZvContext>& AContext, const TGUID& APoint,
                     const TGUID& AOperation) {
  // Without a context no operation message can be looked up, so the refusal is still shown, with
  // an empty operation text.
  const UnicodeString what = AContext ? ZvGetOperationMessage(AContext, ZRLGuid::Pack(APoint), AOperation) : u"";
  ZvShowMessage(SZvNoRightCaption, Format(SZvNoRightText, {what}), mdExclamation,
                dynamic_cast<TForm*>(GetParentForm(AGrid)), false, 0);
}

}  // namespace

void TZvDBShowGrid::FillMenuItem(TMenuItem* AItem, bool AWithCopyFunction, bool AWithDefinitionsItems) {
  ZRL_ASSERT(AItem);
  // The items belong to the grid (freed with it); a rebuild frees the old.
  ++fMenuGeneration;
  AItem->Clear();
  auto add = [&](TMenuItem* AParent, const UnicodeString& ACaption, TZvNotifyEvent AClick, bool ARadio,
                 bool AChecked) {
    // The grid is the owner, so an item that is never freed by a menu rebuild goes away with the
    // grid at the latest.
    auto* item = new TMenuItem(this);
    item->SetCaption(ACaption);
    item->OnClick = std::move(AClick);
    item->SetRadioItem(ARadio);
    item->SetChecked(AChecked);
    AParent->Add(item);
    return item;
  };
  const bool shown = Visible();
  if (AWithDefinitionsItems) {
    // This item is checked exactly when the grid is hidden. All the definition items below require
    // shown, so they are unchecked in that state.
    add(AItem, SZvShowGridNoDefinition, [this](TObject* s) { NoDefinitionMenuItemClick(s); }, true, !shown);
    const int defaults = DefaultDefinitionCount();
    const bool defaultShown = shown && LastDefinitionDefault();
    // One default definition gets a direct item. Several get a submenu whose parent has no click
    // handler, and none leaves the entry out.
    if (defaults == 1) {
      add(AItem, SZvShowGridDefaultDefinitionCaption, [this](TObject* s) { DefaultDefinitionMenuItemClick(s); },
          true, defaultShown);
    } else if (defaults > 1) {
      TMenuItem* parent = add(AItem, SZvShowGridDefaultDefinitionCaption, nullptr, true, defaultShown);
      const UnicodeString last = ShowGridWithoutFirstMark(LastDefinitionName());
      for (int i = 0; i < defaults; ++i) {
        const UnicodeString caption = DefaultDefinitionByIndex(i)->GetDefaultDefinitionCaption();
        // SameText ignores case, while the stored definitions below are matched with an exact
        // comparison.
        add(parent, caption, [this](TObject* s) { DefaultDefinitionMenuItemClick(s); }, true,
            defaultShown && SameText(last, caption));
      }
    }
    TStringList names;
    GetDefinitionNames(true, &names);
    for (int i = 0; i < names.Count(); ++i)
      add(AItem, names.Strings(i), [this](TObject* s) { GlobalDefinitionMenuItemClick(s); }, true,
          shown && LastDefinitionGlobal() && LastDefinitionName() == names.Strings(i));
    GetDefinitionNames(false, &names);
    for (int i = 0; i < names.Count(); ++i)
      add(AItem, names.Strings(i), [this](TObject* s) { UserDefinitionMenuItemClick(s); }, true,
          shown && !LastDefinitionGlobal() && LastDefinitionName() == names.Strings(i));
  }
  add(AItem, u"-", nullptr, false, false);
  add(AItem, SZvShowGridEditor, [this](TObject* s) { EditorMenuItemClick(s); }, false, false);
  if (AWithCopyFunction) {
    TMenuItem* copy = add(AItem, SZvShowGridCopy, [this](TObject* s) { CopyMenuItemClick(s); }, false, false);
    copy->SetShortCut(TextToShortCut(u"Ctrl+C"));
  }
}

// Shared frame of the definition clicks: the before hook, the action, the after hook, then the
// check mark. AShow tells both hooks whether the grid is being shown or hidden.
void TZvDBShowGrid::ChooseDefinition(TObject* Sender, bool AShow, const std::function<void()>& AAction) {
  // Showing the grid rebuilds its own menu, which frees the item clicked.
  const int generation = fMenuGeneration;
  DoBeforeMenuClick(AShow);
  {
    // The after hook runs even if AAction throws. The exception then leaves the method, and no
    // item gets checked.
    TZvScopeExit atEnd([&] { DoAfterMenuClick(AShow); });
    AAction();
  }
  // A changed generation means that FillMenuItem ran during the action and Sender may point to a
  // freed item. It must not be touched on this path, not even by a cast.
  if (generation != fMenuGeneration) {
    // The own menu was rebuilt meanwhile: built again, it checks the choice.
    if (fPopupMenu) FillMenuItem(fPopupMenu->Items(), true, true);
    return;
  }
  // The menu still has its old items here, so Sender is valid. Checking a radio item also unchecks
  // the others of its group.
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) item->SetChecked(true);
}

void TZvDBShowGrid::NoDefinitionMenuItemClick(TObject* Sender) {
  ChooseDefinition(Sender, false, [this] {
    SetVisible(false);
    ClearDefinition();
  });
}

void TZvDBShowGrid::DefaultDefinitionMenuItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  // The caption is copied before ChooseDefinition runs, because SetVisible(true) inside the action
  // can free the item. It is handed on with its marks, unlike the names in ClickDefinition.
  const UnicodeString caption = item ? item->Caption() : UnicodeString();
  ChooseDefinition(Sender, true, [this, caption] {
    SetVisible(true);
    LoadDefinition(caption, false, true);
  });
}

// Common path of global and user definitions. A null AItem still shows the grid but loads nothing.
// The name is captured by value, since the item may be gone when LoadDefinition needs it.
void TZvDBShowGrid::ClickDefinition(TMenuItem* AItem, bool AGlobal) {
  const bool named = AItem != nullptr;
  const UnicodeString name = named ? ShowGridCaptionWithoutMarks(AItem->Caption()) : UnicodeString();
  ChooseDefinition(AItem, true, [this, named, name, AGlobal] {
    SetVisible(true);
    if (named) LoadDefinition(name, AGlobal, false);
  });
}

void TZvDBShowGrid::GlobalDefinitionMenuItemClick(TObject* Sender) {
  ClickDefinition(dynamic_cast<TMenuItem*>(Sender), true);
}

void TZvDBShowGrid::UserDefinitionMenuItemClick(TObject* Sender) {
  ClickDefinition(dynamic_cast<TMenuItem*>(Sender), false);
}

void TZvDBShowGrid::EditorMenuItemClick(TObject*) {
  IRef<IZvContext> context = GetContext();
  if (!context || !ZvCanPerformOperation(context, ZvShowGridEditorSecuredPoint, ZvShowGridEditorOperation)) {
    ShowGridRefused(this, context, ZvShowGridEditorSecuredPoint, ZvShowGridEditorOperation);
    // EAbort is the silent exception of the VCL: it ends the click without a second message after
    // the refusal.
    throw EAbort(u"");
  }
  TZvSumFieldsEditorData data;
  struct TDispose {
    // A reference, so the guard sees the statement that is assigned to data.DynSQL further down.
    // It is declared after data and therefore runs before data is destroyed, also when an
    // exception leaves the method.
    IRef<IZvDynamicSQL>& SQL;
    ~TDispose() {
      if (auto d = Supports<IZvDisposable>(SQL)) {
        // A destructor may run while another exception is unwinding, and a second one escaping
        // from it would end the program.
        try {
          d->Dispose();
        } catch (...) {
        }
      }
    }
  } dispose{data.DynSQL};
  if (FGridAggregateManager && FGridAggregateManager->ObjectSpace())
    data.DynSQL = TZvDynamicSQL::New(FGridAggregateManager->DynSource(), FGridAggregateManager->ObjectSpace(),
                                     TZvRawDataSetFactory::Class(), false);
  data.DataSource = fDataSourceForEditor;
  data.ID = fID;
  data.DefaultDefinitionsList = nullptr;
  data.LastDefinition = fLastDefinition;
  data.ObjectClassID = fObjectClassID;
  data.OnGetCurrentObject = OnGetCurrentObject;
  if (!fDataSourceForEditor || !fDataSourceForEditor->DataSet()) {
    ZvShowMessage(SZvShowGridWarning, SZvShowGridEditorNeedsData, mdWarning,
                  dynamic_cast<TForm*>(GetParentForm(this)), false, 0);
    throw EAbort(u"");
  }
  CFxSumFieldsEditor::Execute(GetParentForm(this), context, data);
  // The stored definition is loaded again after the editor closes, whether or not something was
  // changed there. A hidden grid and a default definition are left as they are.
  if (Visible() && !LastDefinitionDefault()) {
    DoBeforeMenuClick(true);
    TZvScopeExit atEnd([&] { DoAfterMenuClick(true); });
    LoadDefinition(LastDefinitionName(), LastDefinitionGlobal(), false);
  }
}

void TZvDBShowGrid::CopyMenuItemClick(TObject*) {
  // Without the focus the command does nothing, and no right is checked.
  if (!Focused()) return;
  IRef<IZvContext> context = GetContext();
  if (!context || !ZvCanPerformOperation(context, kShowGridCopyPoint, kShowGridCopyOperation)) {
    ShowGridRefused(this, context, kShowGridCopyPoint, kShowGridCopyOperation);
    return;
  }
  // Row and Col count the header cells, the store does not: with one fixed row, grid row 3 is
  // stored row 2.
  Clipboard()->SetAsText(StoredText(Row() - FixedRows(), Col() - FixedCols()));
}
