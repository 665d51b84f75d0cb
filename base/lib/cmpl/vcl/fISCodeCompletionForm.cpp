/*
 * Offers code completion in a popup list next to an editor. ParseSS, ReadFromScript and
 * AddReserved fill the entity tree held by the parser; CorrrectCompletion then filters that tree
 * into list rows, and DoCompletion passes the picked entity to OnCompletion. The rows only borrow
 * pointers into the tree, so the methods that load or clear entities drop the rows first. Show and
 * Hide work on the window directly without activating it, so the keyboard focus can stay in the
 * editor.
 */
#include "fISCodeCompletionForm.h"

#include <algorithm>

#include "SynCompletionProposal.h"
#include "VclGraphics.h"
#include "iISScriptItems.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uParams.h"
#include "uZvListBox.h"
#include "uZvMemo.h"

namespace {
// One request at a time in the whole process (a plain flag: the user
// interface thread is the only one that asks).
bool gCompletionRunning = false;

// Module names given to entities that have no named source. The first is used by ParseSS when the
// stream name is empty; the other two mark script items and reserved words, whose rows are drawn
// without a module suffix.
constexpr const char16_t* kComplFormLocalModule = u"-loc-";
constexpr const char16_t* kComplFormSystemModule = u"-sys-";
constexpr const char16_t* kComplFormReservedModule = u"-reserved-";
// Upper limit in pixels for how far drawing a row may widen the popup.
constexpr int kComplFormMaxRowWidth = 1000;
constexpr LRESULT kComplFormNoActivate = 3;  // MA_NOACTIVATE

// The constructor copies these into the hidden memo, and AddReserved reads them from there.
constexpr const char16_t* kComplFormReservedWords[] = {
    u"and", u"array", u"begin", u"break", u"case", u"const", u"continue", u"div", u"do", u"downto", u"else",
    u"end", u"except", u"exit", u"finally", u"for", u"function", u"if", u"in", u"is", u"mod", u"not", u"of",
    u"on", u"or", u"procedure", u"repeat", u"set", u"shl", u"shr", u"then", u"to", u"type", u"try", u"until",
    u"uses", u"var", u"while", u"with", u"xor", u"Result"};

// Replaces the first occurrence only, case-sensitive.
UnicodeString ReplaceFirst(const UnicodeString& AText, const UnicodeString& AFrom, const UnicodeString& ATo) {
  const size_t p = AText.find(AFrom);
  if (p == UnicodeString::npos) return AText;
  UnicodeString r = AText;
  r.replace(p, AFrom.size(), ATo);
  return r;
}
}  // namespace

namespace {
// The list takes Tab and Enter itself: they pick the row instead of moving
// through the form.
class TZvCompletionListBox : public TZvListBox {
 public:
  using TZvListBox::TZvListBox;
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_GETDLGCODE:
        Message.Result = DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        // A click selects without taking the focus: the editor keeps it
        // and its form stays the active one.
        const int at = ItemAtPos(TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)}, true);
        // ItemAtPos gives a negative index for a click below the last row, and the selection then
        // stays as it was. The selection has to come before DblClick, whose handler completes
        // whatever row is selected.
        if (at >= 0) SetItemIndex(at);
        if (Message.Msg == WM_LBUTTONDBLCLK) DblClick();
        // Returns without the inherited handling, which would take the focus.
        return;
      }
      default: break;
    }
    TZvListBox::Dispatch(Message);
  }
};
}  // namespace

TZvCodeComplForm::TZvCodeComplForm(TComponent* AOwner)
    : TForm(AOwner), fQxPasPar(std::make_unique<TQxPasPar>()), fDataTree(std::make_unique<TStringList>()) {
  SetName(u"ISCodeCompletionForm");
  // The form keeps its own visible flag, because Show and Hide change the window through
  // SetWindowPos.
  fVisible = false;
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIcons(TBorderIcons{});
  SetClientSize(566, 166);
  Constraints().MinWidth = 256;
  Constraints().MinHeight = 128;
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  SetKeyPreview(true);
  OnShow = [this](TObject* s) { FormShow(s); };

  lbCompletion = new TZvCompletionListBox(this);
  lbCompletion->SetName(u"lbCompletion");
  lbCompletion->SetParent(this);
  lbCompletion->SetAlign(alClient);
  // With owner drawing the texts stored in the rows are not painted by the control;
  // lbCompletionDrawItem paints each row from its entity.
  lbCompletion->SetStyle(lbOwnerDrawFixed);
  lbCompletion->OnDblClick = [this](TObject* s) { lbCompletionDblClick(s); };
  lbCompletion->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
    lbCompletionDrawItem(c, i, r, st);
  };
  lbCompletion->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { lbCompletionKeyDown(s, k, sh); };

  mmReserved = new TZvMemo(this);
  mmReserved->SetName(u"mmReserved");
  mmReserved->SetVisible(false);
  mmReserved->SetParent(this);
  for (const char16_t* w : kComplFormReservedWords) mmReserved->Lines()->Add(w);
}

