// The authoring tool's menus of event kinds: which kinds an author may add to a
// stage's start list and which to the event lists of object states. Play never
// reads them; they fix the tool's vocabulary and the rule that start lists hold
// no branch (a branch needs an owning object) and no stage-end steps.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "stage/trovik_event.h"

namespace TrovikEditor {

// Menu path ("group/item", or a bare item) and the kind it adds, in menu order.
using EventMenu = std::vector<std::pair<std::string_view, TrovikEvent>>;

// 19 entries: the ten object and item operations, then delay, sound, fades,
// protagonist, stage change and screen lock.
const EventMenu& StartEventMenuDictionary();
// 25 entries: the same ten first, then the branches and the stage ends, then the
// rest as in the start menu.
const EventMenu& EventMenuDictionary();

}  // namespace TrovikEditor
