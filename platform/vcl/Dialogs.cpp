/*
 * Shows the colour, file, folder and find dialogs as ordinary forms built in code. For a file
 * dialog, Execute fills a data record, TaskModalDialog logs the call and shows a form over that
 * record, and the form writes the answer back only when it is accepted; a cancelled dialog leaves
 * the component's properties alone. File and folder forms can also take their answers from a
 * queue, shared under one lock with the log of calls, and those pass through the same Confirm as a
 * click on OK. The find dialog is not modal: its form is kept between uses and reports through
 * events.
 */
#include "Dialogs.h"

#include <memory>

namespace {

// Takes a colour written as 0xRRGGBB and swaps the outer bytes, since a TColor has red lowest:
// 0xFF8040 becomes 0x4080FF.
constexpr TColor Rgb(uint32_t ARgb) {
  return static_cast<TColor>(((ARgb & 0xFF) << 16) | (ARgb & 0xFF00) | ((ARgb >> 16) & 0xFF));
}

// Six rows of eight: light, full, dark and deep shades of the hues, then
// the greys.
const std::array<TColor, TZvColorDialogForm::kBasicCount> kBasic = {
    Rgb(0xFF8080), Rgb(0xFFFF80), Rgb(0x80FF80), Rgb(0x00FF80), Rgb(0x80FFFF), Rgb(0x0080FF), Rgb(0xFF80C0),
    Rgb(0xFF80FF), Rgb(0xFF0000), Rgb(0xFFFF00), Rgb(0x80FF00), Rgb(0x00FF40), Rgb(0x00FFFF), Rgb(0x0080C0),
    Rgb(0x8080C0), Rgb(0xFF00FF), Rgb(0x804040), Rgb(0xFF8040), Rgb(0x00FF00), Rgb(0x008080), Rgb(0x004080),
    Rgb(0x8080FF), Rgb(0x800040), Rgb(0xFF0080), Rgb(0x800000), Rgb(0xFF8000), Rgb(0x008000), Rgb(0x008040),
    Rgb(0x0000FF), Rgb(0x0000A0), Rgb(0x800080), Rgb(0x8000FF), Rgb(0x400000), Rgb(0x804000), Rgb(0x004000),
    Rgb(0x004040), Rgb(0x000080), Rgb(0x000040), Rgb(0x400040), Rgb(0x400080), Rgb(0x000000), Rgb(0x808000),
    Rgb(0x808040), Rgb(0x808080), Rgb(0x408080), Rgb(0xC0C0C0), Rgb(0x202020), Rgb(0xFFFFFF)};

}  // namespace

TZvColorDialogForm::TZvColorDialogForm(TComponent* AOwner, TColor AColor,
                                       const std::array<TColor, kCustomCount>& ACustom)
    : TForm(AOwner), fColor(AColor) {
  SetCaption(u"Barvy");
  SetBorderStyle(bsDialog);
  const int step = kSwatch + kGap;
  auto* basic = new TLabel(this);
  basic->SetParent(this);
  basic->SetBounds(8, 6, 180, 16);
  basic->SetCaption(u"Základní barvy:");
  auto* custom = new TLabel(this);
  custom->SetParent(this);
  custom->SetBounds(8, 28 + 6 * step, 180, 16);
  custom->SetCaption(u"Vlastní barvy:");
  // One loop builds both groups. The index i runs through all swatches and is what SelectSwatch
  // takes, while cell counts within the group: after 48 basic colours, i = 50 is cell 2 of the
  // custom ones.
  for (int i = 0; i < kBasicCount + kCustomCount; ++i) {
    bool isBasic = i < kBasicCount;
    int cell = isBasic ? i : i - kBasicCount;
    int top = isBasic ? 26 : 48 + 6 * step;
    auto* s = new TPanel(this);
    s->SetParent(this);
    s->SetBounds(8 + (cell % kColumns) * step, top + (cell / kColumns) * step, kSwatch, kSwatch);
    s->SetBevelOuter(bvLowered);
    // Otherwise a styled panel could show its parent's background in place of the swatch's colour.
    s->SetParentBackground(false);
    s->SetColor(isBasic ? kBasic[i] : ACustom[cell]);
    // The index is captured by value, so each swatch keeps its own number after the loop has gone
    // on.
    s->OnClick = [this, i](TObject*) { SelectSwatch(i); };
    fSwatches[i] = s;
  }
  // The buttons stand below eight rows of swatches, six basic and two custom, the latter starting
  // at 48 + 6 * step.
  int bottom = 48 + 8 * step + 8;
  fOk = new TButton(this);
  fOk->SetParent(this);
  fOk->SetBounds(8, bottom, 75, 25);
  fOk->SetCaption(u"OK");
  fOk->SetDefault(true);
  fOk->SetModalResult(mrOk);
  fCancel = new TButton(this);
  fCancel->SetParent(this);
  fCancel->SetBounds(8 + 75 + 8, bottom, 75, 25);
  fCancel->SetCaption(u"Storno");
  fCancel->SetCancel(true);
  fCancel->SetModalResult(mrCancel);
  // Margins of 8 on both sides; the gap after the last column is not needed and is taken off.
  SetClientSize(16 + kColumns * step - kGap, bottom + 25 + 8);
  // The dialog opens on the colour given when it is one of its swatches.
  for (int i = 0; i < kBasicCount + kCustomCount; ++i)
    if (fSwatches[i]->Color() == AColor) {
      // The first match wins if a colour occurs twice. With no match no swatch is raised, and
      // fColor keeps the colour given, which OK then returns unchanged.
      SelectSwatch(i);
      break;
    }
}

