/*
 * Builds the form that records a new vaccine injection or corrects a stored one, and shows it in a
 * modal dialog or on a full page depending on the window's width. Edits go into m_injection,
 * except that the three dates are also held as typed text and are read back into moments when
 * saving. Date and age are linked both ways: a typed date refreshes the age, and a typed age
 * rewrites the date. Saving checks the dates, awaits the use case, then either resets the fields
 * for another injection or reports through the callback. The flag m_closed is shared by saving and
 * closing, so that the callback runs at most once.
 */
#include "patients/vaccination/VaccineInjectionForm.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "frame/text/Formats.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/vaccination/VaccinationAge.h"
#include "patients/vaccination/VaccinationUseCases.h"
#include "patients/vaccination/VaccinePicker.h"

#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows `text` even when it equals the field's last initial value.
void forceInjectionFieldText(LabeledTextField *field, const QString &text)
{
    // The extra control character makes the first value differ from `text`, so the second call
    // counts as a change. Without it, a field opened with an empty text and then typed in would
    // keep the typing when it is reset to empty.
    field->setInitialValue(text + QLatin1Char('\x01'));
    field->setInitialValue(text);
}

// Returns the card and hands its content layout back through `body`, overwriting whatever pointer
// the caller passed. The card owns the layout, so the caller adds widgets to it and must not
// delete it.
QWidget *injectionCard(const QString &title, QWidget *parent, QVBoxLayout *&body)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("injectionCard"));
    // The rule is tied to the object name because a bare declaration would also apply to the
    // card's children, giving each label its own border.
    card->setStyleSheet(QStringLiteral("#injectionCard { background: white; border: 1px solid #E3EAF2; border-radius: 12px; }"));
    body = new QVBoxLayout(card);
    body->setContentsMargins(18, 14, 18, 18);
    body->setSpacing(10);
    auto *heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("injectionCardTitle"));
    heading->setStyleSheet(QStringLiteral("color: #0B5E9E; font-size: 15px; font-weight: 600;"));
    body->addWidget(heading);
    auto *rule = new QFrame(card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E3EAF2;"));
    body->addWidget(rule);
    return card;
}

// The item id is the value the dropdown hands back, and the constructor's callback looks it up
// again in injectionTypes().
QList<DropdownItem> typeItems()
{
    QList<DropdownItem> items;
    for (const InjectionType &type : injectionTypes())
        items.append({type.id, type.name});
    return items;
}

// The list shows label(), but the callback stores the whole site, so the back-end's own spelling
// in `name` is what stays in the injection.
QList<DropdownItem> siteItems()
{
    QList<DropdownItem> items;
    for (const InjectionSite &site : injectionSites())
        items.append({site.id, site.label()});
    return items;
}

// Gives the start of the day in local time, so the fifth of March becomes that day at 00:00, or
// the first moment that exists where a clock change skips midnight. A text that is not a date
// gives nothing, and callers must test for that.
std::optional<QDateTime> dayOf(const QString &text)
{
    const std::optional<QDate> day = LabeledTextField::readDate(text);
    if (!day)
        return std::nullopt;
    return day->startOfDay();
}

} // namespace

