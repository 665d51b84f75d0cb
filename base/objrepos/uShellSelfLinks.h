// Shortcuts to a site in the host application's favourites: the site form
// registers the links it offers, the user picks one, the host's shell
// service stores it.
#pragma once

#include <memory>
#include <vector>

#include "uSiteHelperObject.h"

class TCustomForm;
class TSiteForm;

inline constexpr const char16_t* SZvShellLinkNone = u"Agenda neumí vytvořit zástupce.";
inline constexpr const char16_t* SZvShellLinkNameFormat = u"%s - %s";
inline constexpr const char16_t* SZvShellLinkNote =
    u"Nově vytvořeného zástupce naleznete ve složce \"Oblíbené položky\".";
inline constexpr const char16_t* SZvShellLinkCaption = u"Vytvoření zástupce";
inline constexpr const char16_t* SZvShellLinkBasic = u"Základní zástupce agendy.";

// The host's favourites, a service of the application context.
struct IZvShellFavouriteLinks : public virtual IInterface {
  static constexpr TGUID IID{0xCACDC5D0, 0x937B, 0x436B, {0x8C, 0x87, 0x2F, 0xA2, 0xBD, 0x1F, 0x40, 0x2E}};
  virtual void CreateFavouriteLink(const UnicodeString& AName, const TGUID& ASiteCLSID,
                                   const UnicodeString& ASiteCommand, TCustomForm* AParent) = 0;
};

class TZvShellSelfLinkItem : public TZvSiteHelperObject {
 public:
  TZvShellSelfLinkItem(const UnicodeString& ASiteCommand, const UnicodeString& ACaptionSuffix,
                       const UnicodeString& ADescription)
      : fCaptionSuffix(ACaptionSuffix), fDescription(ADescription), fSiteCommand(ASiteCommand) {}
  const UnicodeString& CaptionSuffix() const { return fCaptionSuffix; }
  const UnicodeString& Description() const { return fDescription; }
  const UnicodeString& SiteCommand() const { return fSiteCommand; }

 private:
  UnicodeString fCaptionSuffix;
  UnicodeString fDescription;
  UnicodeString fSiteCommand;
};

class TZvShellSelfLinksManager : public TZvSiteHelperObject {
 public:
  explicit TZvShellSelfLinksManager(TSiteForm* ASiteForm) : fSiteForm(ASiteForm) {}
  void RegisterLink(const UnicodeString& ASiteCommand, const UnicodeString& ACaptionSuffix,
                    const UnicodeString& ADescription);
  // Asks the form for its links afresh, lets the user choose one and has
  // the shell create it.
  void CreateLink();
  int Count() const { return static_cast<int>(fList.size()); }
  TZvShellSelfLinkItem* Item(int AIndex) const { return fList.at(static_cast<size_t>(AIndex)).get(); }
  // The option texts of the links: the site caption, with a suffix joined
  // by " - ".
  std::vector<UnicodeString> LinkNames(const UnicodeString& ASiteCaption) const;

 private:
  TSiteForm* fSiteForm;
  std::vector<std::unique_ptr<TZvShellSelfLinkItem>> fList;
};

void uShellSelfLinksInitialization();
void uShellSelfLinksFinalization();