// Moves the raised bevel from the old swatch to the new one and takes over its colour. An index
// out of range is ignored, and a negative fSelected means that none was chosen yet.
void TZvColorDialogForm::SelectSwatch(int AIndex) {
  if (AIndex < 0 || AIndex >= kBasicCount + kCustomCount) return;
  if (fSelected >= 0) fSwatches[fSelected]->SetBevelOuter(bvLowered);
  fSelected = AIndex;
  fSwatches[AIndex]->SetBevelOuter(bvRaised);
  fColor = fSwatches[AIndex]->Color();
}

const std::array<TColor, TZvColorDialogForm::kBasicCount>& TColorDialog::BasicColors() { return kBasic; }

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) { fCustomColors.fill(clWhite); }

int TColorDialog::ShowDialogForm(TForm* AForm, HWND) { return AForm->ShowModal(); }

// The form works on its own copy of the colour, so fColor changes only when the dialog ends with
// OK.
bool TColorDialog::Execute(HWND AParentWnd) {
  auto form = std::make_unique<TZvColorDialogForm>(nullptr, fColor, fCustomColors);
  if (ShowDialogForm(form.get(), AParentWnd) != mrOk) return false;
  fColor = form->SelectedColor();
  return true;
}

// File dialogs, the folder browser and the find dialog.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ComCtrls.h"

namespace {

namespace fs = std::filesystem;

// Guards both lists below. Answers are used up from the front; calls are kept in the order they
// were made until Reset.
std::mutex gScriptLock;
std::vector<ZvFileDialogScript::TAnswer> gAnswers;
std::vector<ZvFileDialogScript::TCall> gCalls;

// The error_code form is used so that a missing or unreadable path gives false and not an
// exception.
bool IsDir(const UnicodeString& APath) {
  std::error_code ec;
  return !APath.empty() && fs::is_directory(fs::path(U8(APath)), ec);
}

// True only for regular files: a folder of that name does not count as an existing file.
bool IsFile(const UnicodeString& APath) {
  std::error_code ec;
  return !APath.empty() && fs::is_regular_file(fs::path(U8(APath)), ec);
}

// An empty text stays empty, as a slash added to it would turn "no folder" into the root.
UnicodeString WithSlash(const UnicodeString& AFolder) {
  return AFolder.empty() || AFolder.back() == u'/' ? AFolder : AFolder + u"/";
}

// "*" and "?" over the name, letters of either case alike ("VÝPIS*" takes
// "výpis.sta" as "*.STA" takes "a.sta").
bool MaskMatches(StringView AMask, StringView AName) {
  // starM is the place of the last "*" in the mask and starN where its match began. On a mismatch
  // the star takes one more character and matching resumes behind it. For "*.sta" and "a.b.sta"
  // the first dot fails at "b", the star grows to "a.b", and the rest fits. Going back to the last
  // star alone is enough.
  size_t m = 0, n = 0, starM = StringView::npos, starN = 0;
  while (n < AName.size()) {
    if (m < AMask.size() && (AMask[m] == u'?' || CharUpper(AMask[m]) == CharUpper(AName[n]))) {
      ++m, ++n;
    } else if (m < AMask.size() && AMask[m] == u'*') {
      starM = m++, starN = n;
    } else if (starM != StringView::npos) {
      m = starM + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (m < AMask.size() && AMask[m] == u'*') ++m;
  return m == AMask.size();
}

// Empty fields are kept, so positions stay meaningful: "a||b" gives "a", "" and "b". An empty text
// gives one empty field, hence the result is never empty.
std::vector<UnicodeString> Split(const UnicodeString& AText, char16_t ASep) {
  std::vector<UnicodeString> r;
  size_t start = 0;
  for (;;) {
    size_t p = AText.find(ASep, start);
    r.push_back(AText.substr(start, p == UnicodeString::npos ? UnicodeString::npos : p - start));
    if (p == UnicodeString::npos) return r;
    start = p + 1;
  }
}

// AParent is both owner and parent of the new control, so it is freed with the form and callers
// may drop the pointer.
template <class T>
T* Place(TWinControl* AParent, int ALeft, int ATop, int AWidth, int AHeight) {
  auto* c = new T(AParent);
  c->SetParent(AParent);
  c->SetBounds(ALeft, ATop, AWidth, AHeight);
  return c;
}

TLabel* PlaceLabel(TWinControl* AParent, int ALeft, int ATop, int AWidth, const UnicodeString& ACaption) {
  auto* l = Place<TLabel>(AParent, ALeft, ATop, AWidth, 16);
  l->SetCaption(ACaption);
  return l;
}

// OK (running AConfirm) and Cancel at the bottom right.
void PlaceButtons(TForm* AForm, int ATop, std::function<void()> AConfirm) {
  // A button is 75 wide with 8 to its right, which makes the 83 per button.
  int w = AForm->ClientWidth();
  auto* ok = Place<TButton>(AForm, w - 2 * 83, ATop, 75, 25);
  ok->SetCaption(u"OK");
  ok->SetDefault(true);
  ok->SetName(u"OkButton");
  // OK has no modal result of its own: AConfirm decides, and after a refusal the form stays open.
  // The function is copied into the handler because it is called long after this one has returned.
  ok->OnClick = [AConfirm](TObject*) { AConfirm(); };
  auto* cancel = Place<TButton>(AForm, w - 83, ATop, 75, 25);
  cancel->SetCaption(u"Storno");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  cancel->SetName(u"CancelButton");
}

}  // namespace

// An option's number is its bit: one with the number 3 sets the value 8. Confirm tests the flags
// by the same rule, so both sides depend on the order of the enumeration.
DWORD ZvOpenOptionBits(TOpenOptions AOptions) {
  DWORD r = 0;
  for (int i = ofReadOnly; i <= ofForceShowHidden; ++i)
    if (AOptions.Contains(static_cast<TOpenOption>(i))) r |= DWORD(1) << i;
  return r;
}

// AFilterIndex counts from 1; 0 leaves the dialog's file type as it is.
void ZvFileDialogScript::PushName(const UnicodeString& AName, int AFilterIndex) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gAnswers.push_back({akName, AName, AFilterIndex});
}

void ZvFileDialogScript::PushFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gAnswers.push_back({akFolder, AFolder, 0});
}

