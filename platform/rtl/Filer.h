// The platform's component streams: whole-block reads and writes on a
// stream (what the runtime library uses) and the binary component-stream
// reader and writer. A stream holds the signature "TPF0", then the root
// component: its class name and name, its properties (published ones that
// are stored and not at their default, nested properties as "Font.Name",
// collections, sets, events by method name, and what DefineProperties adds),
// an end of list, its children (GetChildren) each the same way, an end of
// list. Values carry a value-type byte (TValueType, shared with the
// framework's persistent codec). References to other components are fixed
// up after the whole tree; Loaded runs once per component after that.
// There is no text form, no form inheritance and no designer.
#pragma once

#include <functional>
#include <vector>

#include "Classes.h"
#include "ValueTypes.h"


inline constexpr const char16_t* SInvalidImage = u"Invalid stream format";
inline constexpr const char16_t* SUnknownProperty = u"Property %s does not exist";
inline constexpr const char16_t* SReadingProperty = u"Error reading %s.%s: %s";
inline constexpr const char16_t* SUnresolvedReference = u"Unresolved reference to component '%s'";

class TReader;
class TWriter;
struct TZvPropInfo;

class TFiler : public TObject {
 public:
  explicit TFiler(TStream& stream) : FStream(stream) {}
  TStream& Stream() const { return FStream; }
  TComponent* Root() const { return FRoot; }

  using TReaderProc = std::function<void(TReader&)>;
  using TWriterProc = std::function<void(TWriter&)>;
  using TStreamProc = std::function<void(TStream&)>;
  // Called from DefineProperties: a property the published ones do not
  // cover. The writer writes it when HasData; the reader reads it when the
  // stream names it.
  virtual void DefineProperty(const UnicodeString& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) {}
  virtual void DefineBinaryProperty(const UnicodeString& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) {}

 protected:
  static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }
  TStream& FStream;
  TComponent* FRoot = nullptr;
};

class TReader : public TFiler {
 public:
  using TFiler::TFiler;
  // Delivers all count bytes or raises EReadError "Stream read error".
  void Read(void* buffer, int64_t count) { FStream.ReadBuffer(buffer, count); }

  // Reads a whole stream into Root (made from the stream's class when nil;
  // the caller owns the answer). A class the stream names that is not
  // registered raises EClassNotFound "Class %s not found".
  TComponent* ReadRootComponent(TComponent* Root);
  // Walks the component at the stream's position (signature included)
  // without making anything and answers the first class name AAllowed
  // refuses ("" when it takes every one); the position is kept.
  UnicodeString FirstRefusedClass(const std::function<bool(StringView)>& AAllowed);
  // Off: event properties of the stream are read and left unbound (the
  // host binds its handlers after loading).
  bool BindMethods = true;
  // Where references the root does not hold are looked for next (the
  // component a copied piece is pasted into); nil: nowhere.
  TComponent* ReferenceScope = nullptr;

  // The value primitives.
  TValueType ReadValue();
  TValueType NextValue();
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  void CheckValue(TValueType v);
  int64_t ReadInteger();
  bool ReadBoolean();
  double ReadFloat();
  UnicodeString ReadString();
  UnicodeString ReadIdent();
  // A short string: a length byte, then UTF-8.
  UnicodeString ReadStr();
  void SkipValue();

  void DefineProperty(const UnicodeString& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const UnicodeString& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

 private:
  struct TFixup {
    TObject* Instance;
    const TZvPropInfo* Prop;
    UnicodeString Name;
  };
  template <class T>
  T ReadRaw();
  // A 32-bit count of units of UnitBytes, checked against the bytes left.
  int32_t ReadCount(int UnitBytes);
  void ReadPrefix();
  void ReadComponentBody(TComponent* C);
  UnicodeString ScanComponent(const std::function<bool(StringView)>& AAllowed);
  void ReadChild(TComponent* Parent);
  void ReadProperty(TPersistent* Instance);
  void ReadPropValue(TObject* Instance, const TZvPropInfo& Prop);
  void ReadCollection(TCollection* Collection);
  void ResolveFixups();
  // Children and lists nest at most kMaxDepth levels.
  static constexpr int kMaxDepth = 1000;
  void Enter();
  int FDepth = 0;
  std::vector<TFixup> FFixups;
  UnicodeString FPropName;
  bool FPropHandled = false;
};

class TWriter : public TFiler {
 public:
  using TFiler::TFiler;
  // Writes all count bytes or raises EWriteError "Stream write error".
  void Write(const void* buffer, int64_t count) { FStream.WriteBuffer(buffer, count); }

  // Writes the signature and the whole tree of Root.
  void WriteRootComponent(TComponent* Root);

  void WriteValue(TValueType v) { Write(&v, 1); }
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(int64_t v);
  void WriteBoolean(bool v) { WriteValue(v ? vaTrue : vaFalse); }
  void WriteFloat(double v);
  void WriteString(StringView v);
  void WriteIdent(StringView v);
  void WriteStr(StringView v);

  void DefineProperty(const UnicodeString& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const UnicodeString& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

 private:
  void WriteComponent(TComponent* C);
  void WriteProperties(TPersistent* Instance);
  void WriteProperty(TObject* Instance, const TZvPropInfo& Prop);
  void WritePropName(StringView Name);
  void WriteCollection(TCollection* Collection);
  UnicodeString FPrefix;
};

class TStrings;

// A string list of a component in a form file, as "<AName>.Strings" (the
// lines as a list of strings), written when the list has lines. Reading
// hands the lines read to AAssign, which keeps them (or assigns them to
// AList itself).
void ZvDefineStrings(TFiler* AFiler, const UnicodeString& AName, TStrings* AList,
                     const std::function<void(TStrings*)>& AAssign);

// Reads the component stream of the first RCDATA entry of a 32-bit
// resource file into AInstance (a form). With AAllowed, every class the
// stream names below the root must pass before anything is made; event
// names stay unbound unless ABindMethods.
TComponent* ReadComponentResFile(const UnicodeString& AFileName, TComponent* AInstance,
                                 const std::function<bool(StringView)>& AAllowed = {}, bool ABindMethods = true);