// The order matters: the date texts are set first because the fields take them as initial values,
// then the fields and buttons are built, then a new injection is filled in, and the form is
// declared to unsavedtyping last.
VaccineInjectionForm::VaccineInjectionForm(Patient patient, VaccineInjection injection, bool narrow, Closed onClosed,
                                           QWidget *parent)
    : QWidget(parent), m_patient(std::move(patient)), m_injection(std::move(injection)), m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("vaccineInjectionForm"));
    // An id below 1 means not stored yet. In that case the injection passed in is replaced by a
    // blank one, so values a caller put in it are not kept; a stored injection is edited as
    // received.
    const bool isNew = m_injection.id < 1;
    if (isNew) {
        m_injection = VaccineInjection();
        m_injection.patientId = m_patient.id;
    }
    m_dateText = localDateText(m_injection.date);
    m_nextText = m_injection.nextInjectionDate ? localDateText(*m_injection.nextInjectionDate) : QString();
    m_reminderText = m_injection.reminderDate ? localDateText(*m_injection.reminderDate) : QString();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    auto *scroll = new QScrollArea(this);
    // Lets the cards follow the width of the scroll area; otherwise they would stay at their own
    // preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *cards = new QWidget(scroll);
    cards->setObjectName(QStringLiteral("injectionCards"));
    cards->setStyleSheet(QStringLiteral("#injectionCards { background: transparent; }"));
    // Both layouts are handled through their common base, which also gives the two branches of the
    // conditional one type. Narrow stacks the cards, wide puts them side by side.
    QBoxLayout *cardsLayout = narrow ? static_cast<QBoxLayout *>(new QVBoxLayout(cards))
                                     : static_cast<QBoxLayout *>(new QHBoxLayout(cards));
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->setSpacing(16);

    QVBoxLayout *admin = nullptr;
    m_adminCard = injectionCard(QStringLiteral("Administration du vaccin"), cards, admin);
    m_adminCard->setProperty("cardTitle", QStringLiteral("Administration du vaccin"));

    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(10);
    LabeledTextFieldParams date;
    date.label = QStringLiteral("Date de l'injection");
    date.keyboardType = FieldKind::Date;
    date.initialValue = m_dateText;
    date.requiredMessage = QStringLiteral("La date de l'injection est requise");
    date.firstDate = QDate(1900, 1, 1);
    date.lastDate = QDate::currentDate();
    date.onChanged = [this](const QString &text) { dateTyped(text); };
    m_dateField = new LabeledTextField(date, m_adminCard);
    dateRow->addWidget(m_dateField, 5);
    // The age is not part of the injection. It is worked out from the patient and the date text,
    // and serves as a second way to enter the date.
    LabeledTextFieldParams age;
    age.label = QStringLiteral("Âge du patient");
    age.required = false;
    age.initialValue = patientAgeAtDateText(m_patient, m_dateText);
    age.onChanged = [this](const QString &text) { ageTyped(text); };
    m_ageField = new LabeledTextField(age, m_adminCard);
    dateRow->addWidget(m_ageField, 1);
    admin->addLayout(dateRow);

    // The vaccine and its id are replaced together, since the injection carries both and they must
    // name the same vaccine.
    m_picker = new VaccinePicker(m_injection.vaccine, [this](const Vaccine &vaccine) {
        m_injection.vaccine = vaccine;
        m_injection.vaccineId = vaccine.id;
        setError({});
    }, m_adminCard);
    admin->addWidget(m_picker);

    LabeledTextFieldParams lot;
    lot.label = QStringLiteral("Numéro de lot");
    lot.required = false;
    lot.initialValue = m_injection.lotNumber;
    lot.onChanged = [this](const QString &text) {
        m_injection.lotNumber = text;
        setError({});
    };
    m_lotField = new LabeledTextField(lot, m_adminCard);
    admin->addWidget(m_lotField);

    auto *typeHeading = new QLabel(QStringLiteral("Type d'injection"), m_adminCard);
    typeHeading->setStyleSheet(QStringLiteral("color: #546E7A; font-size: 13px; font-weight: 500;"));
    admin->addWidget(typeHeading);
    // An injection without a type id gives an invalid QVariant, which stands for no selection,
    // rather than 0, which would be taken for an id.
    m_type = new AppDropdown(QStringLiteral("Type d'injection"), typeItems(),
                             m_injection.injectionTypeId ? QVariant(*m_injection.injectionTypeId) : QVariant(),
                             [this](const QVariant &value) {
                                 // Copies the type and its id together from the fixed list, so the
                                 // two cannot drift apart. A value that matches no entry leaves
                                 // both as they were.
                                 for (const InjectionType &type : injectionTypes())
                                     if (type.id == value.toInt()) {
                                         m_injection.typeInjection = type;
                                         m_injection.injectionTypeId = type.id;
                                     }
                                 setError({});
                             },
                             m_adminCard);
    admin->addWidget(m_type);
    m_site = new AppDropdown(QStringLiteral("Lieu d'injection"), siteItems(),
                             m_injection.locationId ? QVariant(*m_injection.locationId) : QVariant(),
                             [this](const QVariant &value) {
                                 // As for the type: site and id change together, or not at all.
                                 for (const InjectionSite &site : injectionSites())
                                     if (site.id == value.toInt()) {
                                         m_injection.location = site;
                                         m_injection.locationId = site.id;
                                     }
                                 setError({});
                             },
                             m_adminCard);
    admin->addWidget(m_site);
    admin->addStretch(1);

    QVBoxLayout *next = nullptr;
    m_nextCard = injectionCard(QStringLiteral("Prochaine injection"), cards, next);
    m_nextCard->setProperty("cardTitle", QStringLiteral("Prochaine injection"));
    LabeledTextFieldParams nextDate;
    nextDate.label = QStringLiteral("Date de la prochaine injection");
    nextDate.keyboardType = FieldKind::Date;
    nextDate.required = false;
    nextDate.initialValue = m_nextText;
    // The injection's moment may be held in UTC, so it is converted before the day is taken: 23:30
    // UTC on 4 March is already 5 March in Paris.
    nextDate.firstDate = m_injection.date.toLocalTime().date();
    nextDate.onChanged = [this](const QString &text) {
        m_nextText = text;
        setError({});
    };
    m_nextField = new LabeledTextField(nextDate, m_nextCard);
    next->addWidget(m_nextField);
    LabeledTextFieldParams reminder;
    reminder.label = QStringLiteral("Date du rappel");
    reminder.keyboardType = FieldKind::Date;
    reminder.required = false;
    reminder.initialValue = m_reminderText;
    reminder.onChanged = [this](const QString &text) {
        m_reminderText = text;
        setError({});
    };
    m_reminderField = new LabeledTextField(reminder, m_nextCard);
    next->addWidget(m_reminderField);
    LabeledTextFieldParams note;
    note.label = QStringLiteral("Note");
    note.required = false;
    note.minLines = 4;
    note.maxLines = 4;
    note.initialValue = m_injection.note.value_or(QString());
    note.onChanged = [this](const QString &text) {
        // Once edited, the note holds a value even when it is emptied again: it is then an empty
        // text, not an absent note.
        m_injection.note = text;
        setError({});
    };
    m_noteField = new LabeledTextField(note, m_nextCard);
    next->addWidget(m_noteField);
    next->addStretch(1);

    // Side by side, the first card takes about two thirds of the width and the second one third.
    // In the narrow column the same factors share out the height.
    cardsLayout->addWidget(m_adminCard, 2);
    cardsLayout->addWidget(m_nextCard, 1);
    if (narrow)
        cardsLayout->addStretch(1);
    scroll->setWidget(cards);
    outer->addWidget(scroll, 1);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("injectionError"));
    // The label also shows messages returned by the use case; as plain text, any markup in them
    // appears literally.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 13px;"));
    m_error->hide();
    outer->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    // Offered only for a new injection in the wide layout. Elsewhere m_saveAndAdd stays null, so
    // code that uses it has to test it first.
    if (isNew && !narrow) {
        m_saveAndAdd = new LoadingButton(QStringLiteral("Administrer et ajouter une autre injection"),
                                         [this] { return save(true); }, this);
        m_saveAndAdd->setObjectName(QStringLiteral("saveAndAddButton"));
        buttons->addWidget(m_saveAndAdd);
    }
    m_save = new LoadingButton(isNew ? QStringLiteral("Administrer") : QStringLiteral("Modifier l'administration"),
                               [this] { return save(false); }, this);
    m_save->setObjectName(QStringLiteral("saveInjectionButton"));
    buttons->addWidget(m_save);
    outer->addLayout(buttons);

    // One save at a time: while either runs, neither button takes a press.
    if (m_saveAndAdd) {
        connect(m_save, &LoadingButton::busyChanged, m_saveAndAdd, &LoadingButton::setDisabledFlag);
        connect(m_saveAndAdd, &LoadingButton::busyChanged, m_save, &LoadingButton::setDisabledFlag);
    }

    // This has to wait until the fields exist, because it writes into them. m_typing is still null
    // here, so the rebase inside is skipped; the declaration below comes after the defaults are in
    // place.
    if (isNew)
        resetForNew();
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le vaccin");
    typing.save = [this] { return saveFromQuestion(); };
    m_typing = unsavedtyping::declare(this, std::move(typing));
}

