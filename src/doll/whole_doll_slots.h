#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "doll/doll.h"
#include "doll/doll_model.h"

namespace doll {

// The slot operations behind the whole-doll actions; the app asks before it calls them. The
// same rules on the model and straight on a scene.

// Every slot Random items draws back to its first look, the eyebrow shown with its start tint,
// and the tints of `resetTints` back to none. Visibility is the pages' business.
void clearDoll(DollModel& doll, std::span<const std::string_view> resetTints);
void clearDoll(Doll& doll, std::span<const std::string_view> resetTints);
// Whether a whole-doll dice may change a group (a locked category's may not); empty: all.
using GroupFilter = std::function<bool(const SlotGroup&)>;

// One draw per group over its range (SlotGroup::wholeRandomN), in the groups' order, set on
// every member; the eye draw decides the eyebrow, whatever the eyebrow's own draw gave. A group
// `mayChange` refuses gets no draw at all.
void randomItems(DollModel& doll, const RandomDraw& draw, const GroupFilter& mayChange = {});
void randomItems(Doll& doll, const RandomDraw& draw, const GroupFilter& mayChange = {});

}  // namespace doll
