/*
 * Collects the shortcuts a site form offers, lets the user choose one and passes it to the host's
 * favourites service. CreateLink drives it all: it empties the list, has the form fill it through
 * RegisterLink, and uses the chosen index for both the name and the command.
 */
#include "uShellSelfLinks.h"

#include "SysUtils.h"
#include "TypInfo.h"
#include "fChoice.h"
#include "fSite.h"
#include "uFunc.h"

// Meant to be called while the form answers RegisterShellSelfLinks; an entry added earlier is lost
// when CreateLink clears the list.
void TZvShellSelfLinksManager::RegisterLink(const UnicodeString& ASiteCommand, const UnicodeString& ACaptionSuffix,
                                            const UnicodeString& ADescription) {
  fList.push_back(std::make_unique<TZvShellSelfLinkItem>(ASiteCommand, ACaptionSuffix, ADescription));
}

// Gives exactly one name per link in list order, as CreateLink uses an index into the names for
// the links too.
std::vector<UnicodeString> TZvShellSelfLinksManager::LinkNames(const UnicodeString& ASiteCaption) const {
  std::vector<UnicodeString> names;
  for (const auto& link : fList)
    names.push_back(link->CaptionSuffix().empty()
                        ? ASiteCaption
                        : Format(SZvShellLinkNameFormat, {ASiteCaption, link->CaptionSuffix()}));
  return names;
}

void TZvShellSelfLinksManager::CreateLink() {
  // Without this a second call would offer each link twice.
  fList.clear();
  fSiteForm->RegisterShellSelfLinks(this);
  TCustomForm* parent = fSiteForm->GetSiteAppForm();
  if (fList.empty()) {
    ZvShowSimpleMessage(SZvShellLinkNone, dynamic_cast<TForm*>(parent));
    return;
  }
  const TGUID site = fSiteForm->GetSiteCLSID();
  TZvSiteInfoRec info;
  fSiteForm->Class().GetSiteFormInfo(info, site);
  UnicodeString note;
  for (const auto& link : fList) {
    // The line break goes between entries, so the note neither starts nor ends with one.
    if (!note.empty()) note += u"\r\n";
    note += link->Description() + u" " + SZvShellLinkNote;
  }
  const std::vector<UnicodeString> names = LinkNames(info.Caption);
  const int chosen = ZvChoiceDialog(parent, SZvShellLinkCaption, names, -1, 0, note);
  // A negative index means nothing was chosen, and it must not reach the casts below.
  if (chosen < 0) return;
  // An application without the favourites says so ("Doplněk … není
  // zaregistrovaný.") rather than drop the user's choice.
  IRef<IZvShellFavouriteLinks> shell = ZvGetExtension<IZvShellFavouriteLinks>(fSiteForm->GetAppContext());
  shell->CreateFavouriteLink(names[static_cast<size_t>(chosen)], site, fList[static_cast<size_t>(chosen)]->SiteCommand(),
                             parent);
}

void uShellSelfLinksInitialization() {
  using I = TZvShellSelfLinkItem;
  TZvClassBuilder<I>(u"TZvShellSelfLinkItem", ZvSiteHelperObjectInfo())
      .Constructor<const UnicodeString&, const UnicodeString&, const UnicodeString&>()
      .Prop(u"SiteCommand", &I::SiteCommand)
      .Prop(u"CaptionSuffix", &I::CaptionSuffix)
      .Prop(u"Description", &I::Description);
  using M = TZvShellSelfLinksManager;
  TZvClassBuilder<M>(u"TZvShellSelfLinksManager", ZvSiteHelperObjectInfo())
      .Constructor<TSiteForm*>()
      .Call<&M::CreateLink>(u"CreateLink")
      .Call<&M::RegisterLink>(u"RegisterLink");
}

void uShellSelfLinksFinalization() {}
