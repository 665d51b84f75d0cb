// The objects through which the driver exchanges data with the host: the
// payment order read from the host's XML and the bank statement written
// back as XML, with their rows, addresses and accounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Interfaces.h"
#include "uHBDServices.h"
#include "uHBDConsts.h"

class TZvParameters;
struct IZvXMLDOMDocument;
class TZRLXmlStreamWriter;

struct TZvHBDAddress {
  UnicodeString OrgIdentNumber, PostCode, City, Street, VATIdentNumber, Country;
};

struct TZvHBDBankAccount {
  UnicodeString BankAccount, CurrencyBankCode, IBANCode, SpecSymbol, Name, SwiftCode, CurrencyCode, BankCountryCode;
};

enum TZvHBDForeignIssue : uint8_t { hfiOUR, hfiBEN, hfiSHA };
enum TZvHBDPaymentOrderType : uint8_t { hptSTD, hptURG };
enum TZvHBDTransactionType : uint8_t {
  httNone,
  httDomestic,
  httForeign,
  httCharge,
  httOther,
  httOtherNotStructured,
  httCard,
  httCheque,
  httCollection,
  httSEPA,
};

class TZvHBDPaymentOrder;

// Threads for the work of a large order: WorkerThreads(ALimit), at most as
// many as the processors the process may run on (one where it is bound to
// one: the work is then done in one pass).
size_t HBDOrderThreads(size_t ALimit);

class TZvHBDPaymentOrderRow {
 public:
  // A row exists only inside its order.
  explicit TZvHBDPaymentOrderRow(TZvHBDPaymentOrder* AOwner);
  ~TZvHBDPaymentOrderRow();

  TZvHBDPaymentOrder* Owner() const { return fOwner; }
  // Made on first use: most rows carry none.
  TZvParameters& UserFields();

  double Amount = 0;
  // The host's amount text where it holds no number, or none that is paid
  // (one that rounds to 0.00), or one finer than a hundredth; such a row,
  // and one without an amount, is refused before anything is written, never
  // sent as a zero payment nor rounded in silence.
  UnicodeString UnreadableAmount;
  enum TAmountFault : uint8_t { afNone, afMissing, afUnreadable, afZero, afTooManyDecimals };
  TAmountFault AmountFault = afNone;
  int32_t Position = 0;
  UnicodeString ConstSymbolCode, Description, VarSymbol, CountryCode, CurrencyCode, TargetCompanyName, SpecSymbol;
  TZvHBDAddress TargetBankAddress, TargetCompanyAddress;
  TZvHBDBankAccount TargetBankAccount;
  TZvHBDForeignIssue ForeignIssue = hfiOUR;
  TZvHBDPaymentOrderType Urgent = hptSTD;
  UnicodeString PDocumentsDisplayNames;
  bool IsSEPAPayment = false;
  TZvPaymentOrderType PaymentType = potAutomatic;
  TDateTime DueDate = 0;
  // The due date's text as the host sent it (the writers of order files
  // copy it).
  UnicodeString DueDateText;
  // The row has a TargetCompany element (the creditor's name and address).
  bool HasTargetCompany = false;

 private:
  TZvHBDPaymentOrder* fOwner;
  THBDParamsPtr fUserFields;
};

class TZvHBDPaymentOrder {
 public:
  TZvHBDPaymentOrder();
  ~TZvHBDPaymentOrder();
  TZvHBDPaymentOrder(const TZvHBDPaymentOrder&) = delete;
  TZvHBDPaymentOrder& operator=(const TZvHBDPaymentOrder&) = delete;

