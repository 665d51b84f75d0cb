// The module as an integrator meets it: loaded with dlopen, driven only
// through its exports, with real order and statement files, and judged by
// the files it wrote and the result keys it answered.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include <olvar/hbd.h>

#include "ChildProcess.h"
#include "HBDTestDriver.h"
#include "Encoding.h"
#include "TestSupport.h"
#include "uHBDFiles.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uParams.h"
#include "uZipFile.h"

namespace {
std::vector<std::string> Files(const std::string& ADir) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(ADir))
    if (e.is_regular_file()) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

std::string Day(int ADaysAhead, const char* AFormat) {
  char b[16];
  const time_t t = time(nullptr) + ADaysAhead * 86400;
  strftime(b, sizeof b, AFormat, localtime(&t));
  return b;
}

const std::string kDomesticRow =
    "<Row><Position>1</Position><DueDate>@DUE@</DueDate><Description>Faktúra 1</Description>"
    "<Amount>100.00</Amount><CurrencyCode>EUR</CurrencyCode><CountryCode>SK</CountryCode>"
    "<VarSymbol>2024001</VarSymbol><ConstSymbolCode>0308</ConstSymbolCode>"
    "<TargetBankAccount>SK8975000000000012345671</TargetBankAccount><TargetBankName>ČSOB</TargetBankName>"
    "<TargetCompany><Name>Dodávateľ a.s.</Name><City>Košice</City></TargetCompany>"
    "<PaymentType>1</PaymentType></Row>";
// A SEPA payment the host marks foreign (PaymentType 2).
const std::string kSEPARow =
    "<Row><Position>2</Position><DueDate>@DUE@</DueDate><Description>Invoice 77</Description>"
    "<Amount>99.90</Amount><CurrencyCode>EUR</CurrencyCode><CountryCode>DE</CountryCode>"
    "<TargetBankAccount>DE89370400440532013000</TargetBankAccount><SwiftCode>COBADEFFXXX</SwiftCode>"
    "<TargetCompany><Name>Lieferant GmbH</Name><City>Berlin</City></TargetCompany>"
    "<PaymentType>2</PaymentType><SEPAPayment>A</SEPAPayment></Row>";

// A Slovak company's order at Tatra banka, due next week.
std::string Order(const std::string& ARows) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PaymentOrder><CompanyName>Olvar s.r.o.</CompanyName>"
      "<OrdNumber>42</OrdNumber><DocDate>@DUE@</DocDate><DueDate>@DUE@</DueDate>"
      "<LocalCountryCode>SK</LocalCountryCode><LocalCurrencyCode>EUR</LocalCurrencyCode>"
      "<BankAccount><Name>Tatra banka</Name><BankAccount>SK3112000000198742637541</BankAccount>"
      "<CurrencyCode>EUR</CurrencyCode><SwiftCode>TATRSKBX</SwiftCode></BankAccount>"
      "<CompanyAddress><Street>Hlavná 1</Street><City>Bratislava</City><PostCode>81101</PostCode>"
      "<Country>SK</Country></CompanyAddress><Rows>" +
      ARows + "</Rows></PaymentOrder>";
  const std::string due = Day(7, "%Y%m%d");
  for (size_t at; (at = x.find("@DUE@")) != std::string::npos;) x.replace(at, 5, due);
  return x;
}

class Integrator : public ::testing::Test {
 protected:
  void* H = nullptr;
  std::string Dir;
  decltype(&::InitDriverProperties) Init = nullptr;
  decltype(&::SetExtraProperty) Extra = nullptr;
  decltype(&::SendPaymentOrder) SendFn = nullptr;
  decltype(&::ReceiveBankStatement) ReceiveFn = nullptr;
  decltype(&::GetReceivedData) Data = nullptr;
  decltype(&::GetPropertiesSize) Size = nullptr;
  decltype(&::GetPropertiesData) Props = nullptr;

  template <class F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(H, name));
    ASSERT_NE(f, nullptr) << name;
  }
  void SetUp() override {
    H = dlopen(OLVAR_BINARY_DIR "/Olvar.hbd", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(H, nullptr) << dlerror();
    Bind(Init, "InitDriverProperties");
    Bind(Extra, "SetExtraProperty");
    Bind(SendFn, "SendPaymentOrder");
    Bind(ReceiveFn, "ReceiveBankStatement");
    Bind(Data, "GetReceivedData");
    Bind(Size, "GetPropertiesSize");
    Bind(Props, "GetPropertiesData");
    Dir = MakeTempDir();
    mkdir((Dir + "out").c_str(), 0700);
    mkdir((Dir + "in").c_str(), 0700);
  }
  void TearDown() override {
    RemoveTree(Dir);
    if (H) dlclose(H);
  }

  // The settings blob of these keys (typed as the driver's key table
  // types them) handed over; the run-time properties of a run without a
  // user. Every property a test names is set before each call.
  void Settings(const std::map<std::string, std::string>& AKeys,
                const std::map<std::string, std::string>& AExtra = {}) {
    THBDParamsPtr p = HBDNewParams();
    for (const auto& [k, v] : AKeys) {
      const TZvHBDKeyInfo* info = CFxHBDSettingKeys::Find(U16(k));
      if (info && info->Type == hktInteger)
        HBDSetParamInt(*p, U16(k), std::stoi(v));
      else if (info && info->Type == hktBoolean)
        HBDSetParamBool(*p, U16(k), v == "A");
      else
        HBDSetParamStr(*p, U16(k), U16(v));
    }
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(Init(ms.Memory(), int32_t(ms.Size())), 1);
    std::map<std::string, std::string> extra = {{"RunVisual", "N"}, {"FileOrderSEPA", ""}, {"ImportFile", ""},
                                                {"SEPAImportFile", ""}, {"ExportPath", ""}, {"ExportFile", ""}};
    for (const auto& [k, v] : AExtra) extra[k] = v;
    for (const auto& [k, v] : extra) ASSERT_EQ(Extra(U16(k).c_str(), U16(v).c_str()), 1) << k;
  }
  std::map<std::string, std::string> Base() {
    return {{"Bank", "35"}, {"Version", "2"}, {"ExportPath", Dir + "out"}, {"ImportPath", Dir + "in"},
            {"SEPAExportFileExt", "XML"}, {"SEPAOrderMode", "1"}};
  }

  int Send(const std::string& AOrder) {
    return SendFn(reinterpret_cast<const uint8_t*>(AOrder.data()), int32_t(AOrder.size()));
  }
  // The statement XML the receive answered, as UTF-8; empty when none.
  std::string Receive() {
    const int32_t n = ReceiveFn();
    if (n <= 0) return {};
    std::u16string text(size_t(n) / 2, u'\0');
    EXPECT_EQ(Data(reinterpret_cast<uint8_t*>(text.data()), n), n);
    return U8(UnicodeString(text.substr(text[0] == 0xFEFF ? 1 : 0)));
  }
  std::string Result(const char16_t* AKey) {
    TBytes b(static_cast<size_t>(Size()));
    Props(b.data(), int32_t(b.size()));
    THBDParamsPtr p = HBDNewParams();
    TMemoryStream in(b);
    HBDLoadParams(*p, in);
    return U8(HBDParamStr(*p, AKey, u""));
  }
  std::string Message() { return Result(HBDKey::ErrorMessage_NV); }
  std::string State() { return Result(HBDKey::Result_State); }
  // Sends an order of the one row into an empty export folder: AWritten is
  // either the refusal ("Na řádku ...") or a text of the one file written
  // ("@" the row's due day).
  void ExpectRowSentOrRefused(const std::string& ARow, std::string AWritten) {
    for (const std::string& f : Files(Dir + "out")) unlink((Dir + "out/" + f).c_str());
    Settings(Base());
    const int sent = Send(Order(ARow));
    const std::vector<std::string> files = Files(Dir + "out");
    if (AWritten.rfind("Na řádku", 0) == 0) {
      EXPECT_EQ(sent, 0);
      EXPECT_EQ(Message(), AWritten + "\r\nPlatební příkaz nelze vyexportovat.");
      EXPECT_TRUE(files.empty());
      return;
    }
    ASSERT_EQ(sent, 1) << Message();
    ASSERT_EQ(files.size(), 1u);
    if (const size_t d = AWritten.find('@'); d != std::string::npos) AWritten.replace(d, 1, Day(7, "%y%m%d"));
    EXPECT_NE(ReadText(Dir + "out/" + files[0]).find(AWritten), std::string::npos) << ReadText(Dir + "out/" + files[0]);
  }
};

