/*
 * Lets the user choose records through a roll's site. Execute takes the site the roll kept or
 * creates one, wraps the caller's parameters in a request and has the site prepare it. A detailed
 * site may then be docked in the shell, with the answer coming later through the request
 * messenger; otherwise it is shown modally, in a new window for each round, until the request
 * stops waiting. Site, request and site command carry over between rounds. The registry behind
 * ZvShowRoll exists only between the initialization and finalization calls.
 */
#include "fRolForm.h"

#include "fRolPop.h"
#include "iSimpleIOC.h"
#include "iZCLFunc.h"
#include "iZRLGuids.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uParams.h"
#include "uSimpleIOC.h"
#include "uSiteRequestMessanger.h"

// ---------------------------------------------------------------------------
// TRollForm

TRollForm::TRollForm(TComponent* AOwner, uint8_t AConstraintsKind)
    : TZvPlacedSiteContainerForm(AOwner, AConstraintsKind) {
  SetName(u"RollForm");
  SetCaption(u"RollForm");
}

// InitSite calls this, so fRoll must be set before it; for a roll without site caching Execute
// leaves fRoll null and the container gets no roll.
IRef<IZvSiteContainer> TRollForm::CreateContainer() {
  auto container = MakeObj<TZvFormSiteContainer>(this);
  container->SetRoll(fRoll);
  return IRef<IZvSiteContainer>(container);
}

void TRollForm::NormalizePosition(const TRect& ARect) {
  // Placed at the size its limits will give it: a stored or default size
  // below the minimum grows when shown, and placed at the smaller size the
  // window covered the control it was opened for and ran off the screen.
  const TSizeConstraints& limits = Constraints();
  // A maximum of 0 means no upper limit. The minimum is applied last and wins over a smaller
  // maximum: 500 with minimum 300 and maximum 200 becomes 200, then 300.
  auto limited = [](int ASize, int AMin, int AMax) {
    if (AMax > 0 && ASize > AMax) ASize = AMax;
    return ASize < AMin ? AMin : ASize;
  };
  const TPoint p = ZCLRect::GetHappyPosition(ARect, limited(fWidth, limits.MinWidth, limits.MaxWidth),
                                             limited(fHeight, limits.MinHeight, limits.MaxHeight), false);
  fLeft = p.X;
  fTop = p.Y;
}

void TRollForm::FormShow(TObject* Sender) {
  TZvPlacedSiteContainerForm::FormShow(Sender);
  fLoading = false;
  Place();
  SetWaitWinBoard();
}

// ---------------------------------------------------------------------------
// TZvShowRoll

namespace {

TZvCustomLog* RollLog() { return ZvLogByName(u"RollOperation"); }

// Logs entering and leaving a block; the destructor writes the second line on an early return or
// an exception too. It keeps the bare pointer, so the text must outlive the object, as a literal
// does.
class TRollLogSection {
 public:
  explicit TRollLogSection(const char16_t* AText) : fText(AText) { CFxLog::Log(RollLog(), llEnter, fText); }
  ~TRollLogSection() { CFxLog::Log(RollLog(), llLeave, fText); }
  TRollLogSection(const TRollLogSection&) = delete;
  TRollLogSection& operator=(const TRollLogSection&) = delete;

 private:
  const char16_t* fText;
};

// Asked before ShowValues builds a text of the parameters, so that work is spared while the log is
// off; a log that is not found counts as off.
bool RollLogActive() {
  TZvCustomLog* log = RollLog();
  return log && log->GetActive();
}

const char16_t* StatusName(TZvSiteRequestStatus AStatus) {
  switch (AStatus) {
    case srsWaiting: return u"srsWaiting";
    case srsAnswered: return u"srsAnswered";
    case srsCanceled: return u"srsCanceled";
  }
  return u"";
}

IRef<IZvSimpleIOC> gShowRollRegistry;

}  // namespace

