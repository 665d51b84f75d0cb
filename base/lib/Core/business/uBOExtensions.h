// Ready-made extensions of business objects: system fields that a business
// class adds to its objects (created and corrected at and by, hash), their factory
// for the class structure, and the assign extension.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "iBOExtensions.h"

// One field served by an extension attached to a business object (held
// without a count: the object owns its extensions).
class TZvFieldExtension : public TInterfacedObject, public virtual IZvBOStructureExtension {
 public:
  TZvFieldExtension(TObject* AObj, int32_t AFieldCode);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOStructureExtension>(this, iid, obj);
  }
  void Initialize() override {}
  void InitNewIdentity() override {}
  void AfterConnect() override {}
  void BeforeSaveBlock() override {}
  bool AllowDateValidate(int32_t, bool&) override { return false; }
  bool GetFieldValue(int32_t, TZvParameter*) override { return false; }
  bool SetFieldValue(int32_t, TZvParameter*) override { return false; }
  bool HasField(int32_t ACode) override { return ACode == fFieldCode; }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t) override { return nullptr; }
  bool GetFieldRollInfo(int32_t, TGUID&, int32_t&) override { return false; }

 protected:
  // The object's interface (EIntfCastError when it lacks it). An
  // interface the object answers only by identifier is a view that lives
  // as long as the object, so no count is kept for it here.
  template <class I>
  I* Obj() const {
    if (I* p = dynamic_cast<I*>(fObj)) return p;
    if (auto* unk = dynamic_cast<IInterface*>(fObj)) {
      void* v = nullptr;
      if (unk->QueryInterface(I::IID, &v) == S_OK && v) {
        I* p = static_cast<I*>(v);
        p->_Release();
        return p;
      }
    }
    throw EIntfCastError(u"Interface not supported");
  }
  void SetUpdated();
  bool IsNew();
  TObject* fObj;
  int32_t fFieldCode;
};

using TZvFieldExtensionClass = std::function<IRef<TZvFieldExtension>(TObject* AObj, int32_t AFieldCode)>;

class TZvDateTimeExtension : public TZvFieldExtension {
 public:
  using TZvFieldExtension::TZvFieldExtension;
  void InitNewIdentity() override { fValue = 0; }
  // Switches the object's date validation off for the field.
  bool AllowDateValidate(int32_t ACode, bool& AValue) override;
  bool GetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  bool SetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  TDateTime GetValue() { return fValue; }
  // A different value marks the object updated.
  void SetValue(TDateTime AValue);

 protected:
  TDateTime fValue = 0;
};

class TZvCreatedAtExtension : public TZvDateTimeExtension, public virtual IZvCreatedAt {
 public:
  using TZvDateTimeExtension::TZvDateTimeExtension;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOStructureExtension, IZvCreatedAt>(this, iid, obj);
  }
  TDateTime GetValue() override { return fValue; }
  void SetValue(TDateTime AValue) override { TZvDateTimeExtension::SetValue(AValue); }
  // A new object takes the server time of the save.
  void BeforeSaveBlock() override;
};

class TZvCorrectedAtExtension : public TZvCreatedAtExtension {
 public:
  using TZvCreatedAtExtension::TZvCreatedAtExtension;
  // A stored object takes the server time of the save.
  void BeforeSaveBlock() override;
};

class TZvStringExtension : public TZvFieldExtension {
 public:
  using TZvFieldExtension::TZvFieldExtension;
  void InitNewIdentity() override { SetValue(UnicodeString()); }
  bool GetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  bool SetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  const UnicodeString& GetValue() const { return fValue; }
  // A different text (case-sensitive) marks the object updated.
  void SetValue(const UnicodeString& AValue);

 protected:
  UnicodeString fValue;
};

// Base64 of the SHA-1 of the object's hash data, taken on every save; it
// detects changes, it is no evidence against tampering.
class TZvHashSHA1Extension : public TZvStringExtension {
 public:
  using TZvStringExtension::TZvStringExtension;
  void BeforeSaveBlock() override;
};

