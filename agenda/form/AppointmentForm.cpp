/*
 * Builds the appointment fields on top of m_state, which holds the appointment being edited, the
 * loaded types and the error text. Field callbacks write into m_state, and refresh and
 * refreshTypes carry it back to the widgets. The types are requested at the first show, and saving
 * stays disabled until they have arrived. Save, cancel and delete run the caller's actions and
 * emit finished when the form is to be closed. The coroutines hold a QPointer to the form, since
 * it can be destroyed while they wait.
 */
#include "agenda/form/AppointmentForm.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "agenda/AppointmentRemoteDataSource.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/DurationDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/PractitionerPicker.h"
#include "frame/ui/display/Confirmation.h"
#include "patients/PatientUseCases.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Any exception while the service is looked up or the role is read counts as "not a secretary", so
// the form can still be built.
bool storedRoleIsSecretary()
{
    try {
        return isSecretaryRole(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role")));
    } catch (...) {
        return false;
    }
}

// The text is taken by value so that it lives in the coroutine frame across the wait. Each hit
// becomes an option with the patient's id as value and "LastName FirstName" as label; an empty
// list is still a successful answer.
QCoro::Task<AutocompleteAnswer> searchPatients(QString text)
{
    QList<AutocompleteOption> options;
    // In a variable of its own: GCC 12 destroys a braced temporary of a co_await twice.
    SearchPatientsParams params{text};
    const ApiResult<QList<PatientLite>> result = co_await serviceLocator().get<SearchPatients>().call(std::move(params));
    // A refusal is not "no such patient": the list says the search failed.
    if (!result.succeeded || !result.data)
        co_return AutocompleteAnswer::failure(result.messages);
    for (const PatientLite &p : *result.data)
        options.append({QVariant::fromValue(p.id), p.lastName + QLatin1Char(' ') + p.firstName});
    co_return AutocompleteAnswer::found(options);
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

} // namespace

// Widgets are created in the order they appear, and many callbacks reach members through this that
// are assigned only later. The first refresh calls therefore stand at the end, when each widget
// they touch exists.
AppointmentForm::AppointmentForm(Appointment appointment, AppointmentFormActions actions,
                                 std::optional<UserSummary> practitioner, Layout layout, bool showAllDay, QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(appointment), std::move(practitioner), storedRoleIsSecretary())
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("appointmentForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_titleRow = new QWidget(this);
    m_titleRow->setObjectName(QStringLiteral("appointmentTitleRow"));
    auto *titleLayout = new QHBoxLayout(m_titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_busy = new BusyIndicator(20, QColor(0x10, 0x7A, 0xCA), m_titleRow);
    m_busy->setObjectName(QStringLiteral("typesLoading"));
    m_title = new QLabel(m_titleRow);
    m_title->setObjectName(QStringLiteral("appointmentTitle"));
    // The title is computed from the state, so plain text keeps characters such as < from being
    // read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500; color: rgba(0,0,0,0.87);"));
    titleLayout->addWidget(m_busy);
    titleLayout->addWidget(m_title, 1);
    column->addWidget(m_titleRow);
    if (layout == Layout::Page)
        column->addWidget(divider(this));

    if (m_state.showsPractitionerPicker()) {
        m_picker = new PractitionerPicker(
            [this](const std::optional<UserSummary> &user) {
                // Clearing the picker passes nullopt on, so the state drops its practitioner
                // instead of keeping the previous one.
                m_state.choosePractitioner(user ? std::optional<qint64>(user->userId) : std::nullopt);
            },
            this);
        m_picker->setObjectName(QStringLiteral("appointmentPractitionerPicker"));
        column->addWidget(m_picker);
    }

    AutocompleteFieldParams patient;
    patient.label = QStringLiteral("Patient");
    patient.initialText = m_state.appointment.patientFullName.value_or(QString());
    patient.search = searchPatients;
    // Editing the text and choosing a suggestion are separate events: the first gives the state
    // only a label, the second an id as well. Both refresh, because the title and error text come
    // from the state.
    patient.onTextChanged = [this](const AutocompleteOption &typed) {
        m_state.patientTextEdited(typed.label);
        refresh();
    };
    patient.onSelected = [this](const AutocompleteOption &chosen) {
        // An option without a value has no patient id to store, so it leaves the chosen patient
        // alone.
        if (chosen.hasValue())
            m_state.choosePatient(chosen.value.toLongLong(), chosen.label);
        refresh();
    };
    m_patient = new AutocompleteField(patient, this);
    m_patient->setObjectName(QStringLiteral("appointmentPatient"));
    column->addWidget(m_patient);

    // The dropdown hands back only an id, which is looked up in m_state.types; an id not found
    // there changes nothing. Choosing a type can change the duration in the state, so it is copied
    // to m_duration, which is created further down: this callback must not run before then.
    m_type = new AppDropdown(QStringLiteral("Motif de consultation"), {}, {}, [this](const QVariant &value) {
        for (const AppointmentType &t : m_state.types)
            if (t.id == value.toLongLong()) {
                m_state.chooseType(t);
                m_duration->setValue(m_state.duration);
                break;
            }
    }, this);
    m_type->setObjectName(QStringLiteral("appointmentType"));
    m_typesView = new RemoteView(m_type,
                                 {QStringLiteral("Chargement des motifs de consultation…"),
                                  QStringLiteral("Les motifs de consultation n'ont pas pu être chargés")},
                                 this);
    m_typesView->setObjectName(QStringLiteral("appointmentTypesView"));
    // The state is reset and shown first, so that the loading display replaces the failure before
    // the new request starts.
    connect(m_typesView, &RemoteView::retryRequested, this, [this] {
        m_state.typesRequested();
        refresh();
        (void)loadTypes();
    });
    column->addWidget(m_typesView);

    LabeledTextFieldParams date;
    date.label = QStringLiteral("Date de début");
    date.keyboardType = FieldKind::Date;
    date.initialValue = formatDate(m_state.appointment.startDate);
    date.requiredMessage = LabeledTextField::invalidDateMessage;
    // The callback reads m_date when it runs, not when it is made, as the field is created just
    // after. The state decides from the text whether the field is to be validated right away.
    date.onChanged = [this](const QString &text) {
        if (m_state.setDateText(text))
            m_date->validate();
    };
    // A date picked from the calendar takes the same path as a typed one.
    date.onPicked = date.onChanged;
    m_date = new LabeledTextField(date, this);
    m_date->setObjectName(QStringLiteral("appointmentDate"));
    column->addWidget(m_date);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    LabeledTextFieldParams time;
    time.label = QStringLiteral("Heure de début");
    time.keyboardType = FieldKind::Time;
    time.initialValue = formatTime(m_state.appointment.startDate);
    time.requiredMessage = LabeledTextField::invalidTimeMessage;
    time.onChanged = [this](const QString &text) {
        if (m_state.setTimeText(text))
            m_time->validate();
    };
    time.onPicked = time.onChanged;
    m_time = new LabeledTextField(time, this);
    m_time->setObjectName(QStringLiteral("appointmentTime"));
    row->addWidget(m_time, 1);
    m_duration = new DurationDropdown(m_state.duration, [this](int minutes) { m_state.setDuration(minutes); }, this);
    row->addWidget(m_duration, 1);
    // The page layout has this box whatever showAllDay says; the dialog has it only on request.
    if (showAllDay || layout == Layout::Page) {
        m_allDay = new QCheckBox(QStringLiteral("Journée entière"), this);
        m_allDay->setObjectName(QStringLiteral("appointmentAllDay"));
        m_allDay->setChecked(m_state.appointment.isAllDay);
        connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) { m_state.appointment.isAllDay = on; });
        row->addWidget(m_allDay, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);

    LabeledTextFieldParams place;
    place.label = QStringLiteral("Emplacement");
    place.required = false;
    place.initialValue = m_state.appointment.place;
    place.onChanged = [this](const QString &text) { m_state.appointment.place = text; };
    m_place = new LabeledTextField(place, this);
    m_place->setObjectName(QStringLiteral("appointmentPlace"));
    column->addWidget(m_place);

    LabeledTextFieldParams notes;
    notes.label = QStringLiteral("Notes");
    notes.required = false;
    notes.minLines = 6;
    notes.maxLines = 6;
    notes.keepsFocusOnEnter = true;
    notes.initialValue = m_state.appointment.notes;
    notes.onChanged = [this](const QString &text) { m_state.appointment.notes = text; };
    m_notes = new LabeledTextField(notes, this);
    m_notes->setObjectName(QStringLiteral("appointmentNotes"));
    column->addWidget(m_notes);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("appointmentError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 13px;"));
    column->addWidget(m_error);

    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("appointmentSave"));
    m_cancel = new CancelEntryButton([this] {
        if (m_actions.cancel)
            m_actions.cancel();
        Q_EMIT finished();
    }, this);
    // Without a remove action there is no delete button, and m_delete has to be tested before it
    // is placed in either layout.
    if (m_actions.remove) {
        m_delete = new FormButton(QStringLiteral("Supprimer"), FormButton::Look::Outlined, this);
        m_delete->setObjectName(QStringLiteral("appointmentDelete"));
        connect(m_delete, &QAbstractButton::clicked, this, [this] {
            // Clicks are ignored while the question of an earlier click is still open.
            if (!m_deleting)
                askDelete();
        });
    }
    // The dialog puts the buttons in one row, with delete at the left and cancel and save at the
    // right. The page stacks them at full width: save, cancel, then delete.
    if (layout == Layout::Dialog) {
        m_actionRow = new QWidget(this);
        m_actionRow->setObjectName(QStringLiteral("appointmentActions"));
        auto *buttons = new QHBoxLayout(m_actionRow);
        buttons->setContentsMargins(0, 0, 0, 0);
        if (m_delete)
            buttons->addWidget(m_delete);
        buttons->addStretch();
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_save);
        column->addStretch();
        column->addWidget(m_actionRow);
    } else {
        m_save->setButtonWidth(0);
        m_cancel->setButtonWidth(0);
        m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_save);
        column->addWidget(m_cancel);
        if (m_delete) {
            m_delete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            column->addWidget(m_delete);
        }
        column->addStretch();
    }
    refreshTypes();
    refresh();
    // The baseline for unsaved typing is taken once the state is set up, so what the form fills in
    // by itself while being built does not count as typing.
    m_opened = m_state.appointment;
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le rendez-vous");
    // The appointment the form would save is its content; a date or time
    // typed that does not exist changes nothing there, so the fields count too.
    typing.hasTyping = [this] { return m_state.appointment != m_opened; };
    typing.rebased = [this] { m_opened = m_state.appointment; };
    unsavedtyping::declare(this, std::move(typing));
}

