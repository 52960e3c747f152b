/*
 * Loads the practice, shows it as an editable form and sends it back whole. The constructor starts
 * the load; on success the record is kept in m_office and the fields are built from a table of
 * rows, each tied to one member of the record. Typing writes straight into m_office, so saving
 * sends that record without reading the widgets again. Until the form exists, a remote view shows
 * the progress or the error and offers a retry. Both requests are coroutines that check the widget
 * still exists after their wait.
 */
#include "administration/office/MedicalOfficeForm.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "administration/office/LoadMedicalOffice.h"
#include "administration/office/UpdateMedicalOfficeUseCase.h"
#include "frame/core/AppError.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AutoConfirmationCheckbox.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One text field of the form, described as data. Adding a field means adding a row; building,
// filling, checking and storing follow from it.
struct OfficeRow
{
    const char *objectName;
    QString label;
    // A pointer to member, applied to m_office both to fill the field and to store what is typed.
    std::optional<QString> MedicalOffice::*field;
    // Its presence is also what makes the field required; there is no separate flag to keep in
    // step.
    std::optional<QString> requiredMessage;
    FieldKind kind = FieldKind::Text;
    Capitalization capitalization = Capitalization::None;
    // Above 1, the field becomes a multi-line one of that fixed height.
    int lines = 1;
};

// The rows in the order they appear on the card. The list is built at the first call and then
// shared.
const QList<OfficeRow> &officeRows()
{
    static const QList<OfficeRow> rows = {
        {"nameField", QStringLiteral("Nom du cabinet"), &MedicalOffice::name,
         QStringLiteral("Le nom du cabinet est obligatoire")},
        {"addressField", QStringLiteral("Adresse "), &MedicalOffice::address, QStringLiteral("L'adresse est obligatoire")},
        {"cityField", QStringLiteral("Ville"), &MedicalOffice::city, QStringLiteral("La ville est obligatoire"),
         FieldKind::Text, Capitalization::Words},
        {"postalCodeField", QStringLiteral("Code postal"), &MedicalOffice::postalCode, std::nullopt},
        {"phoneNumberField", QStringLiteral("Numéro de téléphone du cabinet"), &MedicalOffice::phoneNumber,
         QStringLiteral("Le numéro de téléphone est obligatoire"), FieldKind::Phone},
        {"emailField", QStringLiteral("E-mail du cabinet"), &MedicalOffice::email, QStringLiteral("L'e-mail est obligatoire"),
         FieldKind::Email},
        {"notesField", QStringLiteral("Note"), &MedicalOffice::notes, std::nullopt, FieldKind::Text,
         Capitalization::None, 4},
        {"iceNumberField", QStringLiteral("Numéro ICE"), &MedicalOffice::iceNumber, std::nullopt},
        {"taxFiscalNumberField", QStringLiteral("Numéro fiscal"), &MedicalOffice::taxFiscalNumber, std::nullopt},
        {"patenteNumberField", QStringLiteral("Numéro de patente"), &MedicalOffice::patenteNumber, std::nullopt},
        {"tradeRegisterNumberField", QStringLiteral("Numéro du registre de commerce"),
         &MedicalOffice::tradeRegisterNumber, std::nullopt},
    };
    return rows;
}

const QString saveErrorTitle = QStringLiteral("Erreur lors de l'enregistrement du cabinet médical");

} // namespace

MedicalOfficeForm::MedicalOfficeForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("medicalOfficeForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form is built once the office has come; until then, and when it
    // could not be read, what the back-end is doing in its place.
    m_stack = new QStackedWidget;
    // The view is given the stack as its content; the stack stays empty until buildForm() adds the
    // page.
    m_remote = new RemoteView(m_stack,
                              {QStringLiteral("Chargement du cabinet médical…"),
                               QStringLiteral("Le cabinet médical n'a pas pu être chargé")},
                              this);
    layout->addWidget(m_remote);
    m_error = m_remote->errorView()->messageLabel();
    m_error->setObjectName(QStringLiteral("officeLoadError"));
    // A retry runs the same load again. The returned task is dropped on purpose, as nothing here
    // waits for it.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)load(); });

    load();
}

// Null until the office has loaded, since the card that holds the fields does not exist before;
// callers must expect it.
LabeledTextField *MedicalOfficeForm::field(const QString &objectName) const
{
    return m_card ? m_card->findChild<LabeledTextField *>(objectName) : nullptr;
}

QCoro::Task<> MedicalOfficeForm::load()
{
    // Leaving the section during the wait destroys the form, so the pointer is tested before any
    // member is used.
    QPointer<MedicalOfficeForm> self(this);
    m_remote->showLoading();
    const ApiResult<MedicalOffice> result = co_await loadMedicalOffice();
    if (!self)
        co_return;
    // The data is tested as well as the flag, because it is dereferenced below.
    if (!result.succeeded || !result.data) {
        m_remote->showFailed(QStringLiteral("Erreur\u00a0: ") + result.messages.join(QLatin1Char(',')));
        // Once per failed load: the section shows the error until it is opened again.
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la récupération du cabinet médical"),
                  result.messages.join(QStringLiteral(", ")));
        co_return;
    }
    // The record must be stored before the form is built: the fields take their first values from
    // it.
    m_office = *result.data;
    m_loaded = true;
    buildForm();
}

