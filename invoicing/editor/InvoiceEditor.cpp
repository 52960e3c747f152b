/*
 * Builds the form for one invoice with one service line and one payment, and saves it. Edits go
 * into `m_form` as they are typed; choosing an act or typing a rate also rewrites the payment and
 * the total. Each change ends in `checkAmounts`, whose message labels decide whether `saveInvoice`
 * may send. Saving goes through `createInvoiceOnce`, then updates the patient's debt and runs the
 * created callback. `openInvoiceEditor` places the editor in a dialog or a full page, depending on
 * the window's width, and connects its callbacks.
 */
#include "invoicing/editor/InvoiceEditor.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "invoicing/InvoiceDebt.h"
#include "invoicing/InvoiceSurfaces.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/editor/InvoiceEditorParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr char16_t medicalGlyph = 0xE548;  // local_hospital
constexpr char16_t paymentGlyph = 0xE8A1;  // payment

// Builds every text field of the editor. A field that is not editable gets an empty `onChanged`;
// its text changes only through `setInitialValue`.
LabeledTextField *field(const QString &label, const QString &initial, bool editable, FieldKind kind,
                        std::function<void(const QString &)> onChanged, QWidget *parent)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.initialValue = initial;
    params.required = false;
    params.readOnly = !editable;
    params.keyboardType = kind;
    params.onChanged = std::move(onChanged);
    return new LabeledTextField(params, parent);
}

QLabel *fieldMessage(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; padding-left: 4px;").arg(theme::error.name()));
    label->hide();
    return label;
}

// Without a message the text is emptied as well as hidden. `saveInvoice` reads an empty text as
// "no problem", so hiding the label alone would block saving.
void showMessage(QLabel *label, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

// Puts a field and its message in one box, which takes both over as children. The stretch at the
// end keeps the field at the top when its neighbours in the row are taller.
QWidget *withMessage(QWidget *field, QLabel *message, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    field->setParent(box);
    message->setParent(box);
    column->addWidget(field);
    column->addWidget(message);
    column->addStretch();
    return box;
}

} // namespace

