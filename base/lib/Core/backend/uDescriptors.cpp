/*
 * Ties an object's life to a repository key: opening stores the root and key and, for reading,
 * loads at once, while writing waits for the outermost EndUpdate, which calls the virtual Flush.
 * Storage access is bracketed by BeginRepository and EndRepository, a counted pair sharing one
 * facade, so nested calls reuse it. The base Flush writes the parameter list as named values; the
 * streamed descendant replaces Flush and DoRefresh to store the whole object as one value.
 */
#include "uDescriptors.h"

#include "StringList.h"
#include "iRtti.h"
#include "iZRLScope.h"
#include "uError.h"
#include "uNonNativeClient.h"
#include "uRepos.h"

// "\A" gives "\A\", "\A\" stays as it is, and an empty key gives "\".
UnicodeString ZvIncludeTrailingKeyDelimiter(const UnicodeString& AKey) {
  if (!AKey.empty() && AKey.back() == u'\\') return AKey;
  return AKey + u"\\";
}

// ---------------------------------------------------------------------------
// TZvCustomDescriptor

TZvCustomDescriptor::TZvCustomDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : fParams(std::make_unique<TZvParameters>()), fAppContext(AAppContext) {
  ZRL_ASSERT(fAppContext);
}

TZvCustomDescriptor::~TZvCustomDescriptor() = default;

UnicodeString TZvCustomDescriptor::DescriptorClassName() const {
  TZvClassRef c = ZvClassInfoOf(this);
  return c ? c->ClassName : UnicodeString(u"TZvCustomDescriptor");
}

// Only the call that makes the facade counts a use. A bare Repository() call outside a bracket
// therefore leaves the count at 1, and the facade lives until a matching EndRepository or the
// descriptor's end.
TZvRepository* TZvCustomDescriptor::GetRepository() {
  if (!fRepository) {
    fRepository = std::make_unique<TZvRepository>(fAppContext, UseLocalStorage());
    ++fRepositoryCount;
  }
  fRepository->SetRootKey(fDefaultRoot);
  return fRepository.get();
}

bool TZvCustomDescriptor::BeginRepository() {
  if (fRepository) {
    ++fRepositoryCount;
  } else {
    // GetRepository counts the use itself, so both branches add exactly one. Two nested brackets
    // go 1, 2, 1, 0, and the facade is freed at 0.
    GetRepository();
  }
  return true;
}

void TZvCustomDescriptor::EndRepository() {
  if (fRepositoryCount == 0) return;
  if (--fRepositoryCount == 0) fRepository.reset();
}

bool TZvCustomDescriptor::OpenParams(TZvTypeOpen ATypeOpen, TZvRootKey ADefaultRoot, const UnicodeString& ADefaultKey) {
  // Root and key must be stored first: SetTypeOpen decides by the key whether the descriptor
  // opens, and the read it starts uses both.
  fDefaultRoot = ADefaultRoot;
  fDefaultKey = ADefaultKey;
  try {
    return SetTypeOpen(ATypeOpen);
  } catch (const ZvError& e) {
    // Error 1711 passes unchanged so that callers can still recognise it; other errors are wrapped
    // in 1805, which adds the key to the message.
    if (e.ErrorCode() == 1711) throw;
    throw ZvError(1805, SZvDescriptorCannotOpenKey, esFatal, {ADefaultKey, e.Message()});
  } catch (const Exception& e) {
    throw ZvError::ConvertToFmt(e, 1805, SZvDescriptorCannotOpenKey, esFatal, {ADefaultKey, e.Message()});
  }
}

bool TZvCustomDescriptor::SetTypeOpen(TZvTypeOpen ATypeOpen) {
  fTypeOpen = ATypeOpen;
  if (ATypeOpen == toWriteOnly && SupportsNonNativeClient() && CFxNonNativeClient::IsNonNativeClient())
    throw Exception(Format(SZvDescriptorNoForeignWrite, {DescriptorClassName()}));
  fIsOpen = false;
  if (!fDefaultKey.empty()) {
    // Set before Refresh, because DoRefresh may call Close when there is nothing to read. That
    // resets the flag, and the result is then false.
    fIsOpen = true;
    if (ATypeOpen == toReadOnly) Refresh();
  }
  return fIsOpen;
}

void TZvCustomDescriptor::Close() {
  fDefaultRoot = ROOT;
  fDefaultKey.clear();
  fIsOpen = false;
  fParams->Clear();
}