TZvCodeComplForm::~TZvCodeComplForm() {
  // The rows point at the parser's entities: they go first.
  if (lbCompletion) lbCompletion->Items()->Clear();
}

void TZvCodeComplForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  // Replaces the style the base class chose instead of adding to it, which leaves a bordered popup
  // with no caption. CS_SAVEBITS lets Windows keep the screen image under the popup and restore it
  // when the popup hides.
  AParams.Style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
  AParams.WindowClass.style |= CS_SAVEBITS;
}

void TZvCodeComplForm::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEACTIVATE) {
    // The click still reaches the list, but the popup does not become the active window.
    Message.Result = kComplFormNoActivate;
    return;
  }
  TForm::Dispatch(Message);
}

IRef<IZvContext> TZvCodeComplForm::SiteContext() const { return Supports<IZvContext>(fSiteContext); }
void TZvCodeComplForm::SetSiteContext(const IRef<IZvContext>& AValue) { fSiteContext = AValue; }

// Must run before entities are freed or replaced, since a row left behind would point at a dead
// entity the next time it is drawn or picked. Hiding first also keeps the user from picking a row
// while the tree changes.
void TZvCodeComplForm::DropRows() {
  Hide();
  lbCompletion->Items()->Clear();
}

// Puts the entities of one source text into the tree. With AAppend the earlier entities of the
// same module are removed before the parse, so parsing a module again replaces its entities and
// leaves other modules alone; AWithUses selects removal by unit name instead of module name.
void TZvCodeComplForm::ParseSS(TStrings* ASS, bool AAppend, const UnicodeString& ANameStream, bool AWithImplementation,
                               bool AWithUses) {
  DropRows();
  const UnicodeString module = ANameStream.empty() ? UnicodeString(kComplFormLocalModule) : ANameStream;
  if (!AAppend) fQxPasPar->ClearEntitiesByModuleName(u"");
  else if (AWithUses) fQxPasPar->ClearEntitiesByUnitName(module);
  else fQxPasPar->ClearEntitiesByModuleName(module);
  fQxPasPar->Parse(ASS, module, AWithImplementation);
}

TQxParEntity* TZvCodeComplForm::iiPrefill(IZvScriptItem* AItem, TQxParEntity* AParent) {
  // Always a new entity: the parser's own maker hands out a child of the
  // same name again, which would merge members of different classes.
  auto* e = new TQxParEntity(fQxPasPar->RootEntity());
  e->SetNameEnt(AItem->Name());
  e->SetStatementKind(stUnknown);
  // The entity starts directly under the root; a class member is then moved under its class.
  if (AParent) e->SetParent(AParent);
  e->TypeEnt = AItem->TypeName();
  e->ModuleName = kComplFormSystemModule;
  return e;
}

