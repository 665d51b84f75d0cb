// The XML libraries a camt.053 receive could read its statement with, side
// by side on one statement of 100,000 entries (bench_camt's file, or
// the one OLVAR_CAMT_FILE names): expat (what the receive uses, and the
// road every other one is proved against), pugixml's tree, libxml2's
// streaming reader, the framework's own reading of plain documents, and
// a bare look at the bytes as the floor.
// Each parses the bytes held in memory, first alone ("Parse"), then taking
// each entry's values as the receive needs them ("Values": the amount and
// its currency, the credit mark, both days, and of every transaction its
// reference, party, account, bank and text, each as a UTF-16 text).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/xmlreader.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCamtFile.h"
#include "uXML.h"
#include "uZRLXml.h"
#include "uZRLXmlPlain.h"

namespace {

// The statement's bytes, read once.
const std::string& Statement() {
  static const std::string bytes = [] {
    const char* name = std::getenv("OLVAR_CAMT_FILE");
    std::ifstream f(name ? std::string(name) : BenchCamtFile(100000), std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
  }();
  return bytes;
}

// The values of one entry, as the receive keeps them.
struct TTxValues {
  UnicodeString Reference, Party, Account, Bank, Text;
};
struct TEntryValues {
  UnicodeString Amount, Currency, Mark, BookingDay, ValueDay;
  std::vector<TTxValues> Txs;
};

// The names the values are told by.
enum TName : uint8_t { nOther, nNtry, nAmt, nCdtDbtInd, nBookgDt, nValDt, nDt, nTxDtls, nEndToEndId, nNm, nIBAN, nBIC, nUstrd };

TName NameOf(std::string_view AName) {
  // The local name: the file may carry a prefix.
  if (const size_t colon = AName.rfind(':'); colon != std::string_view::npos) AName.remove_prefix(colon + 1);
  static constexpr std::pair<std::string_view, TName> kNames[] = {
      {"Ntry", nNtry},      {"Amt", nAmt},    {"CdtDbtInd", nCdtDbtInd}, {"BookgDt", nBookgDt},
      {"ValDt", nValDt},    {"Dt", nDt},      {"TxDtls", nTxDtls},       {"EndToEndId", nEndToEndId},
      {"Nm", nNm},          {"IBAN", nIBAN},  {"BIC", nBIC},             {"Ustrd", nUstrd}};
  for (const auto& [text, name] : kNames)
    if (text == AName) return name;
  return nOther;
}

// Takes the values from the events of a streaming parser: elements started
// and ended, the text of the innermost one.
class TCollector {
 public:
  void Start(std::string_view AName, const char* ACurrency) {
    const TName name = NameOf(AName);
    fPath.push_back(name);
    fText.clear();
    if (name == nNtry) fEntry = TEntryValues();
    else if (name == nTxDtls) fEntry.Txs.emplace_back();
    else if (name == nAmt && fPath.size() >= 2 && fPath[fPath.size() - 2] == nNtry && ACurrency)
      fEntry.Currency = UTF8ToString(ACurrency);
  }
  void Text(const char* AText, size_t ALength) { fText.append(AText, ALength); }
  void End() {
    const TName name = fPath.back(), parent = fPath.size() >= 2 ? fPath[fPath.size() - 2] : nOther;
    fPath.pop_back();
    if (name == nNtry) {
      ++Entries;
      Texts += fEntry.Txs.size();
      return;
    }
    TTxValues* tx = fEntry.Txs.empty() ? nullptr : &fEntry.Txs.back();
    switch (name) {
      case nAmt: if (parent == nNtry) fEntry.Amount = UTF8ToString(fText); break;
      case nCdtDbtInd: if (parent == nNtry) fEntry.Mark = UTF8ToString(fText); break;
      case nDt:
        if (parent == nBookgDt) fEntry.BookingDay = UTF8ToString(fText);
        else if (parent == nValDt) fEntry.ValueDay = UTF8ToString(fText);
        break;
      case nEndToEndId: if (tx) tx->Reference = UTF8ToString(fText); break;
      case nNm: if (tx) tx->Party = UTF8ToString(fText); break;
      case nIBAN: if (tx) tx->Account = UTF8ToString(fText); break;
      case nBIC: if (tx) tx->Bank = UTF8ToString(fText); break;
      case nUstrd: if (tx) tx->Text = UTF8ToString(fText); break;
      default: break;
    }
    fText.clear();
  }
  size_t Entries = 0, Texts = 0;

 private:
  std::vector<TName> fPath;
  std::string fText;
  TEntryValues fEntry;
};

void Report(benchmark::State& state, size_t AEntries) {
  const std::string& in = Statement();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
  state.counters["entries"] = double(AEntries);
  state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
}

// expat, as the receive builds it (no namespace processing here: the
// module's own handlers resolve the names).
template <bool kValues>
void BM_Expat(benchmark::State& state) {
  const std::string& in = Statement();
  size_t entries = 0;
  for (auto _ : state) {
    TCollector c;
    XML_Parser p = XML_ParserCreate("UTF-8");
    if constexpr (kValues) {
      XML_SetUserData(p, &c);
      XML_SetElementHandler(
          p,
          [](void* AData, const XML_Char* AName, const XML_Char** AAttrs) {
            const char* ccy = nullptr;
            for (const XML_Char** a = AAttrs; *a; a += 2)
              if (std::strcmp(a[0], "Ccy") == 0) ccy = a[1];
            static_cast<TCollector*>(AData)->Start(AName, ccy);
          },
          [](void* AData, const XML_Char*) { static_cast<TCollector*>(AData)->End(); });
      XML_SetCharacterDataHandler(p, [](void* AData, const XML_Char* AText, int ALength) {
        static_cast<TCollector*>(AData)->Text(AText, size_t(ALength));
      });
    }
    if (XML_Parse(p, in.data(), int(in.size()), 1) != XML_STATUS_OK) state.SkipWithError("expat refused the file");
    XML_ParserFree(p);
    entries = c.Entries;
    benchmark::DoNotOptimize(c.Texts);
  }
  Report(state, entries);
}
BENCHMARK(BM_Expat<false>)->Name("BM_ExpatParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat<true>)->Name("BM_ExpatValues")->Unit(benchmark::kMillisecond);

// pugixml's tree of the whole document, the values read from it.
UnicodeString Value(const pugi::xml_node& ANode) { return UTF8ToString(ANode.child_value()); }

template <bool kValues>
void BM_Pugixml(benchmark::State& state) {
  const std::string& in = Statement();
  size_t entries = 0;
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_buffer(in.data(), in.size(), pugi::parse_default, pugi::encoding_utf8)) {
      state.SkipWithError("pugixml refused the file");
      break;
    }
    size_t n = 0, texts = 0;
    if constexpr (kValues) {
      for (const pugi::xml_node stmt : doc.document_element().child("BkToCstmrStmt").children("Stmt"))
        for (const pugi::xml_node ntry : stmt.children("Ntry")) {
          TEntryValues e;
          const pugi::xml_node amt = ntry.child("Amt");
          e.Amount = Value(amt);
          e.Currency = UTF8ToString(amt.attribute("Ccy").value());
          e.Mark = Value(ntry.child("CdtDbtInd"));
          e.BookingDay = Value(ntry.child("BookgDt").child("Dt"));
          e.ValueDay = Value(ntry.child("ValDt").child("Dt"));
          for (const pugi::xml_node tx : ntry.child("NtryDtls").children("TxDtls")) {
            TTxValues& t = e.Txs.emplace_back();
            t.Reference = Value(tx.child("Refs").child("EndToEndId"));
            const pugi::xml_node parties = tx.child("RltdPties");
            t.Party = Value(parties.child("Dbtr").child("Nm"));
            t.Account = Value(parties.child("DbtrAcct").child("Id").child("IBAN"));
            t.Bank = Value(tx.child("RltdAgts").child("DbtrAgt").child("FinInstnId").child("BIC"));
            t.Text = Value(tx.child("RmtInf").child("Ustrd"));
          }
          ++n;
          texts += e.Txs.size();
        }
    }
    entries = n;
    benchmark::DoNotOptimize(texts);
  }
  Report(state, entries);
}
BENCHMARK(BM_Pugixml<false>)->Name("BM_PugixmlParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml<true>)->Name("BM_PugixmlValues")->Unit(benchmark::kMillisecond);

// libxml2's streaming reader (xmlTextReader), node by node.
template <bool kValues>
void BM_XmlReader(benchmark::State& state) {
  const std::string& in = Statement();
  size_t entries = 0;
  for (auto _ : state) {
    xmlTextReaderPtr r = xmlReaderForMemory(in.data(), int(in.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    TCollector c;
    int ret;
    while ((ret = xmlTextReaderRead(r)) == 1) {
      if constexpr (kValues) {
        switch (xmlTextReaderNodeType(r)) {
          case XML_READER_TYPE_ELEMENT: {
            const auto* name = reinterpret_cast<const char*>(xmlTextReaderConstName(r));
            xmlChar* ccy = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>("Ccy"));
            c.Start(name, reinterpret_cast<const char*>(ccy));
            xmlFree(ccy);
            if (xmlTextReaderIsEmptyElement(r)) c.End();
            break;
          }
          case XML_READER_TYPE_TEXT:
          case XML_READER_TYPE_CDATA:
          case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
            const auto* text = reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
            c.Text(text, std::strlen(text));
            break;
          }
          case XML_READER_TYPE_END_ELEMENT: c.End(); break;
          default: break;
        }
      }
    }
    xmlFreeTextReader(r);
    if (ret != 0) state.SkipWithError("libxml2 refused the file");
    entries = c.Entries;
    benchmark::DoNotOptimize(c.Texts);
  }
  Report(state, entries);
}
BENCHMARK(BM_XmlReader<false>)->Name("BM_XmlReaderParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlReader<true>)->Name("BM_XmlReaderValues")->Unit(benchmark::kMillisecond);

// The floor: the same events told by a look at the bytes alone, no check
// of well-formedness, no references, no tree (a measure of what reading the
// entries straight from their bytes could cost, not a parser).
void BM_ByteScanValues(benchmark::State& state) {
  const std::string& in = Statement();
  size_t entries = 0;
  for (auto _ : state) {
    TCollector c;
    const char* p = in.data();
    const char* const end = p + in.size();
    if (const char* decl = static_cast<const char*>(memmem(p, in.size(), "?>", 2))) p = decl + 2;
    while (p < end) {
      const char* lt = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
      if (!lt) break;
      if (lt > p) c.Text(p, size_t(lt - p));
      const char* gt = static_cast<const char*>(std::memchr(lt, '>', size_t(end - lt)));
      if (!gt) break;
      if (lt[1] == '/') {
        c.End();
      } else {
        const char* n = lt + 1;
        while (n < gt && *n != ' ' && *n != '/') ++n;
        const char* ccy = nullptr;
        std::string value;
        if (const char* a = static_cast<const char*>(memmem(n, size_t(gt - n), "Ccy=\"", 5))) {
          const char* q = static_cast<const char*>(std::memchr(a + 5, '"', size_t(gt - a - 5)));
          value.assign(a + 5, q ? q : gt);
          ccy = value.c_str();
        }
        c.Start(std::string_view(lt + 1, size_t(n - lt - 1)), ccy);
        if (gt[-1] == '/') c.End();
      }
      p = gt + 1;
    }
    entries = c.Entries;
    benchmark::DoNotOptimize(c.Texts);
  }
  Report(state, entries);
}
BENCHMARK(BM_ByteScanValues)->Unit(benchmark::kMillisecond);

// The framework's reading of plain documents (what the receive's parts go
// through), each entry handed over as it ends and then let go, as the
// receive holds them; the declaration is left out, as the receive reads it
// apart.
UnicodeString ChildText(const TZRLXmlNode* ANode, StringView AName) {
  if (ANode)
    for (const TZRLXmlNode* c : ANode->ChildNodes())
      if (c->NodeType() == ntElement && c->NodeName() == AName) {
        for (const TZRLXmlNode* t : c->ChildNodes())
          if (t->NodeType() == ntText) return t->NodeValue();
        return UnicodeString();
      }
  return UnicodeString();
}
const TZRLXmlNode* ChildOf(const TZRLXmlNode* ANode, StringView AName) {
  if (ANode)
    for (const TZRLXmlNode* c : ANode->ChildNodes())
      if (c->NodeType() == ntElement && c->NodeName() == AName) return c;
  return nullptr;
}

template <bool kValues>
void BM_PlainReading(benchmark::State& state) {
  const std::string& in = Statement();
  const size_t from = in.find('<', in.find("?>"));
  const std::span<const uint8_t> body = ZRLXmlBytesOf(std::string_view(in).substr(from));
  size_t entries = 0;
  for (auto _ : state) {
    size_t n = 0, texts = 0;
    auto doc = MakeObj<TZvXMLDOMDocument>();
    try {
      const TZRLXmlPlainReading plain;
      doc->LoadFromPieces(ZRLXmlPiecesOf({body}), true, u"Ntry", [&](const IRef<IZvXMLDOMDocument>& AEntry) {
        if constexpr (kValues) {
          const TZRLXmlNode* ntry = ZvXMLCurrentNode(AEntry);
          TEntryValues e;
          const TZRLXmlNode* amt = ChildOf(ntry, u"Amt");
          e.Amount = ChildText(ntry, u"Amt");
          if (const TZRLXmlNode* ccy = amt ? amt->FindAttribute(u"Ccy") : nullptr) e.Currency = ccy->NodeValue();
          e.Mark = ChildText(ntry, u"CdtDbtInd");
          e.BookingDay = ChildText(ChildOf(ntry, u"BookgDt"), u"Dt");
          e.ValueDay = ChildText(ChildOf(ntry, u"ValDt"), u"Dt");
          if (const TZRLXmlNode* details = ChildOf(ntry, u"NtryDtls"))
            for (const TZRLXmlNode* tx : details->ChildNodes()) {
              if (tx->NodeType() != ntElement || tx->NodeName() != u"TxDtls") continue;
              TTxValues& t = e.Txs.emplace_back();
              t.Reference = ChildText(ChildOf(tx, u"Refs"), u"EndToEndId");
              const TZRLXmlNode* parties = ChildOf(tx, u"RltdPties");
              t.Party = ChildText(ChildOf(parties, u"Dbtr"), u"Nm");
              t.Account = ChildText(ChildOf(ChildOf(parties, u"DbtrAcct"), u"Id"), u"IBAN");
              t.Bank = ChildText(ChildOf(ChildOf(ChildOf(tx, u"RltdAgts"), u"DbtrAgt"), u"FinInstnId"), u"BIC");
              t.Text = ChildText(ChildOf(tx, u"RmtInf"), u"Ustrd");
            }
          texts += e.Txs.size();
        }
        ++n;
        return true;
      });
    } catch (const EZRLXmlNotPlain&) {
      state.SkipWithError("the file is not of the plain form");
      break;
    }
    entries = n;
    benchmark::DoNotOptimize(texts);
  }
  Report(state, entries);
}
BENCHMARK(BM_PlainReading<false>)->Name("BM_PlainReadingParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReading<true>)->Name("BM_PlainReadingValues")->Unit(benchmark::kMillisecond);

}  // namespace
