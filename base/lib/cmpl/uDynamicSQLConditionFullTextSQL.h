// Full-text search conditions: a user's expression of words with AND, OR,
// NOT, brackets, "+" and "-" becomes an SQL condition in which every word is
// one copy of the condition's template with the word as a quoted literal.
// The expression is split by the word parser and checked and translated by
// a finite automaton; a bad expression comes back as the text of error 2917
// or 2918, never as an exception.
#pragma once

#include "uZvObjects.h"

inline constexpr int ZvErrFullTextIncomplete = 2917;
inline constexpr int ZvErrFullTextSyntax = 2918;
inline constexpr const char16_t* SZvFullTextIncomplete = u"Výraz je neúplný nebo nesouhlasí počet závorek";
inline constexpr const char16_t* SZvFullTextModifierNeedsWord =
    u"Chyba ve výrazu, za %s musí následovat slovo bez mezer.";
inline constexpr const char16_t* SZvFullTextCannotFollow = u"Chyba ve výrazu, %s nemůže následovat za %s.";
// The marks around the part of a template that is repeated per word.
inline constexpr const char16_t* SZvFullTextMark = u"/*FULLTEXT*/";

struct IZvFullTextConditionOnWord : public virtual IInterface {
  static constexpr TGUID IID{0x96EF0B3C, 0x022C, 0x4DC8, {0x87, 0x56, 0x40, 0xC2, 0x22, 0xF3, 0xE8, 0x8D}};
  // The template with every replace mark (any case) replaced by the word as
  // the dialect's national text literal.
  virtual UnicodeString Complete(const UnicodeString& AWord) = 0;
  virtual UnicodeString GetTemplate() = 0;
  virtual void SetTemplate(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetReplaceMark() = 0;
  virtual void SetReplaceMark(const UnicodeString& AValue) = 0;
};

struct IZvFullTextConditionFinalSQL : public virtual IInterface {
  static constexpr TGUID IID{0xB452DBB9, 0x6176, 0x4A12, {0x9A, 0x0A, 0x14, 0xEA, 0x0D, 0x2F, 0x1E, 0x97}};
  // False with the error's text in AError for an expression that is
  // incomplete or wrong; true with the condition in AParsed (empty for an
  // empty expression).
  virtual bool Process(const UnicodeString& ATemplate, const UnicodeString& AFullTextCond, const UnicodeString& AEscape,
                       const UnicodeString& APhrase, UnicodeString& AParsed, UnicodeString& AError, bool ADoUpper) = 0;
  virtual IRef<IZvFullTextConditionOnWord> GetOnWord() = 0;
  virtual void SetOnWord(const IRef<IZvFullTextConditionOnWord>& AValue) = 0;
};

class TZvFullTextConditionOnWord : public TZvInterfacedObject, public virtual IZvFullTextConditionOnWord {
 public:
  UnicodeString Complete(const UnicodeString& AWord) override;
  UnicodeString GetTemplate() override { return fTemplate; }
  void SetTemplate(const UnicodeString& AValue) override { fTemplate = AValue; }
  UnicodeString GetReplaceMark() override { return fReplaceMark; }
  void SetReplaceMark(const UnicodeString& AValue) override { fReplaceMark = AValue; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  UnicodeString fTemplate;
  UnicodeString fReplaceMark = u"{:VALUE}";
};

class TZvFullTextConditionFinalSQL : public TZvInterfacedObject, public virtual IZvFullTextConditionFinalSQL {
 public:
  bool Process(const UnicodeString& ATemplate, const UnicodeString& AFullTextCond, const UnicodeString& AEscape,
               const UnicodeString& APhrase, UnicodeString& AParsed, UnicodeString& AError, bool ADoUpper) override;
  IRef<IZvFullTextConditionOnWord> GetOnWord() override;
  void SetOnWord(const IRef<IZvFullTextConditionOnWord>& AValue) override { fOnWord = AValue; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  IRef<IZvFullTextConditionOnWord> fOnWord;
};

enum TfaState : uint8_t {
  asBegin,
  asEnd,
  asWord,
  asBlockIn,
  asBlockOut,
  asBinOper,
  asUnOper,
  asUnModif,
  asEmpty,
  asEmptyWaitingExpress
};

// Reads the tokens of the word parser one by one and builds the condition.
class TFulltextAutomat {
 public:
  // Raises ZvError 2918 for a token that cannot follow the ones before.
  void Step(const UnicodeString& AToken, const UnicodeString& ATokenText);
  // " ( " condition " ) "; ZvError 2917 while the expression is incomplete.
  UnicodeString GetResult() const;
  TfaState State() const { return fState; }
  void SetOnWord(const IRef<IZvFullTextConditionOnWord>& AValue) { fOnWord = AValue; }
  const IRef<IZvFullTextConditionOnWord>& GetOnWord() const { return fOnWord; }

 private:
  TfaState fState = asBegin;
  UnicodeString fResult;
  UnicodeString fOriginal;
  UnicodeString fToken;
  UnicodeString fTokenText;
  int fBlockLevel = 0;
  IRef<IZvFullTextConditionOnWord> fOnWord;
};
