/*
 * Turns recorded persist calls into readable captions and shows the SQL and parameters behind one
 * call. The area and the detail form each keep their own class descriptor and method decoder and
 * reuse them from call to call. Both first decode the method text, then open the recorded class,
 * and only then look up the action by its code. The action helpers and the editor factory are also
 * used by the application-server area.
 */
#include "rProfilerPSAWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iProfilerMethodStatistics.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"
#include "uZvSynEdit.h"

// Reads from a descriptor that the caller has already opened for the right class. Object and class
// actions are looked up separately, so the flag must come from the same decoded method as the
// code.
UnicodeString ZvProfilerActionName(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode) {
  return AObjectAction ? ADesc.GetCmdObjectActionName(ACode) : ADesc.GetCmdClassActionName(ACode);
}

UnicodeString ZvProfilerActionSQL(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode) {
  return AObjectAction ? ADesc.GetCmdObjectAction(ACode) : ADesc.GetCmdClassAction(ACode);
}

// Turns "A=1", code 30, "B=x=y" into "A:", "1", the rule, "B:" and "x=y", each on its own line.
UnicodeString ZvProfilerFormatParams(const UnicodeString& AParams) {
  TStringList entries;
  ZRLString::Split(AParams, u"\x1E", &entries);
  UnicodeString text;
  for (int i = 0; i < entries.Count(); ++i) {
    const UnicodeString& e = entries.GetRef(i);
    // Only the first "=" separates name from value, so a value may contain more of them. An entry
    // without "=" becomes a name with an empty value.
    const size_t eq = e.find(u'=');
    const UnicodeString name = eq == UnicodeString::npos ? e : e.substr(0, eq);
    const UnicodeString value = eq == UnicodeString::npos ? UnicodeString() : e.substr(eq + 1);
    text += name + u":\r\n" + value;
    // The rule is added only when another entry follows, so the text does not end with one.
    if (i + 1 < entries.Count()) text += u"\r\n" + UnicodeString(80, u'-') + u"\r\n";
  }
  return text;
}

// The editor belongs to AOwner, which frees it; callers keep a plain pointer and must not delete
// it. A negative AFontHeight sets the character height rather than the cell height.
TZvSynEdit* ZvProfilerNewSQLEditor(TComponent* AOwner, TWinControl* AParent, int AFontHeight) {
  auto* editor = new TZvSynEdit(AOwner);
  editor->SetName(u"synText");
  editor->SetParent(AParent);
  editor->SetAlign(alClient);
  editor->Font().SetName(u"Courier New");
  editor->Font().SetHeight(AFontHeight);
  editor->Gutter().SetShowLineNumbers(true);
  editor->Gutter().Font().SetName(u"Courier New");
  editor->Gutter().Font().SetHeight(-11);
  editor->SetBorderStyle(TFormBorderStyle::bsNone);
  return editor;
}

// The form owns the controls created here, so the raw pointer members need no cleanup in the
// destructor.
TZvProfilerPSAAreaForm::TZvProfilerPSAAreaForm(TComponent* AOwner) : TZvProfilerAreaForm(AOwner) {
  pnBottom = new TZvPanel(this);
  pnBottom->SetName(u"pnBottom");
  pnBottom->SetCaption(u"");
  pnBottom->SetParent(pnFrame);
  pnBottom->SetAlign(alClient);
  synSQL = new TZvSynSQLSyn(this);
  synText = ZvProfilerNewSQLEditor(this, pnBottom, -13);
  synText->SetHighlighter(synSQL);
  cbxWordWrap = new TZvCheckBox(this);
  cbxWordWrap->SetName(u"cbxWordWrap");
  cbxWordWrap->SetParent(pnBottom);
  cbxWordWrap->SetAlign(alBottom);
  cbxWordWrap->SetHeight(17);
  cbxWordWrap->SetCaption(u"Zalamování řádků");
  cbxWordWrap->SetChecked(false);
  // Bound after the initial SetChecked, so the handler cannot run while the form is still being
  // built.
  cbxWordWrap->OnClick =
      TZvNotifyEvent::Bind<TZvProfilerPSAAreaForm, &TZvProfilerPSAAreaForm::cbxWordWrapClick>(this);
}

TZvProfilerPSAAreaForm::~TZvProfilerPSAAreaForm() = default;

// Must run before the first DoUpdateData, which uses both objects without testing them.
void TZvProfilerPSAAreaForm::InitializeForm() {
  TZvProfilerAreaForm::InitializeForm();
  fDesc = std::make_unique<TZvPersistSQLClassDescriptor>(AppContext());
  fMethodDecoder = MakeObj<TZvPSAMethodDecoder>();
}

TWinControl* TZvProfilerPSAAreaForm::GetFocusControl() { return synText; }

// Builds the whole text in a local variable and hands it to the editor once. A method that cannot
// be decoded gives an empty text.
void TZvProfilerPSAAreaForm::DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) {
  TZvProfilerAreaForm::DoUpdateData(AStatistics);
  const IRef<IZvProfilerMathodCallData> call = AStatistics->GetMethodCallData();
  UnicodeString text;
  if (fMethodDecoder->Decode(call->GetMethod())) {
    // An action the class lacks raises here, before the editor changes.
    if (ZvProfilerOpenDescriptor(*fDesc, call->GetClass()))
      text = ZvProfilerActionSQL(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode());
    // The decoder still holds the result of the Decode above. Parameters are shown even when the
    // class could not be opened and there is no SQL.
    const UnicodeString params = fMethodDecoder->GetParams();
    if (!params.empty()) {
      // The placeholder stands for a statement the caller passes as a
      // parameter: the parameter alone shows it.
      if (SameText(Trim(text), u"{SQL}")) text.clear();
      // The line break is needed only after a statement; with the placeholder cleared, the
      // parameters start on the first line.
      if (!text.empty()) text += u"\r\n";
      text += ZvProfilerFormatParams(params);
    }
  }
  // Also runs with an empty text, so the SQL of the previously shown call does not stay behind.
  synText->SetText(text);
}

void TZvProfilerPSAAreaForm::cbxWordWrapClick(TObject*) {
  const bool wrap = cbxWordWrap->Checked();
  synText->SetWordWrap(wrap);
  // Through none, so the editor lays its bars out anew.
  synText->SetScrollBars(ssNone);
  // Wrapped lines never run past the right edge, so only the vertical bar is needed.
  synText->SetScrollBars(wrap ? ssVertical : ssBoth);
}

TZvProfilerAreaPSA::TZvProfilerAreaPSA()
    : TZvProfilerAreaFrame(u"PA"),
      fDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvPSAMethodDecoder>()) {}

TZvProfilerAreaPSA::~TZvProfilerAreaPSA() = default;

// Falls back to the recorded text when the class cannot be opened.
UnicodeString TZvProfilerAreaPSA::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  return ZvProfilerOpenDescriptor(*fDesc, cls) ? fDesc->Name : cls;
}

// An action "Find" run by the operation "Execute" shows as "Find(Execute)". Without an action name
// the operation stands alone, and if that is empty too, the recorded method is shown.
UnicodeString TZvProfilerAreaPSA::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  if (!fMethodDecoder->Decode(method)) return method;
  UnicodeString action;
  if (ZvProfilerOpenDescriptor(*fDesc, ACallData->GetClass()))
    action = ZvProfilerActionName(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode());
  const UnicodeString name = fMethodDecoder->GetMethodName();
  UnicodeString caption = action.empty() ? name : action + u"(" + name + u")";
  return caption.empty() ? method : caption;
}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaPSA, TZvProfilerPSAAreaForm)
