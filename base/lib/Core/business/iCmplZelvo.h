// The component layer's way into the business layer: the per-user default
// presentation of business-object lists (display name first, sorted by the
// object field), kept in the company's properties, and the session
// context of a component.
#pragma once

#include <functional>
#include <initializer_list>

#include "Classes.h"
#include "iObjectSpaces.h"
#include "iZelvo.h"

using TZvOnGetContextEvent = std::function<IRef<IZvContext>(TObject* Sender)>;
// The parent of a control (nil for anything else); the component layer
// registers it, so that a control's context search goes up its parents.
using TZvComponentParentResolver = std::function<TComponent*(TComponent* AComponent)>;

// The names under which the two defaults are stored. The "%s" is part of
// the names (the user's identifier goes into the sub-key only); stored
// settings depend on them as they are.
inline constexpr const char16_t* SZvSortingSubKeyFmt = u"%s/ShowFirstDisplayName";
inline constexpr const char16_t* SZvShowFirstDisplayNameParam = u"%s/ShowFirstDisplayName";
inline constexpr const char16_t* SZvSortObjectFieldParam = u"%s/SortObjectField";

struct CFxCmplZelvo {
  // The current user's defaults; display name first and not sorted when
  // the user saved none (each missing value on its own). A nil object
  // space changes neither; one without the company cache raises
  // EIntfCastError.
  static void LoadDefaultValueOfSorting(const IRef<IZvObjectSpace>& AObjectSpace, bool& AShowFirstDisplayName,
                                        bool& ASorted);
  // Stores both for the current user; nothing for a nil object space.
  static void SaveDefaultValueOfSorting(const IRef<IZvObjectSpace>& AObjectSpace, bool AShowFirstDisplayName,
                                        bool ASorted);
  // The context of a component offering IZvContextualObject; nil otherwise
  // and when its context is not assigned.
  static IRef<IZvContext> GetNodeContext(TComponent* AComponent);
  // The event's answer (asked with a nil sender) unless nil; else the
  // context of the first component that has one: the component itself, its
  // owner, a data source's data set, then a control's parents the same way.
  static IRef<IZvContext> FindContext(const TZvOnGetContextEvent& AEvent, std::initializer_list<TComponent*> AComponents);
  // The event's answer unless nil; else the object space of the first
  // component's context found (nil when that context has none).
  static IRef<IZvObjectSpace> FindObjectSpace(const TZvOnGetObjectSpaceEvent& AEvent,
                                              std::initializer_list<TComponent*> AComponents);
  static void SetParentResolver(TZvComponentParentResolver AResolver);
};