  // Fills the order from the host's document (missing elements give
  // defaults; nothing fails for a missing element); the document's rows
  // follow those LoadFromBuffer read.
  void LoadFromXML(const IRef<IZvXMLDOMDocument>& AXML);
  // Loads the host's document (XML()) from its bytes, which the caller
  // keeps while the document lives; LoadFromXML(XML()) fills the order
  // then. With ADropRows the rows are read as the parser ends them and
  // leave the tree, so a large order's document holds little more than
  // its header: for callers that never read the rows from the document.
  void LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ADropRows);

  int RowCount() const { return static_cast<int>(fRows.size()); }
  // How many of the first rows are known to read their amounts without a
  // fault: a large order's readers tell it of their parts as they read
  // them, so that a send need not look at those rows again. The rows after
  // them are not judged (0: none is known).
  size_t RowsWithoutAmountFault() const { return fRowsWithoutAmountFault; }
  // Spans of rows [From, To) known to be of one kind: each row of a span
  // has the payment type, SEPA flag, bank country and currency of its
  // first row, as its reader found. A walk that sorts rows by those may
  // take a span's rows as its first row's kind. In row order; rows outside
  // every span are not judged.
  struct TRowSpan {
    size_t From, To;
  };
  const std::vector<TRowSpan>& RowsOfOneKind() const { return fRowsOfOneKind; }
  TZvHBDPaymentOrderRow& Rows(int AIndex);
  const TZvHBDPaymentOrderRow& Rows(int AIndex) const;
  TZvHBDPaymentOrderRow& AddRow();
  double TotalAmount() const;
  TZvParameters& UserFields() { return *fUserFields; }
  const IRef<IZvXMLDOMDocument>& XML() const { return fXML; }
  // Lets the document go while the bytes it was read from are still the
  // caller's; the rows stay.
  void ReleaseXML();
  // Rows a thread reads at a time from the bytes of a large order (0: the
  // default, and then only an order of some hundred kilobytes is cut;
  // SIZE_MAX: every order in one pass).
  static void SetPartRows(size_t ARows);

  int32_t OrdNumber = 0;
  UnicodeString LocalCountryCode, LocalCurrencyBankCode, CompanyName, LocalCurrencyCode;
  TDateTime DocDate = 0, DueDate = 0, SentDate = 0;
  TZvHBDAddress CompanyAddress;
  TZvHBDBankAccount BankAccount;

 private:
  void ClearRows();
  void DropLastRow();
  // Room for the next row, its pages not yet present and the row not yet
  // made: the thread that reads the row makes it there (every such room is
  // made a row before the order is used or cleared). Where a block must be
  // made for it, the block holds ARows rows (at least kRowBlock).
  TZvHBDPaymentOrderRow* AddRowRoom(size_t ARows, bool APresent = false);
  // LoadFromBuffer with rows dropped, the rows read from parts of the bytes
  // on the threads the process may use (one after another on one
  // processor); false, with nothing read, where the order is small or its
  // bytes are not of the plain form the parts are cut from.
  bool LoadRowsInParts(const uint8_t* ABytes, size_t ACount);

  // Rows live in blocks, made as the order grows and released together.
  // A block whose rows are made as it is made has its pages made present at
  // once: ten thousand rows of a kilobyte each would otherwise fault their
  // pages in one by one as the parser reads.
  static constexpr size_t kRowBlock = 256;
  std::vector<std::unique_ptr<std::byte[]>> fRowBlocks;
  std::byte* fRoom = nullptr;  // in the last block: room for fRoomLeft rows
  size_t fRoomLeft = 0;
  std::vector<TZvHBDPaymentOrderRow*> fRows;
  size_t fRowsWithoutAmountFault = 0;
  std::vector<TRowSpan> fRowsOfOneKind;
  IRef<IZvXMLDOMDocument> fXML;
  THBDParamsPtr fUserFields;
};

class TZvHBDBankStatementRow {
 public:
  bool TrimZeroes = false;
  bool Credit = false;
  double LocalAmount = 0, Amount = 0, TAmount = 0;
  UnicodeString CurrencyCode, OwnBankAccount;
  UnicodeString CurrencyBankCode, ConstSymbolCode, BankAccount, Description, SpecSymbol;
  TDateTime DocDate = 0;
  int32_t ExternalNumber = 0, LegalSeqNumber = 0;
  UnicodeString IBANCode, FirmName;

