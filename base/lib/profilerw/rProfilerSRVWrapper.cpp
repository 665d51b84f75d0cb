/*
 * Captions recorded application-server calls and shows the SQL command linked to the operation.
 * The decoder splits the method text into an operation name and an action, and the descriptor
 * supplies the class name and SQL for the recorded class. Operations that run persist actions get
 * the same action lookup as the persist area. The area and the detail form hold separate decoders
 * and descriptors, so neither disturbs the state of the other.
 */
#include "rProfilerSRVWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iProfilerMethodStatistics.h"
#include "iZRLGuids.h"
#include "rProfilerPSAWrapper.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"
#include "uZvSynEdit.h"

namespace {

// The operations that run a persist action.
bool IsPersistOperation(const UnicodeString& AName) {
  // Compared without regard to case. Both caption methods rely on this list, so a change here
  // affects the "PA." prefix and the method caption together.
  return SameText(AName, u"Execute") || SameText(AName, u"BatchExecute") || SameText(AName, u"ReadNext");
}

}  // namespace

TZvProfilerAreaAppServer::TZvProfilerAreaAppServer()
    : TZvProfilerAreaFrame(u"SRV"),
      fDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvSRVMethodDecoder>()) {}

TZvProfilerAreaAppServer::~TZvProfilerAreaAppServer() = default;

UnicodeString TZvProfilerAreaAppServer::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  // A class that cannot be opened keeps its recorded text and gets no prefix, whatever the
  // operation.
  if (!ZvProfilerOpenDescriptor(*fDesc, cls)) return cls;
  UnicodeString caption = fDesc->Name;
  // The decoder's name is read only after Decode has succeeded. A class "Order" shows as
  // "PA.Order" for "Execute" but as "Order" for "Load".
  if (fMethodDecoder->Decode(ACallData->GetMethod()) && IsPersistOperation(fMethodDecoder->GetMethodName()))
    caption = u"PA." + caption;
  return caption;
}

// An ordinary operation shows its bare name. A persist operation shows its action with the
// operation in brackets, such as "Find(Execute)".
UnicodeString TZvProfilerAreaAppServer::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  fMethodDecoder->Decode(method);
  const UnicodeString name = fMethodDecoder->GetMethodName();
  UnicodeString caption;
  if (!IsPersistOperation(name))
    caption = name;
  else if (ZvProfilerOpenDescriptor(*fDesc, ACallData->GetClass()))
    caption = ZvProfilerActionName(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode()) +
              u"(" + name + u")";
  // Reached with an empty caption when a persist operation's class cannot be opened; the recorded
  // method is then shown.
  return caption.empty() ? method : caption;
}

TZvProfilerAppServerAreaForm::TZvProfilerAppServerAreaForm(TComponent* AOwner) : TZvProfilerAreaForm(AOwner) {
  // The editor sits directly on the inherited frame panel and belongs to this form, which frees
  // it.
  synText = ZvProfilerNewSQLEditor(this, pnFrame, -11);
}

TZvProfilerAppServerAreaForm::~TZvProfilerAppServerAreaForm() = default;

// Creates the descriptor and decoder that DoUpdateData uses without testing, so it must run before
// the first update.
void TZvProfilerAppServerAreaForm::InitializeForm() {
  TZvProfilerAreaForm::InitializeForm();
  fDesc = std::make_unique<TZvPersistSQLClassDescriptor>(AppContext());
  fMethodDecoder = MakeObj<TZvSRVMethodDecoder>();
}

TWinControl* TZvProfilerAppServerAreaForm::GetFocusControl() { return synText; }

// Matches the operation name, ignoring case, to one of the class's commands: "Load" and "Test"
// both show the select command. Only "Action" needs the decoded action code. Other names leave the
// text empty.
void TZvProfilerAppServerAreaForm::DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) {
  TZvProfilerAreaForm::DoUpdateData(AStatistics);
  const IRef<IZvProfilerMathodCallData> call = AStatistics->GetMethodCallData();
  UnicodeString text;
  fMethodDecoder->Decode(call->GetMethod());
  if (ZvProfilerOpenDescriptor(*fDesc, call->GetClass())) {
    const UnicodeString name = fMethodDecoder->GetMethodName();
    if (SameText(name, u"Load") || SameText(name, u"Test"))
      text = fDesc->CmdSelect;
    else if (SameText(name, u"ObjectCount"))
      text = fDesc->CmdAllIDs;
    else if (SameText(name, u"Insert"))
      text = fDesc->CmdInsert;
    else if (SameText(name, u"Save"))
      text = fDesc->CmdUpdate;
    else if (SameText(name, u"Delete"))
      text = fDesc->CmdDelete;
    else if (SameText(name, u"Action"))
      text = ZvProfilerActionSQL(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode());
  }
  // Set on each completed update, so a class that cannot be opened clears the SQL of the call
  // shown before.
  synText->SetText(text);
}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaAppServer, TZvProfilerAppServerAreaForm)
