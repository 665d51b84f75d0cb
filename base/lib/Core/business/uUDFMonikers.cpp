/*
 * Lists the classes below a repository key and turns them into text and identifier pairs for pick
 * lists. The identifiers come from the key names, class descriptors supply the texts, and a last
 * step sorts and splits the lines. For user-defined fields the identifier list and the two text
 * lists are built at first use and kept per thread, the text lists starting from a copy of the
 * identifiers, until Drop frees them.
 */
#include "uUDFMonikers.h"

#include <memory>

#include "Thread.Vars.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

namespace {
bool IsPackedCLSID(const UnicodeString& AName) {
  // Length alone would let other 26-character names through; unpacking and packing again must give
  // the same text back.
  return AName.size() == 26 && ZRLGuid::Pack(ZRLGuid::Unpack(AName)) == AName;
}

struct TThreadLists {
  std::unique_ptr<TStringList> IDs, Descriptions, Names;
};
thread_local TThreadLists tLists;

TStringList* IDs(const IRef<IZvApplicationContext>& AAppContext) {
  if (!tLists.IDs) {
    auto l = std::make_unique<TStringList>();
    ZviCreateMonikers(AAppContext, u"\\UserDefinedFields", l.get());
    // Stored after a complete build, so an exception leaves the slot empty and the next call tries
    // again.
    tLists.IDs = std::move(l);
  }
  return tLists.IDs.get();
}

TStringList* Texts(const IRef<IZvApplicationContext>& AAppContext, bool ADescription) {
  std::unique_ptr<TStringList>& slot = ADescription ? tLists.Descriptions : tLists.Names;
  if (!slot) {
    auto l = std::make_unique<TStringList>();
    TStringList* ids = IDs(AAppContext);
    ZviGetMonikersWithDescription(
        AAppContext, [ids](const IRef<IZvApplicationContext>&, TStringList* AList) { AList->Assign(*ids); }, l.get(),
        ADescription);
    slot = std::move(l);
  }
  return slot.get();
}
}  // namespace

void ZviCreateMonikers(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& AKey, TStringList* AList) {
  TStringList names;
  CFxRepos::GetRepositoryKeys(AAppContext, AKey, CLASSES_ROOT, &names);
  AList->Clear();
  for (int i = 0; i < names.Count(); ++i)
    if (IsPackedCLSID(names[i])) AList->Add(names[i]);
  // IsUDF looks identifiers up with Find, which needs a sorted list.
  AList->SetSorted(true);
}

void ZviGetMonikersWithDescription(const IRef<IZvApplicationContext>& AAppContext, const TZvMonikersFillProc& AFillProc,
                                   TStringList* AList, bool ADescription) {
  TZvClassDescriptor descriptor(AAppContext);
  AFillProc(AAppContext, AList);
  // Lines are rewritten in place by index, so sorting must not move them during the loop.
  AList->SetSorted(false);
  for (int i = 0; i < AList->Count(); ++i) {
    UnicodeString packed = AList->Strings(i);
    UnicodeString text;
    if (descriptor.Open(ZRLGuid::Unpack(packed), toReadOnly)) {
      text = ADescription ? descriptor.Description : descriptor.Name;
      descriptor.Close();
    }
    if (text.empty()) {
      text = packed;
    } else if (AList->IndexOfName(text) >= 0) {
      UnicodeString base = text;
      // The second "Order" becomes "Order (2)"; a third finds both taken and becomes "Order (3)".
      for (int n = 2; AList->IndexOfName(text) >= 0; ++n) text = base + Format(u" (%d)", {n});
    }
    AList->SetStrings(i, text + u"=" + packed);
  }
}

void ZviFillMonikers(const IRef<IZvApplicationContext>& AAppContext, const TZvMonikersFillProcEx& AFillProc,
                     TStrings* ANames, TStrings* AValues, bool ADescription, bool AWithApostrophes) {
  if (ANames) ANames->Clear();
  if (AValues) AValues->Clear();
  TStringList lines;
  AFillProc(AAppContext, &lines, ADescription);
  // Sorted before splitting, so that equal indexes in ANames and AValues belong to one class.
  lines.Sort();
  for (int i = 0; i < lines.Count(); ++i) {
    UnicodeString name = lines.Names(i);
    UnicodeString value = lines.ValueFromIndex(i);
    if (ANames) ANames->Add(name);
    if (AValues) AValues->Add(AWithApostrophes ? u"'" + value + u"'" : value);
  }
}

bool CFxUDFMonikers::IsUDF(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ACLSID) {
  return IsUDF(AAppContext, ZRLGuid::Pack(ACLSID));
}

bool CFxUDFMonikers::IsUDF(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& APackedCLSID) {
  int index = 0;
  return IDs(AAppContext)->Find(APackedCLSID, index);
}

void CFxUDFMonikers::Fill(const IRef<IZvApplicationContext>& AAppContext, TStrings* ANames, TStrings* AValues,
                          bool ADescription, bool AWithApostrophes) {
  ZviFillMonikers(
      AAppContext,
      [](const IRef<IZvApplicationContext>& AContext, TStrings* AList, bool ADesc) {
        // A copy goes out, so the caller's sorting leaves the thread's list as it is.
        AList->Assign(*Texts(AContext, ADesc));
      },
      ANames, AValues, ADescription, AWithApostrophes);
}

void CFxUDFMonikers::Drop() {
  tLists.IDs.reset();
  tLists.Descriptions.reset();
  tLists.Names.reset();
}

void uUDFMonikersInitialization() { RegisterFinalizeProc(&CFxUDFMonikers::Drop); }
void uUDFMonikersFinalization() { UnregisterFinalizeProc(&CFxUDFMonikers::Drop); }