void TZvCustomDescriptor::Refresh() {
  if (SupportsNonNativeClient() && CFxNonNativeClient::IsNonNativeClient()) {
    ZRL_ASSERT_MSG(fDefaultRoot == ROOT, SZvDescriptorForeignNeedsRoot);
    if (!fDefaultKey.empty() && fDefaultKey[0] == u'\\') {
      // For the language "EN" the key "\A\B" is looked up as "\LANG\EN\A\B". If that branch exists
      // it replaces fDefaultKey, so DefaultKey() reports it from then on; otherwise the plain key
      // is read. A key without a leading "\" is never redirected.
      UnicodeString lang = u"\\LANG\\" + CFxNonNativeClient::ClientLanguage() + fDefaultKey;
      BeginRepository();
      bool exists = false;
      {
        TZvScopeExit atEnd([&] { EndRepository(); });
        exists = Repository()->KeyExists(lang);
      }
      if (exists) fDefaultKey = lang;
    }
  }
  DoRefresh();
}

void TZvCustomDescriptor::BeginUpdate() {
  if (fTypeOpen != toWriteOnly) throw ZvError(1801, SZvDescriptorTypeOpenInBeginUpdate, esFatal);
  ++fUpdateCount;
}

void TZvCustomDescriptor::EndUpdate() {
  if (fTypeOpen != toWriteOnly) throw ZvError(1802, SZvDescriptorTypeOpenInEndUpdate, esFatal);
  if (fUpdateCount <= 0) return;
  // Inner calls stop here: after two BeginUpdate calls the first EndUpdate leaves 1 and writes
  // nothing, the second reaches 0 and flushes.
  if (--fUpdateCount > 0) return;
  // Holds the facade around the whole Flush; the bracket inside Flush then only moves the count
  // from 1 to 2 and back.
  BeginRepository();
  TZvScopeExit atEnd([&] { EndRepository(); });
  Flush();
}

void TZvCustomDescriptor::Flush() {
  if (fParams->Count() == 0) return;
  BeginRepository();
  try {
    UnicodeString names;
    Variant values = VarArrayCreate(0, fParams->Count() - 1, varVariant);
    for (int32_t i = 0; i < fParams->Count(); ++i) {
      TZvParameter* p = fParams->GetParam(i);
      // Names and values are matched by position: parameters A and B give "A;B;" with elements 0
      // and 1. A parameter name must therefore not contain ";".
      names += p->Name() + u";";
      Variant v;
      switch (p->GetDataType()) {
        case dtString: v = Variant(p->GetAsString()); break;
        case dtInteger: v = Variant(p->GetAsInteger()); break;
        case dtBoolean: v = Variant(p->GetAsBoolean()); break;
        case dtFloat: v = Variant(p->GetAsFloat()); break;
        case dtCurrency: v = Variant(p->GetAsCurrency()); break;
        case dtDateTime: v = Variant::FromDate(p->GetAsDateTime()); break;
        default: v = p->GetAsVariant(); break;
      }
      values.SetElement(i, v);
    }
    TZvRepository* r = Repository();
    r->SetRootKey(fDefaultRoot);
    r->WriteValuesEx(fDefaultKey, true, true, names, values);
  } catch (...) {
    // Gives the use back before the error travels on; otherwise the count would never return to 0
    // and the facade would stay.
    EndRepository();
    throw;
  }
  EndRepository();
}

