// Scenes of invoicing: the invoices page with its filter, the card list, the
// record's billing tab, the invoice editor, the payment dialog and a preview.
#include "host/screenshots/Scenes.h"

#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "invoicing/InvoiceSurfaces.h"
#include "invoicing/files/InvoiceFileActions.h"
#include "invoicing/lists/InvoiceCardList.h"
#include "invoicing/lists/InvoiceFilter.h"
#include "invoicing/lists/InvoiceTableView.h"
#include "invoicing/lists/InvoicesPage.h"
#include "invoicing/lists/PatientInvoicesTab.h"
#include "invoicing/payments/AddPaymentDialog.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPlaceholders.h"
#include "standin/InvoiceStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// Finds the invoice dialog on screen among the top-level widgets, or null. The scenes use it first
// as a wait condition, where the pointer counts as true once a dialog is visible, and then to
// fetch that dialog.
InvoiceDialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<InvoiceDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The window dimmed, the dialog over its middle with a soft shadow: what the
// user sees of a modal dialog.
QWidget *composite(SceneContext &c, QWidget *dialog)
{
    // Grabbing the window does not include a dialog that is a window of its own, so the two are
    // grabbed apart and put together here.
    QPixmap base = c.window()->grab();
    const QPixmap front = dialog->grab();
    QPainter painter(&base);
    painter.fillRect(base.rect(), QColor(0, 0, 0, 90));
    // Centres the dialog: over a base of 1280 by 800, one of 600 by 500 starts at (340, 150).
    const QPoint at((base.width() - front.width()) / 2, (base.height() - front.height()) / 2);
    // Eight faint rectangles overlap, so the shadow is darkest near the dialog and fades outwards.
    // The largest, i = 8, reaches 8 pixels to each side, 5 above and 11 below, which makes the
    // shadow fall downwards.
    for (int i = 8; i > 0; --i)
        painter.fillRect(QRect(at, front.size()).adjusted(-i, -i + 3, i, i + 3), QColor(0, 0, 0, 6));
    // Drawn after the shadow, whose rectangles also cover the dialog's own area.
    painter.drawPixmap(at, front);
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    // The label has no parent, so it passes to the caller with the returned pointer.
    auto *label = new QLabel;
    label->setPixmap(base);
    label->resize(base.size());
    return label;
}

// Opens the invoices page as the secretary and returns its table once loading is over and there
// are rows. The table, payment and preview scenes rely on that, the last one using row 0 directly.
InvoicesTable *openTable(SceneContext &c)
{
    c.signInAs(QStringLiteral("secretariat"));
    c.openApp({1280, 800}, QStringLiteral("/invoices"));
    c.waitUntil([&c] {
        auto *page = c.window()->findChild<InvoicesPage *>();
        return page && page->table() && !page->table()->isLoading() && !page->table()->table()->items().isEmpty();
    });
    c.settle(500);
    return c.window()->findChild<InvoicesPage *>()->table();
}

// Brings an open record to its billing tab. The caller must have signed in first, as this function
// does not.
void openBilling(SceneContext &c, int patientId)
{
    c.openApp({1280, 800}, QStringLiteral("/patient/%1/details").arg(patientId));
    // The record has to be loaded before its section and panel are switched. The menu section and
    // the panel shown are set separately, so both calls are needed.
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    auto &state = RootStates::get<PatientRecordState>();
    state.selectSection(MenuSectionEnum::facturation);
    state.setCurrentPanel(RecordPanel::make(recordPanels::billing));
    c.waitUntil([&c] {
        auto *tab = c.window()->findChild<PatientInvoicesTab *>();
        return tab && !tab->table()->isLoading();
    });
    c.settle(600);
}

