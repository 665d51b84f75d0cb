// The object clipboard's menus in a site and in a rows grid: the save items
// (one per important class's link field, then the choice of others), the
// mark and unmark submenus rebuilt from what the clipboards hold, and the
// captions of every save, for a choice of other linked objects. Every item
// carries its meaning in its name ("miAC_" + class, "miACS3_" + entry key),
// which the site's click handler hands back to the clipboard as the key.
#pragma once

#include "NotifyMethod.h"
#include "uKVORClipboard.h"

class TMenuItem;
class TPopupMenu;

inline constexpr const char16_t* SZvKvorNoObject = u"Žádné objekty k dispozici";
inline constexpr const char16_t* SZvKvorOtherItems = u"Jiné objekty ze záznamů ";
inline constexpr const char16_t* SZvKvorSaveRows = u"Uložit záznamy do Kvor schránky";
inline constexpr const char16_t* SZvKvorSelectBy = u"Označit podle Kvor schránky";
inline constexpr const char16_t* SZvKvorUnselectBy = u"Odznačit podle Kvor schránky";
inline constexpr const char16_t* SZvKvorShowInfo = u"Zobrazit info o obsahu Kvor schránky";

namespace ZvKvorMenus {

// Appends the save items of a site of class ABusObjClsid to AMenuItem
// (not cleared); the class's catalogue was built by InitData.
void CreateMenuItems(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS, const TGUID& ABusObjClsid,
                     TMenuItem* AMenuItem, const TZvNotifyEvent& ASaveEvent, const TZvNotifyEvent& AOpenEvent);
// Rebuilds the site's mark and unmark submenus.
void UpdateMenuItems(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                     const UnicodeString& ABusObjClsid, TMenuItem* ASelectMenu, TMenuItem* AUnselectMenu,
                     const TZvNotifyEvent& ASelectEvent, const TZvNotifyEvent& AUnselectEvent);
// Appends a rows grid's clipboard items to its popup menu.
void CreateMenuItemsRows(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const TGUID& ABusObjectClsidForClipboard, TPopupMenu* APopupMenu,
                         const TZvNotifyEvent& ASaveEvent, const TZvNotifyEvent& AOpenEvent);
// Rebuilds the rows grid's mark and unmark submenus that CreateMenuItemsRows
// put into the popup menu.
void UpdateMenuItemsRows(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const UnicodeString& ABusObjClsid, const UnicodeString& ABusObjectClsidForClipboard,
                         TPopupMenu* APopupMenu, const TZvNotifyEvent& ASelectEvent,
                         const TZvNotifyEvent& AUnselectEvent);
// The save captions of a class's catalogue, each once, with its entry as
// object, grouped by linked class; AResult is not cleared.
void FillComboBoxStrings(TZvKVORClipboardWrapper& AWrapper, const IRef<IZvObjectSpace>& AOS,
                         const UnicodeString& ABusObjClsid, TStrings* AResult);

}  // namespace ZvKvorMenus