// Tells the question about unsaved typing whether the form was saved. save() returns no result, so
// the answer is read from what it leaves behind: the form is gone, or m_closed is set. A refused
// date or a failed call leaves neither and gives false.
QCoro::Task<bool> VaccineInjectionForm::saveFromQuestion()
{
    // A local of the coroutine, so it can still be read after the form is deleted. m_closed is
    // read only when this pointer is not null.
    QPointer<VaccineInjectionForm> self(this);
    co_await save(false);
    // Saved, the form has closed (and may be gone); refused, it stays with its error.
    co_return !self || m_closed;
}

// isVisible() is also false while a parent is hidden, so a form that is not on screen reports no
// error even after setError().
QString VaccineInjectionForm::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

// An empty text hides the label. The edit callbacks use this to clear an old refusal as soon as
// the user changes something.
void VaccineInjectionForm::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Only the text is stored; the injection keeps its former moment, so that save() can tell whether
// the day really changed.
void VaccineInjectionForm::dateTyped(const QString &text)
{
    m_dateText = text;
    setError({});
    refreshAge();
}

void VaccineInjectionForm::refreshAge()
{
    // The age follows the date, but never under the user's typing.
    if (m_ageField->editor()->hasFocus())
        return;
    m_ageField->setInitialValue(patientAgeAtDateText(m_patient, m_dateText));
}

