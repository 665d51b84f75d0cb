/*
 * Turns a condition link's SQL template into the text with the values in it. ProcessValues adjusts
 * the link's values, lets the full-text processor rewrite the template where that is switched on,
 * then runs ExpandCaseOrMacro and last ZvReplaceValueMarks, so blocks are chosen while the marks
 * still stand in the text. The helpers at the top share one notion of a string literal: a mask
 * with one entry per character, or a walk that copies literals unchanged. A mask fits only the
 * text it was built from, so each edit must cut the mask alike or rebuild it. The condition link
 * must be set before ProcessValues is called.
 */
#include "uDynamicSQLConditionFinalSQL.h"

#include "iDynamicSQLInternals.h"

#include <vector>

#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uDynamicSQLConditionFullTextSQL.h"
#include "uError.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uSimpleIOC.h"

namespace {

// 1 for every character of a string literal, its apostrophes included; an
// unclosed literal runs to the end.
std::vector<uint8_t> FinalSqlLiteralMask(const UnicodeString& AText) {
  // For the text a'b''c'd the mask is 0 1 1 1 1 1 1 0: the doubled apostrophe in the middle
  // doesn't end the literal.
  std::vector<uint8_t> mask(AText.size(), 0);
  bool in = false;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\'') {
      mask[i] = 1;
      if (!in) {
        in = true;
      } else if (i + 1 < AText.size() && AText[i + 1] == u'\'') {
        // Both apostrophes of the pair are consumed here; otherwise the second would be read as
        // the closing one.
        mask[++i] = 1;
      } else {
        in = false;
      }
      continue;
    }
    mask[i] = in ? 1 : 0;
  }
  return mask;
}

inline Char FinalSqlUp(Char c) { return (c >= u'a' && c <= u'z') ? static_cast<Char>(c - 32) : c; }

// The first occurrence of APattern at or after AFrom that begins outside a
// literal; APattern holds no apostrophe, so such an occurrence lies wholly
// outside. ACaseInsensitive compares ASCII letters without case.
size_t FinalSqlFind(const UnicodeString& AText, const std::vector<uint8_t>& AMask, StringView APattern, size_t AFrom,
                    bool ACaseInsensitive) {
  const size_t n = AText.size(), m = APattern.size();
  if (m == 0 || m > n) return UnicodeString::npos;
  for (size_t i = AFrom; i + m <= n; ++i) {
    // Only the start is tested, which is enough because a pattern without an apostrophe can't run
    // into a literal.
    if (AMask[i]) continue;
    size_t k = 0;
    if (ACaseInsensitive) {
      while (k < m && FinalSqlUp(AText[i + k]) == FinalSqlUp(APattern[k])) ++k;
    } else {
      while (k < m && AText[i + k] == APattern[k]) ++k;
    }
    if (k == m) return i;
  }
  return UnicodeString::npos;
}

// The value's exact mark: "##" + item + "#", which may hold apostrophes.
size_t FinalSqlFindBranch(const UnicodeString& ABody, const std::vector<uint8_t>& AMask, const UnicodeString& AMark) {
  // The whole mark can't be required to lie outside literals: for the item 'A' the mark is ##'A'#,
  // whose middle is masked as a literal. Its leading ## must still be unmasked.
  for (size_t p = ABody.find(AMark); p != UnicodeString::npos; p = ABody.find(AMark, p + 1))
    if (!AMask[p]) return p;
  return UnicodeString::npos;
}

// The first parameter whose trimmed name matches without regard to case wins. An unknown name
// gives an empty text, the same as an empty value.
UnicodeString FinalSqlValueOf(TZvParameters* AValues, const UnicodeString& AName, bool AUpper) {
  const UnicodeString name = Trim(AName);
  for (int32_t i = 0; i < AValues->Count(); ++i) {
    TZvParameter* p = AValues->GetParam(i);
    if (SameText(Trim(p->Name()), name)) return AUpper ? AnsiUpperCase(p->GetAsString()) : p->GetAsString();
  }
  return UnicodeString();
}