  const UnicodeString& VarSymbol() const { return fVarSymbol; }
  // Trims blanks and, with TrimZeroes, the leading zeros.
  void SetVarSymbol(StringView AValue);

 private:
  friend struct TZvHBDRowAccess;  // the answer's packed rows read back
  UnicodeString fVarSymbol;
};

// A statement row as a reader holds it while it reads: its texts are views
// of the text being read and of texts the reader made itself, valid until
// the row is packed (TZvHBDRowPacker). The variable symbol is given as the
// row keeps it (HBDVarSymbolView).
struct TZvHBDRowView {
  bool TrimZeroes = false;
  bool Credit = false;
  double LocalAmount = 0, Amount = 0, TAmount = 0;
  TDateTime DocDate = 0;
  int32_t ExternalNumber = 0, LegalSeqNumber = 0;
  StringView CurrencyCode, CurrencyBankCode, VarSymbol, OwnBankAccount, BankAccount, SpecSymbol, ConstSymbolCode,
      Description, IBANCode, FirmName;
};
// A row's flags, amounts, date and numbers, from one of its forms to the
// other (a row made, a view of one).
template <class TFrom, class TTo>
void HBDCopyRowNumbers(const TFrom& AFrom, TTo& ATo) {
  ATo.TrimZeroes = AFrom.TrimZeroes;
  ATo.Credit = AFrom.Credit;
  ATo.LocalAmount = AFrom.LocalAmount;
  ATo.Amount = AFrom.Amount;
  ATo.TAmount = AFrom.TAmount;
  ATo.DocDate = AFrom.DocDate;
  ATo.ExternalNumber = AFrom.ExternalNumber;
  ATo.LegalSeqNumber = AFrom.LegalSeqNumber;
}
// The variable symbol as SetVarSymbol keeps it: without blanks and, with
// ATrimZeroes, without its leading zeros.
StringView HBDVarSymbolView(StringView AValue, bool ATrimZeroes);

class TZvHBDRowPacker;

class TZvHBDBankStatement {
 public:
  UnicodeString ExternalNumber = u"-1";
  TDateTime DocDate = 0;

  int RowCount() const { return static_cast<int>(HeldRows()); }
  // A statement that holds its rows packed (see CountAnswerRows) reads them
  // back at the first look at a row, on the thread that looks.
  TZvHBDBankStatementRow& Rows(int AIndex);
  const TZvHBDBankStatementRow& Rows(int AIndex) const;
  TZvHBDBankStatementRow& AddRow();
  // Takes over AOther's rows after its own, without moving a row (AOther is
  // left without rows).
  void AppendRows(TZvHBDBankStatement&& AOther);
  // Room for ARows rows in all, for a statement about to take over the rows
  // of several others.
  void ReserveRows(size_t ARows) { fRows.reserve(ARows); }
  // Writes the statement under the document's current element; the cursor
  // ends on the root.
  void SaveToXML(const IRef<IZvXMLDOMDocument>& AXML);
  // The same elements, written straight to text under the writer's open
  // element (large statements go to the host without a document tree).
  void SaveToXML(TZRLXmlStreamWriter& AWriter) const;

  // Counts the rows for the answer now, in blocks, as TZvHBDStatementAnswer
  // would count them later, and packs them as the answer keeps them: a
  // reader that has just made the rows on its thread counts them while they
  // are in its cache, and frees them there (the next rows it makes take
  // their memory). The statement then holds its rows packed until a row is
  // looked at or added. The count serves the answer only while it covers
  // every row (AppendRows joins the counts of statements that both hold
  // one); who changes a counted row without adding one drops it
  // (DropAnswerCount). Rows whose amounts the answer cannot carry leave the
  // statement without a count, its rows as they were.
  void CountAnswerRows();
  void DropAnswerCount();
  // Whether the count covers every row (their amounts then all carry).
  bool AnswerCounted() const { return !fCount.BlockRows.empty() && fCount.BlockRows.back() == HeldRows(); }