void ZvFileDialogScript::PushCancel() {
  std::lock_guard<std::mutex> g(gScriptLock);
  gAnswers.push_back({akCancel, u"", 0});
}

// Returns a copy, which later dialogs do not change.
std::vector<ZvFileDialogScript::TCall> ZvFileDialogScript::Calls() {
  std::lock_guard<std::mutex> g(gScriptLock);
  return gCalls;
}

void ZvFileDialogScript::Reset() {
  std::lock_guard<std::mutex> g(gScriptLock);
  gAnswers.clear();
  gCalls.clear();
}

// Takes the oldest answer out of the queue. When there is none it returns false and leaves AAnswer
// alone.
bool ZvFileDialogScript::Next(TAnswer& AAnswer) {
  std::lock_guard<std::mutex> g(gScriptLock);
  if (gAnswers.empty()) return false;
  AAnswer = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return true;
}

void ZvFileDialogScript::Record(const TCall& ACall) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gCalls.push_back(ACall);
}

// A refusal belongs to the call recorded last, so Record must run before the form is shown. With
// no call recorded the text is dropped.
void ZvFileDialogScript::AddRefusal(const UnicodeString& AText) {
  std::lock_guard<std::mutex> g(gScriptLock);
  if (!gCalls.empty()) gCalls.back().Refusals.push_back(AText);
}

// Feeds answers to the form until one of them closes it. A refused name leaves the modal result at
// mrNone, and the next answer is tried, as a user would type again.
void TZvScriptedDialogForm::AnswerFromScript() {
  ZvFileDialogScript::TAnswer a;
  while (ModalResult() == mrNone) {
    // With the queue used up a default answer is applied. The loop ends only if Apply closes the
    // form for it, so the default kind must be one that does.
    if (!ZvFileDialogScript::Next(a)) a = {};
    Apply(a);
  }
}

// The form stays open; the text goes to the label for the user and to the log of calls. The label
// is tested because a form need not have one.
void TZvScriptedDialogForm::Refuse(const UnicodeString& AText) {
  fRefusal = AText;
  if (fRefusalLabel) fRefusalLabel->SetCaption(AText);
  ZvFileDialogScript::AddRefusal(AText);
}

