#include "playbook/courtpreference.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace courtpreference {

namespace {

const QString kRulesKey = QStringLiteral("court/rules");

} // namespace

play::RuleSet defaultRuleSet()
{
    const QString key = QSettings().value(kRulesKey).toString();
    return play::ruleSetOfKey(key).value_or(play::usualRuleSet(QLocale()));
}

void setDefaultRuleSet(play::RuleSet rules)
{
    QSettings().setValue(kRulesKey, QLatin1StringView(play::courtRules(rules).key));
}

QMenu *newPlayRulesMenu(QWidget *parent)
{
    auto *menu = new QMenu(QCoreApplication::translate("courtpreference", "Co&urt for New Plays"), parent);
    auto *group = new QActionGroup(menu);
    for (const play::CourtRules &rules : play::allCourtRules()) {
        QAction *action = menu->addAction(play::ruleSetName(rules.ruleSet));
        action->setCheckable(true);
        action->setData(int(rules.ruleSet));
        action->setStatusTip(
            QCoreApplication::translate("courtpreference", "Draw new plays on the %1 court").arg(action->text()));
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, [ruleSet = rules.ruleSet] { setDefaultRuleSet(ruleSet); });
    }
    // Another window or the library may have changed it meanwhile.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [group] {
        const play::RuleSet current = defaultRuleSet();
        for (QAction *action : group->actions())
            action->setChecked(action->data().toInt() == int(current));
    });
    return menu;
}

} // namespace courtpreference
