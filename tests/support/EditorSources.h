#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The editors the application's code can show, read from its sources: every
// widget declared to the typing guard, every class that is a dialog (derived
// from QDialog, directly or through another of ours), and every class or
// function that builds a dialog. The editor tables hold a row for each, so a
// dialog or a declaration added later fails them until it has its row.
namespace testing {

struct FoundEditor
{
    // The class that declares or builds it, or the free function that builds
    // it ("openInvoiceEditor").
    QString name;
    // What was found there: "declares", "dialog", "builds <class>".
    QStringList found;
    // Where, "patients/record/TodoTasksCard.cpp:82", one per finding.
    QStringList where;
};

// Every editor found, each name once, in the order of their names.
QList<FoundEditor> foundEditors();

} // namespace testing
