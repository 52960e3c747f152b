/*
 * Builds the identity card and keeps its widgets and one `Patient` in step, in both directions.
 * Each edit is written straight into the patient, then announced through the shared
 * `PatientIdentityFormState`, whose change signal leads back to `refresh()`, which shows the
 * stored values again. The sex radios go through that state's `setGender` instead, which may also
 * clear the maiden name. The form and the state must point at the same patient, so both pointers
 * are changed together.
 */
#include "patients/creation/PatientIdentityForm.h"

#include "frame/core/Clock.h"

#include "frame/state/RootStates.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "patients/creation/BirthplacePicker.h"
#include "patients/creation/PatientIdentityFormState.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Fields go two by two on a wide card, one by one on a narrow one.
constexpr int columns = 2;

} // namespace

// `patient` must not be null here, since `build` reads it at once. The form does not own it: it
// must stay alive as long as the form uses it, or until `setPatient` names another.
PatientIdentityForm::PatientIdentityForm(const QString &title, Patient *patient, QWidget *parent)
    : QWidget(parent)
    , m_patient(patient)
{
    setObjectName(QStringLiteral("patientIdentityForm"));
    RootStates::get<PatientIdentityFormState>().setPatient(m_patient);
    build(title);
    // Connected after `build`, because `refresh` uses all the fields without checking that they
    // exist.
    connect(&RootStates::get<PatientIdentityFormState>(), &StateHolder::changed, this, &PatientIdentityForm::refresh);
}

LabeledTextField *PatientIdentityForm::field(const QString &objectName) const
{
    // Searches the children by the object name given in `addField`; null when no text field bears
    // that name. The birthplace is not found this way, being a `BirthplacePicker`.
    return findChild<LabeledTextField *>(objectName);
}

