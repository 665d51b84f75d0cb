// The liquidating-list holder: collects the book entries a batch makes and,
// when the outermost batch ends, prints the liquidating lists of their
// documents through the site form's report printing. One holder serves
// the whole module.
#pragma once

#include <memory>

#include "uBatchPrintHolder.h"

class TCustomForm;

// The business class whose class services answer the liquidating-list
// question, the interface with it, and the accounting-document class.
inline constexpr TGUID CLSID_ZvBookEntries{0x960E016A, 0x1D98, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
inline constexpr TGUID CLSID_ZvAccountingDocument{0xC813F040, 0x25F9, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
inline constexpr TGUID ZvLiquidatingListPrintParameter{0xC92DB39A, 0xFE76, 0x4D78, {0x9D, 0xD9, 0xDB, 0x78, 0x02, 0x21, 0xB1, 0x7E}};
inline constexpr TGUID ZvLiquidatingListReportPoint{0x643C6F11, 0x84C9, 0x4F38, {0xB5, 0x0A, 0x08, 0x02, 0x8F, 0xC5, 0x80, 0x93}};
struct IZvLiquidatingListQuestion : public virtual IInterface {
  static constexpr TGUID IID{0xC813F043, 0x25F9, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  // True when the entry's document is completely accounted; AList gets
  // the records to print.
  virtual bool GetLiquidatingList(const UnicodeString& ABookEntryID, TStrings* AList) = 0;
};

inline constexpr const char16_t* SZvLiquidatingListsCaption = u"Likvidační listy";
inline constexpr const char16_t* SZvLiquidatingListsIncomplete =
    u"Následující doklady nejsou zcela zúčtovány, proto není možné vytisknout jejich likvidační list:\r\n\r\n%s\r\n"
    u"Přejete si pokračovat?";

enum TZvLiquidatingListOption : uint8_t { lloRequest, lloAlways };

class TZvLiquidatingListHolder : public TZvBatchPrintHolder {
 public:
  TZvLiquidatingListHolder();
  ~TZvLiquidatingListHolder() override;
  void AddItem(const UnicodeString& ABookEntryID);
  using TZvBatchPrintHolder::Deactivate;
  int Deactivate(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite, bool& AIsInAsyncRequest,
                 TZvLiquidatingListOption APrint);
  bool FillPrintParams(const IRef<IZvObjectSpace>& AObjectSpace, TCustomForm* AParentForm, TStrings* AList,
                       TZvParameters* APrintParams);
  // What the holder has collected (tests).
  const TStringList& BookEntries() const { return *fBookEntriesList; }

 protected:
  bool CollectPrintList(TStrings* AList);
  void ClearCollections() override;

 private:
  std::unique_ptr<TStringList> fBookEntriesList;
  std::unique_ptr<TStringList> fIncompletedAccDocumetDisplayNames;
};

// The module's holder (nil outside the unit's life).
TZvLiquidatingListHolder* ZvLiquidatingListHolder();

void uLiquidatingListInitialization();
void uLiquidatingListFinalization();