// A class without class information exports nothing. An unsupported or nil property raises midway,
// and the parameters added before it stay in the list.
void TZvCustomDescriptor::ExportProperties(TZvParameters* ACrate) {
  if (!ACrate) throw EDescriptorParamIsNil(SZvDescriptorCrateIsNil);
  TZvClassRef cls = ZvClassInfoOf(this);
  if (!cls) return;
  for (const TZvPropInfo* p : cls->AllProps()) {
    switch (p->Kind) {
      case tkInteger:
        ACrate->New<TZvIntegerParameter>(p->Name)->SetAsInteger(p->GetValue(this).AsInteger());
        break;
      case tkChar:
      case tkString:
      case tkWChar:
      case tkLString:
      case tkWString:
      case tkUString:
        ACrate->New<TZvStringParameter>(p->Name)->SetAsString(p->GetValue(this).AsString());
        break;
      case tkEnumeration:
        // Booleans are enumerations in the property information too, so they are split off here;
        // other enumerations are exported by name, not by ordinal.
        if (p->IsBoolean()) {
          ACrate->New<TZvBooleanParameter>(p->Name)->SetAsBoolean(p->GetValue(this).AsBoolean());
        } else {
          ACrate->New<TZvStringParameter>(p->Name)->SetAsString(
              CFxRTTI::EnumName(p->EnumType, p->GetValue(this).AsInteger()));
        }
        break;
      case tkFloat:
        ACrate->New<TZvFloatParameter>(p->Name)->SetAsFloat(p->GetValue(this).AsDouble());
        break;
      case tkClass: {
        TObject* o = p->GetObject ? p->GetObject(this) : nullptr;
        if (!o) throw EDescriptorObjectDataTypeIsNil(Format(SZvDescriptorObjectPropIsNil, {p->Name}));
        if (auto* strings = dynamic_cast<TStrings*>(o)) {
          ACrate->New<TZvStringParameter>(p->Name)->SetAsString(strings->Text());
        } else if (auto* param = dynamic_cast<TZvParameter*>(o)) {
          ACrate->New<TZvVarBytesParameter>(p->Name)->SetAsBytes(param->SaveToBytes());
        } else {
          TZvClassRef oc = ZvClassInfoOf(o);
          throw EDescriptorUnsupportedObjectDataType(
              Format(SZvDescriptorObjectPropUnsupported, {oc ? oc->ClassName : UnicodeString(u"TObject"), p->Name}));
        }
        break;
      }
      default:
        throw EDescriptorUnsuportedDataType(Format(SZvDescriptorPropUnsupported, {p->Name}));
    }
  }
}

// ---------------------------------------------------------------------------
// TZvVersionStreamedDescriptor

bool TZvVersionStreamedDescriptor::Open(const UnicodeString& AID, TZvTypeOpen ATypeOpen) {
  // Set before the read, so that ID() is already valid inside DoRefresh; it is cleared again when
  // the open yields nothing.
  fID = AID;
  bool r = OpenParams(ATypeOpen, GetRootKey(), ZvIncludeTrailingKeyDelimiter(GetDescriptorKey()) + AID);
  if (!r) fID.clear();
  return r;
}

bool TZvVersionStreamedDescriptor::Delete(const UnicodeString& AID) {
  BeginRepository();
  bool r = false;
  {
    TZvScopeExit atEnd([&] { EndRepository(); });
    TZvRepository* rep = Repository();
    // Repository() has just set the descriptor's own root, which need not be that of the kind:
    // Delete works on a descriptor that was never opened.
    rep->SetRootKey(GetRootKey());
    r = rep->DeleteKey(ZvIncludeTrailingKeyDelimiter(GetDescriptorKey()) + AID);
  }
  return r;
}

void TZvVersionStreamedDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomDescriptor::WriteData(Writer);
  // The version follows the base class's data, and ReadData takes them in the same order. A
  // descendant calls the inherited method first, so that ReadVersion() is known before it reads
  // its own fields.
  Writer.WriteInteger(GetVersion());
}

void TZvVersionStreamedDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomDescriptor::ReadData(Reader);
  fReadVersion = Reader.ReadInteger();
}

void TZvVersionStreamedDescriptor::Flush() {
  BeginRepository();
  TZvScopeExit atEnd([&] { EndRepository(); });
  Variant values = VarArrayCreate(0, 0, varVariant);
  values.SetElement(0, SaveToVariant());
  // A refused write raises nothing here: the descriptor closes, and the caller can tell by
  // IsOpen().
  if (!Repository()->WriteValuesEx(fDefaultKey, true, false, u"Data", values)) Close();
}

void TZvVersionStreamedDescriptor::DoRefresh() {
  BeginRepository();
  TZvScopeExit atEnd([&] { EndRepository(); });
  Variant values;
  if (!Repository()->ReadValuesEx(fDefaultKey, false, false, u"Data", values)) {
    // A missing value closes the descriptor, which makes Open for reading return false. A value
    // that is present but holds no array goes to ClearData instead, and the descriptor stays open.
    Close();
  } else {
    Variant e = values.IsArray() ? values.GetElement(values.ArrayLowBound()) : Variant();
    if (e.IsArray()) {
      LoadFromVariant(e);
    } else {
      ClearData();
    }
  }
}

// ---------------------------------------------------------------------------
// Unit

void uDescriptorsInitialization() {
  // The base class is registered first, since the next line names it as the parent.
  TZvClassBuilder<TZvCustomDescriptor>(u"TZvCustomDescriptor", ZvClassInfo<TZvPersistent>());
  TZvClassBuilder<TZvVersionStreamedDescriptor>(u"TZvVersionStreamedDescriptor", ZvClassInfo<TZvCustomDescriptor>());
}

void uDescriptorsFinalization() {}
