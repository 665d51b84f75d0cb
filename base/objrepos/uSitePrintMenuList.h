// The prints and exports a site offers to its print and export commands,
// in the order the site added them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "uSiteHelperObject.h"

// Whether the print may be offered now; an empty one always may.
using TPrintVerifyFunction = std::function<bool()>;

// Identifiers are kept to the length of a braced GUID text.
inline constexpr size_t ZvSitePrintIdLength = 38;

class TZvSitePrintMenuListItem : public TZvSiteHelperObject {
 public:
  TZvSitePrintMenuListItem(const UnicodeString& ACaption, const UnicodeString& AId,
                           TPrintVerifyFunction APrintVerifyFunction, const TGUID& AProgramReportPoint);
  // True without a verify function, else its answer.
  bool CanPrint() const;
  // Null: the site's own report program point.
  const TGUID& ProgramReportPoint() const { return fProgramReportPoint; }
  const UnicodeString& Id() const { return fId; }
  const TPrintVerifyFunction& PrintVerifyFunction() const { return fPrintVerifyFunction; }
  const UnicodeString& Caption() const { return fCaption; }
  // As the class information publishes them.
  UnicodeString ProgramReportPointText() const;
  bool HasPrintVerifyFunction() const { return static_cast<bool>(fPrintVerifyFunction); }

 private:
  TGUID fProgramReportPoint;
  UnicodeString fId;
  TPrintVerifyFunction fPrintVerifyFunction;
  UnicodeString fCaption;
};

class TZvSitePrintMenuList : public TZvSiteHelperObject {
 public:
  TZvSitePrintMenuList() = default;
  // An identifier Find already finds fails an assertion.
  void Add(const UnicodeString& AId, const UnicodeString& ACaption, TPrintVerifyFunction APrintVerifyFunction = {},
           const TGUID& AProgramReportPoint = TGUID{});
  // The first item whose identifier equals AId exactly (letter case
  // counts); AIndex is set only when found.
  bool Find(const UnicodeString& AId, int& AIndex) const;
  TZvSitePrintMenuListItem* GetItem(int AIndex) const { return fPrintMenuItemsList.at(static_cast<size_t>(AIndex)).get(); }
  int Count() const { return static_cast<int>(fPrintMenuItemsList.size()); }

 private:
  std::vector<std::unique_ptr<TZvSitePrintMenuListItem>> fPrintMenuItemsList;
};

void uSitePrintMenuListInitialization();
void uSitePrintMenuListFinalization();