  // Rows a reader has packed, kept for the next statement it reads on the
  // same thread (below).
  class TRowStock;
  // While a stock is set, new rows take the blocks it holds first, and
  // CountAnswerRows gives the packed rows' blocks to it in place of freeing
  // them. The stock must outlive its use; nullptr ends it.
  void UseRowStock(TRowStock* AStock) { fStock = AStock; }

 private:
  friend class TZvHBDStatementAnswer;
  friend class TZvHBDRowPacker;
  friend struct TZvHBDRowAccess;  // packs the rows it is handed
  // The count: the first row of each block and, last, the end; each
  // block's characters; for each row, 1 where it is plain throughout; each
  // block's rows packed as the answer keeps them.
  struct TAnswerCount {
    std::vector<size_t> BlockRows, BlockChars;
    std::vector<uint8_t> PlainRows;
    std::vector<std::vector<uint8_t>> Packed;
  };
  TAnswerCount fCount;
  // Frees every row (the answer has packed them); the head stays. On
  // several threads, block by block, unless AEmptied: every row then holds
  // nothing but its empty texts, and only the blocks are freed.
  void ReleaseRows(bool AEmptied);
  size_t HeldRows() const { return fRows.empty() ? fPackedRows : fRows.size(); }
  // Makes the rows again from their packed form.
  void UnpackRows();
  // Where new rows are taken from and packed ones go (UseRowStock).
  TRowStock* fStock = nullptr;
  // How many rows the statement holds packed only (none while fRows holds any).
  size_t fPackedRows = 0;

  // Rows live in blocks, made as the statement grows and released together:
  // a hundred thousand rows take a few dozen allocations, not one each.
  // Each block holds as many rows as the statement had before it (128 at
  // least, a few megabytes at most), and a row is made in its block when it
  // is added, so a page is first touched by the rows it holds and a large
  // block takes the system's large pages. Rows are found through their
  // addresses, so blocks of statements read apart join without a row moved.
  class TRowBlock {
   public:
    explicit TRowBlock(size_t ACapacity);
    TRowBlock(TRowBlock&& AOther) noexcept;
    TRowBlock& operator=(TRowBlock&&) = delete;
    ~TRowBlock();
    // Destroys the rows (unless the used ones hold nothing to free) and
    // frees the block (at once, or at destruction).
    void Free(bool ADestroyRows = true);
    bool Full() const { return fUsed == fCapacity; }
    TZvHBDBankStatementRow& Add();
    // The block's rows stay made for reuse; Add makes them again in place.
    void Recycle() { fUsed = 0; }

   private:
    TZvHBDBankStatementRow* fRows;
    // Rows made: the used ones first, then those kept from an earlier use.
    size_t fCapacity, fUsed = 0, fMade = 0;
    bool fLarge;  // aligned to the system's large page
    bool fAhead;  // its pages made present a step ahead of its rows
  };
  std::vector<TRowBlock> fBlocks;
  std::vector<TZvHBDBankStatementRow*> fRows;
};

// A row taken from the stock is made again in place and its texts keep
// their room, so the rows of a file read piece after piece take their
// texts' memory once, not once a piece. Used by one thread at a time.
class TZvHBDBankStatement::TRowStock {
 public:
  TRowStock() = default;
  TRowStock(const TRowStock&) = delete;
  TRowStock& operator=(const TRowStock&) = delete;

 private:
  friend class TZvHBDBankStatement;
  std::vector<TRowBlock> fBlocks;
};