// The reverse of refreshAge(): works out the date at which the patient reaches the typed age and
// writes it to the date field.
void VaccineInjectionForm::ageTyped(const QString &text)
{
    setError({});
    // An age that does not read leaves the date as it was.
    const std::optional<QDateTime> reached = readAgeText(m_patient, text);
    if (!reached)
        return;
    // Moment and text are changed together because save() compares them: when they show the same
    // day, the moment is sent as it is.
    m_injection.date = *reached;
    m_dateText = formatDate(reached->date());
    // Forcing is needed when the age leads back to the field's first value. Opened on 10/05/2024,
    // changed by hand to 11/05/2024, then set by age to 10/05/2024, the field would otherwise see
    // no new initial value.
    forceInjectionFieldText(m_dateField, m_dateText);
}

// Replaces the whole injection, so its id is 0 again and the next save creates another one.
// m_savedAnother is left alone, as it must last until the form closes.
void VaccineInjectionForm::resetForNew()
{
    VaccineInjection fresh;
    fresh.patientId = m_patient.id;
    fresh.date = QDateTime::currentDateTime();
    // first() needs a list that is not empty. The id is set as well because VaccineInjection
    // starts with type and site ids of 0, and the literal 1 relies on the first entry of each list
    // having that id.
    fresh.typeInjection = injectionTypes().first();
    fresh.injectionTypeId = 1;
    fresh.location = injectionSites().first();
    fresh.locationId = 1;
    m_injection = fresh;
    m_dateText = formatDate(fresh.date.date());
    // Both optionals hold the current moment by default, so they can be read without a test, and
    // both fields start on today's date.
    m_nextText = formatDate(fresh.nextInjectionDate->date());
    m_reminderText = formatDate(fresh.reminderDate->date());
    fillFields();
    // The next injection starts untouched.
    if (m_typing)
        m_typing->rebase();
}

void VaccineInjectionForm::fillFields()
{
    if (!m_dateField)
        return;
    forceInjectionFieldText(m_dateField, m_dateText);
    forceInjectionFieldText(m_ageField, patientAgeAtDateText(m_patient, m_dateText));
    m_picker->setSelected(m_injection.vaccine);
    forceInjectionFieldText(m_lotField, m_injection.lotNumber);
    m_type->setValue(m_injection.injectionTypeId ? QVariant(*m_injection.injectionTypeId) : QVariant());
    m_site->setValue(m_injection.locationId ? QVariant(*m_injection.locationId) : QVariant());
    forceInjectionFieldText(m_nextField, m_nextText);
    forceInjectionFieldText(m_reminderField, m_reminderText);
    forceInjectionFieldText(m_noteField, m_injection.note.value_or(QString()));
    for (LabeledTextField *field : {m_dateField, m_nextField, m_reminderField})
        if (field->validationMessage().isEmpty())
            field->validate();
}