// The form keeps working on the caller's record through fData, and Confirm puts the result there,
// so the record must outlive the form.
TZvFileDialogForm::TZvFileDialogForm(TComponent* AOwner, OPENFILENAMEW& AData) : TZvScriptedDialogForm(AOwner), fData(AData) {
  SetCaption(!AData.lpstrTitle.empty() ? AData.lpstrTitle : AData.Save ? u"Uložit jako" : u"Otevřít");
  SetBorderStyle(bsDialog);
  SetClientSize(420, 300);
  PlaceLabel(this, 8, 11, 60, u"Složka:");
  fFolderLine = Place<TEdit>(this, 70, 8, 342, 21);
  fFolderLine->SetReadOnly(true);
  fEntries = Place<TListBox>(this, 8, 36, 404, 160);
  fEntries->OnDblClick = [this](TObject*) { TakeEntry(); };
  fEntries->OnClick = [this](TObject*) {
    int i = fEntries->ItemIndex();
    // One click copies only files to the name field. Folders are listed with a slash at the end
    // and wait for a double click or Enter.
    if (i >= 0 && fEntries->Items()->Strings(i).back() != u'/') fName->SetText(fEntries->Items()->Strings(i));
  };
  PlaceLabel(this, 8, 207, 80, u"Název souboru:");
  fName = Place<TEdit>(this, 100, 204, 312, 21);
  fName->SetText(AData.lpstrFile);
  PlaceLabel(this, 8, 234, 80, u"Typ souboru:");
  fFilterCombo = Place<TComboBox>(this, 100, 231, 312, 21);
  fFilterCombo->SetStyle(csDropDownList);
  std::vector<UnicodeString> fields = Split(AData.lpstrFilter, u'|');
  // The filter is a run of pairs, text then masks: "Text|*.txt|All|*.*" makes two entries. A last
  // text without its masks is left out.
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    fFilterCombo->Items()->Add(fields[i]);
    fMasks.push_back(fields[i + 1]);
  }
  // At least one type is always present. The clamp below relies on it, as its upper bound may not
  // be less than 1.
  if (fMasks.empty()) {
    fFilterCombo->Items()->Add(u"*.*");
    fMasks.push_back(u"*.*");
  }
  // The record counts types from 1 and the combo box from 0. With two types, an index of 0 becomes
  // 1 and 9 becomes 2.
  int index = std::clamp(AData.nFilterIndex, 1, static_cast<int>(fMasks.size()));
  fFilterCombo->SetItemIndex(index - 1);
  fFilterCombo->OnChange = [this](TObject*) {
    // Choosing a type ends a filter typed as a name, which would otherwise go on hiding it in
    // CurrentMasks.
    fTypedMasks.clear();
    FillEntries();
  };
  fRefusalLabel = PlaceLabel(this, 8, 272, 240, u"");
  fRefusalLabel->Font().SetColor(clMaroon);
  // Enter in the list takes the entry it stands on, as a double click does:
  // a folder moved to with the arrows opens, where OK went on with the name
  // of a file passed on the way (or with none).
  PlaceButtons(this, 265, [this] {
    if (ActiveControl() == fEntries && fEntries->ItemIndex() >= 0)
      TakeEntry();
    else
      Confirm();
  });
  // A folder that does not exist shows the working folder.
  UnicodeString start = AData.lpstrInitialDir;
  if (!IsDir(start)) {
    std::error_code ec;
    start = U16(fs::current_path(ec).string());
  }
  SetFolder(start);
  // What the user types at once is the name, as the proposed name stands
  // there: the read-only folder line first in the order took the keys.
  SetActiveControl(fName);
}

// Folders and "../" go through Confirm like a typed name, which opens them instead of closing the
// dialog.
void TZvFileDialogForm::TakeEntry() {
  int i = fEntries->ItemIndex();
  if (i < 0) return;
  fName->SetText(fEntries->Items()->Strings(i));
  Confirm();
}

// Masks typed by the user win over the chosen file type.
UnicodeString TZvFileDialogForm::CurrentMasks() const {
  if (!fTypedMasks.empty()) return fTypedMasks;
  int i = fFilterCombo->ItemIndex();
  return i >= 0 && i < static_cast<int>(fMasks.size()) ? fMasks[static_cast<size_t>(i)] : u"*.*";
}

// fFolder is kept with its slash at the end, and Confirm counts on that when it appends a name or
// cuts off the last part.
void TZvFileDialogForm::SetFolder(const UnicodeString& AFolder) {
  fFolder = WithSlash(AFolder);
  fFolderLine->SetText(fFolder);
  FillEntries();
}

void TZvFileDialogForm::FillEntries() {
  std::vector<UnicodeString> folders, files;
  // The root has nothing above it, so it gets no "../".
  if (fFolder != u"/") folders.push_back(u"../");
  std::vector<UnicodeString> masks = Split(CurrentMasks(), u';');
  std::error_code ec;
  // An unreadable folder, or an error on the way, ends the listing quietly with what was found so
  // far.
  for (fs::directory_iterator it(fs::path(U8(fFolder)), ec), end; !ec && it != end; it.increment(ec)) {
    UnicodeString name = U16(it->path().filename().string());
    // Names that begin with a dot are not shown, neither files nor folders.
    if (name.empty() || name[0] == u'.') continue;
    std::error_code e2;
    if (it->is_directory(e2)) {
      folders.push_back(name + u"/");
    } else if (std::any_of(masks.begin(), masks.end(), [&](const UnicodeString& m) {
                 // "*.*" stands for every file. Taken as a mask it would miss names without a dot,
                 // such as "README".
                 return m == u"*.*" || MaskMatches(m, name);
               })) {
      files.push_back(name);
    }
  }
  // Sorting starts behind "../" so that it stays at the top.
  std::sort(folders.begin() + (fFolder != u"/" ? 1 : 0), folders.end());
  std::sort(files.begin(), files.end());
  fEntries->Items()->Clear();
  for (auto& f : folders) fEntries->Items()->Add(f);
  for (auto& f : files) fEntries->Items()->Add(f);
}

