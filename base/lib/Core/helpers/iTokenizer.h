// A reference-counted token stream over a list of rules: the interfaces a
// caller walks (First, Next, Eof, GetCurrent) and the stream's errors.
// T is the caller's enumeration of token kinds.
#pragma once

#include "Interfaces.h"

template <class T>
struct IZvTokenizerToken : public virtual IInterface {
  static constexpr TGUID IID{0xC6279022, 0x4F25, 0x4083, {0xAC, 0x6C, 0xC7, 0x99, 0x6B, 0xEC, 0x40, 0xD5}};
  virtual T GetToken() = 0;
  // Never empty.
  virtual const UnicodeString& GetValue() = 0;
};

template <class T>
struct IZvTokenizer : public virtual IInterface {
  static constexpr TGUID IID{0xE6E5E4DD, 0x9F30, 0x404A, {0xB2, 0x7B, 0x16, 0xD2, 0x48, 0x10, 0x9A, 0x1F}};
  // The first token read becomes current again.
  virtual void First() = 0;
  // Moves to the following token, reading it from the text when it has not
  // been read yet; at the end of the text nothing is current any more.
  virtual void Next() = 0;
  // Raises ENilCurrent when nothing is current.
  virtual IRef<IZvTokenizerToken<T>> GetCurrent() = 0;
  virtual bool Eof() = 0;
  virtual const UnicodeString& GetData() = 0;
  // 1-based position of the current token; 0 when the text held no token;
  // at the end 1 plus the length of every token read.
  virtual int32_t GetPosition() = 0;
};

ZRL_DECLARE_EXCEPTION(ETokenizer, Exception);
ZRL_DECLARE_EXCEPTION(ENotMatched, ETokenizer);
ZRL_DECLARE_EXCEPTION(EEmptyValue, ETokenizer);
ZRL_DECLARE_EXCEPTION(ENilRule, ETokenizer);
ZRL_DECLARE_EXCEPTION(ENilChain, ETokenizer);
ZRL_DECLARE_EXCEPTION(ENilCurrent, ETokenizer);
ZRL_DECLARE_EXCEPTION(ETokenizerChainNotAssignedToken, ETokenizer);

inline constexpr const char16_t* SZvTokenizerNotMatched = u"Data nebyla rozpoznána žádným pravidlem. Část dat: %s";
inline constexpr const char16_t* SZvTokenizerEmptyValue = u"Value nemůže být prázdný řetězec.";
inline constexpr const char16_t* SZvTokenizerNilRule = u"Pravidlo nemůže být nil.";
inline constexpr const char16_t* SZvTokenizerNilChain = u"Řetěz nemůže být nil.";
inline constexpr const char16_t* SZvTokenizerNilCurrent = u"Aktuální pozice není definována";
inline constexpr const char16_t* SZvTokenizerChainNotAssignedToken = u"Parametr AToken musí být vyplněn.";