// Packs the rows a reader makes as views straight into a statement, each as
// CountAnswerRows packs a row made of it, so that no row is made and no
// text copied but into the packed bytes. The statement must hold no rows;
// once End is called it holds those added, packed and counted (before
// that, none). Used by one thread at a time.
class TZvHBDRowPacker {
 public:
  explicit TZvHBDRowPacker(TZvHBDBankStatement& AStatement);
  ~TZvHBDRowPacker();
  TZvHBDRowPacker(const TZvHBDRowPacker&) = delete;
  TZvHBDRowPacker& operator=(const TZvHBDRowPacker&) = delete;

  // Raises EConvertError for an amount the answer cannot carry (the row is
  // not added; the statement stays without rows).
  void Add(const TZvHBDRowView& ARow);
  // Hands the rows to the statement and finishes the packer for good: no
  // row is added after it.
  void End();

 private:
  friend struct TZvHBDRowAccess;
  static constexpr size_t kTexts = 10;
  void EndBlock();
  TZvHBDBankStatement& fStatement;
  std::vector<size_t> fBlockRows{0}, fBlockChars;
  std::vector<uint8_t> fPlainRows;
  std::vector<std::vector<uint8_t>> fPacked;
  // The block being packed, and what the packing knows of the row before:
  // where each text's value was packed last (its characters' offset in the
  // room, their count, whether two bytes each, whether plain), the date's,
  // numbers' and their texts' lengths.
  std::vector<uint8_t> fRoom;
  size_t fUsed = 0, fRow = 0, fBlockFrom = 0, fChars = 0;
  size_t fTextAt[kTexts] = {}, fTextLength[kTexts] = {};
  bool fTextWide[kTexts] = {}, fTextPlain[kTexts] = {};
  double fDate = 0;
  int32_t fExternal = 0, fLegal = 0;
  size_t fDateChars = 0, fExternalChars = 0, fLegalChars = 0;
};

// The host's statement answer, appended to AOut: the UTF-16LE text of the
// document "KVOR-VQ-BankStatement" holding the statement (without one, the
// bare document element).
void HBDWriteStatementAnswer(const TZvHBDBankStatement* AStatement, TBytes& AOut);

// How a large answer is cut to be counted and written on several threads:
// its rows in blocks of BlockRows. The count runs so where the statement
// has more than one block, the writing where the answer also has
// ParallelFrom bytes or more (a smaller one is written before threads
// would start), each writer taking blocks following each other, of
// ShareChars characters or more where they are small. Settable for tests.
struct TZvHBDAnswerBlocking {
  size_t BlockRows = 4096;
  size_t ParallelFrom = size_t(4) << 20;
  size_t ShareChars = size_t(1) << 20;
};

// The same answer as the host receives it: never held whole, its size is
// counted once and its bytes are written straight into the host's buffer
// each time it asks, so an answer of a hundred megabytes costs no copy.
// Once counted, the rows are packed block by block (their values' text
// once, a value the row before holds not again: some fifty bytes a row in
// place of some seven hundred) and freed, so that while the host's buffer
// is filled the module holds little beside it. Blocks of rows are
// independent: a large answer is counted and packed on up to four threads
// and written on up to twelve, each block into its own place, its pages
// made present by its writer just ahead of the writing.
class TZvHBDStatementAnswer {
 public:
  // Raises what writing the answer raises (an amount it cannot hold), the
  // first row's error where several rows would raise.
  explicit TZvHBDStatementAnswer(std::unique_ptr<TZvHBDBankStatement> AStatement,
                                 TZvHBDAnswerBlocking ABlocking = {});
  ~TZvHBDStatementAnswer();
  TZvHBDStatementAnswer(const TZvHBDStatementAnswer&) = delete;
  TZvHBDStatementAnswer& operator=(const TZvHBDStatementAnswer&) = delete;

  // In bytes.
  size_t Size() const { return fSize; }
  // The answer's first bytes, ACapacity at most; how many were written.
  size_t CopyTo(uint8_t* ABuffer, size_t ACapacity) const;
  // The bytes the packed rows take.
  size_t PackedBytes() const;