// Only the first show starts the request; hiding and showing the form again does not repeat it. A
// later attempt comes from the retry signal.
void AppointmentForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loadStarted) {
        m_loadStarted = true;
        loadTypes();
    }
}

// The shared pointer lives in the coroutine frame and keeps the source alive until the answer is
// in. Callers may drop the returned task, as a QCoro coroutine runs on without it.
QCoro::Task<> AppointmentForm::loadTypes()
{
    QPointer<AppointmentForm> self(this);
    // A source of its own, with its own client, for this one request.
    auto source = std::make_shared<AppointmentRemoteDataSource>();
    ApiResult<AppointmentTypes> result = co_await source->getAppointmentTypes(m_state.appointment.practitionerId);
    if (!self)
        co_return;
    // The types filled in are not typing; what the user typed meanwhile is.
    const bool untouched = !unsavedtyping::hasUnsavedTyping(this);
    m_state.typesArrived(result);
    refreshTypes();
    refresh();
    if (untouched)
        unsavedtyping::rebase(this);
}

// The item values are the type ids that the dropdown's callback compares with m_state.types, so
// both must come from the same list.
void AppointmentForm::refreshTypes()
{
    QList<DropdownItem> items;
    for (const AppointmentType &t : m_state.types)
        items.append({QVariant::fromValue(t.id), t.name, true});
    m_type->setItems(items, QVariant::fromValue(m_state.selectedType().id));
}