// Decides what the typed text is, in this order: the parent folder, a folder, a filter, and only
// then a file name, which has to pass the checks before it closes the dialog. Text taken as a
// folder or a filter only changes the list.
void TZvFileDialogForm::Confirm() {
  UnicodeString name = fName->Text();
  if (name.empty()) return;
  // A name that begins with a slash is a whole path; others are taken within the folder shown.
  UnicodeString full = name[0] == u'/' ? name : fFolder + name;
  if (name == u".." || name == u"../") {
    // Without its last slash "/a/b/" is "/a/b", cut at the remaining one to "/a". From "/a/" the
    // cut would leave nothing, so p == 0 gives the root, and the root stays where it is.
    UnicodeString f = fFolder.substr(0, fFolder.size() - 1);
    size_t p = f.rfind(u'/');
    SetFolder(p == UnicodeString::npos || p == 0 ? UnicodeString(u"/") : f.substr(0, p));
    fName->SetText(u"");
    return;
  }
  if (IsDir(full)) {
    // Resolves parts such as "x/.." by text alone, so the folder line shows the plain path.
    SetFolder(U16(fs::path(U8(full)).lexically_normal().string()));
    fName->SetText(u"");
    return;
  }
  // A name with "*" or "?" is a filter, no file: the list shows what it
  // matches (in the folder typed before it, if any) until another type of
  // file is chosen. Taken as a name, it came back as the chosen file, and a
  // save created a file of that name.
  const size_t nameAt = full.rfind(u'/') + 1;
  if (full.find_first_of(u"*?", nameAt) != UnicodeString::npos) {
    const UnicodeString folder = full.substr(0, nameAt);
    if (!IsDir(folder)) {
      Refuse(Format(SZvInvalidFolderPath, {folder}));
      return;
    }
    // Set before SetFolder, which fills the list at once and asks CurrentMasks for the filter.
    // Several masks may be typed with semicolons between them, as FillEntries splits them.
    fTypedMasks = full.substr(nameAt);
    SetFolder(U16(fs::path(U8(folder)).lexically_normal().string()));
    fName->SetText(fTypedMasks);
    fName->SelectAll();
    return;
  }
  // The path ends in a slash but no such folder exists, and it cannot name a file either.
  if (full.back() == u'/') {
    Refuse(Format(SZvInvalidFolderPath, {full}));
    return;
  }
  // The default extension joins a name without one.
  size_t slash = full.rfind(u'/');
  // Only the part behind the last slash is searched for a dot: "/a.b/list" still gets the
  // extension, "list.old" keeps its own.
  if (!fData.lpstrDefExt.empty() && full.find(u'.', slash + 1) == UnicodeString::npos)
    full += u"." + fData.lpstrDefExt;
  UnicodeString folder = full.substr(0, slash + 1);
  if ((fData.Flags & (DWORD(1) << ofPathMustExist)) && !IsDir(folder)) {
    Refuse(Format(SZvInvalidFolderPath, {folder}));
    return;
  }
  // Tested after the extension was added, so it is the file that would really be opened that must
  // exist.
  if ((fData.Flags & (DWORD(1) << ofFileMustExist)) && !IsFile(full)) {
    Refuse(Format(u"Soubor %s nebyl nalezen.", {full}));
    return;
  }
  // An existing file is overwritten only once the user confirmed it twice.
  if (fData.Save && (fData.Flags & (DWORD(1) << ofOverwritePrompt)) && IsFile(full) && fOverwriteAsked != full) {
    fOverwriteAsked = full;
    Refuse(Format(u"Soubor %s již existuje. Opětovným potvrzením jej přepíšete.", {full}));
    return;
  }
  // The record is written only here, after all the checks, so a refused or cancelled dialog leaves
  // it as it came.
  fData.lpstrFile = full;
  fData.nFilterIndex = fFilterCombo->ItemIndex() + 1;
  SetModalResult(mrOk);
}

// Plays a scripted answer as the user's actions: the fields are set and Confirm judges them. A
// folder answer only moves the list and leaves the dialog open for the next one.
void TZvFileDialogForm::Apply(const ZvFileDialogScript::TAnswer& AAnswer) {
  switch (AAnswer.Kind) {
    case ZvFileDialogScript::akCancel:
      SetModalResult(mrCancel);
      return;
    case ZvFileDialogScript::akFolder:
      if (IsDir(AAnswer.Text))
        SetFolder(AAnswer.Text);
      else
        Refuse(Format(SZvInvalidFolderPath, {AAnswer.Text}));
      return;
    case ZvFileDialogScript::akName:
      if (AAnswer.FilterIndex > 0 && AAnswer.FilterIndex <= fFilterCombo->Items()->Count()) {
        fFilterCombo->SetItemIndex(AAnswer.FilterIndex - 1);
        // Setting the index from code does not raise OnChange, so the list is filled again here.
        FillEntries();
      }
      fName->SetText(AAnswer.Text);
      Confirm();
      return;
  }
}