// Turns one script item into an entity, and a class into an entity with its members below it.
// Macros and other items leave before iiPrefill, because creating an entity already puts it into
// the tree. A kind that the second switch does not handle stays stUnknown.
void TZvCodeComplForm::iAdd(IZvScriptItem* AItem, TQxParEntity* AParent) {
  switch (AItem->Kind()) {
    case sikMacro:
    case sikOther: return;
    default: break;
  }
  TQxParEntity* e = iiPrefill(AItem, AParent);
  switch (AItem->Kind()) {
    case sikType:
      e->SetStatementKind(stType);
      e->TypeEnt = AItem->TypeName();
      break;
    case sikEnum:
      e->SetStatementKind(stEnum);
      e->EnumPar = AItem->MemberNames();
      break;
    case sikEnumSet:
    case sikEnumSetEx:
      e->SetStatementKind(stEnumSet);
      e->EnumPar = AItem->MemberNames();
      break;
    case sikVariable: e->SetStatementKind(AItem->ValueIsEnumeration() ? stEnumVar : stVar); break;
    case sikClass: {
      e->SetStatementKind(stClass);
      // For a class the name is its type name, and TypeEnt holds the ancestor's name instead of a
      // type. Each member comes back through iAdd with this entity as its parent.
      e->SetNameEnt(AItem->TypeName());
      e->TypeEnt = AItem->AncestorName();
      const int n = AItem->MemberCount();
      for (int i = 0; i < n; ++i)
        if (IRef<IZvScriptItem> m = AItem->Member(i)) iAdd(m.get(), e);
      break;
    }
    case sikProperty: e->SetStatementKind(stProperty); break;
    case sikEvent: e->SetStatementKind(stEvent); break;
    case sikMethod: {
      e->Param = AItem->Syntax();
      const UnicodeString first = LowerCase(e->ParamTypeMethod());
      const UnicodeString upper = AnsiUpperCase(e->Param);
      // Script syntax can present constructors and destructors as functions whose result is
      // Constructor or Destructor. This test keeps them out of the plain function branch so that
      // the result can be examined below.
      const bool special =
          upper.find(u"CONSTRUCTOR") != UnicodeString::npos || upper.find(u"DESTRUCTOR") != UnicodeString::npos;
      if (first == u"function" && !special) {
        e->SetStatementKind(stFunction);
      } else if (first == u"procedure") {
        e->SetStatementKind(stProcedure);
      } else {
        const UnicodeString result = Trim(AnsiUpperCase(e->ParamResultMethod()));
        if (result == u"CONSTRUCTOR") {
          e->SetStatementKind(stConstructor);
          // Rewrites the text for display: "function Create: Constructor" becomes "constructor
          // Create". The replacement is case-sensitive, so text in another case stays unchanged
          // although the kind is still set.
          e->Param = ReplaceFirst(ReplaceFirst(e->Param, u"function", u"constructor"), u": Constructor", u"");
        } else if (result == u"DESTRUCTOR") {
          e->SetStatementKind(stDestructor);
          e->Param = ReplaceFirst(ReplaceFirst(e->Param, u"function", u"destructor"), u": Destructor", u"");
        } else {
          // Reached, for example, by a function that merely has the word constructor in a
          // parameter name.
          e->SetStatementKind(stMethod);
        }
      }
      // Replaces the type name that iiPrefill stored with the method's result.
      e->TypeEnt = e->ParamResultMethod();
      break;
    }
    default: break;
  }
}

// Adds the items of the script and then those of each parent script up the chain, all marked as
// system entities. Nothing is cleared here and iiPrefill does not reuse entities, so reading the
// same script twice without a clear in between lists its items twice. A null script only drops the
// rows.
void TZvCodeComplForm::ReadFromScript(IZvScriptItems* AScript) {
  DropRows();
  IRef<IZvScriptItems> script(AScript);
  while (script) {
    const int n = script->Count();
    for (int i = 0; i < n; ++i)
      if (IRef<IZvScriptItem> item = script->Item(i)) iAdd(item.get(), nullptr);
    script = script->ParentScript();
  }
}

// Adds one root entity for each line of the hidden memo. Like ReadFromScript it does not clear
// earlier ones, so a second call needs the reserved module cleared first.
void TZvCodeComplForm::AddReserved() {
  DropRows();
  TStrings* lines = mmReserved->Lines();
  for (int i = 0; i < lines->Count(); ++i) {
    auto* e = new TQxParEntity(fQxPasPar->RootEntity());
    e->SetNameEnt(lines->Get(i));
    e->SetStatementKind(stReserved);
    e->ModuleName = kComplFormReservedModule;
  }
}

// Reads one option from the company cache. ADefault comes back when there is no context, no cache
// or no parameter of that name. The type of the result follows the stored parameter, not ADefault,
// and types not listed in the switch come back as strings.
Variant TZvCodeComplForm::ReadCompanyOption(const UnicodeString& AName, const Variant& ADefault) {
  Variant result = ADefault;
  IRef<IZvContext> context = SiteContext();
  if (!context) return result;
  IRef<IZvCompanyCache> cache = context->GetCompanyCache();
  if (!cache) return result;
  auto params = std::make_unique<TZvParameters>();
  cache->LoadProperties(AName, params.get());
  if (TZvParameter* p = params->ParamByName(AName)) {
    switch (p->GetDataType()) {
      case dtInteger: result = Variant(p->GetAsInteger()); break;
      case dtBoolean: result = Variant(p->GetAsBoolean()); break;
      case dtFloat: result = Variant(p->GetAsFloat()); break;
      case dtDateTime: result = Variant(p->GetAsDateTime()); break;
      default: result = Variant(p->GetAsString()); break;
    }
  }
  return result;
}

