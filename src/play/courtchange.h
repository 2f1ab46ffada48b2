#pragma once

#include "play/play.h"

// A play carried from one court to another: another rule set, or the half and the whole
// court of one.
namespace play {

// The ends of the whole court, where its two baskets are: the left-hand and the right-hand.
enum class CourtEnd { Left, Right };

// The end of the whole court whose basket the play's offence attacks: where its first shot
// goes, or else the end of the half where the ball ends the play. The half court's one end
// is the left-hand one.
CourtEnd attackedEnd(const Play &play);

// The play on another court, every position and point kept at the same place relative to
// the basket it belongs to: on the whole court the basket of its half; on the half court
// its one basket, to which a whole court's play comes from the end it attacks (turned half
// round from the right-hand end), its other half beyond the half court's far edge. What
// lies beyond the new court's extent comes to its edge; the steps are settled again.
Play onCourt(const Play &play, RuleSet rules, Court court);

} // namespace play