TZvBrowseFolderForm::TZvBrowseFolderForm(TComponent* AOwner, const UnicodeString& ACaption,
                                         const UnicodeString& AStart, UINT AFlags, const UnicodeString& ARoot)
    : TZvScriptedDialogForm(AOwner), fFlags(AFlags) {
  SetCaption(u"Vyhledat složku");
  SetBorderStyle(bsDialog);
  SetClientSize(320, 360);
  auto* prompt = PlaceLabel(this, 8, 8, 304, ACaption);
  prompt->SetName(u"PromptLabel");
  fTree = Place<TTreeView>(this, 8, 30, 304, 230);
  // Folders are read from the disk only when their node is selected. The handler writes to fPath,
  // so nothing may be selected before that field is created below.
  fTree->OnChange = [this](TObject*) {
    if (TTreeNode* n = fTree->Selected()) {
      LoadChildren(n);
      fPath->SetText(NodePath(n));
    }
  };
  int y = 268;
  if (AFlags & BIF_EDITBOX) {
    PlaceLabel(this, 8, y + 3, 50, u"Složka:");
    fPath = Place<TEdit>(this, 60, y, 252, 21);
    y += 28;
  } else {
    // The field exists even when it is not wanted, so the code that writes the path needs no test.
    // Confirm ignores its text while it is hidden.
    fPath = Place<TEdit>(this, 60, y, 0, 0);
    fPath->SetVisible(false);
  }
  fRefusalLabel = PlaceLabel(this, 8, y, 304, u"");
  fRefusalLabel->Font().SetColor(clMaroon);
  PlaceButtons(this, 327, [this] { Confirm(); });
  // The tree starts at the root; the start folder's chain is opened and
  // the folder selected when it exists.
  UnicodeString rootPath = ARoot;
  while (rootPath.size() > 1 && rootPath.back() == u'/') rootPath.pop_back();
  TTreeNode* root = AddFolderNode(nullptr, rootPath);
  LoadChildren(root);
  root->Expand(false);
  UnicodeString start = AStart;
  while (start.size() > 1 && start.back() == u'/') start.pop_back();
  // Compared with the slash included, so that with the root "/data" a start in "/data2" is not
  // taken to lie inside it.
  UnicodeString prefix = WithSlash(rootPath);
  if (IsDir(start) && (start == rootPath || start.compare(0, prefix.size(), prefix) == 0)) {
    TTreeNode* node = root;
    // Walks down one folder name at a time: with the root "/data", "/data/x/y" gives "x" and "y".
    // When start is the root itself it is shorter than the prefix, and the minimum keeps substr
    // within its length.
    for (const UnicodeString& part : Split(start.substr(std::min(prefix.size(), start.size())), u'/')) {
      if (part.empty()) continue;
      TTreeNode* next = nullptr;
      for (int i = 0; i < node->Count() && !next; ++i)
        if (node->Item(i)->Text() == part) next = node->Item(i);
      // A part that is not in the tree, such as a folder whose name starts with a dot, ends the
      // walk, and the deepest folder found is selected.
      if (!next) break;
      node = next;
      // The children must be loaded before the next part can be looked up among them.
      LoadChildren(node);
      if (node->Parent()) node->Parent()->Expand(false);
    }
    fTree->SetSelected(node);
    fPath->SetText(NodePath(node));
  }
  // The tree takes the keys and the wheel from the start.
  SetActiveControl(fTree);
}

// Each node's Data points at its full path, owned by fPaths. The strings are allocated one by one,
// so these pointers stay valid when the vector grows. The root's name is already a whole path.
TTreeNode* TZvBrowseFolderForm::AddFolderNode(TTreeNode* AParent, const UnicodeString& AName) {
  TTreeNode* n = fTree->Items()->AddChild(AParent, AName);
  fPaths.push_back(std::make_unique<UnicodeString>(AParent ? WithSlash(NodePath(AParent)) + AName : AName));
  n->SetData(fPaths.back().get());
  return n;
}

// Gives an empty text for no node, which callers take as "nothing selected".
UnicodeString TZvBrowseFolderForm::NodePath(const TTreeNode* ANode) const {
  return ANode && ANode->Data() ? *static_cast<const UnicodeString*>(ANode->Data()) : UnicodeString();
}