// Fills the list with the entities that match the filter and returns the parser's verdict. A call
// made while another is running returns false and leaves the rows and the stored filter untouched.
bool TZvCodeComplForm::CorrrectCompletion(const UnicodeString& AFilter, const UnicodeString& AParentClass,
                                          const UnicodeString& ANameStream, int32_t ALine) {
  if (gCompletionRunning) return false;
  gCompletionRunning = true;
  bool result = false;
  {
    // Clears the flag on every way out of the block, exceptions included; otherwise one failed
    // request would block completion for the rest of the process.
    TZvScopeExit atEnd([&] { gCompletionRunning = false; });
    TStringList list;
    fFilter = AFilter;
    // The option has the opposite sense: FilterEx true gives fFindFromBegin false. Without a
    // stored option the search is from the beginning of the name.
    fFindFromBegin = !ReadCompanyOption(u"FilterEx", Variant(false)).AsBoolean();
    result = fQxPasPar->CorrrectCompletion(AFilter, AParentClass, u"", ANameStream, ALine, fFindFromBegin, &list);
    TStrings* items = lbCompletion->Items();
    items->BeginUpdate();
    items->Clear();
    // Only the text and the entity pointer are taken over, so the local list can go at the end of
    // the block while the entities stay with the parser.
    for (int i = 0; i < list.Count(); ++i) items->AddObject(list.Get(i), list.GetObject(i));
    items->EndUpdate();
    // Preselects the first row so that Enter or Tab can complete at once.
    if (lbCompletion->Count() > 0) lbCompletion->SetItemIndex(0);
  }
  return result;
}

UnicodeString TZvCodeComplForm::KindCaption(TQxStatementType AKind) {
  switch (AKind) {
    case stFunction: return u"function";
    case stProcedure: return u"procedure";
    case stFormalParam: return u"parameter";
    case stVar: return u"var";
    case stType: return u"type";
    case stConst: return u"const";
    case stLocalVar: return u"local var";
    case stLocalType: return u"loc type";
    case stLocalConst: return u"loc const";
    case stClass: return u"class";
    case stConstructor: return u"constructor";
    case stDestructor: return u"destructor";
    case stClassFunction: return u"class func";
    case stClassProcedure: return u"class proc";
    case stEvent: return u"event";
    case stProperty: return u"property";
    case stIndexProperty: return u"index prop";
    case stEnum: return u"enum";
    case stEnumSet: return u"enum set";
    case stEnumVar: return u"enum var";
    case stMethod: return u"method";
    case stReserved: return u"reserved";
    case stDataField: return u"field";
    case stDataClass: return u"data class";
    default: return u"unknown";
  }
}

// Groups related kinds under one color; kinds not listed, such as constructors and constants, are
// black. The color is used for the kind caption of an unselected row only.
TColor TZvCodeComplForm::KindColor(TQxStatementType AKind) {
  switch (AKind) {
    case stFunction:
    case stProcedure:
    case stClassFunction:
    case stClassProcedure:
    case stMethod: return clGreen;
    case stFormalParam:
    case stVar:
    case stLocalVar:
    case stProperty:
    case stIndexProperty: return clBlue;
    case stType: return clNavy;
    case stClass: return clMaroon;
    case stEvent: return clAqua;
    case stEnum:
    case stEnumSet:
    case stEnumVar: return clFuchsia;
    default: return clBlack;
  }
}