// Safe to call from the field callbacks, since it does not write to the input fields and so cannot
// disturb what is being typed.
void AppointmentForm::refresh()
{
    if (m_state.typesLoaded)
        m_typesView->showLoaded();
    else if (m_state.typesFailed())
        m_typesView->showFailed(m_state.typesFailure);
    else
        m_typesView->showLoading();
    // The busy indicator and the title share one row and exclude each other: the title appears as
    // soon as loading has ended, in success or failure.
    m_busy->setVisible(!m_state.typesLoaded && !m_state.typesFailed());
    m_title->setVisible(m_state.typesLoaded || m_state.typesFailed());
    m_title->setText(m_state.title());
    m_error->setText(m_state.errorText);
    m_error->setVisible(!m_state.errorText.isEmpty());
    // A failed load keeps saving disabled too, until a retry succeeds.
    m_save->setDisabledFlag(!m_state.typesLoaded);
}

// Runs from the save button: check the fields, let the state prepare the appointment, then wait
// for the caller's action. The form closes only if that action returns true; otherwise it stays
// open with its contents.
QCoro::Task<> AppointmentForm::save()
{
    QPointer<AppointmentForm> self(this);
    m_state.errorText.clear();
    // A date or a time that does not exist stops here, under its own field.
    const bool dateValid = m_date->validate();
    const bool timeValid = m_time->validate();
    if (!dateValid || !timeValid) {
        refresh();
        co_return;
    }
    if (!m_state.prepareSave()) {
        refresh();
        co_return;
    }
    refresh();
    // Stays false when no save action was given, so the form then remains open.
    bool saved = false;
    // A copy: the action's captures must outlive the form if it closes meanwhile.
    const auto saveAction = m_actions.save;
    if (saveAction)
        saved = co_await saveAction(m_state.appointment);
    if (!self)
        co_return;
    if (saved) {
        // Released before finished is emitted, so that the saved contents no longer count as
        // unsaved typing when the listeners close the form.
        unsavedtyping::release(this);
        Q_EMIT finished();
    }
}

// Goes through the button's own click, so a cancel from outside behaves just like one by the user.
void AppointmentForm::requestCancel()
{
    m_cancel->click();
}

// Asks first, then closes the form, and only then runs the remove action. m_deleting is set for as
// long as the question is open and cleared after either answer, so a refused deletion can be asked
// for again.
QCoro::Task<> AppointmentForm::askDelete()
{
    QPointer<AppointmentForm> self(this);
    m_deleting = true;
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Confirmation");
    texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer ce rendez-vous\u00a0?");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    const bool confirmed = co_await askConfirmation(this, texts);
    if (!self)
        co_return;
    m_deleting = false;
    if (!confirmed)
        co_return;
    // Both are copied to locals because finished can lead to the form being destroyed, and from
    // there on nothing may be read through this.
    const Appointment appointment = m_state.appointment;
    auto remove = m_actions.remove;
    Q_EMIT finished();
    if (remove)
        co_await remove(appointment);
}