void TZvBrowseFolderForm::LoadChildren(TTreeNode* ANode) {
  // A node that has its children is not read again, which also keeps them from being added twice.
  if (ANode->HasChildren()) return;
  std::vector<UnicodeString> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(U8(NodePath(ANode))), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    UnicodeString name = U16(it->path().filename().string());
    if (!name.empty() && name[0] != u'.' && it->is_directory(e2)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // Holds back the redrawing of the tree until all the new nodes are in.
  fTree->Items()->BeginUpdate();
  for (auto& n : names) AddFolderNode(ANode, n);
  fTree->Items()->EndUpdate();
}

UnicodeString TZvBrowseFolderForm::SelectedFolder() const { return NodePath(fTree->Selected()); }

void TZvBrowseFolderForm::Confirm() {
  // Text in a visible field wins over the selection in the tree. If both are empty, the dialog
  // simply stays open.
  UnicodeString path = fPath->Visible() && !fPath->Text().empty() ? fPath->Text() : SelectedFolder();
  if (path.empty()) return;
  // A typed name is taken within the selected folder (the tree's root when
  // none is), as the tree shows it; the answer is always a whole path, never
  // one read against the program's working folder.
  if (path[0] != u'/') {
    UnicodeString base = SelectedFolder();
    if (base.empty()) base = fTree->Items()->GetFirstNode() ? NodePath(fTree->Items()->GetFirstNode()) : UnicodeString(u"/");
    // With "/data" selected, "x/../y" becomes "/data/x/../y" here and "/data/y" after the next
    // step.
    path = WithSlash(base) + path;
  }
  path = U16(fs::path(U8(path)).lexically_normal().string());
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  // Without BIF_VALIDATE a folder that does not exist is accepted, and the caller has to deal with
  // it.
  if ((fFlags & BIF_VALIDATE) && !IsDir(path)) {
    Refuse(Format(SZvInvalidFolderPath, {path}));
    return;
  }
  fChosen = path;
  SetModalResult(mrOk);
}

void TZvBrowseFolderForm::Apply(const ZvFileDialogScript::TAnswer& AAnswer) {
  if (AAnswer.Kind == ZvFileDialogScript::akCancel) {
    SetModalResult(mrCancel);
    return;
  }
  fPath->SetText(AAnswer.Text);
  Confirm();
}

bool TCommonDialog::Execute() { return Execute(HWND(0)); }

// Shows the form that CreateDialogForm makes for the record and returns true for OK. The call is
// recorded before the form exists, so that refusals are noted under this call. The form is freed
// on return and after an exception; what counts has to be in the record by then.
bool TCommonDialog::TaskModalDialog(TZvDialogDataHeader& ADialogData) {
  RecordCall(ADialogData);
  std::unique_ptr<TZvScriptedDialogForm> form(CreateDialogForm(ADialogData));
  // The owner's form stays the form's popup parent while it is shown.
  if (ADialogData.hwndOwner)
    if (TWinControl* c = TWinControl::FindControl(ADialogData.hwndOwner))
      if (TCustomForm* f = GetParentForm(c)) form->SetPopupParent(f);
  // Asking for the handle creates the window before the form is shown, so fHandle is valid for as
  // long as the dialog runs. It is cleared on both ways out, because the form is freed right
  // after.
  fHandle = form->Handle();
  int r = mrCancel;
  try {
    r = form->ShowModal();
  } catch (...) {
    fHandle = 0;
    throw;
  }
  fHandle = 0;
  return r == mrOk;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TOpenDialog::Execute(HWND AParentWnd) {
  OPENFILENAMEW data;
  data.hwndOwner = AParentWnd;
  data.lpstrFilter = fFilter;
  data.nFilterIndex = fFilterIndex;
  data.lpstrFile = fFileName;
  data.lpstrInitialDir = fInitialDir;
  data.lpstrTitle = fTitle;
  data.lpstrDefExt = fDefaultExt;
  data.Flags = ZvOpenOptionBits(fOptions);
  data.Save = IsSaveDialog();
  if (!TaskModalDialog(data)) return false;
  // The record holds the result only after OK, so after a cancel the properties keep their old
  // values.
  fFileName = data.lpstrFile;
  fFilterIndex = data.nFilterIndex;
  return true;
}

TZvScriptedDialogForm* TOpenDialog::CreateDialogForm(TZvDialogDataHeader& ADialogData) {
  // The cast relies on Execute of this class passing an OPENFILENAMEW. A class that passes another
  // record has to replace this method and RecordCall together.
  return new TZvFileDialogForm(nullptr, static_cast<OPENFILENAMEW&>(ADialogData));
}

void TOpenDialog::RecordCall(TZvDialogDataHeader& ADialogData) {
  auto& d = static_cast<OPENFILENAMEW&>(ADialogData);
  ZvFileDialogScript::Record(
      {ClassName(), d.lpstrTitle, d.lpstrFilter, d.lpstrInitialDir, d.lpstrFile, d.nFilterIndex, d.Flags, d.hwndOwner, {}});
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) { SetFilter(SZvPictureFilter); }
TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TSaveDialog(AOwner) { SetFilter(SZvPictureFilter); }

// AFolder is both the folder to start in and the answer, and it changes only when the dialog ends
// with OK. The call is recorded before the form is built, as in TaskModalDialog.
bool ZvBrowseForFolder(const UnicodeString& ACaption, UnicodeString& AFolder, HWND AOwner, UINT AFlags) {
  ZvFileDialogScript::Record({u"ZvBrowseForFolder", ACaption, u"", AFolder, u"", 0, AFlags, AOwner, {}});
  TZvBrowseFolderForm form(nullptr, ACaption, AFolder, AFlags);
  if (AOwner)
    if (TWinControl* c = TWinControl::FindControl(AOwner))
      if (TCustomForm* f = GetParentForm(c)) form.SetPopupParent(f);
  // Centred on the main form's monitor: the main form's centre, else the screen's.
  TRect area = Screen()->WorkAreaRect();
  if (TCustomForm* main = Application()->MainForm())
    area = Rect(main->Left(), main->Top(), main->Left() + main->Width(), main->Top() + main->Height());
  // The sum of two opposite edges, less the form's size, halved: a main form from 100 to 900 and a
  // dialog 320 wide give (1000 - 320) / 2 = 340.
  form.SetBounds((area.Left + area.Right - form.Width()) / 2, (area.Top + area.Bottom - form.Height()) / 2,
                 form.Width(), form.Height());
  if (form.ShowModal() != mrOk) return false;
  AFolder = form.Chosen();
  return true;
}

TZvFindDialogForm::TZvFindDialogForm(TComponent* AOwner, TFindDialog* ADialog) : TForm(AOwner), fDialog(ADialog) {
  SetCaption(u"Najít");
  SetBorderStyle(bsDialog);
  SetClientSize(360, 92);
  PlaceLabel(this, 8, 11, 40, u"Najít:");
  fFind = Place<TEdit>(this, 50, 8, 214, 21);
  fFind->SetText(ADialog->FindText());
  // Writes the field directly. SetFindText would set the edit's text again from within its own
  // change event.
  fFind->OnChange = [this](TObject*) { fDialog->fFindText = fFind->Text(); };
  fMatchCase = Place<TCheckBox>(this, 8, 40, 200, 17);
  fMatchCase->SetCaption(u"Rozlišovat malá a velká písmena");
  fMatchCase->SetChecked(ADialog->Options().Contains(frMatchCase));
  fWholeWord = Place<TCheckBox>(this, 8, 62, 200, 17);
  fWholeWord->SetCaption(u"Pouze celá slova");
  fWholeWord->SetChecked(ADialog->Options().Contains(frWholeWord));
  fFindNext = Place<TButton>(this, 272, 7, 80, 25);
  fFindNext->SetCaption(u"Najít další");
  fFindNext->SetDefault(true);
  fFindNext->OnClick = [this](TObject*) { FindNext(); };
  auto* cancel = Place<TButton>(this, 272, 38, 80, 25);
  cancel->SetCaption(u"Zavřít");
  cancel->SetCancel(true);
  // Closes through the dialog component and not the form, so that OnClose is raised.
  cancel->OnClick = [this](TObject*) { fDialog->CloseDialog(); };
}

// Reads the check boxes into the options before OnFind is raised, so the handler sees the current
// choice. The form stays open for the next search.
void TZvFindDialogForm::FindNext() {
  TFindOptions o = fDialog->Options();
  o.Include(frFindNext);
  fMatchCase->Checked() ? o.Include(frMatchCase) : o.Exclude(frMatchCase);
  fWholeWord->Checked() ? o.Include(frWholeWord) : o.Exclude(frWholeWord);
  fDialog->SetOptions(o);
  if (fDialog->OnFind) fDialog->OnFind(fDialog);
}

void TZvFindDialogForm::WndProc(TMessage& Message) {
  // The window's own end is never the hook's to swallow.
  bool lifecycle = Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY || Message.Msg == WM_CREATE ||
                   Message.Msg == WM_NCCREATE;
  // A hook that returns true has used the message up, and the form does not see it.
  if (fDialog && !lifecycle && fDialog->MessageHook(Message)) return;
  TForm::WndProc(Message);
}

TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

// In this destructor the virtual MessageHook is already the one of this class. A descendant whose
// hook must see the closing has to call DestroyDialogWindow in its own destructor; the call here
// then finds no form.
TFindDialog::~TFindDialog() { DestroyDialogWindow(); }

void TFindDialog::SetFindText(const UnicodeString& v) {
  fFindText = v;
  if (fForm) fForm->FindEdit()->SetText(v);
}

// Shows the form and returns at once, without waiting for a search. The form is made on the first
// call and reused, so its check boxes keep their state from one showing to the next.
bool TFindDialog::Execute(HWND AParentWnd) {
  if (!fForm) fForm = new TZvFindDialogForm(nullptr, this);
  fOwnerWnd = AParentWnd;
  TCustomForm* owner = nullptr;
  if (AParentWnd)
    if (TWinControl* c = TWinControl::FindControl(AParentWnd)) owner = GetParentForm(c);
  // Set on each showing, also to null, so that a form from an earlier call does not remain the
  // popup parent.
  fForm->SetPopupParent(owner);
  fForm->Show();
  fHandle = fForm->Handle();
  return true;
}

void TFindDialog::CloseDialog() {
  // Returns for a dialog that is not shown, so OnClose is raised once per closing and calling this
  // again is harmless.
  if (!fForm || !fForm->Visible()) return;
  fForm->Hide();
  if (OnClose) OnClose(this);
}

bool TFindDialog::MessageHook(TMessage&) { return false; }

void TFindDialog::DestroyDialogWindow() {
  // A shown dialog closes first (its window's messages and OnClose still
  // reach the hook of the class destroying it); then the form goes.
  CloseDialog();
  // The members are cleared before the delete, so code reached while the form is going finds no
  // form and does not use or free it a second time.
  TZvFindDialogForm* f = fForm;
  fForm = nullptr;
  fHandle = 0;
  delete f;
}