// Paints one row from left to right: icon square, kind, parent class, bold name with the filter in
// red, arguments or enumeration members, and the module. It also measures the row and widens the
// popup to fit, so the width grows as rows are drawn.
void TZvCodeComplForm::lbCompletionDrawItem(TWinControl*, int Index, TRect ARect, TOwnerDrawState State) {
  // An empty tree means that no entity is left for a row to point at, so nothing is drawn.
  if (!fQxPasPar || !lbCompletion->Visible() || fQxPasPar->RootEntity()->ChildCount() == 0) return;
  TZvCanvas* target = lbCompletion->Canvas();
  if (!target || Index < 0 || Index >= lbCompletion->Count()) return;
  auto* e = dynamic_cast<TQxParEntity*>(lbCompletion->Items()->GetObject(Index));
  if (!e) return;
  TCanvas c(target);
  const int L = ARect.Left, H = ARect.Height(), top = ARect.Top;
  const bool selected = State & ODS_SELECTED;
  TColor back = ColorToRGB(lbCompletion->Color());
  TColor text = ColorToRGB(KindColor(e->StatementKind()));
  if (selected) {
    back = ColorToRGB(clHighlight);
    text = clBlack;
  }
  c.Font.Assign(&lbCompletion->Font());
  c.Brush.SetColor(back);
  c.FillRect(ARect);
  // The icon's square.
  c.Brush.SetColor(back);
  c.FillRect(Rect(L, top, L + H, top + H));
  // A clear brush lets the texts be drawn without painting their own background over the row; the
  // solid style is restored at the end.
  c.Brush.SetStyle(bsClear);
  // Kind and parent class start at fixed columns: in a row 16 high at left 0 the kind starts at 24
  // and the parent class at 84. What follows is placed by measured text width.
  int x = L + H + 8;
  c.Font.SetColor(text);
  c.TextOut(x, top, KindCaption(e->StatementKind()));
  if (!selected) c.Font.SetColor(clWindowText);
  const TColor nameColor = c.Font.Color();
  const UnicodeString parent = e->ParentClass();
  c.TextOut(L + H + 68, top, parent);
  x = L + H + 68 + c.TextWidth(parent + u" ");
  c.Font.SetStyle(TFontStyles{fsBold});
  const UnicodeString& name = e->NameEnt();
  if (fFilter.empty()) {
    c.TextOut(x, top, name);
    x += c.TextWidth(name + u" ");
  } else {
    // Compares in upper case but cuts the pieces from the original name. For "ShowModal" and the
    // filter "mod" the position is 4, which gives "Show", then "Mod" in red, then "al".
    size_t p = AnsiUpperCase(name).find(AnsiUpperCase(fFilter));
    size_t start = 0;
    if (p != UnicodeString::npos && p > 0) {
      const UnicodeString head = name.substr(0, p);
      c.TextOut(x, top, head);
      x += c.TextWidth(head) + 1;
      start = p;
    }
    const UnicodeString mark = name.substr(start, fFilter.size());
    c.Font.SetColor(clRed);
    c.TextOut(x, top, mark);
    x += c.TextWidth(mark);
    c.Font.SetColor(nameColor);
    // The length test comes first because substr throws when its start lies past the end of the
    // text. At most 255 characters of the rest are drawn.
    const UnicodeString rest = start + fFilter.size() < name.size() ? name.substr(start + fFilter.size(), 255) : u"";
    c.TextOut(x, top, rest);
    x += c.TextWidth(rest + u" ");
  }
  c.Font.SetStyle(TFontStyles{});
  // Enumerations show their member names in the place where other entities show their arguments.
  const UnicodeString params = !e->EnumPar.empty() ? e->EnumPar : e->Arguments();
  c.TextOut(x, top, params);
  x += c.TextWidth(params + u" ");
  if (!e->ModuleName.empty() && e->ModuleName != kComplFormReservedModule && e->ModuleName != kComplFormSystemModule) {
    const UnicodeString module = u" (" + e->ModuleName + u")";
    c.Font.SetStyle(TFontStyles{fsItalic});
    c.Font.SetColor(clGray);
    c.TextOut(x, top, module);
    x += c.TextWidth(module);
  }
  c.Brush.SetStyle(bsSolid);
  // The measured width is capped before it is stored or applied: a row that needs 1200 pixels
  // counts as 1000. The popup is only ever widened here, so one long row keeps it wide for the
  // shorter ones.
  x = std::min(x, kComplFormMaxRowWidth);
  if (fRequiredWidth < x) fRequiredWidth = x;
  if (Width() < x) SetWidth(x);
}

void TZvCodeComplForm::lbCompletionKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_TAB || Key == VK_RETURN) {
    // A zeroed key counts as handled, so it does not go on to further processing in the list.
    Key = 0;
    DoCompletion();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    Hide();
  }
}

// OnKeyPress receives an Enter character before the completion runs, as if the user had confirmed
// the row from the keyboard.
void TZvCodeComplForm::lbCompletionDblClick(TObject*) {
  if (OnKeyPress) {
    char16_t key = 13;
    OnKeyPress(this, key);
  }
  DoCompletion();
}

