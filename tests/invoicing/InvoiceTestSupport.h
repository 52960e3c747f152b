#pragma once

// What the invoicing widget tests share: the application over the stand-in,
// a record or the invoices page open, and ways to find and type in the
// surfaces the screens open.
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/Toast.h"
#include "invoicing/InvoiceSurfaces.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace invoicetest {

inline QString toastText()
{
    QStringList texts;
    if (QWidget *toast = currentToast())
        for (QLabel *label : toast->findChildren<QLabel *>())
            if (label->text().size() != 1 || label->text().at(0).unicode() < 0xE000) // not the expander's glyph
                texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// The invoicing dialog on screen, or nullptr.
inline InvoiceDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<InvoiceDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

inline QList<InvoiceDialog *> openDialogs()
{
    QList<InvoiceDialog *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<InvoiceDialog *>(w); dialog && dialog->isVisible())
            found << dialog;
    return found;
}

// Replaces what a field holds by `text`, as typed.
inline void typeInto(LabeledTextField *field, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    // Key by key, as typed; QTest knows no key for letters beyond ASCII.
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(line, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &press);
        }
    }
}

inline QString shown(LabeledTextField *field)
{
    return field->text();
}

inline QString choice(AppDropdown *dropdown)
{
    return dropdown->comboBox()->currentText();
}

inline void choose(AppDropdown *dropdown, const QString &label)
{
    QComboBox *combo = dropdown->comboBox();
    const int index = combo->findText(label);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

using testing::answerNextQuestion;

// A seeded patient with a birthday and no invoice yet.
inline int freshPatient(standin::StandinServer &server)
{
    auto &store = server.practice().part<standin::PatientStore>();
    auto &invoices = server.practice().part<standin::InvoiceStore>();
    for (const standin::StoredPatient *p : store.active()) {
        bool billed = false;
        for (const standin::StoredInvoice &invoice : invoices.invoices)
            billed = billed || invoice.patientId == p->id;
        if (!billed && p->birthday)
            return p->id;
    }
    qFatal("no seeded patient without invoices");
}

} // namespace invoicetest