// Replaces outside literals only; what a replacement brings in is not
// scanned again.
UnicodeString FinalSqlReplaceOutside(const UnicodeString& AText,
                                     const std::vector<std::pair<UnicodeString, UnicodeString>>& APairs) {
  // The quick exit relies on mark names holding a brace, as {:VALUE} does.
  if (APairs.empty() || AText.find(u'{') == UnicodeString::npos) return AText;
  UnicodeString r;
  r.reserve(AText.size() + 16);
  size_t i = 0;
  const size_t n = AText.size();
  // Alternates between a stretch outside literals, which is replaced, and a literal, which is
  // copied. With {:A} paired to 5, the text {:A} = '{:A}' becomes 5 = '{:A}'.
  while (i < n) {
    size_t q = AText.find(u'\'', i);
    if (q == UnicodeString::npos) q = n;
    if (q > i) r += ZvReplaceByPairs(AText.substr(i, q - i), APairs);
    if (q >= n) break;
    // Copy the literal as it stands.
    size_t j = q + 1;
    while (j < n) {
      if (AText[j] == u'\'') {
        if (j + 1 < n && AText[j + 1] == u'\'') {
          j += 2;
          continue;
        }
        ++j;
        break;
      }
      ++j;
    }
    if (j > n) j = n;
    r.append(AText, q, j - q);
    i = j;
  }
  return r;
}

}  // namespace

// The static reference keeps the registry alive, so callers get a borrowed pointer. The names
// registered here must match those ProcessValues passes to New.
IZvSimpleIOC* ZvFinalSQLRegistry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(u"FullTextConditionFinalSQL",
                    [] { return IRef<IInterface>(MakeObj<TZvFullTextConditionFinalSQL>()); });
    r->RegisterType(u"FullTextConditionOnWord", [] { return IRef<IInterface>(MakeObj<TZvFullTextConditionOnWord>()); });
    return r;
  }();
  return registry.get();
}

UnicodeString ZvReplaceValueMarks(const UnicodeString& AText, TZvParameters* AValues) {
  if (!AValues) return AText;
  std::vector<std::pair<UnicodeString, UnicodeString>> pairs;
  pairs.reserve(AValues->Count());
  for (int32_t i = 0; i < AValues->Count(); ++i) {
    TZvParameter* p = AValues->GetParam(i);
    // The wrapping tells later passes that this text is a pasted value, so that they leave marks
    // inside it alone.
    pairs.emplace_back(p->Name(), ZvDynSqlMarkPasted(p->GetAsString()));
  }
  return FinalSqlReplaceOutside(AText, pairs);
}

