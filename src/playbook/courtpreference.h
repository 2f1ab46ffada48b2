#pragma once

#include "play/courtrules.h"

class QMenu;
class QWidget;

// The rule set new plays are drawn on: as the coach last chose it, and until then the one the
// locale's country plays by (play::usualRuleSet). Kept in the program's settings.
namespace courtpreference {

play::RuleSet defaultRuleSet();
void setDefaultRuleSet(play::RuleSet rules);

// A menu of the rule sets, the default one checked, that makes the one picked the default:
// for File > New and the library's templates.
QMenu *newPlayRulesMenu(QWidget *parent);

} // namespace courtpreference
