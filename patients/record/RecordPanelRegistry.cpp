/*
 * Finds the widget for a panel and the action for a tile, each by its kind. Two process-wide maps
 * hold what other subsystems add. A view is sought in the panel's own builder, then among the
 * added factories, then among the built-in views, so an added factory replaces a built-in view of
 * the same kind.
 */
#include "patients/record/RecordPanelRegistry.h"

#include "patients/pregnancy/PregnancyCard.h"
#include "patients/record/PatientAdministrativeTab.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/RecordIcons.h"
#include "patients/record/RecordPlaceholders.h"

#include <QHash>
#include <QVBoxLayout>

namespace {

QHash<QString, RecordPanelFactory> &factories()
{
    // Created on the first call, so the map exists whichever caller comes first.
    static QHash<QString, RecordPanelFactory> map;
    return map;
}

QHash<QString, RecordActionRegistry::Action> &actions()
{
    static QHash<QString, RecordActionRegistry::Action> map;
    return map;
}

// The record's own views, and the placeholders of the kinds other subsystems own.
QWidget *builtIn(const QString &kind, const RecordPanelContext &context)
{
    if (kind == recordPanels::history)
        return new PatientHistoryTab;
    if (kind == recordPanels::administrative)
        return new PatientAdministrativeTab;
    if (kind == recordPanels::consultation)
        return recordPlaceholders::consultationPanel(context.onClosed);
    if (kind == recordPanels::consultationHistory) {
        // The current pregnancy heads the history, as it will head the consultations' own.
        auto *history = new QWidget;
        history->setObjectName(QStringLiteral("historyPlaceholder"));
        auto *column = new QVBoxLayout(history);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(8);
        column->addWidget(new PregnancyCard(16, history));
        // Stretch 1 gives the notice the height that the pregnancy card leaves over.
        column->addWidget(recordPlaceholders::notice(
                              recordicons::history, QStringLiteral("Historique des consultations"),
                              QStringLiteral("Les consultations et les plans de soins du patient s'afficheront ici, "
                                             "du plus récent au plus ancien."),
                              history),
                          1);
        return history;
    }
    if (kind == recordPanels::vaccination)
        return recordPlaceholders::vaccinationPanel();
    if (kind == recordPanels::billing)
        return recordPlaceholders::billingPanel();
    return nullptr;
}

} // namespace

void RecordPanelRegistry::add(const QString &kind, RecordPanelFactory factory)
{
    // A second factory for the same kind replaces the first.
    factories().insert(kind, std::move(factory));
}

bool RecordPanelRegistry::has(const QString &kind)
{
    // Knows added factories only: false for "history" unless someone added one, although build()
    // can make that view.
    return factories().contains(kind);
}

QWidget *RecordPanelRegistry::build(const RecordPanel &panel, const RecordPanelContext &context)
{
    // A panel's own builder takes no context, so it must already hold whatever its closing needs.
    if (panel.build)
        return panel.build();
    return build(panel.kind, context);
}

QWidget *RecordPanelRegistry::build(const QString &kind, const RecordPanelContext &context)
{
    // An unknown kind yields an empty function, which tests false and leads to the built-in views.
    // A factory that returns nullptr does not: its result goes straight to the caller.
    const RecordPanelFactory factory = factories().value(kind);
    if (factory)
        return factory(context);
    return builtIn(kind, context);
}

void RecordPanelRegistry::clear()
{
    factories().clear();
}

void RecordActionRegistry::add(const QString &kind, Action action)
{
    actions().insert(kind, std::move(action));
}

RecordActionRegistry::Action RecordActionRegistry::action(const QString &kind)
{
    return actions().value(kind);
}

void RecordActionRegistry::clear()
{
    actions().clear();
}