void MedicalOfficeForm::buildForm()
{
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(32, 24, 32, 16);
    pageLayout->setSpacing(12);

    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("officeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the content resized to the viewport, the card narrows with the section instead of
    // scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("officeScrollInner"));
    inner->setStyleSheet(QStringLiteral("#officeScrollInner { background: white; }"));
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 8, 0);

    auto *card = new QFrame(inner);
    // Kept because field() and the check before saving both search the fields under this card.
    m_card = card;
    card->setObjectName(QStringLiteral("officeCard"));
    card->setMaximumWidth(820);
    card->setStyleSheet(QStringLiteral("#officeCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(20);
    auto *title = new QLabel(QStringLiteral("Cabinet médical"), card);
    title->setObjectName(QStringLiteral("officeTitle"));
    title->setStyleSheet(QStringLiteral("border: none; font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    column->addWidget(title);

    for (const OfficeRow &row : officeRows()) {
        LabeledTextFieldParams params;
        // An absent value shows as an empty field, and stays absent in m_office unless the user
        // types.
        params.initialValue = (m_office.*row.field).value_or(QString());
        params.label = row.label;
        params.required = row.requiredMessage.has_value();
        params.requiredMessage = row.requiredMessage;
        params.keyboardType = row.kind;
        params.capitalization = row.capitalization;
        // Equal minimum and maximum fix the height, so the note's 4 lines neither grow nor shrink.
        // Enter keeps the focus there, where it has to start a new line.
        if (row.lines > 1) {
            params.minLines = row.lines;
            params.maxLines = row.lines;
            params.keepsFocusOnEnter = true;
        }
        // Copied into the closure, so each field keeps writing to its own member after the loop
        // has moved on. A text typed and then erased leaves "" rather than an absent value.
        const auto member = row.field;
        params.onChanged = [this, member](const QString &text) { m_office.*member = text; };
        auto *field = new LabeledTextField(std::move(params), card);
        field->setObjectName(QString::fromLatin1(row.objectName));
        column->addWidget(field);
    }
    // An absent setting shows unticked, and m_office changes only when the user clicks.
    m_confirmation = new AutoConfirmationCheckbox(m_office.automaticAppointmentConfirmation.value_or(false),
                                                  [this](bool ticked) { m_office.automaticAppointmentConfirmation = ticked; },
                                                  card);
    column->addWidget(m_confirmation);

    // As wide as the section allows up to 820, centred.
    auto *centre = new QHBoxLayout;
    // With stretches of 1, 100 and 1 the card takes nearly all the width until it reaches its 820
    // maximum, and the sides then share the rest: in a row of 1020, about 100 each.
    centre->addStretch(1);
    centre->addWidget(card, 100);
    centre->addStretch(1);
    innerLayout->addLayout(centre);
    innerLayout->addStretch();
    scroll->setWidget(inner);
    pageLayout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Leaves for the administration page without sending anything; edits in m_office go with the
    // form.
    m_cancel = new CancelEntryButton([] { appRouter().go(QStringLiteral("/administration")); }, page);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, page);
    m_save->setObjectName(QStringLiteral("officeSaveButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    pageLayout->addLayout(buttons);

    m_stack->addWidget(page);
    // The page is complete and current before the remote view is told that loading is over.
    m_stack->setCurrentWidget(page);
    m_remote->showLoaded();
    // Declared once it shows the office as loaded.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le cabinet médical");
    unsavedtyping::declare(this, std::move(typing));
}

// Checks the fields, sends the record and reports the outcome in a toast. On each failure the form
// stays as typed, so the user can correct it and try again.
QCoro::Task<> MedicalOfficeForm::save()
{
    QPointer<MedicalOfficeForm> self(this);
    // Runs before the request: with a required field empty, such as the city, nothing is sent.
    if (!LabeledTextField::validateAll(m_card)) {
        showToast(this, NotificationVelmorType::error, saveErrorTitle,
                  QStringLiteral("Veuillez remplir tous les champs obligatoires"));
        co_return;
    }
    ApiResult<bool> result;
    // Holds a raised error's text until the widget is known to exist, since the toast needs it as
    // parent.
    QString raised;
    try {
        // The record is the loaded one with the typed values laid over it, so members without a
        // field here, such as the id and the website, go back unchanged.
        result = co_await serviceLocator().get<UpdateMedicalOfficeUseCase>().call(m_office);
    } catch (const std::exception &error) {
        raised = errorText(error);
    }
    if (!self)
        co_return;
    if (!raised.isEmpty()) {
        showToast(this, NotificationVelmorType::error, saveErrorTitle, raised);
        co_return;
    }
    // A refusal by the back-end, as opposed to a raised error: its messages are joined into one
    // line.
    if (!result.succeeded) {
        showToast(this, NotificationVelmorType::error, saveErrorTitle, result.messages.join(QStringLiteral(", ")));
        co_return;
    }
    // The saved record stays in view, as it now is on the back-end: the user
    // reads what was kept and may go on editing.
    showToast(this, NotificationVelmorType::success, QStringLiteral("Cabinet médical enregistré"),
              QStringLiteral("Le cabinet médical a été enregistré avec succès"));
    // What is shown is now what the back-end holds: only later typing is unsaved.
    unsavedtyping::rebase(this);
}