// Checks, sends, then resets or closes. It works on a copy, so a refusal leaves the form's
// injection and the typed texts ready for another try.
QCoro::Task<> VaccineInjectionForm::save(bool addAnother)
{
    // The form can be deleted while the call is awaited, so this pointer is tested before any
    // member is touched again.
    QPointer<VaccineInjectionForm> self(this);
    setError({});
    // A date that does not exist stops the save with the field's own message.
    bool valid = true;
    // validate() stands on the left so that it runs for each field. The other way round, the first
    // bad date would stop the loop from checking the rest, and their messages would not appear.
    for (LabeledTextField *field : {m_dateField, m_nextField, m_reminderField})
        valid = field->validate() && valid;
    // An empty or unreadable date gives nothing here, and the test below keeps it from being
    // dereferenced.
    const std::optional<QDateTime> date = dayOf(m_dateText);
    if (!valid || !date)
        co_return;
    // Example for the date below: an injection stored for 05/03/2024 at 14:30 local time keeps
    // 14:30 while the text still reads 05/03/2024, but becomes 06/03/2024 at the start of the day
    // once the text is changed to that day.
    VaccineInjection injection = m_injection;
    // The day typed keeps the time of day the injection had, so that a
    // correction of another field does not move it.
    injection.date = m_injection.date.isValid() && formatDate(m_injection.date.toLocalTime().date()) == m_dateText
                         ? m_injection.date
                         : *date;
    // An emptied text removes the date. Unlike the injection's own date, these two are set to the
    // start of their day even when unchanged.
    injection.nextInjectionDate = m_nextText.isEmpty() ? std::nullopt : dayOf(m_nextText);
    injection.reminderDate = m_reminderText.isEmpty() ? std::nullopt : dayOf(m_reminderText);

    // Not a temporary inside the co_await: GCC 12 would destroy it twice.
    CreateVaccineInjectionParams params{injection};
    // The same use case serves both cases: the id is 0 for a new injection and the stored id for a
    // correction.
    const ApiResult<int> result = co_await serviceLocator().get<CreateVaccineInjectionUseCase>().call(std::move(params));
    if (!self)
        co_return;
    // The messages are shown one per line and m_closed stays false, so the form remains open with
    // what was typed.
    if (!result.succeeded) {
        setError(result.messages.join(QLatin1Char('\n')));
        co_return;
    }
    // A returned id replaces the one in the copy, so the caller receives the injection as stored;
    // without one, the copy keeps its id.
    if (result.data)
        injection.id = *result.data;
    // The flag is remembered until closing, so that even a later close without a result tells the
    // caller that something was saved.
    if (addAnother) {
        m_savedAnother = true;
        resetForNew();
        co_return;
    }
    // The form may have been closed while the call was running. Its callback has then already been
    // called and must not be called again.
    if (m_closed)
        co_return;
    m_closed = true;
    // Saved: what the form held is kept, and it goes.
    unsavedtyping::release(this);
    // A copy: closing may delete this form and the callback it holds.
    const Closed onClosed = m_onClosed;
    if (onClosed)
        onClosed(injection, m_savedAnother);
}

// Does nothing once a save or an earlier close has set m_closed. Callback and flag are copied
// first because the callback may delete the form.
void VaccineInjectionForm::closeWithoutResult()
{
    if (m_closed)
        return;
    m_closed = true;
    const Closed onClosed = m_onClosed;
    const bool savedAnother = m_savedAnother;
    if (onClosed)
        onClosed(std::nullopt, savedAnother);
}