// A reference field: a moniker owned and cached by the object, bound to
// the referred object's identifier. Descendants name the referred class and
// its roll.
class TZvBusinessMonikerExtension : public TZvFieldExtension, public virtual IZvBOValidationExtension {
 public:
  using TZvFieldExtension::TZvFieldExtension;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOStructureExtension, IZvBOValidationExtension>(this, iid, obj);
  }
  void Initialize() override;
  // Binds the moniker to the null identifier.
  void InitNewIdentity() override;
  void AfterConnect() override;
  bool GetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  // The text is an object identifier of GetCLSID; the moniker comes from
  // the moniker factory of the object space's application context.
  bool SetFieldValue(int32_t ACode, TZvParameter* AValue) override;
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override;
  bool GetFieldRollInfo(int32_t ACode, TGUID& ARollClassID, int32_t& ARollMask) override;
  const IRef<IZvBusinessMoniker>& GetValue_ID() const { return fValue_ID; }
  // Another identifier (case-sensitive) rebinds the moniker and marks the
  // object updated.
  void SetValue_ID(const IRef<IZvBusinessMoniker>& AValue);
  virtual TGUID GetCLSID();
  virtual TGUID GetRollClassID();
  bool Validate() override { return true; }
  // The object's roll check of the field.
  bool FieldValidate(int32_t ACode) override;

 protected:
  void BindToIdentity(const UnicodeString& AOID);
  IRef<IZvObjectSpace> ObjectSpace();
  IRef<IZvBusinessMoniker> fValue_ID;
};

// The users class and the users roll of the created-by and corrected-by
// fields.
inline constexpr TGUID ZvUsersClassID{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
inline constexpr TGUID ZvUsersRollID{0x09237860, 0x9C07, 0x11D3, {0xA7, 0xE4, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};

class TZvCreatedByExtension : public TZvBusinessMonikerExtension {
 public:
  using TZvBusinessMonikerExtension::TZvBusinessMonikerExtension;
  TGUID GetCLSID() override { return ZvUsersClassID; }
  TGUID GetRollClassID() override { return ZvUsersRollID; }
  // A new object refers to the acting user.
  void InitNewIdentity() override;
};

class TZvCorrectedByExtension : public TZvBusinessMonikerExtension {
 public:
  using TZvBusinessMonikerExtension::TZvBusinessMonikerExtension;
  TGUID GetCLSID() override { return ZvUsersClassID; }
  TGUID GetRollClassID() override { return ZvUsersRollID; }
  // A stored object refers to the saving user.
  void BeforeSaveBlock() override;
};

class TZvFieldFactoryExtension : public TInterfacedObject, public virtual IZvBOFactoryExtension {
 public:
  TZvFieldFactoryExtension(TZvFieldExtensionClass AExtensionClass, const TZvBusinessFieldDescRecord& ARecord)
      : fExtensionClass(std::move(AExtensionClass)), fField(ARecord) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOFactoryExtension>(this, iid, obj);
  }
  void InitObject(TObject* AObj) override;
  // Registers the field under the structure manager's write access.
  void RegisterStructure(const TGUID& AClassID) override;
  const TZvBusinessFieldDescRecord& Field() const { return fField; }

 private:
  TZvFieldExtensionClass fExtensionClass;
  TZvBusinessFieldDescRecord fField;
};

class TZvAssignExtension : public TInterfacedObject, public virtual IZvBOAssignExtension {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOAssignExtension>(this, iid, obj);
  }
  void AddAssignFunc(const IRef<IZvBOAssignFunc>& AAssignFunc) override { fAssignFuncs.push_back(AAssignFunc); }
  void Assign(const IRef<IZvBusinessObject>& ASource) override;
  void SaveRelatedObjectsFromAssign() override;
  IRef<IZvBOAssignFunc> GetAssignFunc(int32_t AIndex) override { return fAssignFuncs.at(AIndex); }
  int32_t GetCount() override { return static_cast<int32_t>(fAssignFuncs.size()); }
  IRef<IZvBOAssignFunc> FindAssignFunc(const TGUID& AID) override;

 private:
  std::vector<IRef<IZvBOAssignFunc>> fAssignFuncs;
};

// The object's extension with I (FindExtension), or a new C registered
// with it (RegisterExtension) when it has none.
template <class I, class C>
IRef<I> ZvObtainExtension(const IRef<IZvBusinessObject>& AObj) {
  IRef<IInterface> found;
  if (IRef<IZvBusinessObjectExtensions> exts = Supports<IZvBusinessObjectExtensions>(AObj))
    if (exts->FindExtension(I::IID, found))
      if (IRef<I> ext = Supports<I>(found)) return ext;
  IRef<I> ext(MakeObj<C>());
  IRef<IZvBORegisterExtension> reg = Supports<IZvBORegisterExtension>(AObj);
  if (!reg) throw EIntfCastError(u"Interface not supported");
  reg->RegisterExtension(IRef<IInterface>(ext));
  return ext;
}