QWidget *invoicesWithFilter(SceneContext &c)
{
    InvoicesTable *table = openTable(c);
    table->filterButton()->click();
    c.settle(300);
    // The panel is asked for after the click and the pause that let it open; without one the
    // filter is left as it is.
    if (InvoiceFilterPanel *panel = table->filterButton()->panel()) {
        panel->chip(QStringLiteral("Payée"))->click();
        panel->chip(QStringLiteral("Partiellement payée"))->click();
        // The start date is two months before today, typed as day, month, year: on 16 December
        // 2026 it is "16/10/2026". It moves with the day of the run. addMonths falls back to the
        // month's last day when needed, so 30 April gives 28 or 29 February.
        if (auto *line = qobject_cast<QLineEdit *>(panel->startField()->editor()))
            QTest::keyClicks(line, QDate::currentDate().addMonths(-2).toString(QStringLiteral("dd/MM/yyyy")));
    }
    c.settle(400);
    return nullptr;
}

// At 420 pixels wide the page is expected to show cards, so this scene waits for those and cannot
// use openTable, which waits for table rows.
QWidget *cardList(SceneContext &c)
{
    c.signInAs(QStringLiteral("secretariat"));
    c.openApp({420, 800}, QStringLiteral("/invoices"));
    c.waitUntil([&c] {
        auto *page = c.window()->findChild<InvoicesPage *>();
        return page && page->cardList() && !page->cardList()->cards().isEmpty();
    });
    c.settle(900);
    return nullptr;
}

// The patient comes from the invoice store as its busiest one, so the tab has invoices to show.
QWidget *billingTab(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    openBilling(c, c.server().practice().part<standin::InvoiceStore>().busiestPatientId());
    return nullptr;
}

// Opens the editor from the add button of the billing tab and returns the dialog drawn over the
// dimmed window.
QWidget *editor(SceneContext &c)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    openBilling(c, c.server().practice().part<standin::InvoiceStore>().busiestPatientId());
    c.window()->findChild<PatientInvoicesTab *>()->addButton()->click();
    c.waitUntil([] { return shownDialog(); });
    c.settle(800);
    return composite(c, shownDialog());
}

QWidget *paymentDialog(SceneContext &c)
{
    c.signInAs(QStringLiteral("secretariat"));
    InvoicesTable *table = openTable(c);
    const QList<InvoiceListItem> rows = table->table()->items();
    // Takes the first invoice that is unpaid or partly paid and stops there, so a single dialog
    // opens. The index serves both the items and their action cells, which must stay in the same
    // order. If no row fits, nothing is clicked and the scene returns null.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].paymentStatus == PaymentStatus::PartiallyPaid || rows[i].paymentStatus == PaymentStatus::NotPaid) {
            table->table()->actionsOf(i)->findChild<PayInvoiceButton *>()->click();
            break;
        }
    c.waitUntil([] { return shownDialog(); });
    c.settle(500);
    InvoiceDialog *dialog = shownDialog();
    return dialog ? composite(c, dialog) : nullptr;
}

QWidget *invoicePreview(SceneContext &c)
{
    InvoicesTable *table = openTable(c);
    // Row 0 exists because openTable has waited for the items.
    table->table()->actionsOf(0)->findChild<PrintInvoiceButton *>()->click();
    c.waitUntil([] { return shownDialog(); });
    c.settle(900);
    InvoiceDialog *dialog = shownDialog();
    return dialog ? composite(c, dialog) : nullptr;
}

// The size in the name is plain text and must be kept in step with the one openTable uses. The
// same goes for the record billing scene and openBilling.
SceneRegistrar invoicesFilter("invoices-filter-1280x800", [](SceneContext &c) { return invoicesWithFilter(c); });
SceneRegistrar invoicesCards("invoices-cards-420", [](SceneContext &c) { return cardList(c); });
SceneRegistrar recordBilling("record-billing-1280x800", [](SceneContext &c) { return billingTab(c); });
// The editor, payment and preview scenes can return a composed picture, while the three above
// return null and leave the window as the result.
SceneRegistrar invoiceEditor("invoice-editor", [](SceneContext &c) { return editor(c); });
SceneRegistrar invoicePayment("invoice-payment", [](SceneContext &c) { return paymentDialog(c); });
SceneRegistrar invoiceFile("invoice-preview", [](SceneContext &c) { return invoicePreview(c); });

} // namespace