namespace {

QToolButton *injectionCloseButton(QWidget *parent)
{
    auto *close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("injectionFormClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(theme::icon(theme::glyph::close, QColor(0x54, 0x6E, 0x7A), 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    return close;
}

QLabel *injectionTitle(QWidget *parent)
{
    auto *title = new QLabel(QStringLiteral("Ajouter un vaccin"), parent);
    title->setObjectName(QStringLiteral("injectionFormTitle"));
    title->setStyleSheet(QStringLiteral("color: #212121; font-size: 19px; font-weight: 600;"));
    return title;
}

// The dialog of wide windows: a tap outside does not close it; Escape and
// the close button close it without a result.
class VaccineInjectionDialog : public QDialog
{
public:
    // Hosts the form in its wide layout. The form's callback both ends the dialog and passes the
    // result on to the caller.
    VaccineInjectionDialog(QWidget *window, const Patient &patient, const VaccineInjection &injection,
                           VaccineInjectionForm::Closed onClosed)
        : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("vaccineInjectionDialog"));
        // The dialog deletes itself when it closes, so nobody has to keep a pointer to it, and the
        // callbacks hold it through a QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Ajouter un vaccin"));
        setModal(true);
        setStyleSheet(QStringLiteral("#vaccineInjectionDialog { background: #F4F8FC; border: 1px solid #D5E1EC;"
                                     " border-radius: 14px; }"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 16, 24, 20);
        layout->setSpacing(12);
        auto *top = new QHBoxLayout;
        top->addWidget(injectionTitle(this), 1);
        QToolButton *close = injectionCloseButton(this);
        top->addWidget(close);
        layout->addLayout(top);
        QPointer<VaccineInjectionDialog> self(this);
        m_form = new VaccineInjectionForm(patient, injection, false,
                                          [self, onClosed](std::optional<VaccineInjection> saved, bool another) {
                                              // The dialog is ended before the caller hears the
                                              // result, so whatever the caller opens next does not
                                              // appear behind a modal dialog.
                                              if (self)
                                                  self->done(saved ? Accepted : Rejected);
                                              if (onClosed)
                                                  onClosed(std::move(saved), another);
                                          },
                                          this);
        layout->addWidget(m_form, 1);
        // The close goes through unsavedtyping first. The action holds the form by QPointer rather
        // than the dialog, so it does nothing if the form has gone by the time it runs.
        connect(close, &QToolButton::clicked, this, [this] {
        QPointer<VaccineInjectionForm> form(m_form);
        unsavedtyping::closeWhenMayDrop(m_form, [form] {
            if (form)
                form->closeWithoutResult();
        });
    });
        // Takes nine tenths of the window, centred on it. A window of 1200 by 800 gives a dialog
        // of 1080 by 720, placed 59 right of and 39 below the window's corner. Without a window
        // the dialog keeps its default size.
        if (window) {
            const QRect area = window->rect();
            resize(int(area.width() * 0.9), int(area.height() * 0.9));
            move(window->mapToGlobal(area.center()) - QPoint(width() / 2, height() / 2));
        }
    }

    // The form reports first, so the caller still gets its callback. If the form has already
    // closed, m_closed turns that call into a no-op and just the dialog's own rejection remains.
    void reject() override
    {
        // Escape: as the close button.
        if (m_form)
            m_form->closeWithoutResult();
        QDialog::reject();
    }

private:
    QPointer<VaccineInjectionForm> m_form;
};

} // namespace

// Hosts the same form with `narrow` set: the cards are stacked and there is no button to add
// another injection.
VaccineInjectionPage::VaccineInjectionPage(Patient patient, VaccineInjection injection,
                                           VaccineInjectionForm::Closed onClosed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vaccineInjectionPage"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#vaccineInjectionPage { background: #F4F8FC; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("injectionPageBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#injectionPageBar { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 8, 10);
    barLayout->addWidget(injectionTitle(bar), 1);
    QToolButton *close = injectionCloseButton(bar);
    barLayout->addWidget(close);
    layout->addWidget(bar);
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    QPointer<VaccineInjectionPage> self(this);
    m_form = new VaccineInjectionForm(std::move(patient), std::move(injection), true,
                                      [self, onClosed](std::optional<VaccineInjection> saved, bool another) {
                                          // Same order as in the dialog: the page is closed first,
                                          // then the caller is told. The pointer guards against a
                                          // page that is already gone.
                                          if (self)
                                              closePanel(self);
                                          if (onClosed)
                                              onClosed(std::move(saved), another);
                                      },
                                      body);
    bodyLayout->addWidget(m_form);
    layout->addWidget(body, 1);
    connect(close, &QToolButton::clicked, this, [this] {
        QPointer<VaccineInjectionForm> form(m_form);
        unsavedtyping::closeWhenMayDrop(m_form, [form] {
            if (form)
                form->closeWithoutResult();
        });
    });
}

// Returns at once; the outcome arrives later through `onClosed`. The patient is copied from the
// record's state, so the form keeps its patient if that state changes meanwhile.
void openVaccineInjectionForm(QWidget *context, const VaccineInjection &injection, VaccineInjectionForm::Closed onClosed)
{
    QWidget *window = context ? context->window() : nullptr;
    const Patient patient = RootStates::get<PatientRecordState>().patient;
    // A window exactly at the limit counts as wide. With no context there is no width to measure,
    // and the page is used.
    if (window && window->width() >= theme::wideLayoutWidth) {
        auto *dialog = new VaccineInjectionDialog(window, patient, injection, std::move(onClosed));
        dialog->open();
        return;
    }
    // The page is built by a factory that holds its own copies, so it does not depend on this
    // function's arguments still existing when it is called.
    openFullPage([patient, injection, onClosed] { return new VaccineInjectionPage(patient, injection, onClosed); },
                 context);
}