HRESULT TZvShowRoll::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvShowRoll::IID) {
    IZvShowRoll* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvShowRoll::ShowRollForm(TForm* AForm, TForm* AParentForm) { ZvShowModal(AForm, AParentForm); }

// One modal round. ASiteCommand goes in and out: when the request holds a non-empty
// "_ExtendSiteCommand" after the window has closed, that text replaces the command for the next
// round.
bool TZvShowRoll::ModalPass(TRollForm* AForm, const IRef<IZvSite>& ASite, UnicodeString& ASiteCommand,
                            const IRef<TZvValidateRequest>& ARequest, TZvParameters* AParams, TForm* AParentForm) {
  // The window goes after the pass, whatever happened in it.
  struct TRelease {
    TRollForm* Form;
    ~TRelease() { Form->Release(); }
  } release{AForm};
  AForm->InitSite(ASite, ASiteCommand);
  // The site may change the window's own limits, and they are set before NormalizePosition because
  // that method computes the place from Constraints().
  TSizeConstraints limits = AForm->Constraints();
  if (IRef<IZvRollSite> rollSite = Supports<IZvRollSite>(ASite))
    rollSite->GetConstraints(limits.MinWidth, limits.MinHeight, limits.MaxWidth, limits.MaxHeight);
  AForm->SetConstraints(limits);
  TRect rect{};
  // A missing or too short "_Rect" leaves the rectangle all zero, which centres the window.
  if (TZvParameter* r = AParams->ParamByName(u"_Rect"); r && r->GetDataSize() >= static_cast<int32_t>(sizeof rect))
    r->GetData(&rect, sizeof rect);
  AForm->NormalizePosition(rect);
  AForm->SetCaption(ASite->GetCaption());
  AForm->SetWaitWinBoard();
  ShowRollForm(AForm, AParentForm);
  const bool result = ARequest->GetResult();
  TZvParameter* extend = ARequest->GetParams()->GetOrCreateParam(dtString, u"_ExtendSiteCommand");
  if (!extend->GetAsString().empty()) ASiteCommand = extend->GetAsString();
  AParams->Assign(ARequest->GetParams());
  return result;
}

bool TZvShowRoll::Execute(const IRef<IZvContext>& AContext, TForm* AParentForm, const IRef<IZvRoll>& ARoll,
                          TZvParameters* AParams, const UnicodeString& ASiteCommand) {
  TRollLogSection section(u"ZvShowRoll");
  // 1. The site: the one the roll kept, unless a detailed choice finds it
  // choosing for someone else; else a new one.
  IRef<IZvSite> site = ARoll->GetRollSite();
  const bool detailed = AParams->ParamAsBoolean(u"_Detailed", false);
  if (site) {
    // The roll gives up its kept site even when the site is then rejected; where the roll caches
    // sites, the container is handed the roll again further down.
    ARoll->SetRollSite(nullptr);
    if (detailed)
      if (IRef<IZvRollSite> kept = Supports<IZvRollSite>(site); kept && kept->GetAsyncMode()) site = nullptr;
  }
  if (!site) {
    site = Supports<IZvSite>(AContext->CreateContextualObject(ARoll->SiteClassID()));
    if (!site) throw EIntfCastError(u"Interface not supported");
  }
  // The object the later answer is meant for. Without it, or without a caller site to address, a
  // detailed choice is modal even when a shell exists.
  TObject* waiting = AParams->ParamAsObject(u"_AsyncRequestObject", nullptr);
  TGUID caller{};
  if (IRef<IZvCallerSite> callerSite = ZvContextService<IZvCallerSite>(AContext, ZvCallerSiteServiceID))
    caller = callerSite->GetSiteID();
  AParams->GetOrCreateParam(dtInteger, u"_RollMask")->SetAsInteger(ARoll->GetMask());

  // 2. The request. Its parameters may hold what the user typed: debug level.
  IRef<TZvValidateRequest> request = MakeObj<TZvValidateRequest>();
  request->SetParams(AParams);
  {
    TRollLogSection init(u"ZvShowRoll.InitRequest");
    if (RollLogActive()) CFxLog::Log(RollLog(), llDebug, u"Before: \r\n\r\n" + request->GetParams()->ShowValues());
    site->InitRequest(IRef<IZvSiteRequest>(request));
    if (RollLogActive()) CFxLog::Log(RollLog(), llDebug, u"After: \r\n\r\n" + request->GetParams()->ShowValues());
  }

  // 3. Viewing only counts for a detailed choice.
  const bool viewing = detailed && AParams->ParamAsBoolean(u"_WithoutDecision", false);
  UnicodeString command = ASiteCommand;
  bool result = false;
  bool first = true;
  // A request still waiting after its window closed asks for another round, and the site's
  // detailed state is read anew: a popup whose site has turned detailed comes back as the large
  // window, or docked if the conditions below hold.
  do {
    site->VerifyFormExists();
    IRef<IZvRollSite> rollSite = Supports<IZvRollSite>(site);
    bool isDetailed = rollSite && rollSite->GetDetailed();
    // Only the first round forces the detailed look; after that the site's own state decides, so a
    // site that went back to the small look gets the popup.
    if (first && detailed && !isDetailed && rollSite) {
      rollSite->SetDetailed(true);
      isDetailed = true;
    }
    first = false;
    if (isDetailed) {
      IRef<IZvSiteContainerProvider> shell = ZvContextService<IZvSiteContainerProvider>(AContext, ZvShellServiceID);
      if (shell && waiting && caller != TGUID{}) {
        TRollLogSection dock(u"ZvShowRoll.DockSite");
        if (viewing) {
          rollSite->SetRolled(false);
        } else {
          rollSite->StartAsyncMode();
        }
        // The request is in the messenger before the site is docked, so the handler below has to
        // take it out again when docking fails.
        ZvSiteRequestMessenger().Add(IRef<IZvSiteRequest>(request), caller, ZvMsgRollRequestAnswer, waiting);
        // Tells the caller that the false returned below means an answer still to come, not a
        // refusal.
        AParams->GetOrCreateParam(dtBoolean, u"_AsyncRequest")->SetAsBoolean(true);
        const bool otherSlot = AParams->ParamAsBoolean(u"_InOtherSlot", false);
        try {
          IRef<IZvFrameSite> frame = Supports<IZvFrameSite>(site);
          if (frame) frame->Deactivate();
          if (otherSlot) {
            shell->PinSite(site);
          } else {
            shell->PushSite(site);
          }
          if (ARoll->HasSiteCaching())
            if (IRef<IZvRollInjection> injection = Supports<IZvRollInjection>(site->GetContainer()))
              injection->SetRoll(ARoll);
          site->ApplySiteCommand(command);
          if (frame) frame->Activate();
          rollSite->DetailedChanged();
        } catch (...) {
          // A request whose site could not be docked must not wait in the
          // messenger for a site that is closed.
          AParams->GetOrCreateParam(dtBoolean, u"_AsyncRequest")->SetAsBoolean(false);
          ZvSiteRequestMessenger().CancelRequest(IRef<IZvSiteRequest>(request));
          site->Close();
          throw;
        }
        return false;
      }
    }
    TRollForm* form;
    if (isDetailed) {
      TRollLogSection create(u"ZvShowRoll.NewFormDetailed");
      form = new TRollForm(Application());
      rollSite->DisableCommand();
      if (ARoll->HasSiteCaching()) form->fRoll = ARoll;
      rollSite->DetailedChanged();
    } else {
      TRollLogSection create(u"ZvShowRoll.NewFormNotDetailed");
      form = new TRollPopupForm(Application());
      if (ARoll->HasSiteCaching()) form->fRoll = ARoll;
    }
    result = ModalPass(form, site, command, request, AParams, AParentForm);
    if (RollLogActive())
      CFxLog::Log(RollLog(), llSeriousText, UnicodeString(u"Request.Status: ") + StatusName(request->GetStatus()));
  } while (request->GetStatus() == srsWaiting);
  return result;
}

bool ZvShowRoll(const IRef<IZvContext>& AContext, TForm* AParentForm, const IRef<IZvRoll>& ARoll,
                TZvParameters* AParams, const UnicodeString& ASiteCommand) {
  ZRL_ASSERT(gShowRollRegistry);
  IRef<IZvShowRoll> service = Supports<IZvShowRoll>(gShowRollRegistry->New(u"ShowRoll"));
  return service->Execute(AContext, AParentForm, ARoll, AParams, ASiteCommand);
}

void fRolFormInitialization() {
  gShowRollRegistry = ZvCreateSimpleIOC();
  gShowRollRegistry->RegisterType(u"ShowRoll", [] { return IRef<IInterface>(MakeObj<TZvShowRoll>()); });
  // The process-wide service is a separate object from those the registry creates, so finalization
  // has to clear both.
  ZvSetShowRollService(IRef<IZvShowRoll>(MakeObj<TZvShowRoll>()));
}

void fRolFormFinalization() {
  ZvSetShowRollService(nullptr);
  gShowRollRegistry = nullptr;
}