HRESULT TZvFinalSQL::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvFinalSQL::IID) {
    *obj = static_cast<IZvFinalSQL*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvFinalSQL::ProcessValues(UnicodeString& AResult, bool AIgnoreCase) {
  IZvConditionLink* l = fConditionLink.get();
  ZRL_ASSERT(l);
  std::unique_ptr<TZvParameters> values(new TZvParameters());
  values->Assign(l->GetValuesParams());
  const TZvDynamicConditionDataType dataType = l->GetDataType();
  const int32_t subtype = l->GetSpecialSubtype();
  if (dataType == ctSpecial && (subtype == 17 || subtype == 18 || subtype == 22)) {
    // The user's option goes into the SQL: a number or one literal only.
    const UnicodeString option = l->GetValueBag()->ParamAsString(u"{OPTION}", u"0");
    if (!ZvDynSqlIsNumber(option) && !ZvDynSqlIsStringLiteral(option))
      throw EDynamicSQL(Format(SZvDynSqlBadValue, {l->GetID(), QuotedStr(option)}));
    values->GetOrCreateParam(dtString, u"{OPTION}")->SetAsString(option);
  }
  if (l->GetConvertWildChars())
    for (int32_t i = 0; i < values->Count(); ++i)
      values->GetParam(i)->SetAsString(ZvConvertWildChars(values->GetParam(i)->GetAsString()));

  const bool upper = AIgnoreCase || l->GetDoUpper();
  bool fullText = false;
  if (l->SupportFulltext()) {
    TZvParameter* on = l->GetValueBag()->ParamByName(u"{FULLTEXTON}");
    fullText = on && on->GetAsBoolean();
  }
  if (fullText) {
    IRef<IZvFullTextConditionFinalSQL> processor =
        Supports<IZvFullTextConditionFinalSQL>(ZvFinalSQLRegistry()->New(u"FullTextConditionFinalSQL"));
    IRef<IZvFullTextConditionOnWord> onWord =
        Supports<IZvFullTextConditionOnWord>(ZvFinalSQLRegistry()->New(u"FullTextConditionOnWord"));
    // Process sets the word template again, cut to the part between two full-text marks if the
    // template has them. It doesn't set the replace mark, so that has to be done here.
    processor->SetOnWord(onWord);
    onWord->SetTemplate(AResult);
    onWord->SetReplaceMark(u"{:VALUE}");
    const Char escape = l->GetFulltextEscapeChar();
    const Char phrase = l->GetFulltextPhraseChar();
    UnicodeString parsed, error;
    TZvParameter* cond = values->ParamByName(u"{:VALUE}");
    UnicodeString expression = cond ? cond->GetAsString() : UnicodeString();
    // The processor takes the text between the literal's apostrophes as it
    // stands: hand it the literal's value, so that a doubled apostrophe is
    // one apostrophe of a word (and doubled again in the word's literal).
    if (ZvDynSqlIsStringLiteral(expression))
      expression = u"'" + ZRLString::SearchReplace(expression.substr(1, expression.size() - 2), u"''", u"'",
                                                   static_cast<TZRLSROptions>(srAll | srCase)) + u"'";
    // The result needs a variable of its own: Process clears its output before it reads the
    // template, so passing AResult for both would lose the template. An empty expression succeeds
    // with an empty text, which leaves the condition empty.
    if (!processor->Process(AResult, expression,
                            escape ? UnicodeString(1, escape) : UnicodeString(),
                            phrase ? UnicodeString(1, phrase) : UnicodeString(), parsed, error, upper))
      throw ZvError(ZvErrDynSqlFullTextSyntax, SZvDynSqlFullTextError, esSerious, {error});
    AResult = parsed;
  } else if (l->IsNeedNationalConstPrefix()) {
    // Full-text values skip this branch because each word gets the prefix when its literal is
    // built.
    const UnicodeString prefix = ZvDBStringLiteralPrefix(true);
    for (int32_t i = 0; i < values->Count(); ++i)
      values->GetParam(i)->SetAsString(prefix + values->GetParam(i)->GetAsString());
  }
  if (dataType == ctDateTime && l->GetUsedKind() == ckRange) {
    // Set after the wildcard and prefix steps, so neither of them touches the increased date.
    if (TZvParameter* high = values->ParamByName(u"{:HIGH}")) high->SetAsString(l->GetDateToValueHighIncreased());
  }
  // Must come before the values go in, while the mark can still be found.
  if (upper) AResult = FinalSqlReplaceOutside(AResult, {{u"{:VALUE}", u"UPPER({:VALUE})"}});
  // Blocks go first because a header names its value by the mark, which the replacement would
  // overwrite. It also keeps a ## inside a value from being read as a block mark.
  AResult = ExpandCaseOrMacro(AResult, values.get(), upper);
  AResult = ZvReplaceValueMarks(AResult, values.get());
}

// Each pass expands the first block left and starts again from the top. With {:X} = 1, "##CASE
// {:X}", a line break, "##1#A=1 ##ELSE#", a line break and "A=2 ##END#" give "A=1 "; with {:X} = 2
// they give "A=2 ".
UnicodeString TZvFinalSQL::ExpandCaseOrMacro(const UnicodeString& AText, TZvParameters* AValues, bool AnUpperCase) {
  UnicodeString result = AText;
  if (!AValues) return result;
  constexpr StringView kCase = u"##CASE", kCaseOr = u"##CASEOR", kEnd = u"##END#", kElse = u"##ELSE#";
  for (;;) {
    std::vector<uint8_t> mask = FinalSqlLiteralMask(result);
    const size_t p = FinalSqlFind(result, mask, kCase, 0, true);
    if (p == UnicodeString::npos) break;
    // ##CASE also matches the start of ##CASEOR, so the longer word is tried at the same position.
    const bool isOr = FinalSqlFind(result, mask, kCaseOr, p, true) == p;
    const UnicodeString separator = isOr ? u" OR " : u"";
    result.erase(p, isOr ? kCaseOr.size() : kCase.size());
    mask.erase(mask.begin() + static_cast<ptrdiff_t>(p),
               mask.begin() + static_cast<ptrdiff_t>(p + (isOr ? kCaseOr.size() : kCase.size())));

    size_t h = FinalSqlFind(result, mask, u"#", p, false);
    if (h == UnicodeString::npos) h = result.size();
    // The character just before the first # is a separator and isn't part of the name. The test on
    // h keeps the length from wrapping below zero when # follows the keyword directly.
    const UnicodeString name = h > p + 1 ? result.substr(p, h - 1 - p) : UnicodeString();
    // The end mark is looked for from the block's header on.
    size_t e = FinalSqlFind(result, mask, kEnd, p, true);
    if (e == UnicodeString::npos) e = result.size();
    const size_t nested = FinalSqlFind(result, mask, kCase, p, true);
    // The first ##END# would then belong to the inner block. The recursion expands every block
    // from there to the end of the text, after which the mask and the end position are stale and
    // are taken anew.
    if (nested != UnicodeString::npos && nested < e) {
      result = result.substr(0, nested) + ExpandCaseOrMacro(result.substr(nested), AValues, AnUpperCase);
      mask = FinalSqlLiteralMask(result);
      e = FinalSqlFind(result, mask, kEnd, p, true);
      if (e == UnicodeString::npos) e = result.size();
      if (h > result.size()) h = result.size();
    }
    const UnicodeString value = FinalSqlValueOf(AValues, name, AnUpperCase);

    const size_t bodyFrom = std::min(std::max(h, p + 1) - 1, e);
    UnicodeString body = result.substr(bodyFrom, e - bodyFrom);
    std::vector<uint8_t> bodyMask(mask.begin() + static_cast<ptrdiff_t>(bodyFrom),
                                  mask.begin() + static_cast<ptrdiff_t>(e));
    const size_t firstMark = FinalSqlFind(body, bodyMask, u"##", 0, false);
    if (firstMark == UnicodeString::npos) {
      body.clear();
      bodyMask.clear();
    } else if (firstMark > 0) {
      body.erase(0, firstMark - 1);
      bodyMask.erase(bodyMask.begin(), bodyMask.begin() + static_cast<ptrdiff_t>(firstMark - 1));
    }

    UnicodeString blockResult;
    auto addBranch = [&](const UnicodeString& AItem) {
      UnicodeString branch;
      size_t from = UnicodeString::npos;
      const UnicodeString mark = u"##" + AItem + u"#";
      const size_t at = FinalSqlFindBranch(body, bodyMask, mark);
      if (at != UnicodeString::npos) {
        from = at + mark.size();
      } else {
        const size_t els = FinalSqlFind(body, bodyMask, kElse, 0, true);
        // One character after ##ELSE#, such as a line break, is skipped as well; an item's own
        // mark has no such skip.
        if (els != UnicodeString::npos) from = std::min(els + kElse.size() + 1, body.size());
      }
      if (from != UnicodeString::npos) {
        size_t to = FinalSqlFind(body, bodyMask, u"##", from, false);
        if (to == UnicodeString::npos) to = body.size();
        branch = body.substr(from, to - from);
      }
      if (!ZvIsBlank(branch)) blockResult += separator + branch;
    };
    // A plain block looks up the whole value once. An OR block splits it at semicolons, so an
    // empty value adds nothing there, not even the ELSE branch, and each item without a branch of
    // its own adds ELSE again.
    if (!isOr) {
      addBranch(value);
    } else {
      size_t i = 0;
      while (i < value.size()) {
        while (i < value.size() && value[i] == u';') ++i;
        if (i >= value.size()) break;
        size_t j = value.find(u';', i);
        if (j == UnicodeString::npos) j = value.size();
        addBranch(value.substr(i, j - i));
        i = j;
      }
    }

    // The character after ##END# goes with the block. An unclosed block reaches to the end of the
    // text.
    const size_t removeTo = e < result.size() ? std::min(e + kEnd.size() + 1, result.size()) : result.size();
    result.erase(p, removeTo - p);
    if (isOr) {
      // Every branch was added with " OR " before it; dropping three characters leaves one space.
      // Branches a and b for the value 1;2 give " OR a OR b" and then " ( a OR b) ".
      blockResult = blockResult.size() > 3 ? blockResult.substr(3) : UnicodeString();
      if (!ZvIsBlank(blockResult)) blockResult = u" (" + blockResult + u") ";
    }
    result.insert(p, blockResult);
  }
  if (result == u"\n") result.clear();
  return result;
}