InvoiceEditor::InvoiceEditor(PatientSummary patient, std::function<void()> onCancel, std::function<void()> onCreated,
                             QWidget *parent)
    : QWidget(parent)
    , m_patient(std::move(patient))
    , m_onCancel(std::move(onCancel))
    , m_onCreated(std::move(onCreated))
    , m_form(InvoiceForm::defaultForm())
{
    setObjectName(QStringLiteral("invoiceEditor"));
    m_form.patientId = m_patient.id;
    // The whole editor works on the first line and the first payment, so the default form must
    // hold at least one of each; `first()` on an empty list is not allowed.
    const ServiceLineForm &line = m_form.lines.first();
    const PaymentForm &payment = m_form.payments.first();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("invoiceEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("invoiceEditorContent"));
    // The selector names this one widget, so the transparent background does not spread to the
    // fields and cards inside it.
    content->setStyleSheet(QStringLiteral("#invoiceEditorContent { background: transparent; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(2, 2, 8, 2);
    column->setSpacing(14);

    auto *headers = new QHBoxLayout;
    headers->setSpacing(14);
    headers->addWidget(new MedicalOfficeHeader(content), 1);
    headers->addWidget(new InvoicePatientHeader(m_patient, content), 1);
    column->addLayout(headers);

    auto *service = new QWidget;
    auto *serviceColumn = new QVBoxLayout(service);
    serviceColumn->setContentsMargins(0, 0, 0, 0);
    serviceColumn->setSpacing(0);
    m_context = new InvoiceContextDropdown(
        [this](InvoiceContext context) { m_form.invoiceContext = context; }, service);
    serviceColumn->addWidget(m_context);
    m_search = new MedicalActSearchField([this](const MedicalAct &act) { chooseAct(act); }, service);
    serviceColumn->addWidget(m_search);
    auto *lineRow = new QHBoxLayout;
    lineRow->setSpacing(12);
    m_code = field(QStringLiteral("Code Acte"), line.selectedAct.code, false, FieldKind::Text, {}, service);
    m_code->setObjectName(QStringLiteral("codeField"));
    lineRow->addWidget(m_code, 1, Qt::AlignTop);
    m_description = field(QStringLiteral("Description du service"), line.description, true, FieldKind::Text,
                          [this](const QString &text) { m_form.lines.first().description = text; }, service);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    lineRow->addWidget(m_description, 2, Qt::AlignTop);
    m_rate = field(QStringLiteral("Tarif (") + MessageCatalogue::currency() + QLatin1Char(')'),
                   formatAmount(line.rate.value), true, FieldKind::Number,
                   [this](const QString &text) { rateTyped(text); }, service);
    m_rate->setObjectName(QStringLiteral("rateField"));
    m_rateMessage = fieldMessage(service);
    m_rateMessage->setObjectName(QStringLiteral("rateMessage"));
    lineRow->addWidget(withMessage(m_rate, m_rateMessage, service), 1, Qt::AlignTop);
    serviceColumn->addLayout(lineRow);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(3);
    // Read-only: with a single service line the total is that line's rate, and it is refreshed
    // from there.
    m_total = field(QStringLiteral("Total"), formatAmount(line.rate.value), false, FieldKind::Number, {}, service);
    m_total->setObjectName(QStringLiteral("totalField"));
    totalRow->addWidget(m_total, 1);
    serviceColumn->addLayout(totalRow);
    column->addWidget(invoiceCard(medicalGlyph, QStringLiteral("Prestation"), service, content));

    auto *paid = new QWidget;
    auto *paidRow = new QHBoxLayout(paid);
    paidRow->setContentsMargins(0, 0, 0, 0);
    paidRow->setSpacing(12);
    m_amount = field(QStringLiteral("Montant payé par le patient"), formatAmount(payment.amount.value), true, FieldKind::Number,
                     [this](const QString &text) { amountTyped(text); }, paid);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amountMessage = fieldMessage(paid);
    m_amountMessage->setObjectName(QStringLiteral("amountMessage"));
    paidRow->addWidget(withMessage(m_amount, m_amountMessage, paid), 1, Qt::AlignTop);
    m_method = new PaymentMethodDropdown(
        [this](ValidPaymentMethod method) { m_form.payments.first().paymentMethod = method; }, paid);
    paidRow->addWidget(m_method, 1, Qt::AlignTop);
    column->addWidget(invoiceCard(paymentGlyph, QStringLiteral("Paiement"), paid, content));
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("errorBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("#errorBanner { background: #F44336; border-radius: 8px; }"));
    auto *bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(14, 10, 14, 10);
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("errorBannerText"));
    m_bannerText->setTextFormat(Qt::PlainText);
    m_bannerText->setWordWrap(true);
    m_bannerText->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    bannerLayout->addWidget(m_bannerText);
    m_banner->hide();
    outer->addWidget(m_banner);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The callback is tested at the click, not here: `openInvoiceEditor` builds the editor with
    // empty callbacks and sets them afterwards.
    m_cancel = new CancelEntryButton([this] {
        if (m_onCancel)
            m_onCancel();
    }, this);
    buttons->addWidget(m_cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer la facture"), [this] { return saveInvoice(); }, this);
    m_save->setObjectName(QStringLiteral("saveInvoiceButton"));
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    // Declares that the editor holds typing not yet saved; `saveInvoice` releases it once the
    // invoice is created.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("la facture");
    unsavedtyping::declare(this, std::move(typing));
}

// Gives the editor the application window, whose width decides the save label and where the toast
// appears. Inside a dialog, `window()` would return the dialog, which is narrower than the
// application window.
void InvoiceEditor::setAppWindow(QWidget *window)
{
    m_appWindow = window;
    updateSaveLabel();
}

void InvoiceEditor::updateSaveLabel()
{
    QWidget *window = m_appWindow ? m_appWindow.data() : this->window();
    // The same limit as in `openInvoiceEditor`: at 601 the long label is used, at 600 the short
    // one.
    const bool wide = window && window->width() > 600;
    m_save->setLabel(wide ? QStringLiteral("Enregistrer la facture") : QStringLiteral("Enregistrer"));
}

void InvoiceEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateSaveLabel();
}

void InvoiceEditor::showEvent(QShowEvent *event)
{
    // Until `setAppWindow` is called the label depends on `window()`, which may have changed since
    // construction, when the editor was put into its surface.
    QWidget::showEvent(event);
    updateSaveLabel();
}

void InvoiceEditor::mousePressEvent(QMouseEvent *event)
{
    // A click beside the fields takes the keyboard focus away from them.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// The form is changed first, then the fields are redrawn from it, then the check runs on the new
// values. The payment is set to the act's full price, replacing any amount typed before.
void InvoiceEditor::chooseAct(const MedicalAct &act)
{
    m_form.lines.first().chooseAct(act);
    m_form.payments.first().amount = act.priceInDirhams();
    // The values now come from the act and not from typed text, so an earlier unreadable entry no
    // longer counts and its message goes away.
    m_rateReadable = true;
    m_amountReadable = true;
    showLine();
    showAmount();
    checkAmounts();
}

// Typing 200 sets the rate, the payment and the total to 200, so a payment entered earlier is
// replaced at each rate that can be billed. The rate field itself is not rewritten while the user
// types in it.
void InvoiceEditor::rateTyped(const QString &text)
{
    ServiceLineForm &line = m_form.lines.first();
    m_rateReadable = line.setRateFromText(text);
    // A rate that cannot be sent (negative, absurdly large) stays where it was
    // typed, under its message: the total and the payment keep the last rate
    // that could be billed.
    if (m_rateReadable && !money::problem(line.rate.value)) {
        // What is billed is what is paid, unless the user says otherwise.
        m_amountReadable = m_form.payments.first().setAmountFromText(text);
        showAmount();
        m_total->setInitialValue(formatAmount(line.rate.value));
    }
    checkAmounts();
}

void InvoiceEditor::amountTyped(const QString &text)
{
    // Text made only of blanks counts as empty too, and so as a payment of 0.
    const QString trimmed = text.trimmed();
    PaymentForm &payment = m_form.payments.first();
    // An emptied amount means the patient paid nothing at the desk.
    m_amountReadable = trimmed.isEmpty() || payment.setAmountFromText(text);
    // The parse was skipped for empty text, so the form still holds the previous amount and must
    // be set to 0 here.
    if (trimmed.isEmpty())
        payment.amount = DhAmount::integer(0);
    checkAmounts();
}

void InvoiceEditor::showLine()
{
    const ServiceLineForm &line = m_form.lines.first();
    m_code->setInitialValue(line.selectedAct.code);
    m_description->setInitialValue(line.description);
    m_rate->setInitialValue(formatAmount(line.rate.value));
    m_total->setInitialValue(formatAmount(line.rate.value));
}

void InvoiceEditor::showAmount()
{
    m_amount->setInitialValue(formatAmount(m_form.payments.first().amount.value));
}

// Rechecks both amounts together and shows or clears their messages. A payment above the rate is
// not caught here: `CreateInvoice` refuses it, and its message appears in the banner.
void InvoiceEditor::checkAmounts()
{
    std::optional<QString> rateProblem;
    // Readability comes first: when the text is not a number, the value in the form says nothing
    // about what the field shows.
    if (!m_rateReadable)
        rateProblem = money::invalidMessage;
    else
        rateProblem = money::problem(m_form.lines.first().rate.value);
    std::optional<QString> amountProblem;
    if (!m_amountReadable)
        amountProblem = money::invalidMessage;
    else
        amountProblem = money::problem(m_form.payments.first().amount.value);
    showMessage(m_rateMessage, rateProblem);
    showMessage(m_amountMessage, amountProblem);
}

// Sets the banner's text; an empty text hides the banner, which also clears an earlier error.
void InvoiceEditor::setErrorText(const QString &text)
{
    m_errorText = text;
    m_bannerText->setText(text);
    m_banner->setVisible(!text.isEmpty());
}

// Sends the invoice once the amounts pass. The editor can be destroyed while the answer is
// awaited, so after the `co_await` no member is used until `self` has been tested.
QCoro::Task<> InvoiceEditor::saveInvoice()
{
    // After a success, further clicks do nothing, even if the editor is still on screen.
    if (m_created)
        co_return;
    checkAmounts();
    // The message labels serve as the result of the check: any text in them stops the save, and
    // the user sees the reason beside the field.
    if (!m_rateMessage->text().isEmpty() || !m_amountMessage->text().isEmpty())
        co_return;
    QPointer<InvoiceEditor> self(this);
    // Copied before waiting, because the debt is applied even when the editor and its form are
    // gone.
    const int patientId = m_form.patientId;
    ApiResult<InvoiceCreationResult> result;
    // Building the request from the form is inside the `try` too, so an exception there also ends
    // as a failed result with a general message.
    try {
        QCoro::Task<ApiResult<InvoiceCreationResult>> creating =
            invoicereadback::createInvoiceOnce(Invoice::fromForm(m_form));
        result = co_await std::move(creating);
    } catch (...) {
        result = ApiResult<InvoiceCreationResult>::failure(QStringLiteral("Une erreur s'est produite."));
    }
    QStringList messages;
    for (const QString &m : result.messages)
        if (!m.isEmpty())
            messages << m;
    if (result.succeeded) {
        // Comes before the test of `self` on purpose: the debt concerns the patient, not this
        // editor, and must be recorded even if the user has closed it.
        if (result.data)
            applyPatientDebt(patientId, result.data->hasDebt);
        if (!self)
            co_return;
        // Marked as created and released before `m_onCreated` runs, since that callback closes the
        // surface and the editor no longer holds unsaved typing.
        m_created = true;
        unsavedtyping::release(this);
        setErrorText(messages.join(QLatin1Char('\n')));
        // An invoice found on the back-end rather than sent again says so
        // where it stays visible once the editor has closed.
        if (!messages.isEmpty())
            showToast(m_appWindow ? m_appWindow.data() : window(), NotificationVelmorType::success,
                      QStringLiteral("Facture enregistrée"), messages.join(QLatin1Char('\n')));
        if (m_onCreated)
            m_onCreated();
        // Nothing of the editor is touched after the callback, which may have taken it down with
        // its surface.
        co_return;
    }
    if (!self)
        co_return;
    // On failure the editor stays open with everything typed, so the user can correct it and save
    // again.
    setErrorText(messages.join(QLatin1Char('\n')));
}

// Opens the editor over the window of `context` and returns without waiting for the user;
// `onCreated` runs only after a successful creation. Without a context nothing is opened.
void openInvoiceEditor(QWidget *context, const PatientSummary &patient, std::function<void()> onCreated)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // The callbacks start empty because of a circle: the surface needs the editor as its content,
    // and the callbacks need the surface to close it.
    auto *editor = new InvoiceEditor(patient, {}, {});
    editor->setAppWindow(window);
    QPointer<InvoiceEditor> editorGuard(editor);
    if (window && window->width() > 600) {
        auto *dialog = new InvoiceDialog(context, QStringLiteral("Créer une facture"), editor, 0.9, 0.9);
        // The editor's callbacks hold the dialog through a `QPointer`, so a call that comes after
        // the dialog is gone skips `finish` instead of using a dead pointer.
        QPointer<InvoiceDialog> dialogGuard(dialog);
        editor->setCallbacks([dialogGuard] {
            if (dialogGuard)
                dialogGuard->finish();
        }, [dialogGuard, onCreated] {
            // The dialog is finished before `onCreated` runs, so whatever the caller shows next
            // does not have to deal with an open editor.
            if (dialogGuard)
                dialogGuard->finish();
            if (onCreated)
                onCreated();
        });
        // The window's close button and Escape ask like "Annuler": a stray
        // key or click never throws an invoice away.
        dialog->setCloseRequest([editorGuard] {
            if (editorGuard)
                editorGuard->cancelButton()->click();
        });
        // `open` does not block as `exec` would, so the outcome arrives only through the callbacks
        // set above.
        dialog->open();
        return;
    }
    // Here `onCreated` goes through the page's closing, not the editor's callback: a save finishes
    // the page with true, a cancel with false, and only true reports a creation.
    auto *page = new InvoiceFullPage(QStringLiteral("Créer une facture"), editor, [onCreated](bool created) {
        if (created && onCreated)
            onCreated();
    });
    QPointer<InvoiceFullPage> pageGuard(page);
    editor->setCallbacks([pageGuard] {
        if (pageGuard)
            pageGuard->finish(false);
    }, [pageGuard] {
        if (pageGuard)
            pageGuard->finish(true);
    });
    // The page's close button takes the same way as "Annuler", as in the dialog, so both surfaces
    // share one cancel path.
    page->setCloseRequest([editorGuard] {
        if (editorGuard)
            editorGuard->cancelButton()->click();
    });
    InvoiceFullPage::open(context, page);
}
