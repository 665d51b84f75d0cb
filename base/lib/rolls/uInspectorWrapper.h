// Items an object inspector shows: each lists the names of its published
// properties it wants shown and gives each a caption. A class calls its
// parent's list first and adds its own names; a caption is asked of the
// parent class first, then replaced by the class's own when it has one.
#pragma once

#include "StringList.h"
#include "uBaseObjects.h"

inline constexpr const char16_t* SZvInspectorListRequired = u"Je požadován platný objekt!";
inline constexpr const char16_t* SZvInspectorNameNotRegistered =
    u"Je požadován překlad názvu vlastnosti, ale vlastnost není registrována metodou GetPublishedProperties()!";

class TZvObjectInspectorItem : public TZvHierarchicalComponent {
 public:
  using TZvHierarchicalComponent::TZvHierarchicalComponent;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvObjectInspectorItem>(); }

  // Clears the list (asserted), then each class adds its names.
  virtual void GetPublishedProperties(TStrings* AList);
  // The caption of a listed property; a name the class does not list fails
  // the assertion.
  virtual UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName);
  // Whether the class lists the name (case-insensitive).
  bool ListsPublishedProperty(const UnicodeString& APropertyName);
};

// The item's caption of a property (the item asserted).
UnicodeString ZvTranslatePublishedPropertyName(TZvObjectInspectorItem* AItem, const UnicodeString& APropertyName);