void PatientIdentityForm::build(const QString &title)
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("identityCard"));
    card->setStyleSheet(QStringLiteral("#identityCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(theme::divider.name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);
    auto *heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("identityFormTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    layout->addWidget(heading);

    auto *sexBox = new QFrame(card);
    sexBox->setObjectName(QStringLiteral("sexBox"));
    sexBox->setStyleSheet(QStringLiteral("#sexBox { border: 1px solid %1; border-radius: 8px; }").arg(theme::divider.name()));
    auto *sexLayout = new QVBoxLayout(sexBox);
    sexLayout->setContentsMargins(16, 10, 16, 10);
    sexLayout->setSpacing(6);
    auto *sexTitle = new QLabel(QStringLiteral("Sexe"), sexBox);
    sexTitle->setStyleSheet(QStringLiteral("font-size: 16px; border: none;"));
    sexLayout->addWidget(sexTitle);
    auto *radios = new QHBoxLayout;
    radios->setSpacing(32);
    m_female = new QRadioButton(QStringLiteral("Femme"), sexBox);
    m_female->setObjectName(QStringLiteral("femaleRadio"));
    m_male = new QRadioButton(QStringLiteral("Homme"), sexBox);
    m_male->setObjectName(QStringLiteral("maleRadio"));
    m_group = new QButtonGroup(this);
    m_group->addButton(m_female);
    m_group->addButton(m_male);
    radios->addWidget(m_female);
    radios->addWidget(m_male);
    radios->addStretch();
    sexLayout->addLayout(radios);
    layout->addWidget(sexBox);
    // `toggled` fires for the radio switched off as well as the one switched on, hence the test on
    // `on`. The test on the gender avoids announcing a choice the patient already has.
    connect(m_female, &QRadioButton::toggled, this, [this](bool on) {
        if (on && m_patient && m_patient->gender != Gender::female)
            RootStates::get<PatientIdentityFormState>().setGender(Gender::female);
    });
    connect(m_male, &QRadioButton::toggled, this, [this](bool on) {
        if (on && m_patient && m_patient->gender != Gender::male)
            RootStates::get<PatientIdentityFormState>().setGender(Gender::male);
    });

    // The grid joins the card's layout before any field is made, so that fields created without a
    // parent become children of the card when added to it.
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(12);
    layout->addLayout(m_grid);

    // This reference serves for the initial values alone. The callbacks below go through
    // `m_patient` instead, so that after `setPatient` they write into the new patient and not the
    // first one.
    Patient &p = *m_patient;
    // The stored name is in capitals whatever was typed: "el fassi" is kept as "EL FASSI", and the
    // next `refresh` hands that form to the field.
    m_lastName = addField(QStringLiteral("lastNameField"), MessageCatalogue::name(), p.lastName, true,
                          MessageCatalogue::errorPatientNameIsEmpty(), [this](const QString &text) {
                              m_patient->lastName = text.toUpper();
                              edited();
                          });
    m_firstName = addField(QStringLiteral("firstNameField"), MessageCatalogue::firstname(), p.firstName, true,
                           QStringLiteral("Veuillez saisir le prénom du patient"), [this](const QString &text) {
                               m_patient->firstName = capitalizeName(text);
                               edited();
                           }, true);
    m_birthday = addField(QStringLiteral("birthdayField"), QStringLiteral("Date de naissance"), p.birthday, true,
                          QStringLiteral("Veuillez saisir la date de naissance du patient"),
                          [this](const QString &text) {
                              m_patient->birthday = text;
                              edited();
                          }, false, true);
    // Called for a picked country, not for text being typed, so the patient keeps its previous
    // country until a real choice is made.
    m_birthplace = new BirthplacePicker(p.bornCountry, [this](const Country &country) {
        m_patient->bornCountry = country;
        m_patient->bornCountryId = country.id;
        edited();
    });
    // Row 1, column 1 is position 3 in a two-column grid, the number left out of the table in
    // `addField`.
    m_grid->addWidget(m_birthplace, 1, 1);
    m_identityNumber = addField(QStringLiteral("identityNumberField"), QStringLiteral("Numéro d'identité (CIN)"),
                                p.identityNumber, false, {}, [this](const QString &text) {
                                    m_patient->identityNumber = text;
                                    edited();
                                }, true);
    // Made here, between its two neighbours, it gets its Tab place from the order of creation. The
    // address does not exist yet, so the reordering inside is skipped this first time.
    makeMaidenNameField();
    m_address = addField(QStringLiteral("addressField"), QStringLiteral("Adresse"), p.address, false, {},
                         [this](const QString &text) {
                             m_patient->address = text;
                             edited();
                         });
    m_phone = addField(QStringLiteral("phoneField"), QStringLiteral("Téléphone"), p.phone, false, {},
                       [this](const QString &text) {
                           m_patient->phone = text;
                           edited();
                       });
    m_email = addField(QStringLiteral("emailField"), QStringLiteral("E-mail"), p.email, false, {},
                       [this](const QString &text) {
                           m_patient->email = text;
                           edited();
                       });
    m_occupation = addField(QStringLiteral("occupationField"), QStringLiteral("Profession"), p.occupation, false, {},
                            [this](const QString &text) {
                                m_patient->occupation = text;
                                edited();
                            });
    // Sets the radios, which nothing above has checked, from the patient's gender.
    refresh();
}

LabeledTextField *PatientIdentityForm::addField(const QString &name, const QString &label, const QString &value,
                                                bool required, const QString &requiredMessage,
                                                std::function<void(const QString &)> onChanged, bool words,
                                                bool date, bool readOnly)
{
    LabeledTextFieldParams params;
    params.initialValue = value;
    params.label = label;
    params.required = required;
    // With no message given, the parameter keeps its own default.
    if (!requiredMessage.isEmpty())
        params.requiredMessage = requiredMessage;
    params.onChanged = std::move(onChanged);
    params.capitalization = words ? Capitalization::Words : Capitalization::None;
    params.keyboardType = date ? FieldKind::Date : FieldKind::Text;
    params.readOnly = readOnly;
    if (date) {
        // Nobody is born tomorrow: a birth date in the future is refused where it is typed.
        params.lastDate = appClock().today();
        params.outOfRangeMessage = QStringLiteral("La date de naissance ne peut pas être dans le futur");
    }
    // Each field says what is wrong as soon as the user has typed in it.
    params.validatesOnInteraction = true;
    auto *field = new LabeledTextField(params);
    field->setObjectName(name);
    // Grid position follows the order of the form: two fields a row, the
    // birthplace picker taking the fourth place.
    static const QHash<QString, int> order = {
        {QStringLiteral("lastNameField"), 0},    {QStringLiteral("firstNameField"), 1},
        {QStringLiteral("birthdayField"), 2},    {QStringLiteral("identityNumberField"), 4},
        {QStringLiteral("maidenNameField"), 5},  {QStringLiteral("addressField"), 6},
        {QStringLiteral("phoneField"), 7},       {QStringLiteral("emailField"), 8},
        {QStringLiteral("occupationField"), 9}};
    // Position 6, the address, gives row 3, column 0; position 5, the maiden name, gives row 2,
    // column 1. A name absent from the table gets 0 and would land on the last name's cell, so a
    // new field needs an entry here.
    const int at = order.value(name);
    m_grid->addWidget(field, at / columns, at % columns);
    return field;
}

void PatientIdentityForm::makeMaidenNameField()
{
    // The field is made again only when it turns editable or read-only; at
    // that moment the focus is on the sex radio, not in this field.
    m_maidenReadOnly = m_patient->gender != Gender::female;
    // Deleting the widget also takes it out of the grid, freeing its cell for the new one. Typing
    // in this field never leads here, since that leaves the gender alone: the field is not
    // destroyed from within its own callback.
    if (m_maidenName)
        delete m_maidenName;
    m_maidenName = addField(QStringLiteral("maidenNameField"), QStringLiteral("Nom de jeune fille"),
                            m_patient->maidenName, false, {}, [this](const QString &text) {
                                m_patient->maidenName = text;
                                edited();
                            }, true, false, m_maidenReadOnly);
    // Made again, it would come last in the Tab order: it keeps its place
    // between the identity number and the address.
    if (m_identityNumber && m_address) {
        // Two links are needed: the first puts the new field after the identity number, the second
        // puts the address after the new field.
        QWidget::setTabOrder(m_identityNumber->editor(), m_maidenName->editor());
        QWidget::setTabOrder(m_maidenName->editor(), m_address->editor());
    }
}

void PatientIdentityForm::edited()
{
    // The form listens to this same state, so each edit also comes back to its own `refresh`.
    RootStates::get<PatientIdentityFormState>().notify();
}

void PatientIdentityForm::setPatient(Patient *patient)
{
    m_patient = patient;
    // The radios compare against `m_patient`, but `setGender` writes through the state's pointer.
    // Left on the old patient, the state would change the wrong one.
    RootStates::get<PatientIdentityFormState>().setPatient(patient);
    // With a null patient this returns at once and the widgets keep what they showed.
    refresh();
    // What was typed in the picker and never picked goes with the edits.
    if (m_patient)
        m_birthplace->resetTo(m_patient->bornCountry);
}

void PatientIdentityForm::refresh()
{
    if (!m_patient)
        return;
    const Patient &p = *m_patient;
    {
        // Without the blockers, checking a radio here would run its `toggled` handler while the
        // form is merely displaying values.
        const QSignalBlocker femaleBlock(m_female);
        const QSignalBlocker maleBlock(m_male);
        // Neither radio is on for a sex other than these two.
        m_group->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // both are set and restored afterwards.
        m_female->setChecked(p.gender == Gender::female);
        m_male->setChecked(p.gender == Gender::male);
        m_group->setExclusive(true);
    }
    m_lastName->setInitialValue(p.lastName);
    m_firstName->setInitialValue(p.firstName);
    m_birthday->setInitialValue(p.birthday);
    // Does nothing when the country is the one already shown. A half-typed country therefore
    // survives the refreshes caused by edits in other fields.
    m_birthplace->setCountry(p.bornCountry);
    m_identityNumber->setInitialValue(p.identityNumber);
    // Read-only is fixed when the field is made, so a change means a new field. Going from female
    // to male, the left side is true and `m_maidenReadOnly` false: the field is rebuilt read-only,
    // and empty since `setGender` cleared the name. Otherwise the existing field just gets the
    // value.
    if ((p.gender != Gender::female) != m_maidenReadOnly)
        makeMaidenNameField();
    else
        m_maidenName->setInitialValue(p.maidenName);
    m_address->setInitialValue(p.address);
    m_phone->setInitialValue(p.phone);
    m_email->setInitialValue(p.email);
    m_occupation->setInitialValue(p.occupation);
}

bool PatientIdentityForm::validate()
{
    // Both checks run before their results are combined. Written as one `&&` expression, a wrong
    // text field would keep the birthplace from showing its own message.
    const bool fields = LabeledTextField::validateAll(this);
    const bool birthplace = m_birthplace->validate();
    return fields && birthplace;
}
