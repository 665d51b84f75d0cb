// The area object that names and colours one profiling area. The area
// wrappers override the virtual operations.
#pragma once

#include "iProfilerACe.h"

class TZvProfilerArea : public TInterfacedObject, public virtual IZvProfilerArea {
 public:
  // AArea must not be empty ("Area is not defined.").
  TZvProfilerArea(const UnicodeString& AArea, const UnicodeString& AFullAreaName);

  UnicodeString GetArea() override { return fArea; }
  UnicodeString DecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override { return DoDecodeClass(ACallData); }
  UnicodeString DecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override {
    return DoDecodeMethod(ACallData);
  }
  UnicodeString GetFullAreaName() override { return fFullAreaName; }
  // DoInitialize on the first call only.
  void Initialize() override;
  TColor GetFontColor() override { return DoGetFontColor(); }
  TColor GetColor() override { return DoGetColor(); }

 protected:
  // The call's class and method texts as they were recorded.
  virtual UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData);
  virtual UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData);
  // The system's window-text and window colours.
  virtual TColor DoGetFontColor();
  virtual TColor DoGetColor();
  virtual void DoInitialize() {}

 private:
  UnicodeString fArea;
  bool fInitialized = false;
  UnicodeString fFullAreaName;
};