// Hides the popup before the callback, so the handler of OnCompletion runs with the popup out of
// the way. Hide leaves the rows and the selection in place, so the index can still be read
// afterwards. No selection or no handler means that the popup just closes.
void TZvCodeComplForm::DoCompletion() {
  Hide();
  const int index = lbCompletion->ItemIndex();
  if (index < 0 || index >= lbCompletion->Count() || !OnCompletion) return;
  auto* e = dynamic_cast<TQxParEntity*>(lbCompletion->Items()->GetObject(index));
  if (e) OnCompletion(this, e, index);
}

// Places the popup near ASender, moved by AValue and by 18 pixels down. Left and Top are relative
// to the sender's parent, so the parent does the conversion to screen coordinates when there is
// one.
void TZvCodeComplForm::SetPosition(TWinControl* ASender, TPoint AValue) {
  if (!ASender) return;
  const TPoint local{ASender->Left(), ASender->Top() + 18};
  TPoint p = ASender->Parent() ? ASender->Parent()->ClientToScreen(local) : ASender->ClientToScreen(local);
  p.X += AValue.X;
  p.Y += AValue.Y;
  const int sw = Screen()->Width(), sh = Screen()->Height();
  // Moves to the other side when the assumed space of 320 by 240 does not fit, whatever the
  // popup's real size: on a 1920 by 1080 screen, the point 1700, 900 becomes 1380, 644.
  const int left = p.X + 320 > sw ? p.X - 320 : p.X;
  const int top = p.Y + 240 > sh ? p.Y - 256 : p.Y;
  SetBounds(left, top, Width(), Height());
}

// Runs FormShow itself, then shows the window on top at its current position. SWP_NOACTIVATE
// leaves the editor active, and SWP_NOSIZE makes the two zero sizes irrelevant.
void TZvCodeComplForm::Show() {
  FormShow(this);
  SetWindowPos(Handle(), HWND_TOP, Left(), Top(), 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  fVisible = true;
}

void TZvCodeComplForm::Hide() {
  // Asking for Handle could create the window just to hide it; DropRows may come here before the
  // popup was ever shown.
  if (HandleAllocated())
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  fVisible = false;
}

void TZvCodeComplForm::FormShow(TObject*) {
  lbCompletion->Font().SetName(u"Arial");
  lbCompletion->Font().SetSize(8, 96);
  // The focus goes to the list only when the form itself was activated:
  // shown as the editor's popup it must stay with the editor.
  if (Active() && lbCompletion->CanFocus()) lbCompletion->SetFocus();
  // Each showing starts again at the first row.
  if (lbCompletion->Count() > 0) lbCompletion->SetItemIndex(0);
}

// The rows go first because they may point at the entities about to be removed; the same holds for
// ClearEntitiesWithoutBasic.
void TZvCodeComplForm::ClearEntities(const UnicodeString& AModuleName) {
  DropRows();
  fQxPasPar->ClearEntitiesByModuleName(AModuleName);
}

void TZvCodeComplForm::ClearEntitiesWithoutBasic() {
  DropRows();
  fQxPasPar->ClearEntitiesWithoutBasic();
}

// Prefers the parameters taken from the stored syntax text and falls back to Arguments when Param
// is empty. A null entity gives an empty text.
UnicodeString TZvCodeComplForm::LocParamForNameEnt(TQxParEntity* AEnt) {
  if (!AEnt) return u"";
  return !AEnt->Param.empty() ? AEnt->ParamFormalParMethod() : AEnt->Arguments();
}

// Looks at direct children only and ignores case. The first child with the name decides: if it is
// neither a function nor a procedure, the result is empty even when a later child of that name is
// one.
UnicodeString TZvCodeComplForm::FindProcOrFunc(TQxParEntity* AParent, const UnicodeString& ANameEnt) {
  if (!AParent) return u"";
  for (int i = 0; i < AParent->ChildCount(); ++i) {
    TQxParEntity* c = AParent->Child(i);
    if (SameText(c->NameEnt(), ANameEnt))
      return (c->StatementKind() == stFunction || c->StatementKind() == stProcedure) ? c->Arguments() : u"";
  }
  return u"";
}

TQxParEntity* TZvCodeComplForm::FindEntityByName(TQxParEntity* AParent, const UnicodeString& AName) {
  return fQxPasPar->FindEntityByName(AParent, AName, 0);
}

// Does nothing when there is no proposal or when it has no form.
void QxSetCurrentIndexOfSynPropForm(TSynCompletionProposal* AProposal, int AIndex) {
  if (AProposal && AProposal->Form()) AProposal->Form()->SetCurrentIndex(AIndex);
}
