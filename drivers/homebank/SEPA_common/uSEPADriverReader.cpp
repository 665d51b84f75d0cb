#include "uSEPADriverReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "SysUtils.h"
#include "iZRLEncodings.h"
#include "iZRLStrings.h"
#include "uHBDServices.h"
#include "uMixFunc.h"
#include "uRegex.h"
#include "uXML.h"

using TXML = CFxSEPADriverReader::TXML;

bool SEPAIsDigits(StringView AText) {
  if (AText.empty()) return false;
  for (Char c : AText)
    if (c < u'0' || c > u'9') return false;
  return true;
}

void SEPAAddToDescription(UnicodeString& ADesc, StringView AText) {
  if (ZRLString::IsBlank(ADesc)) {
    ADesc.assign(AText);
  } else if (!ZRLString::IsBlank(AText)) {
    ADesc += u", ";
    ADesc += AText;
  }
}

UnicodeString SEPATrimZeros(const UnicodeString& AText) {
  size_t i = 0;
  while (i < AText.size() && AText[i] == u'0') ++i;
  return AText.substr(i);
}

namespace {

// First ten characters of a date or date-time, without the dashes.
UnicodeString CompactDate(StringView s) {
  UnicodeString r;
  for (Char c : s.substr(0, 10))
    if (c != u'-') r.push_back(c);
  return r;
}

// The party's element of a path: the debtor's for a credit, else the
// creditor's.
const char16_t* Party(bool AIsCredit, const char16_t* ADebtor, const char16_t* ACreditor) {
  return AIsCredit ? ADebtor : ACreditor;
}

// The same without what Trim removes.
StringView Trimmed(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

// AddToDescription in place; a piece that becomes the whole text is moved.
void AddTo(UnicodeString& ADesc, UnicodeString&& AAdd) {
  if (ZRLString::IsBlank(ADesc)) {
    ADesc = std::move(AAdd);
  } else if (!ZRLString::IsBlank(AAdd)) {
    ADesc += u", ";
    ADesc += AAdd;
  }
}
void AddTo(UnicodeString& ADesc, const UnicodeString& AAdd) { SEPAAddToDescription(ADesc, AAdd); }

// The cursor moved up ALevels (from a TxDtls to its Ntry), null when the
// tree is not that deep.
TXML Up(const TXML& AXML, int ALevels) {
  TXML c = AXML->Clone();
  for (int i = 0; i < ALevels; ++i)
    if (!c->OpenParent()) return nullptr;
  return c;
}

UnicodeString Str(const TXML& AXML, StringView APath) {
  return AXML ? CFxSEPADriverReader::GetStringFromPath(AXML, APath) : UnicodeString();
}

UnicodeString FirstMatch(const UnicodeString& APattern, const UnicodeString& AText) {
  TZvRegEx re;
  re.SetRegEx(APattern);
  re.SetSubject(AText);
  return re.Match() ? re.MatchedExpression() : UnicodeString();
}

// Positions are 1-based (0: not found); a part whose end lies before its
// start is empty.
UnicodeString Between(StringView s, int AStart, int AEnd) {
  return AEnd <= AStart ? UnicodeString() : Copy(s, AStart, AEnd - AStart);
}

// Copy and Between as views into s.
StringView CopyView(StringView s, int AIndex, int ACount) {
  if (AIndex < 1) AIndex = 1;
  if (ACount <= 0 || size_t(AIndex) > s.size()) return StringView();
  return s.substr(size_t(AIndex) - 1, size_t(ACount));
}
StringView BetweenView(StringView s, int AStart, int AEnd) {
  return AEnd <= AStart ? StringView() : CopyView(s, AStart, AEnd - AStart);
}

// Asked twice for every transaction: the country's banks are a fixed list,
// each bank looked up in it once.
bool IsSwissBank(TZvHBDBank ABank) {
  static const std::array<bool, 256> kSwiss = [] {
    std::array<bool, 256> t{};
    for (size_t b = 0; b < t.size(); ++b) t[b] = CFxHBDBankCommon::IsBankForCountry(u"CH", TZvHBDBank(b));
    return t;
  }();
  return kSwiss[ABank];
}

// Where "/VS", "/SS" and "/KS" first occur in a reference, as Pos finds
// each (from 1; 0 where missing), in one pass: every transaction asks.
struct TSymbolMarks {
  int VS = 0, SS = 0, KS = 0;
};
TSymbolMarks SymbolMarks(StringView s) {
  TSymbolMarks m;
  for (size_t i = 0; i + 3 <= s.size(); ++i) {
    if (s[i] != u'/' || s[i + 2] != u'S') continue;
    int* at = s[i + 1] == u'V' ? &m.VS : s[i + 1] == u'S' ? &m.SS : s[i + 1] == u'K' ? &m.KS : nullptr;
    if (at && *at == 0) *at = int(i) + 1;
  }
  return m;
}

// Trim in place: a text with nothing to trim (most) stays as it is.
void TrimInPlace(UnicodeString& AText) {
  const StringView t = Trimmed(AText);
  if (t.size() != AText.size()) AText = UnicodeString(t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Path helpers

TXML CFxSEPADriverReader::GetXMLFromPath(const TXML& AXML, StringView APath) {
  if (!AXML) return nullptr;
  TXML c;
  size_t i = 0;
  while (i < APath.size()) {
    size_t j = APath.find(u'/', i);
    if (j == StringView::npos) j = APath.size();
    if (j > i) {
      if (!c) c = AXML->Clone();
      if (!c->OpenElement(APath.substr(i, j - i))) return nullptr;
    }
    i = j + 1;
  }
  return c;
}

namespace {

// The node of the path from the cursor's node, found as GetXMLFromPath
// finds it but without a cursor of its own; null when a step fails or the
// path names nothing. ANode: false for a document object of another kind.
// The step of a path at AStep (up to the next '/' or AEnd) names AName as
// ZvXMLFindChild compares names (without regard to case); the step's length
// is learned by the comparison itself, which most names fail at their first
// character.
bool StepNames(const Char* AStep, const Char* AEnd, const UnicodeString& AName) {
  const size_t size = AName.size();
  if (size == 0 || size_t(AEnd - AStep) < size) return false;
  // Only a name as long as the step can be named by it (the step ends where
  // the name would); most children passed fail that, or differ at once.
  if (AStep + size != AEnd && AStep[size] != u'/') return false;
  const Char a0 = AStep[0], b0 = AName[0];
  if (a0 != b0 && a0 < 0x80 && b0 < 0x80 && (a0 | 0x20) != (b0 | 0x20)) return false;
  // Most names asked for are spelled as in the file: four characters are
  // compared at a time until they differ, then one by one.
  size_t i = 0;
  for (uint64_t x, y; i + 4 <= size; i += 4) {
    std::memcpy(&x, AStep + i, sizeof x);
    std::memcpy(&y, AName.data() + i, sizeof y);
    if (x != y) break;
  }
  for (; i < size; ++i) {
    const Char a = AStep[i], b = AName[i];
    if (a == b) continue;
    if (a >= 0x80 || b >= 0x80) {
      const Char* stop = AStep;
      while (stop < AEnd && *stop != u'/') ++stop;
      return size_t(stop - AStep) == size && XmlSameName(AName, StringView(AStep, size));
    }
    const Char la = a >= u'A' && a <= u'Z' ? Char(a + 32) : a, lb = b >= u'A' && b <= u'Z' ? Char(b + 32) : b;
    if (la != lb) return false;  // a '/' ends the step here: no name holds one
  }
  return AStep + size == AEnd || AStep[size] == u'/';
}

// The node of the path from AFrom; null when a step fails or the path
// names nothing (has no step).
TZRLXmlNode* NodeAtPath(TZRLXmlNode* AFrom, StringView APath) {
  TZRLXmlNode* n = AFrom;
  bool stepped = false;
  const Char* step = APath.data();
  const Char* const end = step + APath.size();
  while (step < end) {
    if (*step == u'/') {  // an empty step names nothing
      ++step;
      continue;
    }
    // The first child the step names, as ZvXMLFindChild finds it.
    TZRLXmlNode* found = nullptr;
    for (TZRLXmlNode* c : n->ChildNodes())
      if (StepNames(step, end, c->NodeName())) {
        found = c;
        break;
      }
    if (!found) return nullptr;
    n = found;
    stepped = true;
    step += n->NodeName().size();  // at the end or at the '/' passed next
  }
  return stepped ? n : nullptr;
}

TZRLXmlNode* PathNode(const TXML& AXML, StringView APath, bool& ANode) {
  ANode = false;
  if (!AXML) return nullptr;
  if (APath.find_first_not_of(u'/') == StringView::npos) {
    ANode = true;  // no step: nothing named, as GetXMLFromPath answers
    return nullptr;
  }
  // The cursor's node is asked for only when there is a step to take.
  TZRLXmlNode* n = ZvXMLCurrentNode(AXML);
  if (!n) return nullptr;
  ANode = true;
  return NodeAtPath(n, APath);
}

// The text ZvXMLNodeText gives of a node (empty for none), without a copy
// where it is one text node or holds one (as most do): a view that lasts
// as long as the tree, or as AHold, which keeps a text built otherwise.
StringView NodeTextView(const TZRLXmlNode* ANode, UnicodeString& AHold) {
  if (!ANode) return StringView();
  if (ANode->NodeType() == ntText) return ANode->NodeValue();
  if (ANode->ChildCount() == 1) {
    const TZRLXmlNode* c = ANode->Child(0);
    if (c->NodeType() == ntText || c->NodeType() == ntCData) return c->NodeValue();
  }
  AHold = ZvXMLNodeText(ANode);
  return AHold;
}

// A place texts are read from by path: a node of the framework's tree
// (found once, so that paths sharing their first element walk it once),
// a cursor of another kind, or nothing (every text empty).
class TPlace {
 public:
  explicit TPlace(const TXML& AXML) : fNode(AXML ? ZvXMLCurrentNode(AXML) : nullptr) {
    if (AXML && !fNode) fCursor = AXML;
  }
  // The text GetStringFromPath(cursor, APath) gives.
  StringView Text(StringView APath, UnicodeString& AHold) const {
    if (fNode) return NodeTextView(NodeAtPath(fNode, APath), AHold);
    AHold = fCursor ? CFxSEPADriverReader::GetStringFromPath(fCursor, APath) : UnicodeString();
    return AHold;
  }
  // The place's own text (empty for nothing).
  StringView OwnText(UnicodeString& AHold) const {
    if (fNode) return NodeTextView(fNode, AHold);
    AHold = fCursor ? fCursor->GetElementText() : UnicodeString();
    return AHold;
  }
  // The place of the first child the step names (nothing when none does).
  TPlace At(StringView AStep) const {
    TPlace r;
    if (fNode)
      r.fNode = NodeAtPath(fNode, AStep);
    else if (fCursor)
      r = TPlace(CFxSEPADriverReader::GetXMLFromPath(fCursor, AStep));
    return r;
  }

 private:
  TPlace() = default;
  TZRLXmlNode* fNode = nullptr;
  TXML fCursor;
};

// The text GetStringFromPath(AXML, APath) gives, as a view (see NodeTextView).
StringView PathText(const TXML& AXML, StringView APath, UnicodeString& AHold) {
  return TPlace(AXML).Text(APath, AHold);
}

}  // namespace

UnicodeString CFxSEPADriverReader::GetStringFromPath(const TXML& AXML, StringView APath,
                                                     const UnicodeString& ADefault, bool ADefaultWhenEmpty,
                                                     bool AGetAttribute, StringView AAttributeName) {
  // Readers ask tens of paths of every entry: they are walked on the tree.
  bool walked = false;
  const TZRLXmlNode* n = PathNode(AXML, APath, walked);
  UnicodeString v;
  if (walked) {
    if (!n) return ADefault;
    if (!AGetAttribute) {
      v = ZvXMLNodeText(n);
    } else if (n->NodeType() == ntElement) {
      if (const TZRLXmlNode* a = n->FindAttribute(AAttributeName)) v = a->NodeValue();
    }
    if (ADefaultWhenEmpty && ZRLString::IsBlank(v)) return ADefault;
    return v;
  }
  TXML e = GetXMLFromPath(AXML, APath);
  if (!e) return ADefault;
  v = AGetAttribute ? e->GetAttributeValue(AAttributeName) : e->GetElementText();
  if (ADefaultWhenEmpty && ZRLString::IsBlank(v)) return ADefault;
  return v;
}

StringView CFxSEPADriverReader::GetTextViewFromPath(const TXML& AXML, StringView APath, UnicodeString& AHold) {
  return PathText(AXML, APath, AHold);
}

UnicodeString CFxSEPADriverReader::GetAttrFromPath(const TXML& AXML, StringView APath, StringView AAttribute,
                                                   const UnicodeString& ADefault) {
  return GetStringFromPath(AXML, APath, ADefault, false, true, AAttribute);
}

UnicodeString CFxSEPADriverReader::GetTextAndAttrFromPath(const TXML& AXML, StringView APath,
                                                          const UnicodeString& ADefault, StringView AAttribute,
                                                          UnicodeString& AAttributeValue) {
  bool walked = false;
  const TZRLXmlNode* n = PathNode(AXML, APath, walked);
  if (!walked) {
    AAttributeValue = GetAttrFromPath(AXML, APath, AAttribute);
    return GetStringFromPath(AXML, APath, ADefault);
  }
  AAttributeValue.clear();
  if (!n) return ADefault;
  if (n->NodeType() == ntElement)
    if (const TZRLXmlNode* a = n->FindAttribute(AAttribute)) AAttributeValue = a->NodeValue();
  return ZvXMLNodeText(n);
}

UnicodeString CFxSEPADriverReader::AddToDescription(const UnicodeString& ADesc, const UnicodeString& AAdd) {
  UnicodeString r = ADesc;
  AddTo(r, AAdd);
  return r;
}

bool CFxSEPADriverReader::IsVoidBankCode(const UnicodeString& ABankCode) {
  for (Char c : ABankCode)
    if (c != u'0') return false;
  return true;
}

// ---------------------------------------------------------------------------
// Header and statement

UnicodeString CFxSEPADriverReader::GetDocDate(const TXML& AXMLHeader, TZvHBDBank) {
  // A file laid out by hand or by a formatter may put blanks around the
  // value, which the schema's date-time allows; the statement's date is the
  // value's.
  return CompactDate(Trim(GetStringFromPath(AXMLHeader, u"BkToCstmrStmt/GrpHdr/CreDtTm")));
}

UnicodeString CFxSEPADriverReader::GetExternalNr(const TXML& AXMLHeader, TZvHBDBank ABank) {
  return ABank == hbbOTP_SK ? GetStringFromPath(AXMLHeader, u"BkToCstmrStmt/GrpHdr/MsgId") : UnicodeString();
}

UnicodeString CFxSEPADriverReader::GetStatSequenceNr(const TXML& AXMLStatement, TZvHBDBank) {
  for (const char16_t* path : {u"LglSeqNb", u"ElctrncSeqNb"}) {
    const UnicodeString v = Trim(GetStringFromPath(AXMLStatement, path));
    if (!v.empty()) return v;
  }
  return u"0";
}

UnicodeString CFxSEPADriverReader::GetStatOwnIBAN(const TXML& AXMLStatement, TZvHBDBank) {
  return GetStringFromPath(AXMLStatement, u"Acct/Id/IBAN");
}

UnicodeString CFxSEPADriverReader::GetStatOwnAccount(const TXML& AXMLStatement, TZvHBDBank) {
  return GetStringFromPath(AXMLStatement, u"Acct/Id/Othr/Id");
}

UnicodeString CFxSEPADriverReader::GetStatOwnQRIBAN(const TXML& AXMLStatement, TZvHBDBank) {
  return GetStringFromPath(AXMLStatement, u"Acct/Id/IBAN");
}

// ---------------------------------------------------------------------------
// Entry and transaction values

namespace {
const char16_t* AmountPath(TZvHBDBank ABank) { return ABank == hbbPPFBank_CZ ? u"AmtDtls/InstdAmt/Amt" : u"Amt"; }
}  // namespace

UnicodeString CFxSEPADriverReader::GetRowAmount(const TXML& AXMLRow, TZvHBDBank ABank) {
  return Trim(GetStringFromPath(AXMLRow, AmountPath(ABank), u"0", true));
}

UnicodeString CFxSEPADriverReader::GetRowCurrencyCode(const TXML& AXMLRow, TZvHBDBank ABank) {
  return GetAttrFromPath(AXMLRow, AmountPath(ABank), u"Ccy");
}

bool CFxSEPADriverReader::HasRowAmount(const TXML& AXMLRow, TZvHBDBank ABank) {
  return !ZRLString::IsBlank(GetStringFromPath(AXMLRow, AmountPath(ABank)));
}

UnicodeString CFxSEPADriverReader::GetRowBookedAmount(const TXML& AXMLRow) {
  return Trim(GetStringFromPath(AXMLRow, u"Amt"));
}

UnicodeString CFxSEPADriverReader::GetRowBookedCurrencyCode(const TXML& AXMLRow) {
  return GetAttrFromPath(AXMLRow, u"Amt", u"Ccy");
}

UnicodeString CFxSEPADriverReader::GetRowCharges(const TXML& AXMLRow, TZvHBDBank) {
  return Trim(GetStringFromPath(AXMLRow, u"Chrgs/TtlChrgsAndTaxAmt", u"0", true));
}

UnicodeString CFxSEPADriverReader::GetRowChargesCurrency(const TXML& AXMLRow, TZvHBDBank) {
  return GetAttrFromPath(AXMLRow, u"Chrgs/TtlChrgsAndTaxAmt", u"Ccy");
}

UnicodeString CFxSEPADriverReader::GetRowIsCredit(const TXML& AXMLRow, TZvHBDBank) {
  return GetStringFromPath(AXMLRow, u"CdtDbtInd") == u"DBIT" ? u"N" : u"A";
}

bool CFxSEPADriverReader::GetRowIsBatch(const TXML& AXMLRow, TZvHBDBank) {
  // A missing or blank count is "1": most entries hold none.
  UnicodeString hold;
  const StringView text = PathText(AXMLRow, u"NtryDtls/Btch/NbOftXS", hold);
  const StringView count = ZRLString::IsBlank(text) ? StringView(u"1") : Trimmed(text);
  int32_t n = 0;
  if (!TryStrToInt(count, n))
    throw EConvertError(Format(u"Počet transakcí %s (NbOfTxs) není celé číslo.", {HBDQuotedInput(UnicodeString(count))}));
  return n > 1;
}

UnicodeString CFxSEPADriverReader::GetRowDocDate(const TXML& AXMLRow, TZvHBDBank) {
  const char16_t* path;
  return CompactDate(GetRowDocDateText(AXMLRow, path));
}

UnicodeString CFxSEPADriverReader::GetRowDocDateText(const TXML& AXMLRow, const char16_t*& APath) {
  UnicodeString hold;
  return UnicodeString(RowDocDateView(AXMLRow, APath, hold));
}

StringView CFxSEPADriverReader::RowDocDateView(const TXML& AXMLRow, const char16_t*& APath, UnicodeString& AHold) {
  for (const char16_t* path : {u"BookgDt/Dt", u"BookgDt/DtTm", u"ValDt/Dt", u"ValDt/DtTm"}) {
    const StringView v = Trimmed(PathText(AXMLRow, path, AHold));
    if (!v.empty()) {
      APath = path;
      return v;
    }
  }
  APath = nullptr;
  return StringView();
}

UnicodeString CFxSEPADriverReader::GetRowFirmName(const TXML& AXMLRow, TZvHBDBank, bool AIsCredit) {
  // .02 and .04 name the party itself; from .08 on the party is a choice
  // of a party (Pty) or an agent, and its name stands inside that.
  const UnicodeString name = GetStringFromPath(AXMLRow, Party(AIsCredit, u"RltdPties/Dbtr/Nm", u"RltdPties/Cdtr/Nm"));
  if (!name.empty()) return name;
  return GetStringFromPath(AXMLRow, Party(AIsCredit, u"RltdPties/Dbtr/Pty/Nm", u"RltdPties/Cdtr/Pty/Nm"));
}

UnicodeString CFxSEPADriverReader::GetRowSWIFT(const TXML& AXMLRow, TZvHBDBank) {
  UnicodeString v = GetStringFromPath(AXMLRow, u"RltdAgts/DbtrAgt/FinInstnId/BIC");
  if (ZRLString::IsBlank(v)) v = GetStringFromPath(AXMLRow, u"RltdAgts/CdtrAgt/FinInstnId/BIC");
  return v;
}

UnicodeString CFxSEPADriverReader::GetRowSourceAccount(const TXML& AXMLRow, TZvHBDBank, bool AIsCredit) {
  UnicodeString account =
      GetStringFromPath(AXMLRow, Party(AIsCredit, u"RltdPties/DbtrAcct/Id/IBAN", u"RltdPties/CdtrAcct/Id/IBAN"));
  if (!account.empty()) return account;
  account = GetStringFromPath(AXMLRow, Party(AIsCredit, u"RltdPties/DbtrAcct/Id/Othr/Id", u"RltdPties/CdtrAcct/Id/Othr/Id"));
  if (!ZRLString::IsBlank(account) && IsVoidBankCode(ZvGetBankAccountPart(account, bapBankCode))) {
    const UnicodeString agent =
        GetStringFromPath(AXMLRow, Party(AIsCredit, u"RltdAgts/DbtrAgt/FinInstnId/Othr/Id", u"RltdAgts/CdtrAgt/FinInstnId/Othr/Id"));
    if (!ZRLString::IsBlank(agent)) account = account + u"/" + Trim(agent);
  }
  return account;
}

namespace {

// Free text some banks wrap in markup of their own: its narratives are
// read out of it. Text that is no markup stays a piece of its own.
void AddWrappedNarratives(UnicodeString& ADesc, const UnicodeString& AText) {
  UnicodeString t = StringReplace(AText, u"&lt", u"<", rfReplaceAll);
  t = StringReplace(t, u"&gt", u">", rfReplaceAll);
  t = ZRLEncoding::RemoveDiacritics(t);
  TXML doc = ZvCreateXMLDOMDocument();
  TBytes bytes{0xFF, 0xFE};
  const TBytes body = UnicodeToBytes(t);
  bytes.insert(bytes.end(), body.begin(), body.end());
  try {
    doc->LoadFromBytes(bytes, true);
  } catch (const std::exception&) {
    AddTo(ADesc, AText);
    return;
  }
  AddTo(ADesc, Str(doc, u"Nrtv"));
  AddTo(ADesc, Str(doc, u"NtryInf/Nrtv"));
}

}  // namespace

UnicodeString CFxSEPADriverReader::GetRowDescription(const TXML& AXMLRow, TZvHBDBank ABank, bool AIsCredit,
                                                     bool AIsBatch) {
  UnicodeString desc;
  auto add = [&](StringView text) { SEPAAddToDescription(desc, text); };
  auto addAt = [&](const TPlace& AFrom, StringView APath) {
    UnicodeString hold;
    add(AFrom.Text(APath, hold));
  };
  // The row is found once; the places under one element find it once.
  const TPlace row(AXMLRow), entryInfo = row.At(u"AddtlNtryInf"), txInfo = row.At(u"AddtlTxInf");
  // The row's own narrative is added twice below, but read once.
  UnicodeString narrativeHold;
  const StringView narrative = entryInfo.Text(u"Nrtv", narrativeHold);
  add(narrative);
  addAt(row, u"Refs/MsgId");
  addAt(row, u"RmtInf/Ustrd");
  {
    UnicodeString hold;
    add(txInfo.OwnText(hold));
  }
  addAt(txInfo, u"TxInf2/Nrtv");
  if (AIsBatch) {
    addAt(row, u"Acct/Nm");
    return desc;
  }
  addAt(row, Party(AIsCredit, u"RltdPties/DbtrAcct/Nm", u"RltdPties/CdtrAcct/Nm"));
  if (ABank == hbbTatra_SK) {
    const TXML entry = Up(AXMLRow, 2);
    addAt(TPlace(entry), u"AddtlNtryInf/Nrtv");
    const UnicodeString last = Str(entry, u"AddtlNtryInf/NtryInf/Nrtv");
    if (!ZRLString::IsBlank(last)) {
      AddTo(desc, last);
    } else {
      const UnicodeString wrapped = Str(entry, u"AddtlNtryInf");
      if (!ZRLString::IsBlank(wrapped)) AddWrappedNarratives(desc, wrapped);
    }
  } else {
    add(narrative);
    addAt(entryInfo, u"NtryInf/Nrtv");
  }
  return desc;
}

// ---------------------------------------------------------------------------
// Symbols

void CFxSEPADriverReader::DecodeSymbolsCZSK(StringView ASource, UnicodeString& AVS, UnicodeString& ASS,
                                            UnicodeString& ACS, TZvHBDBank ABank, bool ATrimZeroes) {
  auto zeros = [&](const UnicodeString& s) { return ATrimZeroes ? SEPATrimZeros(s) : s; };
  if (IsSwissBank(ABank)) {
    AVS = ASource;
    return;
  }
  if (ABank == hbbEquaBank_CZ) {
    const UnicodeString t = Trim(ASource);
    if (SEPAIsDigits(ASource))
      AVS = ASource;
    else if (t.rfind(u"VS", 0) == 0)
      AVS = Trim(Copy(t, 3, 10));
    return;
  }
  if (ABank == hbbUniCredit_CZ) {
    const int v = Pos(u"VS/", ASource), s = Pos(u"SS/", ASource), k = Pos(u"KS/", ASource);
    if (v > 0 && s > 0 && k > 0) {
      AVS = Between(ASource, v + 3, k);
      ACS = Between(ASource, k + 3, s);
      ASS = Copy(ASource, s + 3, int(Trim(ASource).size()));
      if (ATrimZeroes) {
        AVS = zeros(Trim(AVS));
        ACS = zeros(Trim(ACS));
        ASS = zeros(Trim(ASS));
      }
      return;
    }
  }
  if (SEPAIsDigits(ASource)) {
    AVS = ASource;
    return;
  }
  UnicodeString prefixed;  // only where "/VS" is missing
  TSymbolMarks m = SymbolMarks(ASource);
  if (m.VS == 0) {
    prefixed = u"/";
    prefixed += ASource;
    m = SymbolMarks(prefixed);
  }
  const StringView src = prefixed.empty() ? ASource : StringView(prefixed);
  const int v = m.VS, s = m.SS, k = m.KS;
  if (v > 0) {
    // The symbol's text is trimmed where it lies; only the result is made.
    StringView t =
        Trimmed(s > 0 ? BetweenView(src, v + 3, s) : k == 0 ? CopyView(src, v + 3, 10) : BetweenView(src, v + 3, k));
    if (ATrimZeroes)
      while (!t.empty() && t[0] == u'0') t.remove_prefix(1);
    AVS.assign(t);
  }
  if (s > 0) ASS.assign(k == 0 ? CopyView(src, s + 3, 10) : BetweenView(src, s + 3, k));
  if (k > 0) ACS.assign(CopyView(src, k + 3, 4));
}

UnicodeString CFxSEPADriverReader::GetSymbolFromStrdCollection(const TXML& AXMLRow, const UnicodeString& ASymbolToken) {
  TXML info = GetXMLFromPath(AXMLRow, u"RmtInf");
  if (!info || ASymbolToken.empty()) return UnicodeString();
  const int count = info->GetElementCount();
  for (int i = 0; i < count; ++i) {
    TXML strd = info->Clone();
    if (!strd->OpenElement(i) || strd->GetElementType() == xeText || !SameText(strd->GetElementName(), u"Strd"))
      continue;
    const UnicodeString ref = GetStringFromPath(strd, u"CdtrRefInf/Ref");
    if (ref.rfind(ASymbolToken, 0) != 0) continue;
    const UnicodeString v = Trim(StringReplace(ref, ASymbolToken, u"", rfReplaceAll | rfIgnoreCase));
    if (SEPAIsDigits(v)) return v;
  }
  return UnicodeString();
}

UnicodeString CFxSEPADriverReader::SearchReferenceNr(const UnicodeString& AUStrdTxt) {
  return ZRLString::GetDelimitedSubstr(AUStrdTxt, u"/NR.", u"/", true);
}

UnicodeString CFxSEPADriverReader::ChooseRelevantRefNr(const UnicodeString& AUstrdStr) {
  const UnicodeString nr = SearchReferenceNr(AUstrdStr);
  if (!ZRLString::IsBlank(nr)) return nr;
  if (SEPAIsDigits(AUstrdStr)) return AUstrdStr;
  const UnicodeString m = FirstMatch(u"( |:|\\.|^)[0-9]{1,20}( |,|-|$)", AUstrdStr);
  return m.empty() ? UnicodeString() : FirstMatch(u"[0-9]{1,20}", m);
}

namespace {

// The symbols as every reading of them ends: a creditor reference keeps
// only the reference itself (it starts "RF": most symbols need no check),
// and each is trimmed.
void SettleSymbols(TZvPaymentSymbols& r) {
  if (r.VS.size() >= 2 && r.VS[0] == u'R' && r.VS[1] == u'F' && ZvIsISORefNumber(r.VS)) r.VS = r.VS.substr(4);
  TrimInPlace(r.VS);
  TrimInPlace(r.CS);
  TrimInPlace(r.SS);
}

// Leading zeros off each symbol, where asked.
void TrimSymbolZeros(TZvPaymentSymbols& r, bool ATrimZeroes) {
  if (ATrimZeroes)
    for (UnicodeString* v : {&r.VS, &r.CS, &r.SS}) v->erase(0, std::min(v->find_first_not_of(u'0'), v->size()));
}

// The symbols an end-to-end reference carries, settled.
TZvPaymentSymbols DecodedSymbols(StringView AEndToEnd, TZvHBDBank ABank, bool ATrimZeroes) {
  TZvPaymentSymbols r;
  CFxSEPADriverReader::DecodeSymbolsCZSK(AEndToEnd, r.VS, r.SS, r.CS, ABank, ATrimZeroes);
  SettleSymbols(r);
  return r;
}

// The banks whose symbols have places of their own in a row.
bool HasOwnSymbolPlaces(TZvHBDBank ABank) {
  return ABank == hbbPPFBank_CZ || ABank == hbbTatra_SK || ABank == hbbCiti_CZ || ABank == hbbCiti_SK;
}

}  // namespace

TZvPaymentSymbols CFxSEPADriverReader::RowSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes) {
  TZvPaymentSymbols r;
  if (IsSwissBank(ABank) || ABank == hbbBTV_AT) {
    UnicodeString vs = GetStringFromPath(AXMLRow, u"RmtInf/Strd/CdtrRefInf/Ref");
    if (ZRLString::IsBlank(vs)) vs = GetStringFromPath(AXMLRow, u"RmtInf/AddtlRmtInf");
    // The schema puts the type's text one level deeper (Prtry); older
    // files carry it in CdOrPrtry itself.
    UnicodeString type = Trim(GetStringFromPath(AXMLRow, u"RmtInf/Strd/CdtrRefInf/Tp/CdOrPrtry"));
    if (type.empty()) type = Trim(GetStringFromPath(AXMLRow, u"RmtInf/Strd/CdtrRefInf/Tp/CdOrPrtry/Prtry"));
    if (type == u"ISR")
      vs = SEPATrimZeros(Copy(vs, 7, 20));
    if (ZRLString::IsBlank(vs)) {
      UnicodeString all;
      if (TXML info = GetXMLFromPath(AXMLRow, u"RmtInf")) {
        const int count = info->GetElementCount();
        for (int i = 0; i < count; ++i) {
          TXML u = info->Clone();
          if (u->OpenElement(i) && u->GetElementType() != xeText && SameText(u->GetElementName(), u"Ustrd"))
            all += u->GetElementText();
        }
      }
      if (!ZRLString::IsBlank(all)) {
        const UnicodeString nr = SearchReferenceNr(all);
        if (!ZRLString::IsBlank(nr)) all = nr;
      }
      if (!ZvIsISORefNumber(all)) {
        all = ChooseRelevantRefNr(all);
        if (all == u"0") all.clear();
      }
      vs = all;
    }
    r.VS = vs;
    SettleSymbols(r);
    return r;
  }
  UnicodeString hold;
  return DecodedSymbols(PathText(AXMLRow, u"Refs/EndToEndId", hold), ABank, ATrimZeroes);
}

UnicodeString CFxSEPADriverReader::GetRowSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes) {
  const TZvPaymentSymbols s = RowSymbols(AXMLRow, ABank, ATrimZeroes);
  return s.VS + u"/" + s.CS + u"/" + s.SS;
}

namespace {

// The symbols of the references with their leading zeros trimmed where
// asked: what GetRowPaymentSymbols gives for a bank without places of its
// own.
TZvPaymentSymbols ReferenceSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes) {
  TZvPaymentSymbols r = CFxSEPADriverReader::RowSymbols(AXMLRow, ABank, ATrimZeroes);
  TrimSymbolZeros(r, ATrimZeroes);
  return r;
}

}  // namespace

bool CFxSEPADriverReader::TakesEndToEndSymbols(TZvHBDBank ABank) {
  return !IsSwissBank(ABank) && ABank != hbbBTV_AT && !HasOwnSymbolPlaces(ABank);
}

TZvPaymentSymbols CFxSEPADriverReader::EndToEndSymbols(StringView AEndToEnd, TZvHBDBank ABank, bool ATrimZeroes) {
  TZvPaymentSymbols r = DecodedSymbols(AEndToEnd, ABank, ATrimZeroes);
  TrimSymbolZeros(r, ATrimZeroes);
  return r;
}

TZvPaymentSymbols CFxSEPADriverReader::GetRowPaymentSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes,
                                                             bool AIsCredit) {
  // Banks without places of their own take the three symbols of the
  // references as they are.
  if (!HasOwnSymbolPlaces(ABank)) return ReferenceSymbols(AXMLRow, ABank, ATrimZeroes);
  // The row's references are read once for the three symbols, and only
  // where a bank's own places leave a symbol blank.
  std::optional<TZvPaymentSymbols> refs;
  auto fromRefs = [&]() -> const TZvPaymentSymbols& {
    if (!refs) refs = RowSymbols(AXMLRow, ABank, ATrimZeroes);
    return *refs;
  };
  TZvPaymentSymbols tatra;
  if (ABank == hbbTatra_SK)
    DecodeSymbolsCZSK(GetStringFromPath(AXMLRow, u"Refs/EndToEndId"), tatra.VS, tatra.SS, tatra.CS, ABank, ATrimZeroes);
  TZvPaymentSymbols r;
  UnicodeString& vs = r.VS;
  if (ABank == hbbPPFBank_CZ) {
    vs = GetSymbolFromStrdCollection(AXMLRow, u"VS:");
    if (ZRLString::IsBlank(vs)) {
      const UnicodeString u = GetStringFromPath(AXMLRow, u"RmtInf/Ustrd");
      if (SEPAIsDigits(u)) vs = u;
    }
  }
  if (ABank == hbbTatra_SK) vs = tatra.VS;
  if (ZRLString::IsBlank(vs) && (ABank == hbbCiti_CZ || ABank == hbbCiti_SK)) {
    if (AIsCredit) {
      UnicodeString t = ZRLString::GetDelimitedSubstr(GetStringFromPath(AXMLRow, u"RmtInf/Ustrd"), u"VS - ", u"KS", true);
      t = Copy(ZRLString::StripNonAlphaNumeric(t), 1, 10);
      if (SEPAIsDigits(t)) vs = t;
    }
    if (ZRLString::IsBlank(vs) && !AIsCredit) {
      UnicodeString m = FirstMatch(u"( )[0-9]{1,20}(.)[0-9]{1,20}(.)[0-9]{10}", Str(Up(AXMLRow, 2), u"AddtlNtryInf"));
      m = StringReplace(m, u" ", u"", rfReplaceAll);
      const size_t dot = m.find_last_of(u'.');
      if (dot != UnicodeString::npos) m = m.substr(dot + 1);
      if (SEPAIsDigits(m)) vs = m;
    }
    if (ZRLString::IsBlank(vs)) {
      const UnicodeString e = GetStringFromPath(AXMLRow, u"Refs/EndToEndId");
      if (SEPAIsDigits(e)) vs = e;
    }
  }
  if (ZRLString::IsBlank(vs)) vs = fromRefs().VS;
  auto other = [&](UnicodeString& v, StringView token, const UnicodeString& decoded, UnicodeString TZvPaymentSymbols::*field) {
    if (ABank == hbbPPFBank_CZ) v = GetSymbolFromStrdCollection(AXMLRow, UnicodeString(token));
    if (ABank == hbbTatra_SK) v = decoded;
    if (ZRLString::IsBlank(v)) v = fromRefs().*field;
  };
  other(r.CS, u"KS:", tatra.CS, &TZvPaymentSymbols::CS);
  other(r.SS, u"SS:", tatra.SS, &TZvPaymentSymbols::SS);
  if (ATrimZeroes) {
    r.VS = SEPATrimZeros(r.VS);
    r.CS = SEPATrimZeros(r.CS);
    r.SS = SEPATrimZeros(r.SS);
  }
  return r;
}

UnicodeString CFxSEPADriverReader::GetRowVariableSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes,
                                                        bool, bool AIsCredit) {
  return GetRowPaymentSymbols(AXMLRow, ABank, ATrimZeroes, AIsCredit).VS;
}

UnicodeString CFxSEPADriverReader::GetRowConstantSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes,
                                                        bool) {
  return GetRowPaymentSymbols(AXMLRow, ABank, ATrimZeroes, false).CS;
}

UnicodeString CFxSEPADriverReader::GetRowSpecificSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes,
                                                        bool) {
  return GetRowPaymentSymbols(AXMLRow, ABank, ATrimZeroes, false).SS;
}
