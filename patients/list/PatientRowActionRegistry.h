#pragma once

#include "patients/list/PatientListState.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// An entry of a row's menu in the patients table, added by the subsystem
// that owns what it does (the agenda's "Prendre un rendez-vous").
struct PatientRowAction
{
    QString name;  // the menu action's object name, e.g. "appointmentAction"
    QString title; // its French text
    std::function<void(QWidget *context, const PatientRow &row)> run;
};

// The row menu's entries beyond the patients' own "Archiver". The owner adds
// its entry once, from its register… function:
//
//     PatientRowActionRegistry::add({QStringLiteral("appointmentAction"), QStringLiteral("Prendre un rendez-vous"),
//                                    [](QWidget *context, const PatientRow &row) { … }});
//
// Entries show in the order added, above "Archiver"; `context` is the table.
// With none added, the menu holds "Archiver" alone.
class PatientRowActionRegistry
{
public:
    static void add(PatientRowAction action);
    static const QList<PatientRowAction> &actions();
    static void clear();
};
