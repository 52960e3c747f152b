#pragma once

#include "patients/record/PendingConsultation.h"
#include "patients/record/RecordPanel.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What a panel's view is told when it is made: what closing it does (back to
// the history in the record; closing the sheet of a full-page consultation).
struct RecordPanelContext
{
    std::function<void()> onClosed;
    // A view made as a full page over the record (narrow windows), not as its panel.
    bool fullPage = false;
    // The consultation a full page shows (the record holds the one in place).
    std::optional<PendingConsultation> consultation;
};

using RecordPanelFactory = std::function<QWidget *(const RecordPanelContext &context)>;

// The views of the record, keyed by kind (recordPanels::…). The record makes
// its own ("history", "administrative"); the others belong to other
// subsystems, which add their factory from their register… function:
//
//     RecordPanelRegistry::add(recordPanels::billing, [](const RecordPanelContext &context) {
//         return new PatientBillingTab(context.onClosed);
//     });
//
// The kinds open to owners: "consultation" (the consultation in progress,
// in the record and as a full page), "consultationHistory" (the history tab's
// list of past consultations), "vaccination" and "billing". A view reads the
// record's patient from RootStates::get<PatientRecordState>(). A kind nobody
// added shows the record's placeholder for it.
class RecordPanelRegistry
{
public:
    static void add(const QString &kind, RecordPanelFactory factory);
    static bool has(const QString &kind);

    // The panel's own builder, else the owner's view of its kind, else the
    // record's own view or placeholder; nullptr for an unknown kind.
    static QWidget *build(const RecordPanel &panel, const RecordPanelContext &context);
    static QWidget *build(const QString &kind, const RecordPanelContext &context);

    // Forgets every factory added (tests that compose the application anew).
    static void clear();
};

// The record's action tiles, keyed by kind: "appointment" ("Prendre un
// rendez-vous"), "invoice" ("Facturer ce patient") and "pregnancy" ("Suivi de
// grossesse"). The record draws the tile and decides when it shows; the owner
// says what a tap does, from its register… function:
//
//     RecordActionRegistry::add(recordActions::appointment, [](QWidget *context) { … });
//
// `context` is the history tab holding the tile; the patient is RootStates::get<PatientRecordState>().patient.
// A tile nobody filled says that its feature arrives with its module.
namespace recordActions {
inline const QString appointment = QStringLiteral("appointment");
inline const QString invoice = QStringLiteral("invoice");
inline const QString pregnancy = QStringLiteral("pregnancy");
} // namespace recordActions

class RecordActionRegistry
{
public:
    using Action = std::function<void(QWidget *context)>;

    static void add(const QString &kind, Action action);
    // The action added for a kind, or an empty one.
    static Action action(const QString &kind);
    static void clear();
};
