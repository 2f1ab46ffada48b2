#pragma once

#include "play/motion.h"

// A play carried from one court to another: another rule set, or the half and the whole
// court of one.
namespace play {

// The play on another court, every position and point kept at the same place relative to
// the basket it belongs to: on the whole court the basket of its half; on the half court
// its one basket, to which a whole court's play comes from the end it attacks (turned half
// round from the right-hand end), its other half beyond the half court's far edge. What
// lies beyond the new court's extent comes to its edge; the steps are settled again.
Play onCourt(const Play &play, RuleSet rules, Court court);

} // namespace play