 private:
  // Writes the text of blocks AFrom to ATo (not included) at AOut, one
  // after another (their length of characters); with AAhead its pages are
  // made present as the writing comes to them.
  void WriteBlocks(size_t AFrom, size_t ATo, Char* AOut, bool AAhead) const;
  // Writes the rows' text at ARows (fBlockStarts.back() characters), on
  // several threads where the answer is large.
  void WriteRows(Char* ARows, bool AParallel) const;

  TZvHBDAnswerBlocking fBlocking;
  // The answer's text but for its rows' (the byte-order mark not included):
  // the head up to the Rows element's content (fHeadChars characters) and
  // the end after it.
  UnicodeString fFrame;
  size_t fHeadChars = 0;
  // Each block's rows, packed.
  std::vector<std::vector<uint8_t>> fPacked;
  // Where each block's text starts within the Rows element's content, in
  // characters, and last where the content ends; empty without rows.
  std::vector<size_t> fBlockStarts;
  // The first row of each block and, last, the end of the rows.
  std::vector<size_t> fBlockRows;
  // For each row of a statement counted in blocks: 1 where every text the
  // row holds goes into the answer as it stands (written without another
  // look at them).
  std::vector<uint8_t> fPlainRows;
  size_t fSize = 0;
};

// A statement whose answer would be larger than the exports can hand over
// (2 GiB); refused with SHBDAnswerTooLarge.
class EZvHBDAnswerTooLarge : public Exception {
 public:
  using Exception::Exception;
};
inline constexpr const char16_t* SHBDAnswerTooLarge =
    u"Výpis je příliš velký: odpověď by přesáhla 2 GiB, které lze předat.";
// The fewest bytes a row adds to the answer (that of a row with no values).
size_t HBDAnswerRowBytesAtLeast();
// Raises EZvHBDAnswerTooLarge where ARows rows cannot be answered whatever
// they hold: a reader counts its rows before it spends memory on them.
void HBDCheckAnswerRows(size_t ARows);
// For a reader of a statement large enough to be read on several threads,
// called once while it reads: the threads that will write the answer into
// the host's buffer are made now, while the reading leaves the address
// space mostly alone, not when the host fetches the answer, where making
// them holds up every writer.
void HBDPrepareAnswerWriters();

// Value forms of the exchange documents.
// "yyyymmdd"; the null date gives the empty text.
UnicodeString HBDDateToXML(TDateTime ADate);
// "#.##" with "." as separator: at most two decimals, no trailing zeros,
// no leading zero before the point, 0 as the empty text. An amount beyond
// kHBDMaxAnswerHundredths (or none at all) raises EConvertError.
UnicodeString HBDAmountToXML(double AValue);
// The answer carries an amount as exactly as a double holds its
// hundredths: 15 digits, up to 9999999999999.99 either side of zero.
inline constexpr long long kHBDMaxAnswerHundredths = 999999999999999;
// Raises EConvertError naming the first row whose amount the answer cannot
// carry, so a statement is answered whole or refused.
void HBDCheckStatementAmounts(TZvHBDBankStatement& AStatement);
// Removes the control characters and the few C1 characters that XML
// documents of the host must not hold (line breaks stay).
UnicodeString HBDCleanXMLText(const UnicodeString& AText);
// Whether HBDCleanXMLText would give the text unchanged.
bool HBDIsCleanXMLText(StringView AText);

// Sets AText to AValue's characters in the room AText holds: the rows'
// texts keep their room from row to row, and a short text is set so in
// fewer steps than a general replace takes. AValue may lie in AText.
inline void HBDSetText(UnicodeString& AText, StringView AValue) {
  const auto at = reinterpret_cast<uintptr_t>(AValue.data()), own = reinterpret_cast<uintptr_t>(AText.data());
  if (AValue.size() > AText.capacity() || (at >= own && at < own + (AText.capacity() + 1) * sizeof(Char))) {
    AText.assign(AValue);
    return;
  }
  AText.clear();
  AText.append(AValue.data(), AValue.size());
}
