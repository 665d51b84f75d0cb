/*
 * Puts a hidden guide tab into a site's page control and shows or hides it on request. CreateFrame
 * makes the tab only if the guide is supported and its file exists. Show works on that tab, and
 * only for a site that has a section in the file; ShowGuidePage then picks the page to open by the
 * skip flag that LoadingProperties read.
 */
#include "uGuideFrameFormIntegration.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uFrameFormIntegrationTab.h"
#include "uZvSectionFile.h"

namespace {

std::mutex gFolderMutex;
// Guarded by gFolderMutex; empty means that no override is set.
UnicodeString gFolderOverride;

UnicodeString WithDelimiter(UnicodeString AFolder) {
  if (AFolder.empty() || AFolder.back() != PathDelim) AFolder += PathDelim;
  return AFolder;
}

}  // namespace

// An override wins; otherwise the folder comes from the running program's own path, so
// /opt/app/prog gives /opt/app with the delimiter added. An unreadable link gives an empty text.
UnicodeString TZvGuideFrameFormIntegration::ProgramFolder() {
  {
    std::lock_guard<std::mutex> g(gFolderMutex);
    if (!gFolderOverride.empty()) return gFolderOverride;
  }
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return UnicodeString();
  // readlink writes no closing zero, so the length has to come from n.
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.find_last_of('/');
  return WithDelimiter(U16(slash == std::string::npos ? std::string() : path.substr(0, slash)));
}

void TZvGuideFrameFormIntegration::SetProgramFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::mutex> g(gFolderMutex);
  // An empty folder must stay empty to remove the override; WithDelimiter would turn it into a
  // lone delimiter.
  gFolderOverride = AFolder.empty() ? UnicodeString() : WithDelimiter(AFolder);
}

bool TZvGuideFrameFormIntegration::ExistsFile() { return ZRLFile::Exists(GuideFileName()); }

void TZvGuideFrameFormIntegration::LoadingProperties(TZvParameters* AParams) {
  fSkipPage = AParams->ParamAsBoolean(SZvGuideSkipKey, false);
}

void TZvGuideFrameFormIntegration::SavingProperties(TZvParameters* AParams) {
  // Saved into the list the site loaded from: the stored value is replaced, never doubled.
  AParams->GetOrCreateParam(dtBoolean, SZvGuideSkipKey)->SetAsBoolean(fSkipPage);
}

void TZvGuideFrameFormIntegration::CreateFrame() {
  fPage = nullptr;
  if (!GetIsSupported() || !ExistsFile()) return;
  // The site's guide side is known before the frame gets its contexts.
  fFrameSite = IRef<IZvGuideFrameSite>(dynamic_cast<IZvGuideFrameSite*>(fSiteForm.get()));
  fPage = ZvNewIntegrationTab(
      GetPageControl(), SZvGuideTabName, SZvGuideTabCaption,
      [](TZvTabSheet* ATab) {
        // First in the row, but out of sight until Show makes it visible.
        ATab->SetPageIndex(0);
        ATab->SetTabVisible(false);
      },
      CLSID_ZvGuideFrame,
      {IRef<IInterface>(fSiteForm.get()), IRef<IInterface>(static_cast<IZvGuideFrameFormIntegration*>(this))},
      nullptr, CLSID_ZvGuideFrameConverter);
}

bool TZvGuideFrameFormIntegration::HasGuideForSite() {
  if (!fSiteForm || !ExistsFile()) return false;
  TZvSectionFile file(GuideFileName(), true, &TEncoding::UTF8());
  // Sections are named by the site's class id in its packed form.
  return file.SectionExists(ZRLGuid::Pack(fSiteForm->GetSiteCLSID()));
}

void TZvGuideFrameFormIntegration::Show(bool AShow) {
  // These conditions hold for hiding as well as showing. The site is asked last, once everything
  // else allows the change.
  if (!fFrameSite || !GetIsSupported() || !GetCanShow() || !fPage || !HasGuideForSite() ||
      !fFrameSite->ProceedAllHideGuide())
    return;
  if (AShow) {
    fPage->SetTabVisible(true);
    // A position of 0 means the name is not in the category yet, so repeated showing adds it once.
    if (fActNew && ZRLString::Pos(SZvGuideTabName, fActNew->Category()) == 0)
      fActNew->SetCategory(fActNew->Category() + u"," + SZvGuideTabName);
    ShowGuidePage();
  } else {
    SetCanProcessPage(false);
    // Moves away only if the guide is the active page; a user on another page stays there.
    if (fPageControl->ActivePage() == fPage && fFirstTab) fPageControl->ShowPage(fFirstTab);
    fPage->SetTabVisible(false);
  }
}

void TZvGuideFrameFormIntegration::ShowGuidePage() {
  // Without a handler the page is allowed. The handler is asked even when no switch follows.
  bool allowed = !fOnShowPageEvent || fOnShowPageEvent(GetSkipPage());
  TZvTabSheet* target = GetSkipPage() ? GetSkipTab() : fPage;
  // A site that names no skip tab stays where it is.
  if (allowed && GetCanProcessPage() && fPage && target) fPageControl->ShowPage(target);
  // The permission serves for one call, whether or not a page was opened.
  SetCanProcessPage(false);
}