TEST_F(Integrator, EverySendWritesAllItsFilesOrNone) {
  const std::string day = Day(0, "%y%m%d"), out = Dir + "out/";
  Settings(Base());
  // Two sends of one day without a number from the host: each SEPA file
  // takes the day's next free number, as the MultiCash files do.
  for (int send = 0; send < 2; ++send) {
    SCOPED_TRACE(send);
    ASSERT_EQ(Send(Order(kDomesticRow + kSEPARow)), 1) << Message();
    EXPECT_EQ(State(), "");
  }
  const std::vector<std::string> two = {day + "000.XML", day + "001.XML", Day(0, "%y_%m_%d_01.SKI"),
                                        Day(0, "%y_%m_%d_02.SKI")};
  EXPECT_EQ(Files(out), two);
  EXPECT_NE(ReadText(out + day + "001.XML").find("DE89370400440532013000"), std::string::npos);

  // A number the host names whose file exists refuses the whole send:
  // no domestic file either, and the reason names the file and the key.
  Settings(Base(), {{"FileOrderSEPA", "1"}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_EQ(State(), "N");
  EXPECT_EQ(Message(), "Soubor " + out + day + "001.XML již existuje: pořadové číslo 1 z vlastnosti FileOrderSEPA je "
                       "dnes už použito.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(Files(out), two);
  Settings(Base(), {{"FileOrderSEPA", "sedm"}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_NE(Message().find("\"sedm\" (vlastnost FileOrderSEPA) není číslo"), std::string::npos) << Message();
  EXPECT_EQ(Files(out), two);
  // The name holds the number in three digits: 1000 would be cut to the
  // file of number 100, -1 would give no number at all.
  for (const char* number : {"-1", "1000"}) {
    SCOPED_TRACE(number);
    Settings(Base(), {{"FileOrderSEPA", number}});
    EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "Pořadové číslo v rámci dne \"" + std::string(number) +
                             "\" (vlastnost FileOrderSEPA) musí být od 0 do 999.\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(Files(out), two);
  }

  // A free number is taken as given.
  Settings(Base(), {{"FileOrderSEPA", "7"}});
  EXPECT_EQ(Send(Order(kSEPARow)), 1) << Message();
  EXPECT_TRUE(Exists(out + day + "007.XML"));
  // Without an extension the name has none, and no dot.
  auto noExtension = Base();
  noExtension.erase("SEPAExportFileExt");
  Settings(noExtension, {{"FileOrderSEPA", "8"}});
  EXPECT_EQ(Send(Order(kSEPARow)), 1) << Message();
  EXPECT_TRUE(Exists(out + day + "008")) << Message();

  // An output folder that is missing is found before anything is written.
  auto settings = Base();
  settings["SEPAExportPath"] = out;
  settings["ExportPath"] = Dir + "missing";
  Settings(settings);
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_EQ(Message(), "Adresář " + Dir + "missing/ neexistuje.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(Files(out).size(), 6u);
}

// A call that fails without a user says why in the settings the host reads
// back: a blob that is no settings blob (the settings of before stay), and
// an order whose files no key gives a folder, which is never written into
// the folder the host process happens to run in.
TEST_F(Integrator, AFailureSaysWhyAndNoFileGoesToAnUnnamedFolder) {
  Settings(Base());
  const std::string garbage = "no settings blob";
  EXPECT_EQ(Init(reinterpret_cast<const uint8_t*>(garbage.data()), int32_t(garbage.size())), 0);
  EXPECT_EQ(Message(), "Nastavení ovladače nelze načíst: předaná data (InitDriverProperties) nejsou uloženým "
                       "nastavením nebo jsou poškozená. Platí dosavadní nastavení.");
  EXPECT_EQ(State(), "N");
  EXPECT_EQ(Result(HBDKey::Bank), "35");

  const std::string out = Dir + "out/", cwd = Dir + "cwd";
  ASSERT_EQ(mkdir(cwd.c_str(), 0700), 0);
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  // The run-time ExportPath alone names the folder of every file of the
  // order, the pain.001 one too.
  auto settings = Base();
  settings.erase("ExportPath");
  Settings(settings, {{"ExportPath", out}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 1) << Message();
  const std::vector<std::string> written = {Day(0, "%y%m%d") + "000.XML", Day(0, "%y_%m_%d_01.SKI")};
  EXPECT_EQ(Files(out), written);
  // The folder of ExportFile serves as well.
  Settings(settings, {{"ExportPath", ""}, {"ExportFile", out + "order.SKI"}});
  EXPECT_EQ(Send(Order(kSEPARow)), 1) << Message();
  EXPECT_EQ(Files(out).size(), 3u);
  // No folder named at all: refused before anything is written.
  Settings(settings, {{"ExportPath", ""}, {"ExportFile", ""}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_EQ(Message(), "Není nastaven adresář pro platební příkazy SEPA (klíč SEPAExportPath nebo ExportPath, "
                       "vlastnost ExportPath nebo ExportFile).\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(Send(Order(kDomesticRow)), 0);
  EXPECT_EQ(Message(), "Není nastaven adresář pro platební příkazy (vlastnost ExportPath nebo ExportFile, klíč "
                       "ExportPath).\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(State(), "N");
  EXPECT_TRUE(Files(cwd).empty());
  EXPECT_EQ(Files(out).size(), 3u);
  // A SEPA folder that is not there is found before the domestic file is
  // written.
  settings["SEPAExportPath"] = Dir + "missing";
  Settings(settings, {{"ExportPath", out}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_EQ(Message(), "Adresář " + Dir + "missing/ neexistuje.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(Files(out).size(), 3u);
  ASSERT_EQ(chdir(before), 0);
}

// A SEPA row of an explicit payment type with the SEPA output off is
// refused; an automatic one is routed by the mode: mode 0 makes it a
// foreign payment, mode 1 a SEPA one.
TEST_F(Integrator, ASEPARowGoesByTheModeOrIsRefused) {
  std::string automatic = kSEPARow;
  automatic.replace(automatic.find("<PaymentType>2</PaymentType>"), 28, "");
  const std::string day = Day(0, "%y%m%d"), ska = Day(0, "%y_%m_%d_01.SKA"), out = Dir + "out/";
  struct Case {
    const char* mode;
    const std::string* row;
    int answer;
    std::vector<std::string> files;
  } cases[] = {
      {"0", &kSEPARow, 0, {}},
      {"0", &automatic, 1, {ska}},
      {"1", &automatic, 1, {day + "000.XML"}},
      {"1", &kSEPARow, 1, {day + "000.XML"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.row == &automatic ? " automatic" : " explicit"));
    auto settings = Base();
    settings["SEPAOrderMode"] = c.mode;
    Settings(settings);
    EXPECT_EQ(Send(Order(*c.row)), c.answer) << Message();
    EXPECT_EQ(Files(out), c.files);
    if (c.answer == 0) {
      EXPECT_EQ(Message(), "Na řádku 2 je platba SEPA, ale výstup SEPA není nastaven (SEPAOrderMode je 0).\r\n"
                           "Platební příkaz nelze vyexportovat.");
    } else if (c.files[0] == ska) {
      EXPECT_NE(ReadText(out + ska).find(":59:/DE89370400440532013000"), std::string::npos);
    }
    for (const std::string& f : c.files) std::filesystem::remove(out + f);
  }
}

// A mode outside its values routes nothing the host asked for (the rows
// went to the MultiCash files as with 0, the statement was read as both
// formats): the call is refused naming the key, before anything is
// written, run or read.
TEST_F(Integrator, AModeOutsideItsValuesIsRefused) {
  for (const char* mode : {"4", "-1", "255"}) {
    SCOPED_TRACE(mode);
    auto settings = Base();
    settings["SEPAOrderMode"] = mode;
    Settings(settings);
    EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "Při exportu platebního příkazu došlo k chybě:\r\nNastavení \"SEPAOrderMode\" má hodnotu " +
                             std::string(mode) + ", kterou ovladač nezná; platné hodnoty jsou 0 až 3.");
    EXPECT_TRUE(Files(Dir + "out").empty());
  }
  // The pain.001 version likewise: 7 wrote pain.001.001.03.
  auto format = Base();
  format["ZvHBDSEPAOrderFormat"] = "7";
  Settings(format);
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_EQ(State(), "N");
  EXPECT_EQ(Message(), "Nastavení \"ZvHBDSEPAOrderFormat\" má hodnotu 7, kterou ovladač nezná; platné hodnoty jsou 0 "
                       "až 2.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_TRUE(Files(Dir + "out").empty());
  WriteText(Dir + "in/s.sta", ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta"));
  const std::string ran = Dir + "ran";
  for (const char* mode : {"3", "-1"}) {
    SCOPED_TRACE(mode);
    auto settings = Base();
    settings["SEPAStatementMode"] = mode;
    settings["RunBeforeImport"] = "/usr/bin/touch " + ran;
    Settings(settings, {{"ImportFile", Dir + "in/s.sta"}});
    EXPECT_EQ(Receive(), "");
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "MultiCash: Při příjmu výpisu došlo k chybě:\r\nNastavení \"SEPAStatementMode\" má hodnotu " +
                             std::string(mode) + ", kterou ovladač nezná; platné hodnoty jsou 0 až 2.");
    EXPECT_FALSE(Exists(ran));
  }
}

// The bank the settings choose, as the host asks for it and as the
// pain.001 file is written: a value beyond a byte is no bank, never the
// bank of its low byte.
TEST_F(Integrator, ABankBeyondAByteIsNoOtherBank) {
  decltype(&::GetBankInfo) bankInfo = nullptr;
  Bind(bankInfo, "GetBankInfo");
  const std::pair<const char*, int32_t> cases[] = {{"35", 35}, {"0", 0}, {"300", 0}, {"-1", 0}, {"291", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    auto settings = Base();
    settings["Bank"] = c.first;
    Settings(settings);
    EXPECT_EQ(bankInfo(), c.second);
  }
  // Tatra banka (35) puts every payment into one block, a bank without
  // rules of its own each into its own: 291 is the latter.
  std::string second = kSEPARow;
  second.replace(second.find("<Position>2"), 11, "<Position>4");
  auto settings = Base();
  settings["Bank"] = "291";
  Settings(settings);
  ASSERT_EQ(Send(Order(kSEPARow + second)), 1) << Message();
  const std::string pain = ReadText(Dir + "out/" + Day(0, "%y%m%d") + "000.XML");
  size_t blocks = 0;
  for (size_t at = pain.find("<PmtInf>"); at != std::string::npos; at = pain.find("<PmtInf>", at + 1)) ++blocks;
  EXPECT_EQ(blocks, 2u) << pain;
}

// After a failed send the blob holds Result_State "N", which the module
// never resets: a host that hands it back unchanged reads its next
// success as a failure; one that removes both result keys, as the guide
// says, reads the success.
TEST_F(Integrator, TheHostRemovesTheResultKeysBeforeTheNextCall) {
  Settings(Base());
  EXPECT_EQ(Send("<Objednavka/>"), 0);
  EXPECT_EQ(State(), "N");
  TBytes answer(static_cast<size_t>(Size()));
  ASSERT_EQ(Props(answer.data(), int32_t(answer.size())), int32_t(answer.size()));

  ASSERT_EQ(Init(answer.data(), int32_t(answer.size())), 1);
  EXPECT_EQ(Send(Order(kDomesticRow)), 1) << Message();
  EXPECT_EQ(State(), "N") << "an unchanged blob keeps the earlier failure";

  THBDParamsPtr p = HBDNewParams();
  TMemoryStream in(answer);
  HBDLoadParams(*p, in);
  HBDRemoveParam(*p, HBDKey::Result_State);
  HBDRemoveParam(*p, HBDKey::ErrorMessage_NV);
  TMemoryStream stored;
  HBDSaveParams(*p, stored);
  ASSERT_EQ(Init(stored.Memory(), int32_t(stored.Size())), 1);
  EXPECT_EQ(Send(Order(kDomesticRow)), 1) << Message();
  EXPECT_EQ(State(), "");
  EXPECT_EQ(Message(), "Byl vytvořen soubor s platebními příkazy:\r\n" + Dir + "out/" + Day(0, "%y_%m_%d_02.SKI"));
}

// A host that stored the result keys in a type of its own (a number, a
// Boolean, a list) still learns why a call failed: the call writes its
// reason and its "N" as the strings the guide names, and they are the
// first, and only, members of their names a host finds in the answer.
TEST_F(Integrator, ResultKeysStoredInAnotherTypeStillSayWhy) {
  struct Case {
    TZvDataType Message, State;
  };
  for (const Case c : {Case{dtInteger, dtBoolean}, Case{dtBoolean, dtInteger}, Case{dtList, dtList}}) {
    SCOPED_TRACE(int(c.Message));
    THBDParamsPtr p = HBDNewParams();
    for (const auto& [k, v] : Base()) HBDSetParamStr(*p, U16(k), U16(v));
    HBDSetParamStr(*p, HBDKey::ExportPath, U16(Dir + "missing"));
    p->NewFromDataType(c.Message, HBDKey::ErrorMessage_NV);
    p->NewFromDataType(c.State, HBDKey::Result_State);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(Init(ms.Memory(), int32_t(ms.Size())), 1);
    ASSERT_EQ(Extra(u"RunVisual", u"N"), 1);
    EXPECT_EQ(Send(Order(kDomesticRow)), 0);
    TBytes b(static_cast<size_t>(Size()));
    Props(b.data(), int32_t(b.size()));
    THBDParamsPtr answer = HBDNewParams();
    TMemoryStream in(b);
    HBDLoadParams(*answer, in);
    int messages = 0, states = 0;
    for (int32_t i = 0; i < answer->Count(); ++i) {
      const TZvParameter* m = answer->GetParam(i);
      if (m->Name() != HBDKey::ErrorMessage_NV && m->Name() != HBDKey::Result_State) continue;
      ++(m->Name() == HBDKey::ErrorMessage_NV ? messages : states);
      EXPECT_EQ(m->GetDataType(), dtString) << S8(m->Name());
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(states, 1);
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "Adresář " + Dir + "missing/ neexistuje.\r\nPlatební příkaz nelze vyexportovat.");
  }
}

// A key stored in another type than its reading takes, and what is said of it.
struct TWrongTypeCase {
  const char16_t* Key;
  TZvDataType Type;
  std::string Said;
};

// A setting stored in a type its reading cannot take is refused by its name,
// whichever flow reads it.
TEST_F(Integrator, ASettingOfTheWrongTypeIsNamed) {
  const TWrongTypeCase cases[] = {
      {u"Bank", dtBoolean, "Nastavení \"Bank\" má hodnotu typu Ano/Ne, kterou nelze přečíst jako celé číslo."},
      {u"ExportFileExt", dtList, "Nastavení \"ExportFileExt\" má hodnotu typu Seznam, kterou nelze přečíst jako text."},
      {u"SEPAOrderEncoding", dtGuid,
       "Nastavení \"SEPAOrderEncoding\" má hodnotu typu GUID, kterou nelze přečíst jako celé číslo."},
  };
  for (const TWrongTypeCase& c : cases) {
    SCOPED_TRACE(S8(c.Key));
    THBDParamsPtr p = HBDNewParams();
    for (const auto& [k, v] : Base())
      if (U16(k) != c.Key) HBDSetParamStr(*p, U16(k), U16(v));
    HBDSetParamStr(*p, HBDKey::ExportPath, U16(Dir));
    p->NewFromDataType(c.Type, c.Key);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(Init(ms.Memory(), int32_t(ms.Size())), 1);
    ASSERT_EQ(Extra(u"RunVisual", u"N"), 1);
    EXPECT_EQ(Send(Order(kDomesticRow)), 0);
    EXPECT_EQ(State(), "N");
    // Said as the flow that reads the setting words a failure.
    EXPECT_NE(Message().find(c.Said), std::string::npos) << Message();
  }
}

const std::string kForeignRow =
    "<Row><Position>3</Position><DueDate>@DUE@</DueDate><Amount>10.00</Amount><CurrencyCode>USD</CurrencyCode>"
    "<CountryCode>US</CountryCode><TargetBankAccount>123456789</TargetBankAccount><SwiftCode>CHASUS33</SwiftCode>"
    "<TargetCompany><Name>Supplier Inc.</Name><City>New York</City></TargetCompany>"
    "<PaymentType>2</PaymentType></Row>";
const std::string kCamt =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document "
    "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId>"
    "<CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr><Stmt><Id>1</Id><ElctrncSeqNb>45</ElctrncSeqNb>"
    "<Acct><Id><IBAN>SK3112000000198742637541</IBAN></Id></Acct><Ntry><Amt Ccy=\"EUR\">77.70</Amt>"
    "<CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2024-01-31</Dt></BookgDt></Ntry></Stmt></BkToCstmrStmt>"
    "</Document>";

// A receive as well: the settings its first steps read (the statement
// mode, the archive mark, the program run before the import) refuse the
// receive naming the key, never with a 0 and nothing said.
TEST_F(Integrator, ASettingOfTheWrongTypeIsNamedByTheReceive) {
  const TWrongTypeCase cases[] = {
      {u"SEPAStatementMode", dtBoolean,
       "Nastavení \"SEPAStatementMode\" má hodnotu typu Ano/Ne, kterou nelze přečíst jako celé číslo."},
      {u"ZvHBDStatementZipped", dtInteger,
       "Nastavení \"ZvHBDStatementZipped\" má hodnotu typu Celé číslo, kterou nelze přečíst jako logickou hodnotu."},
      {u"RunBeforeImport", dtList, "Nastavení \"RunBeforeImport\" má hodnotu typu Seznam, kterou nelze přečíst jako text."},
  };
  std::ofstream(Dir + "in/s.xml", std::ios::binary) << kCamt;
  for (const TWrongTypeCase& c : cases) {
    SCOPED_TRACE(S8(c.Key));
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamInt(*p, HBDKey::Bank, 35);
    HBDSetParamStr(*p, HBDKey::ImportPath, U16(Dir + "in"));
    p->NewFromDataType(c.Type, c.Key);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(Init(ms.Memory(), int32_t(ms.Size())), 1);
    ASSERT_EQ(Extra(u"RunVisual", u"N"), 1);
    ASSERT_EQ(Extra(u"ImportFile", U16(Dir + "in/s.xml").c_str()), 1);
    EXPECT_EQ(Receive(), "");
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "MultiCash: Při příjmu výpisu došlo k chybě:\r\n" + c.Said);
  }
}

// A statement file cut short (a download or a copy that did not finish)
// is refused with the reason: no row of it reaches the host, which would
// otherwise book a statement whose last rows are missing or cut.
TEST_F(Integrator, AStatementFileCutShortIsRefused) {
  const std::string whole = ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta");
  const std::map<std::string, std::string> settings = {{"Bank", "35"}, {"ImportPath", Dir + "in"}};
  const size_t secondDetails = whole.rfind(":86:");
  struct Case {
    std::string text;
    bool read;
  } cases[] = {
      {whole, true},
      {whole + "\x1A", true},                                    // an end-of-file character after the end
      {whole.substr(0, whole.rfind("\r\n-}")) + "-}", true},     // the end mark left on the last line
      {whole.substr(0, whole.rfind("-}")), false},                // the end mark missing
      {whole.substr(0, secondDetails + 20), false},               // cut in the last row's details
      {whole.substr(0, whole.rfind(":61:") + 25), false},         // cut after the last row's amount
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.size() > 30 ? c.text.size() - 30 : 0));
    WriteText(Dir + "in/s.sta", c.text);
    Settings(settings, {{"ImportFile", Dir + "in/s.sta"}});
    const std::string answer = Receive();
    if (c.read) {
      EXPECT_NE(answer.find("<Amount>100</Amount>"), std::string::npos) << Message();
      EXPECT_EQ(State(), "");
    } else {
      EXPECT_EQ(answer, "");
      EXPECT_EQ(State(), "N");
      EXPECT_EQ(Message(), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nChybná struktura souboru:\r\n"
                           "Soubor končí uprostřed zprávy výpisu (chybí její konec \"-}\"); soubor je zřejmě neúplný.");
    }
  }
}

// A bank's file of two messages, the first ending on its last row's
// details, the second with the statement's own information after its
// closing balance: each row has its own details only, and nothing of a
// message's end or the next header, whatever the bank's layout reads as
// text.
TEST_F(Integrator, EachRowHasItsOwnDetailsOnly) {
  const std::string header = "{1:F01BACXCZPPAXXX0000000000}{2:I940BACXCZPPXXXXN}{4:\r\n";
  WriteText(Dir + "in/s.sta", header +
                                  ":20:A\r\n:25:2700/1234567890\r\n:28C:12\r\n:60F:C240130CZK1,00\r\n"
                                  ":61:240131C1,00NTRF//R1\r\n:86:Platba 1\r\n-}\r\n" +
                                  header +
                                  ":20:B\r\n:25:2700/1234567890\r\n:28C:12\r\n:60F:C240130CZK2,00\r\n"
                                  ":61:240131C2,00NTRF//R2\r\n:86:Platba 2\r\n:61:240131D3,00NTRF//R3\r\n"
                                  ":62F:C240131CZK1,00\r\n:86:Zustatek uctu 1,00 CZK\r\n-}\r\n");
  for (const char* bank : {"2", "9"}) {
    SCOPED_TRACE(bank);
    Settings({{"Bank", bank}, {"ImportPath", Dir + "in"}}, {{"ImportFile", Dir + "in/s.sta"}});
    const std::string answer = Receive();
    std::vector<std::string> descriptions, numbers;
    for (size_t at = 0; (at = answer.find("<Description>", at)) != std::string::npos; at += 13)
      descriptions.push_back(answer.substr(at + 13, answer.find('<', at + 13) - at - 13));
    for (size_t at = 0; (at = answer.find("</Description><ExternalNumber>", at)) != std::string::npos; at += 30)
      numbers.push_back(answer.substr(at + 30, answer.find('<', at + 30) - at - 30));
    EXPECT_EQ(descriptions, (std::string(bank) == "2" ? std::vector<std::string>{"Platba 1", "Platba 2", ""}
                                                       : std::vector<std::string>{"", "", ""}))
        << answer << Message();
    EXPECT_EQ(numbers, (std::vector<std::string>{"12", "12", "12"})) << answer;
    EXPECT_NE(answer.find("<KVOR-VQ-BankStatement><ExternalNumber>12</ExternalNumber>"), std::string::npos) << answer;
  }
}

// A statement file in UTF-8 or UTF-16 that starts with a byte-order mark,
// as editors save them, is read as the same file without one (here one
// without the message's envelope, so its first line is field 20), also
// where the settings name another set: the mark says the file's own.
TEST_F(Integrator, AStatementFileWithAByteOrderMark) {
  std::string text = ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta");
  text = text.substr(text.find(":20:"), text.rfind("-}") - text.find(":20:"));
  text.replace(text.find("Uhrada faktury"), 14, "\xC3\x9Ahrada fakt\xC3\xBAry");  // "Úhrada faktúry"
  std::u16string wide = U16(text);
  std::string utf16le;
  for (char16_t c : u"\uFEFF" + wide) utf16le += {char(c & 0xFF), char(c >> 8)};
  // A file large enough to be read in blocks and pieces.
  std::string large = "\xEF\xBB\xBF";
  while (large.size() <= size_t(1) << 20) large += text;
  struct Case {
    const char* encoding;  // the setting ImportEncoding
    std::string bytes;
  } cases[] = {{"1", text},
               {"1", "\xEF\xBB\xBF" + text},
               {"5", utf16le},
               {"0", "\xEF\xBB\xBF" + text},
               {"3", "\xEF\xBB\xBF" + text},
               {"0", utf16le},
               {"1", utf16le},
               {"0", large}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 4));
    WriteText(Dir + "in/s.sta", c.bytes);
    Settings({{"Bank", "35"}, {"ImportPath", Dir + "in"}, {"SupportEncoding", "A"}, {"ImportEncoding", c.encoding}},
             {{"ImportFile", Dir + "in/s.sta"}});
    const std::string answer = Receive();
    EXPECT_NE(answer.find("<Description>\xC3\x9Ahrada fakt\xC3\xBAry 2024001</Description>"), std::string::npos)
        << Message();
    EXPECT_NE(answer.find("<Amount>100</Amount>"), std::string::npos);
  }
}

// A statement file the settings hold to be UTF-8 whose bytes are not (a
// file of the bank's Windows-1250 set) is refused with the line of the
// first such byte: the rows' texts would otherwise reach the host with
// replacement marks in place of its letters. A character no document can
// carry (a surrogate without its pair of UTF-16, U+FFFE) is refused too:
// the host could not read the answer. UTF-16 with the high byte first is
// read by its byte-order mark.
TEST_F(Integrator, AStatementFileNotInItsUnicodeSetIsRefused) {
  const std::string text = ":20:A\r\n:25:0300/123\r\n:28C:7/1\r\n:60F:C240130CZK1,00\r\n:61:240131C1,00NTRF//R\r\n"
                           ":86:111?24P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\n";
  const std::string letters = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD";
  std::string cp1250 = text;
  cp1250.replace(cp1250.find("P\xC5\x99\xC3\xAD"), 5, "P\xF8\xED");
  std::string loneCR = cp1250;
  for (char& c : loneCR)
    if (c == '\n') c = ' ';
  std::string nonCharacter = text;
  nonCharacter.insert(nonCharacter.find("li"), "\xEF\xBF\xBE");
  auto utf16 = [](const std::u16string& AText, bool AHighFirst) {
    std::string r;
    for (char16_t c : AText)
      r += AHighFirst ? std::string{char(c >> 8), char(c & 0xFF)} : std::string{char(c & 0xFF), char(c >> 8)};
    return r;
  };
  std::u16string loneSurrogate = U16(text);
  loneSurrogate.insert(loneSurrogate.find(u"li"), 1, char16_t(0xD800));
  struct Case {
    const char* encoding;  // the setting ImportEncoding
    std::string bytes;
    const char* set;   // the set named when refused
    const char* line;  // of the first character that is not of the set
  } cases[] = {{"1", text, nullptr, nullptr},
               {"1", "\xEF\xBB\xBF" + text, nullptr, nullptr},
               {"1", cp1250, "UTF-8", "6"},
               {"1", loneCR, "UTF-8", "6"},
               {"1", text + "\xC5", "UTF-8", "7"},
               {"1", nonCharacter, "UTF-8", "6"},
               // a statement's text has no comments to pass over
               {"1", "<!-- \xFF -->\r\n" + text, "UTF-8", "1"},
               {"5", utf16(u"\uFEFF" + U16(text), false), nullptr, nullptr},
               {"5", utf16(u"\uFEFF" + U16(text), true), nullptr, nullptr},
               {"5", utf16(loneSurrogate, false), "UTF-16", "6"},
               // cut in the middle of its last character
               {"5", utf16(U16(text), false).substr(0, utf16(U16(text), false).size() - 1), "UTF-16", "7"},
               {"5", utf16(u"\uFEFF" + U16(text), true) + std::string(1, '\0'), "UTF-16", "7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encoding) + " " + c.bytes.substr(c.bytes.size() - 12));
    WriteText(Dir + "in/s.sta", c.bytes);
    Settings({{"Bank", "9"}, {"ImportPath", Dir + "in"}, {"SupportEncoding", "A"}, {"ImportEncoding", c.encoding}},
             {{"ImportFile", Dir + "in/s.sta"}});
    const std::string answer = Receive();
    if (!c.line) {
      EXPECT_NE(answer.find("<Description>" + letters + "</Description>"), std::string::npos) << Message();
      EXPECT_EQ(State(), "");
      continue;
    }
    EXPECT_EQ(answer, "");
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nText souboru výpisu není v kódování " +
                             std::string(c.set) + " (neplatný znak na řádku " + c.line +
                             "): soubor je v jiném kódování, než určuje nastavení ImportEncoding.");
  }
}

// A statement file that cannot be read to its end (here one of the
// kernel's, which says it is larger than what it gives) is refused in the
// user's words.
TEST_F(Integrator, AStatementFileThatCannotBeReadWhole) {
  const char* file = "/sys/devices/system/cpu/online";
  struct stat st {};
  if (::stat(file, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) <= ReadText(file).size())
    GTEST_SKIP() << file << " is not a file that gives less than its size";
  // The MT940 reading and the camt.053 one.
  for (const char* mode : {"0", "1"}) {
    SCOPED_TRACE(mode);
    Settings({{"Bank", "35"}, {"ImportPath", Dir + "in"}, {"SEPAStatementMode", mode}},
             {{"ImportFile", file}, {"SEPAImportFile", file}});
    EXPECT_EQ(Receive(), "");
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nSoubor výpisu nelze přečíst "
                         "celý: během čtení se zkrátil, nebo je nečitelný.");
  }
}

// The MultiCash version shapes only the foreign file's BIC fields: a blob
// without it receives both statement formats and sends a domestic order;
// a foreign row needs a version the bank has, and the reason names the
// key and the bank's versions (no internal check's text, unit or line).
TEST_F(Integrator, TheVersionIsAskedOnlyWhereABICIsWritten) {
  WriteText(Dir + "in/s.sta", ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta"));
  WriteText(Dir + "in/c.xml", kCamt);
  const std::map<std::string, std::string> bankOnly = {{"Bank", "35"}, {"ExportPath", Dir + "out"},
                                                       {"ImportPath", Dir + "in"}};
  Settings(bankOnly, {{"ImportFile", Dir + "in/s.sta"}});
  EXPECT_NE(Receive().find("<Amount>1234.57</Amount>"), std::string::npos) << Message();
  auto camt = bankOnly;
  camt["SEPAStatementMode"] = "1";
  Settings(camt, {{"ImportFile", Dir + "in/c.xml"}});
  EXPECT_NE(Receive().find("<Amount>77.7</Amount>"), std::string::npos) << Message();
  Settings(bankOnly);
  EXPECT_EQ(Send(Order(kDomesticRow)), 1) << Message();
  EXPECT_EQ(Files(Dir + "out"), std::vector<std::string>{Day(0, "%y_%m_%d_01.SKI")});

  struct Case {
    const char* version;  // nullptr: the key is missing
    const char* reason;
  } cases[] = {
      {nullptr, "Není nastavena verze MultiCash (klíč Version); banka Tatra Banka má verze: 2 (3.01)."},
      {"0", "Není nastavena verze MultiCash (klíč Version); banka Tatra Banka má verze: 2 (3.01)."},
      {"1", "Verze MultiCash 1 (klíč Version) není pro banku Tatra Banka k dispozici; banka má verze: 2 (3.01)."},
      {"9", "Verze MultiCash \"9\" (klíč Version) neexistuje; banka Tatra Banka má verze: 2 (3.01)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "missing");
    auto settings = bankOnly;
    if (c.version) settings["Version"] = c.version;
    Settings(settings);
    EXPECT_EQ(Send(Order(kDomesticRow + kForeignRow)), 0);
    EXPECT_EQ(Message(), std::string(c.reason) + "\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(State(), "N");
  }
  EXPECT_EQ(Files(Dir + "out").size(), 1u);
  auto good = bankOnly;
  good["Version"] = "2";
  Settings(good);
  EXPECT_EQ(Send(Order(kForeignRow)), 1) << Message();
  EXPECT_NE(ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKA")).find("CHASUS33AXXX"), std::string::npos);

  // A Czech bank has no MultiCash versions: its domestic order needs none,
  // its foreign one is written by a version's BIC form and says so.
  Settings({{"Bank", "9"}, {"ExportPath", Dir + "out"}});
  EXPECT_EQ(Send(Order(kForeignRow)), 0);
  EXPECT_EQ(Message(), "Není nastavena verze MultiCash (klíč Version: 1 2.01, 2 3.01, 3 W1SE, 4 3.20), podle níž se "
                       "zapisuje zahraniční platba.\r\nPlatební příkaz nelze vyexportovat.");
}

// Messages a user can act on: a statement file named without its folder
// is the import folder's (or refused naming itself and the keys), an order
// of another root element is told so, and a visible run without a display,
// whose boxes nobody sees, gives its reasons in the result keys too.
TEST_F(Integrator, EveryMessageNamesWhatItIsAbout) {
  WriteText(Dir + "in/s.sta", ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta"));
  Settings(Base(), {{"ImportFile", "s.sta"}});
  EXPECT_NE(Receive().find("<Amount>1234.57</Amount>"), std::string::npos) << Message();
  EXPECT_EQ(Result(HBDKey::StatementFileName), Dir + "in/s.sta");
  auto noFolder = Base();
  noFolder.erase("ImportPath");
  Settings(noFolder, {{"ImportFile", "s.sta"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(Message(), "Soubor výpisu \"s.sta\" (vlastnost ImportFile) není zadán celou cestou a adresář výpisů není "
                       "nastaven (klíč ImportPath nebo vlastnost ImportPath), v operaci nelze pokračovat.");

  Settings(Base());
  // The statement XML handed back by mistake.
  EXPECT_EQ(Send("<?xml version=\"1.0\"?><KVOR-VQ-BankStatement><DocDate>20240131</DocDate><Row><Amount>5</Amount>"
                 "</Row></KVOR-VQ-BankStatement>"),
            0);
  EXPECT_EQ(Message(), "Dokument platebního příkazu má kořenový element \"KVOR-VQ-BankStatement\" bez prvku Rows, "
                       "očekává se PaymentOrder.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(State(), "N");

  // No display: the window layer stays headless, the boxes go unseen.
  setenv("OLVAR_HEADLESS", "1", 1);
  auto missing = Base();
  missing["ExportPath"] = Dir + "missing";
  Settings(missing, {{"RunVisual", "A"}});
  EXPECT_EQ(Send(Order(kDomesticRow)), 0);
  EXPECT_EQ(Message(), "Adresář " + Dir + "missing/ neexistuje.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(State(), "N");
  // The SEPA file's number asked where nobody answers: the send is not
  // done, for a success without the SEPA file would have the host take
  // its payments for sent.
  Settings(Base(), {{"RunVisual", "A"}});
  EXPECT_EQ(Send(Order(kDomesticRow + kSEPARow)), 0);
  EXPECT_TRUE(Files(Dir + "out").empty());
  // Nobody saw the question: it says so, where a user's own Storno
  // needs no word. So does the common description of the payee's account.
  EXPECT_EQ(Message(), "Dotaz na pořadové číslo souboru SEPA v rámci dne nelze zobrazit: není dostupná obrazovka, na "
                       "které by jej uživatel viděl.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(State(), "N");
  auto describe = Base();
  describe["EnterBeneficiaryAccount"] = "A";
  Settings(describe, {{"RunVisual", "A"}});
  EXPECT_EQ(Send(Order(kDomesticRow)), 0);
  EXPECT_EQ(Message(), "Dotaz na společný popis účtu příjemce nelze zobrazit: není dostupná obrazovka, na které by jej "
                       "uživatel viděl.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(State(), "N");
  EXPECT_TRUE(Files(Dir + "out").empty());
  // The day's last file, which only a user may have overwritten.
  for (int n = 1; n <= 99; ++n)
    WriteText(Dir + "out/" + Day(0, "%y_%m_%d_") + (n < 10 ? "0" : "") + std::to_string(n) + ".SKI", "old");
  const std::string last = Dir + "out/" + Day(0, "%y_%m_%d_99.SKI");
  Settings(Base(), {{"RunVisual", "A"}});
  EXPECT_EQ(Send(Order(kDomesticRow)), 0);
  EXPECT_EQ(Message(), "Dotaz na přepsání souboru " + last +
                           " nelze zobrazit: není dostupná obrazovka, na které by jej uživatel viděl. Soubor zůstal, "
                           "jak byl.");
  EXPECT_EQ(State(), "N");
  EXPECT_EQ(ReadText(last), "old");
  for (const std::string& f : Files(Dir + "out")) std::filesystem::remove(Dir + "out/" + f);
  missing["ImportPath"] = Dir + "missing";
  Settings(missing, {{"RunVisual", "A"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(Message(), "Adresář " + Dir + "missing/ neexistuje, v operaci nelze pokračovat.");
  EXPECT_EQ(State(), "N");
  unsetenv("OLVAR_HEADLESS");
}

// The same camt.053 statement in UTF-8 without a declaration of its set,
// in windows-1250 declared and in UTF-16 with the high byte first (as Java
// writes "UTF-16"): the same statement XML, whatever the MT940 encoding
// keys say. The windows-1250 bytes without their declaration are no UTF-8:
// refused, never read with their letters replaced.
TEST_F(Integrator, ACamtStatementIsReadInTheSetItDeclares) {
  const std::string body =
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
      "<GrpHdr><MsgId>1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr><Stmt><Id>1</Id>"
      "<ElctrncSeqNb>45</ElctrncSeqNb><Acct><Id><IBAN>SK3112000000198742637541</IBAN></Id></Acct>"
      "<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-31</Dt></BookgDt>"
      "<NtryDtls><TxDtls><RmtInf><Ustrd>Úhrada faktúry č. 5</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"
      "</Stmt></BkToCstmrStmt></Document>";
  WriteText(Dir + "in/utf8.xml", "<?xml version=\"1.0\"?>" + body);
  const TBytes cp1250 = TEncoding::GetEncoding(1250)->GetBytes(U16(body));
  WriteText(Dir + "in/cp1250.xml", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" +
                                       std::string(cp1250.begin(), cp1250.end()));
  std::string utf16be = "\xFE\xFF";
  for (char16_t c : U16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body)) utf16be += {char(c >> 8), char(c & 0xFF)};
  WriteText(Dir + "in/utf16be.xml", utf16be);
  std::vector<std::string> answers;
  for (const char* file : {"utf8.xml", "cp1250.xml", "utf16be.xml"})
    for (const char* importEncoding : {"0", "1", "2"}) {
      SCOPED_TRACE(std::string(file) + " " + importEncoding);
      auto settings = Base();
      settings["SEPAStatementMode"] = "1";
      settings["SupportEncoding"] = "A";
      settings["ImportEncoding"] = importEncoding;
      Settings(settings, {{"ImportFile", Dir + "in/" + file}});
      answers.push_back(Receive());
      EXPECT_NE(answers.back().find("<Description>Úhrada faktúry č. 5</Description>"), std::string::npos)
          << answers.back() << Message();
    }
  for (const std::string& a : answers) EXPECT_EQ(a, answers[0]);
  // The line named is the parser's: lines end at LF (a lone CR ends none
  // here), and a comment's bytes are passed over while its lines count.
  const std::string undeclared(cp1250.begin(), cp1250.end());
  const struct {
    std::string head;
    const char* line;
  } refused[] = {{"", "1"},
                 {"<?xml version=\"1.0\"?>\n<!-- \xFF\n\xFF -->\r\n\n", "5"},
                 {"<?xml version=\"1.0\"?>\r<!-- \xFF\r -->\r", "1"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    WriteText(Dir + "in/undeclared.xml", c.head + undeclared);
    auto settings = Base();
    settings["SEPAStatementMode"] = "1";
    Settings(settings, {{"ImportFile", Dir + "in/undeclared.xml"}});
    EXPECT_EQ(Receive(), "");
    EXPECT_EQ(State(), "N");
    EXPECT_EQ(Message(), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nText souboru výpisu není v "
                         "kódování UTF-8 (neplatný znak na řádku " +
                             std::string(c.line) +
                             "): soubor je v jiném kódování, než uvádí jeho deklarace XML (bez ní platí UTF-8), nebo "
                             "v kódování, které nelze načíst (lze UTF-8, windows-1250, ISO-8859-2, IBM852 a UTF-16).");
  }
}

// camt.053 as its versions write it, and what no version holds: the
// parties' names of .08 under Pty, a second statement list, a second
// amount or mark in one entry, a document nested too deep. What cannot be
// read is refused with its reason, never left out in silence.
TEST_F(Integrator, ACamtStatementIsReadWholeOrRefusedWithItsReason) {
  auto doc = [](const std::string& AVersion, const std::string& AEntry, const std::string& AAfter = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001." +
           AVersion + "\"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr>"
                      "<Stmt><Id>1</Id><ElctrncSeqNb>45</ElctrncSeqNb><Acct><Id><IBAN>SK3112000000198742637541</IBAN>"
                      "</Id></Acct>" +
           AEntry + "</Stmt></BkToCstmrStmt>" + AAfter + "</Document>";
  };
  auto entry = [](const std::string& AInside) {
    return "<Ntry>" + AInside + "<BookgDt><Dt>2024-01-31</Dt></BookgDt></Ntry>";
  };
  const std::string credit = "<Amt Ccy=\"EUR\">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>";
  auto parties = [](const std::string& AName) {
    return "<NtryDtls><TxDtls><RltdPties><Dbtr>" + AName + "</Dbtr><Cdtr>" + AName +
           "</Cdtr></RltdPties></TxDtls></NtryDtls>";
  };
  std::string deep;
  for (int i = 0; i < 260; ++i) deep += "<Ustrd>";
  for (int i = 0; i < 260; ++i) deep += "</Ustrd>";
  const std::string file = Dir + "in/c.xml";
  struct Case {
    const char* what;
    std::string xml;
    const char* found;   // in the answer; nullptr: refused
    const char* reason;  // in ErrorMessage_NV when refused
  } cases[] = {
      {".02 name", doc("02", entry(credit + parties("<Nm>Plátce a.s.</Nm>"))), "<FirmName>Plátce a.s.</FirmName>", nullptr},
      {".04 name", doc("04", entry(credit + parties("<Nm>Plátce a.s.</Nm>"))), "<FirmName>Plátce a.s.</FirmName>", nullptr},
      {".08 name", doc("08", entry(credit + parties("<Pty><Nm>Plátce a.s.</Nm></Pty>"))),
       "<FirmName>Plátce a.s.</FirmName>", nullptr},
      {"two lists", doc("02", entry(credit), "<BkToCstmrStmt><Stmt><Id>2</Id></Stmt></BkToCstmrStmt>"), nullptr,
       "obsahuje více výpisů (prvků BkToCstmrStmt)"},
      {"two amounts", doc("02", entry(credit + "<Amt Ccy=\"EUR\">300.00</Amt>")), nullptr,
       "Pohyb č. 1 výpisu: prvek Amt je v pohybu vícekrát."},
      {"two marks", doc("02", entry(credit + "<CdtDbtInd>DBIT</CdtDbtInd>")), nullptr,
       "Pohyb č. 1 výpisu: prvek CdtDbtInd je v pohybu vícekrát."},
      {"two details", doc("02", entry(credit + parties("<Nm>A</Nm>") + parties("<Nm>B</Nm>"))), nullptr,
       "Pohyb č. 1 výpisu: prvek NtryDtls je v pohybu vícekrát."},
      {"too deep", doc("02", entry(credit + deep)), nullptr, "vnořen"},
      // A date may name its zone, an amount end in zeros past its places.
      {"date with a zone", doc("02", "<Ntry>" + credit + "<BookgDt><Dt>2024-01-30+01:00</Dt></BookgDt></Ntry>"),
       "<DocDate>20240130</DocDate>", nullptr},
      {"date in UTC", doc("02", "<Ntry>" + credit + "<ValDt><Dt>2024-01-29Z</Dt></ValDt></Ntry>"),
       "<DocDate>20240129</DocDate>", nullptr},
      {"zeros past the places", doc("08", entry("<Amt Ccy=\"EUR\">100.50000</Amt><CdtDbtInd>CRDT</CdtDbtInd>")),
       "<Amount>100.5</Amount>", nullptr},
      {"places past the currency's", doc("08", entry("<Amt Ccy=\"EUR\">100.505</Amt><CdtDbtInd>CRDT</CdtDbtInd>")),
       nullptr, "částka \"100.505\" (Amt) není nezáporné číslo s nejvýše 2 desetinnými místy."},
      {"a zone that is none", doc("02", "<Ntry>" + credit + "<BookgDt><Dt>2024-01-30+1</Dt></BookgDt></Ntry>"),
       nullptr, "datum \"2024-01-30+1\" (BookgDt/Dt) není platné datum."},
  };
  auto settings = Base();
  settings["SEPAStatementMode"] = "1";
  // Tatra banka's entries are read from the document's tree, ČSOB's from
  // their bytes where that reading is sure of them.
  for (const char* bank : {"35", "9"})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", bank " + bank);
    settings["Bank"] = bank;
    WriteText(file, c.xml);
    Settings(settings, {{"ImportFile", file}});
    const std::string answer = Receive();
    if (c.found) {
      EXPECT_NE(answer.find(c.found), std::string::npos) << answer << Message();
    } else {
      EXPECT_EQ(answer, "");
      EXPECT_NE(Message().find(c.reason), std::string::npos) << Message();
      EXPECT_EQ(State(), "N");
    }
  }
}

// A batch entry books the sum of its transactions: each transaction's row
// carries its own part where the file states it (TxDtls/Amt of .08,
// TxDtls/AmtDtls/TxAmt/Amt of .02), so the rows add up to the entry. The banks
// whose entries are read from their bytes (ČSOB) and through the tree
// (Tatra banka) alike. Transactions without parts of their own are one row
// of the entry's sum, never the sum again for each.
TEST_F(Integrator, ABatchEntryGivesEachTransactionItsOwnPart) {
  auto tx = [](const std::string& AVersion, const char* AVS, const char* AAmount) {
    const std::string amount = !*AAmount         ? ""
                               : AVersion == "08" ? "<Amt Ccy=\"EUR\">" + std::string(AAmount) + "</Amt>"
                                                  : "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">" + std::string(AAmount) +
                                                        "</Amt></TxAmt></AmtDtls>";
    return "<TxDtls>" + amount + "<Refs><EndToEndId>/VS" + AVS + "</EndToEndId></Refs></TxDtls>";
  };
  auto doc = [&](const std::string& AVersion, const char* AFirst, const char* ASecond) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001." +
           AVersion + "\"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr>"
                      "<Stmt><Id>1</Id><ElctrncSeqNb>45</ElctrncSeqNb><Acct><Id><IBAN>SK3112000000198742637541</IBAN>"
                      "</Id></Acct><Ntry><Amt Ccy=\"EUR\">60.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-31"
                      "</Dt></BookgDt><NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>" +
           tx(AVersion, "11", AFirst) + tx(AVersion, "22", ASecond) + "</NtryDtls></Ntry></Stmt></BkToCstmrStmt></Document>";
  };
  struct Case {
    const char *version, *first, *second;
    std::vector<std::string> amounts;
  } cases[] = {
      {"08", "10.00", "50.00", {"10", "50"}},
      {"02", "10.00", "50.00", {"10", "50"}},
      {"02", "", "", {"60"}},
      {"08", "10.00", "", {"60"}},
  };
  auto settings = Base();
  settings["SEPAStatementMode"] = "1";
  for (const char* bank : {"9", "35"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(bank) + " " + c.version + " " + c.first);
      settings["Bank"] = bank;
      WriteText(Dir + "in/c.xml", doc(c.version, c.first, c.second));
      Settings(settings, {{"ImportFile", Dir + "in/c.xml"}});
      const std::string xml = Receive();
      std::vector<std::string> amounts;
      for (size_t at = 0; (at = xml.find("<Amount>", at)) != std::string::npos; at += 8)
        amounts.push_back(xml.substr(at + 8, xml.find('<', at + 8) - at - 8));
      EXPECT_EQ(amounts, c.amounts) << xml << Message();
      const char* const shown = c.amounts.size() == 2 ? "<VarSymbol>22</VarSymbol>"
                                                       : "<Description>Kumulovaná platba</Description>";
      EXPECT_NE(xml.find(shown), std::string::npos) << xml;
    }
}

// Both formats at once: the MT940 rows, then the camt.053 ones, each from
// its own file: SEPAImportFile, else ImportFile's name with the camt
// extension in the camt folder.
TEST_F(Integrator, BothStatementFormatsAtOnce) {
  WriteText(Dir + "in/s.sta", ReadText(OLVAR_SOURCE_DIR "/examples/statement.sta"));
  const std::string& camt = kCamt;
  mkdir((Dir + "camt").c_str(), 0700);
  WriteText(Dir + "camt/s.xml", camt);
  WriteText(Dir + "in/other.xml", camt);
  auto settings = Base();
  settings["Bank"] = "9";
  settings.erase("Version");
  settings["SEPAStatementMode"] = "2";
  settings["SEPAImportPath"] = Dir + "camt";
  // A name without its folder is one of the camt folder.
  for (const std::string& named : {std::string(), Dir + "in/other.xml", std::string("s.xml")}) {
    SCOPED_TRACE(named);
    Settings(settings, {{"ImportFile", Dir + "in/s.sta"}, {"SEPAImportFile", named}});
    const std::string xml = Receive();
    const size_t mt940 = xml.find("<Amount>1234.57</Amount>"), camtRow = xml.find("<Amount>77.7</Amount>");
    EXPECT_NE(mt940, std::string::npos) << xml << Message();
    EXPECT_NE(camtRow, std::string::npos) << xml << Message();
    EXPECT_LT(mt940, camtRow);
    EXPECT_EQ(Result(HBDKey::StatementFileName), named.empty() || named[0] != '/' ? Dir + "camt/s.xml" : named);
  }
  // An empty MT940 file (a day without movements) has no rows of its own:
  // the camt.053 rows are still read.
  WriteText(Dir + "in/empty.sta", "");
  Settings(settings, {{"ImportFile", Dir + "in/empty.sta"}, {"SEPAImportFile", Dir + "in/other.xml"}});
  const std::string camtOnly = Receive();
  EXPECT_NE(camtOnly.find("<Amount>77.7</Amount>"), std::string::npos) << camtOnly << Message();
  EXPECT_EQ(camtOnly.find("<Amount>1234.57</Amount>"), std::string::npos) << camtOnly;
  EXPECT_EQ(State(), "");
  // A camt file that is not there names itself.
  Settings(settings, {{"ImportFile", Dir + "in/s.sta"}, {"SEPAImportFile", Dir + "in/none.xml"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_NE(Message().find(Dir + "in/none.xml"), std::string::npos) << Message();
}

// A camt.053 file named by ImportFile alone: its folder is the import
// folder; without any folder the reason names the keys.
TEST_F(Integrator, ACamtFileNamedAloneIsRead) {
  WriteText(Dir + "in/c.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><BkToCstmrStmt><Stmt><Id>1</Id>"
            "<ElctrncSeqNb>1</ElctrncSeqNb><Ntry><Amt Ccy=\"EUR\">5.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
            "<BookgDt><Dt>2024-01-31</Dt></BookgDt></Ntry></Stmt></BkToCstmrStmt></Document>");
  Settings({{"Bank", "9"}, {"SEPAStatementMode", "1"}}, {{"ImportFile", Dir + "in/c.xml"}});
  EXPECT_NE(Receive().find("<Amount>5</Amount>"), std::string::npos) << Message();
  Settings({{"Bank", "9"}, {"SEPAStatementMode", "1"}}, {{"ImportFile", "c.xml"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(Message(), "Není nastaven adresář výpisů (klíč SEPAImportPath nebo ImportPath), proto nelze v operaci "
                       "pokračovat.");
}

// An archive received twice finds its statement where the first receive
// left it; a file of other bytes under that name is never replaced.
TEST_F(Integrator, AnArchiveReceivedTwice) {
  {
    IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
    z->Open(U16(Dir + "in/vypis.zip"), zfomWrite);
    TMemoryStream entry;
    const std::string sta = ReadText(OLVAR_SOURCE_DIR "/examples/statement.sta");
    entry.WriteBuffer(sta.data(), int64_t(sta.size()));
    entry.SetPosition(0);
    z->Add(entry, u"s.sta");
    z->Close();
  }
  auto settings = Base();
  settings["Bank"] = "9";
  settings.erase("Version");
  settings["ZvHBDStatementZipped"] = "A";
  settings["ImportFileExt"] = "sta";
  for (int receive = 0; receive < 2; ++receive) {
    SCOPED_TRACE(receive);
    Settings(settings, {{"ImportFile", Dir + "in/vypis.zip"}});
    EXPECT_NE(Receive().find("<Amount>1234.57</Amount>"), std::string::npos) << Message();
    EXPECT_EQ(Files(Dir + "in"), (std::vector<std::string>{"s.sta", "vypis.zip"}));
  }
  // A failing receive of the second time keeps the first one's file.
  settings["Bank"] = "0";
  Settings(settings, {{"ImportFile", Dir + "in/vypis.zip"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(Files(Dir + "in"), (std::vector<std::string>{"s.sta", "vypis.zip"}));
  settings["Bank"] = "9";
  WriteText(Dir + "in/s.sta", "other bytes");
  Settings(settings, {{"ImportFile", Dir + "in/vypis.zip"}});
  EXPECT_EQ(Receive(), "");
  EXPECT_NE(Message().find("nelze rozbalit"), std::string::npos) << Message();
  EXPECT_EQ(ReadText(Dir + "in/s.sta"), "other bytes");
}

// A host's text with a line break (a document list joined by lines, a
// pasted name) stays inside its field: the bank's client reads every line
// of an order file by its tag, so a break would start a line of its own.
TEST_F(Integrator, ALineBreakOfATextStaysInItsField) {
  std::string domestic = kDomesticRow, foreign = kForeignRow;
  const std::string text = "Faktúra 1";
  domestic.replace(domestic.find(text), text.size(), "Faktúra&#13;&#10;S1:999999999 1");
  domestic.replace(domestic.find("</Row>"), 6,
                   "<PDocumentsDisplayNames>FV-1&#10;FV-2&#9;FV-3</PDocumentsDisplayNames></Row>");
  foreign.replace(foreign.find("Supplier Inc."), 13, "Supplier&#10;:71A:BN1");
  foreign.replace(foreign.find("</Row>"), 6, "<VarSymbol>12&#13;&#10;-}</VarSymbol></Row>");
  Settings(Base());
  ASSERT_EQ(Send(Order(domestic + foreign)), 1) << Message();
  const std::string ski = ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKI"));
  const std::string ska = ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKA"));
  EXPECT_NE(ski.find("\r\nAV:FAKTURA  S1:999999999 1\r\n   FV-1 FV-2 FV-3\r\nS1:000000001 10000\r\n"),
            std::string::npos) << ski;
  EXPECT_NE(ska.find("\r\n:20:SUPPLIER :71A:BN\r\n"), std::string::npos) << ska;
  EXPECT_NE(ska.find("\r\nSUPPLIER :71A:BN1\r\nNEW YORK\r\n:70:12  -}\r\n:71A:OUR\r\n"), std::string::npos) << ska;
  for (const std::string* file : {&ski, &ska})
    for (size_t at = 0; (at = file->find('\n', at)) != std::string::npos; ++at)
      ASSERT_EQ((*file)[at - 1], '\r') << "a line ends without CR at " << at;
}

// A due date the host gave that is no date is refused in every file: the
// MultiCash files would carry the null date (30.12.1999) in its place.
// Blanks around a date are no fault.
TEST_F(Integrator, ADueDateThatIsNoDateIsRefused) {
  const std::string due = Day(7, "%Y%m%d");
  struct Case {
    const std::string* row;
    const char* date;
    int position;
  } cases[] = {
      {&kDomesticRow, "20270230", 1}, {&kDomesticRow, "2027-02-01", 1}, {&kForeignRow, "abc", 3},
      {&kSEPARow, "20271301", 2},
  };
  Settings(Base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    std::string row = *c.row;
    row.replace(row.find("@DUE@"), 5, c.date);
    EXPECT_EQ(Send(Order(kDomesticRow + row)), 0);
    EXPECT_EQ(Message(), "Na řádku " + std::to_string(c.position) +
                             " není vyplněno platné datum splatnosti.\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(State(), "N");
  }
  EXPECT_TRUE(Files(Dir + "out").empty());
  // Blanks around a date leave it that date, in every file alike.
  std::string domestic = kDomesticRow, foreign = kForeignRow, sepa = kSEPARow;
  domestic.replace(domestic.find("@DUE@"), 5, " " + due + " ");
  foreign.replace(foreign.find("@DUE@"), 5, due + " ");
  sepa.replace(sepa.find("@DUE@"), 5, "\n  " + due + "\n");
  Settings(Base());
  ASSERT_EQ(Send(Order(domestic + foreign + sepa)), 1) << Message();
  const std::string iso = due.substr(0, 4) + "-" + due.substr(4, 2) + "-" + due.substr(6, 2);
  EXPECT_NE(ReadText(Dir + "out/" + Day(0, "%y%m%d") + "000.XML").find("<ReqdExctnDt>" + iso + "</ReqdExctnDt>"),
            std::string::npos);
  const std::string yymmdd = due.substr(2);
  EXPECT_NE(ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKI")).find("HD:11 " + yymmdd + " "), std::string::npos);
  EXPECT_NE(ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKA")).find(":32A:" + yymmdd + "USD"), std::string::npos);
}

// Hosts sending at once into one folder without a number of their own:
// each pain.001 file takes the day's next free number, also where another
// process took the one it found free first, and no send fails for it.
TEST_F(Integrator, SendsAtOnceTakeTheNextFreeNumbers) {
  constexpr int kProcesses = 6, kSends = 4;
  Settings(Base());
  const std::vector<int> statuses = ZvRunAtOnceInChildProcesses(kProcesses, [&](int p) {
    int ok = 0;
    for (int s = 0; s < kSends; ++s) {
      std::string row = kSEPARow;
      row.replace(row.find("99.90"), 5, std::to_string(p * 10 + s + 1) + ".00");
      ok += Send(Order(row)) == 1 && State().empty();
    }
    return ok == kSends;
  });
  ASSERT_EQ(statuses.size(), size_t(kProcesses));
  for (int status : statuses) EXPECT_TRUE(ZvChildSucceeded(status)) << ZvChildEnd(status);
  const std::vector<std::string> files = Files(Dir + "out");
  ASSERT_EQ(files.size(), size_t(kProcesses * kSends));
  std::set<std::string> amounts;
  for (size_t i = 0; i < files.size(); ++i) {
    char name[32];
    snprintf(name, sizeof name, "%03zu.XML", i);
    EXPECT_EQ(files[i], Day(0, "%y%m%d") + name);
    const std::string text = ReadText(Dir + "out/" + files[i]);
    EXPECT_EQ(text.substr(text.size() - 13), "</Document>\r\n") << files[i] << " is not whole";
    const size_t at = text.find("<InstdAmt Ccy=\"EUR\">");
    ASSERT_NE(at, std::string::npos) << files[i];
    amounts.insert(text.substr(at + 20, text.find('<', at + 20) - at - 20));
  }
  EXPECT_EQ(amounts.size(), size_t(kProcesses * kSends)) << "an order was lost";
}

// The payee's account as the host gave it: an IBAN in small letters is
// that IBAN, and a mistyped one (its check digits fail) is never made the
// IBAN of another account, with check digits the bank would accept, as a
// national number is; nor is a national number without its number or
// bank code, which would name the account 0 or the bank 0000.
TEST_F(Integrator, AMistypedIBANNamesNoOtherAccount) {
  struct Case {
    const std::string* row;
    const char* account;
    const char* written;  // the account in the file, or why the send is refused
  } cases[] = {
      {&kSEPARow, "de89 3704 0044 0532 0130 00", "<IBAN>DE89370400440532013000</IBAN>"},
      {&kSEPARow, "DE00370400440532013000", "<IBAN>DE00370400440532013000</IBAN>"},
      {&kSEPARow, "DE89370400440532013000123456789012345",
       "Na řádku 2 není platný IBAN příjemce DE89370400440532013000123456789012345."},
      {&kSEPARow, "de00370400440532013000", "Na řádku 2 není platný IBAN příjemce de00370400440532013000."},
      {&kSEPARow, "19-2000145399", "Na řádku 2 není platný IBAN příjemce 19-2000145399."},
      {&kSEPARow, "", "Na řádku 2 není vyplněn IBAN příjemce."},
      {&kDomesticRow, "sk8975000000000012345671", "HD:11 @ 1200 1 7500\r\n"},
      {&kDomesticRow, "SK0075000000000012345671", "Na řádku 1 není platný IBAN příjemce SK0075000000000012345671."},
      {&kDomesticRow, "19-2000145399",
       "Na řádku 1 není úplný účet příjemce \"19-2000145399\": chybí číslo účtu nebo kód banky."},
      {&kDomesticRow, "/0800", "Na řádku 1 není úplný účet příjemce \"/0800\": chybí číslo účtu nebo kód banky."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    std::string row = *c.row;
    const size_t at = row.find("<TargetBankAccount>") + 19;
    row.replace(at, row.find('<', at) - at, c.account);
    ExpectRowSentOrRefused(row, c.written);
  }
  // The own account of a domestic order the same way.
  Settings(Base());
  std::string order = Order(kDomesticRow);
  order.replace(order.find("SK3112000000198742637541"), 24, "8742637541");
  EXPECT_EQ(Send(order), 0);
  EXPECT_EQ(Message(), "Vlastní účet \"8742637541\" není úplný: chybí číslo účtu nebo kód banky.\r\nPlatební příkaz nelze "
                       "vyexportovat.");
  EXPECT_TRUE(Files(Dir + "out").empty());
}

// A symbol longer than its field of the domestic file refuses the send
// with its row and value, where the field cut it to another symbol; one
// that fits, blanks behind it aside, is written whole.
TEST_F(Integrator, ADomesticSymbolLongerThanItsFieldRefusesTheSend) {
  struct Case {
    const char* tag;
    const char* value;
    const char* written;  // the line in the file, or why the send is refused
  } cases[] = {
      {"VarSymbol", "12345678901", "Na řádku 1 je variabilní symbol \"12345678901\" delší než 10 znaků."},
      {"SpecSymbol", "12345678901", "Na řádku 1 je specifický symbol \"12345678901\" delší než 10 znaků."},
      {"ConstSymbolCode", "03081", "Na řádku 1 je konstantní symbol \"03081\" delší než 4 znaky."},
      {"VarSymbol", "1234567890", "\r\nZK:1234567890\r\n"},
      {"VarSymbol", "123        ", "\r\nZK:123\r\n"},
      {"SpecSymbol", "1234567890", "\r\nAK:1234567890\r\n"},
      {"ConstSymbolCode", "308", "\r\nEC:0308\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + "=" + c.value);
    std::string row = kDomesticRow;
    const std::string open = std::string("<") + c.tag + ">";
    if (row.find(open) == std::string::npos) row.replace(row.find("</Row>"), 0, open + "</" + c.tag + ">");
    const size_t at = row.find(open) + open.size();
    row.replace(at, row.find('<', at) - at, c.value);
    ExpectRowSentOrRefused(row, c.written);
  }
}

// The payee bank's BIC of a foreign row as a host's column may hold it,
// padded with blanks or in small letters: the message header carries the
// BIC's eleven characters, with the A of MultiCash 3.01 after the eighth.
TEST_F(Integrator, AForeignRowsBICIsWrittenWithoutItsBlanks) {
  for (const char* bic : {"CHASUS33", "CHASUS33   ", " chasus33xxx", "CHAS US33"}) {
    SCOPED_TRACE(bic);
    for (const std::string& f : Files(Dir + "out")) unlink((Dir + "out/" + f).c_str());
    std::string row = kForeignRow;
    row.replace(row.find("CHASUS33"), 8, bic);
    Settings(Base());
    ASSERT_EQ(Send(Order(row)), 1) << Message();
    const std::string ska = ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKA"));
    EXPECT_NE(ska.find("}{2:I100CHASUS33AXXXN1}{4:\r\n"), std::string::npos) << ska;
    EXPECT_NE(ska.find(std::string("\r\n:57A:") + (std::string(bic).size() > 11 ? "CHASUS33XXX" : "CHASUS33   ") + "\r\n"),
              std::string::npos) << ska;
  }
}

// A foreign payment below one keeps the 0 before its decimal sign in the
// message's amount field, as in the file's sum.
TEST_F(Integrator, AForeignAmountBelowOneKeepsItsZero) {
  std::string row = kForeignRow;
  row.replace(row.find("10.00"), 5, "0.50");
  Settings(Base());
  ASSERT_EQ(Send(Order(row)), 1) << Message();
  const std::string ska = ReadText(Dir + "out/" + Day(0, "%y_%m_%d_01.SKA"));
  const size_t at = ska.find(":32A:" + Day(7, "%y%m%d") + "USD");
  ASSERT_NE(at, std::string::npos) << ska;
  const std::string amount = ska.substr(at + 14, ska.find('\r', at) - at - 14);
  EXPECT_TRUE(amount == "0,50" || amount == "0.50") << amount;
}

// A row the bank could not carry out is refused before any file is
// written: a foreign payment without the payee's account or bank's BIC
// (its header would name the bank XXXXXXXX), a payment without its
// currency.
TEST_F(Integrator, ARowWithoutItsPayeeOrCurrencyIsRefused) {
  auto without = [](const std::string& ARow, const std::string& AElement) {
    std::string row = ARow;
    const size_t at = row.find("<" + AElement + ">"), end = row.find("</" + AElement + ">");
    row.erase(at, end + AElement.size() + 3 - at);
    return row;
  };
  struct Case {
    std::string row;
    const char* reason;
  } cases[] = {
      {without(kForeignRow, "TargetBankAccount"), "Na řádku 3 není vyplněn účet příjemce."},
      {without(kForeignRow, "SwiftCode"), "Na řádku 3 není vyplněn BIC ani název banky příjemce."},
      {std::string(kForeignRow).replace(kForeignRow.find("CHASUS33"), 8, "   "),
       "Na řádku 3 není vyplněn BIC ani název banky příjemce."},
      {without(kForeignRow, "CurrencyCode"), "Na řádku 3 není vyplněna měna platby."},
      // A BIC too short is filled up with X into another bank's, one too
      // long breaks the header's width; one with a digit for its country
      // is none.
      {std::string(kForeignRow).replace(kForeignRow.find("CHASUS33"), 8, "CHASUS3"),
       "Na řádku 3 není platný kód SWIFT (BIC) banky příjemce CHASUS3."},
      {std::string(kForeignRow).replace(kForeignRow.find("CHASUS33"), 8, "CHASUS33XXXXY"),
       "Na řádku 3 není platný kód SWIFT (BIC) banky příjemce CHASUS33XXXXY."},
      {std::string(kForeignRow).replace(kForeignRow.find("CHASUS33"), 8, "CHAS1S33"),
       "Na řádku 3 není platný kód SWIFT (BIC) banky příjemce CHAS1S33."},
      {std::string(kForeignRow).replace(kForeignRow.find("CHASUS33"), 8, "CHASUS33-X1"),
       "Na řádku 3 není platný kód SWIFT (BIC) banky příjemce CHASUS33-X1."},
      // The payee's reference longer than the ":70:" line would be cut.
      {std::string(kForeignRow).insert(kForeignRow.find("</Row>"),
                                       "<VarSymbol>INV-2024-0001-0002-0003-0004-0005-0006</VarSymbol>"),
       "Na řádku 3 je variabilní symbol \"INV-2024-0001-0002-0003-0004-0005-0006\" delší než 35 znaků."},
  };
  Settings(Base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(Send(Order(kDomesticRow + c.row + kSEPARow)), 0);
    EXPECT_EQ(Message(), std::string(c.reason) + "\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(State(), "N");
    EXPECT_TRUE(Files(Dir + "out").empty());
  }
  // A bank named without its BIC is written as named.
  std::string named = without(kForeignRow, "SwiftCode");
  named.insert(named.find("</Row>"), "<TargetBankName>Chase Bank</TargetBankName>");
  EXPECT_EQ(Send(Order(named)), 1) << Message();
  std::string foreign;
  for (const std::string& f : Files(Dir + "out"))
    if (f.ends_with(".SKA")) foreign = ReadText(Dir + "out/" + f);
  EXPECT_NE(foreign.find(":57D:CHASE BANK"), std::string::npos) << foreign;
}

// A folder that is there but cannot be reached by its name is not said to
// be missing: the send names the file it cannot create and why.
TEST_F(Integrator, AnExportFolderOfANameTooLongIsNotMissing) {
  std::string folder = Dir + "out";
  while (folder.size() <= PATH_MAX) folder += "/.";
  Settings(Base(), {{"ExportPath", folder}});
  EXPECT_EQ(Send(Order(kDomesticRow)), 0);
  EXPECT_EQ(Message(), "Soubor " + folder + "/" + Day(0, "%y_%m_%d_01.SKI") +
                           " nelze vytvořit: " + U8(HBDSystemErrorText(ENAMETOOLONG)) +
                           "\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_TRUE(Files(Dir + "out").empty());
}
}  // namespace
