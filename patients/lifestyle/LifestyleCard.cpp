/*
 * Edits a patient's lifestyle and occupation, as a card and as a dialog around that card. The
 * inputs write into a working copy, while a second copy holds what was last shown from the record
 * or saved to it. followRecord() uses the second copy to tell a real change of the record from
 * other notifications, and refills the inputs through showValues(). Saving sends the working copy
 * to the shared record state and waits for the answer, during which the widgets may be destroyed,
 * so both save methods check for that before touching members.
 */
#include "patients/lifestyle/LifestyleCard.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shows `text` even when it equals the field's last initial value.
void showLifestyleText(LabeledTextField *field, const QString &text)
{
    if (field->text() == text)
        return;
    // The added character makes the first value differ from the wanted text, so the second call is
    // a change for the field and is shown.
    field->setInitialValue(text + QLatin1Char('\x01'));
    field->setInitialValue(text);
}

QLabel *lifestyleBoldLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

LabeledTextField *lifestyleField(const QString &label, const QString &objectName, std::function<void(const QString &)> onChanged,
                                 QWidget *parent, int minLines = 0)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.required = false;
    params.onChanged = std::move(onChanged);
    // With 3 lines asked for, the field can grow to 7; with 0 the default line settings stay.
    if (minLines > 0) {
        params.minLines = minLines;
        params.maxLines = minLines + 4;
    }
    auto *field = new LabeledTextField(params, parent);
    field->setObjectName(objectName);
    return field;
}

QList<DropdownItem> bloodTypeItems()
{
    QList<DropdownItem> items;
    // The item's value is the enum's index, which the dropdown's callback casts back to BloodType.
    for (int i = 0; i < enums::count<BloodType>(); ++i)
        items.append({i, bloodTypeLabel(BloodType(i))});
    return items;
}

} // namespace

LifestyleCard::LifestyleCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("lifestyleCard"));
    setStyleSheet(QStringLiteral("#lifestyleCard { background: white; border: 1px solid #DCE8F2; border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(lifestyleBoldLabel(QStringLiteral("Mode de vie"), 18, this));

    // One yes/no row with its consumption text.
    auto yesNoRow = [this, layout](const QString &title, QRadioButton *&yes, QRadioButton *&no, LabeledTextField *&field,
                                   const QString &fieldName, std::function<void(bool)> setFlag,
                                   std::function<void(const QString &)> setText) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(lifestyleBoldLabel(title, 14, this));
        yes = new QRadioButton(QStringLiteral("Oui"), this);
        no = new QRadioButton(QStringLiteral("Non"), this);
        // Radio buttons with the same parent exclude each other by default. A group per row keeps
        // the alcohol answer from clearing the tobacco one.
        auto *group = new QButtonGroup(this);
        group->addButton(yes);
        group->addButton(no);
        // A change of answer fires toggled on both buttons, off for one and on for the other; just
        // the one switched on may write the flag.
        connect(yes, &QRadioButton::toggled, this, [setFlag](bool on) {
            if (on)
                setFlag(true);
        });
        connect(no, &QRadioButton::toggled, this, [setFlag](bool on) {
            if (on)
                setFlag(false);
        });
        row->addWidget(yes);
        row->addWidget(no);
        row->addSpacing(30);
        field = lifestyleField(QStringLiteral("Consommation"), fieldName, std::move(setText), this);
        row->addWidget(field, 1);
        layout->addLayout(row);
    };
    yesNoRow(QStringLiteral("Alcool\u00a0: "), m_alcoholYes, m_alcoholNo, m_alcohol, QStringLiteral("alcoholConsumption"),
             [this](bool on) { m_lifestyle.isAlcoholic = on; },
             [this](const QString &text) { m_lifestyle.alcoholConsumption = text; });
    yesNoRow(QStringLiteral("Tabac\u00a0: "), m_smokerYes, m_smokerNo, m_tobacco, QStringLiteral("tobaccoConsumption"),
             [this](bool on) { m_lifestyle.isSmoker = on; },
             [this](const QString &text) { m_lifestyle.tobaccoConsumption = text; });

    // The starting index comes from the still default lifestyle; showValues() below sets the
    // patient's own.
    m_bloodType = new AppDropdown(QStringLiteral("Groupe sanguin"), bloodTypeItems(), enums::index(m_lifestyle.bloodType),
                                  [this](const QVariant &value) { m_lifestyle.bloodType = BloodType(value.toInt()); },
                                  this);
    m_bloodType->setObjectName(QStringLiteral("bloodTypeDropdown"));
    layout->addWidget(m_bloodType);

    m_occupationField = lifestyleField(QStringLiteral("Profession"), QStringLiteral("occupation"),
                                       [this](const QString &text) { m_occupation = text; }, this);
    m_risk = lifestyleField(QStringLiteral("Risque professionnel"), QStringLiteral("occupationRisk"),
                            [this](const QString &text) { m_lifestyle.occupationRisk = text; }, this);
    m_activity = lifestyleField(QStringLiteral("Activité physique"), QStringLiteral("physicalActivity"),
                                [this](const QString &text) { m_lifestyle.physicalActivity = text; }, this);
    m_lifeStyle = lifestyleField(QStringLiteral("Style de vie"), QStringLiteral("lifeStyle"),
                                 [this](const QString &text) { m_lifestyle.lifeStyle = text; }, this);
    m_note = lifestyleField(QStringLiteral("Note"), QStringLiteral("lifestyleNote"),
                            [this](const QString &text) { m_lifestyle.note = text; }, this, 3);
    for (LabeledTextField *field : {m_occupationField, m_risk, m_activity, m_lifeStyle, m_note})
        layout->addWidget(field);

    // This must come after all the inputs are built, since it disables each of them.
    m_readOnly = signedInAsSecretary();
    if (m_readOnly) {
        for (QWidget *input : std::initializer_list<QWidget *>{m_alcoholYes, m_alcoholNo, m_smokerYes, m_smokerNo,
                                                              m_bloodType, m_alcohol, m_tobacco, m_occupationField,
                                                              m_risk, m_activity, m_lifeStyle, m_note})
            input->setEnabled(false);
    }

    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // The patient and values are stored before the connection is made, so the first notification
    // already has something to compare with.
    m_patientId = state.patient.id;
    showValues(state.patient.lifestyle, state.patient.occupation);
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &LifestyleCard::followRecord);
}

void LifestyleCard::showValues(const Lifestyle &lifestyle, const QString &occupation)
{
    // The shown copies are the baseline that later changes of the record are compared with.
    m_shownLifestyle = lifestyle;
    m_shownOccupation = occupation;
    m_lifestyle = lifestyle;
    m_occupation = occupation;
    (lifestyle.isAlcoholic ? m_alcoholYes : m_alcoholNo)->setChecked(true);
    (lifestyle.isSmoker ? m_smokerYes : m_smokerNo)->setChecked(true);
    m_bloodType->setValue(enums::index(lifestyle.bloodType));
    showLifestyleText(m_alcohol, lifestyle.alcoholConsumption);
    showLifestyleText(m_tobacco, lifestyle.tobaccoConsumption);
    showLifestyleText(m_occupationField, occupation);
    showLifestyleText(m_risk, lifestyle.occupationRisk);
    showLifestyleText(m_activity, lifestyle.physicalActivity);
    showLifestyleText(m_lifeStyle, lifestyle.lifeStyle);
    showLifestyleText(m_note, lifestyle.note);
    // Showing is not typing: the copy is what the record holds.
    m_lifestyle = lifestyle;
    m_occupation = occupation;
}

void LifestyleCard::followRecord()
{
    // Runs on every change of the record state, including those that do not concern this card.
    // Equal values for the same patient are ignored; another patient's values are shown whatever
    // has been typed.
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const bool otherPatient = state.patient.id != m_patientId;
    const bool recordChanged = state.patient.lifestyle != m_shownLifestyle || state.patient.occupation != m_shownOccupation;
    if (!otherPatient && !recordChanged)
        return;
    // What the user is typing is never replaced, unless the record is another patient's.
    if (!otherPatient && isEdited())
        return;
    m_patientId = state.patient.id;
    showValues(state.patient.lifestyle, state.patient.occupation);
}

QCoro::Task<bool> LifestyleCard::save(QWidget *context, QWidget *savedContext)
{
    // The card and the widgets that carry the messages can be deleted while the request runs;
    // these pointers then become null.
    QPointer<LifestyleCard> self(this);
    QPointer<QWidget> toastContext(context ? context : this);
    QPointer<QWidget> savedToastContext(savedContext ? savedContext : toastContext.data());
    // Copies are sent, so typing during the request changes neither what is saved nor what is
    // noted as saved afterwards.
    const Lifestyle lifestyle = m_lifestyle;
    const QString occupation = m_occupation;
    const PatientRecordState::LifestyleSave outcome =
        co_await RootStates::get<PatientRecordState>().updateLifestyle(lifestyle, occupation);
    // The card is gone, so no member may be touched and no message is shown, but the caller still
    // learns the result.
    if (!self)
        co_return outcome.succeeded();
    if (!outcome.lifestyle.succeeded) {
        if (toastContext)
            showToast(toastContext, NotificationVelmorType::error, lifestyleFailure,
                      outcome.lifestyle.messages.join(QLatin1Char('\n')));
        co_return false;
    }
    // The saved values are the record's now; the card shows them as its own.
    m_shownLifestyle = lifestyle;
    // The two parts can fail separately. Here the lifestyle is already noted as saved while the
    // occupation keeps its old baseline. An outcome without an occupation part does not count as a
    // failure.
    if (outcome.occupation && !outcome.occupation->succeeded) {
        if (toastContext)
            showToast(toastContext, NotificationVelmorType::error, occupationFailure,
                      outcome.occupation->messages.join(QLatin1Char('\n')));
        co_return false;
    }
    m_shownOccupation = occupation;
    if (savedToastContext)
        showToast(savedToastContext, NotificationVelmorType::success, savedTitle, savedMessage);
    co_return true;
}

// Builds the card inside a scroll area, with the buttons in a row below it. The dialog deletes
// itself when closed, so pointers to it must not be kept past that.
LifestyleDialog::LifestyleDialog(QWidget *window) : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("lifestyleDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mode de vie"));
    setModal(true);
    setStyleSheet(QStringLiteral("#lifestyleDialog { background: #F4F8FC; border: 1px solid #D5E1EC; border-radius: 14px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    // The card scrolls when the window is too short for it; the buttons
    // stay in view.
    auto *body = new contentfit::ContentScrollArea(this);
    body->setObjectName(QStringLiteral("lifestyleBody"));
    body->viewport()->setAutoFillBackground(false);
    m_card = new LifestyleCard(body);
    body->setWidget(m_card);
    layout->addWidget(body, 1);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    auto *cancel = new CancelEntryButton([this] { done(Rejected); }, this);
    m_cancel = cancel;
    actions->addWidget(cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("saveLifestyleButton"));
    actions->addWidget(m_save);
    // A read-only card has nothing to save, which leaves the cancel button alone in the row.
    m_save->setVisible(!m_card->isReadOnly());
    layout->addLayout(actions);
    if (window) {
        // Half the window's width, but at least 460: a window of 1200 gives 600 and one of 800
        // gives 460.
        setFixedWidth(qMax(460, window->width() / 2));
        contentfit::growWithContent(this, window);
    }
    unsavedtyping::declare(this, {QStringLiteral("le mode de vie")});
}

LifestyleDialog *LifestyleDialog::open(QWidget *context)
{
    auto *dialog = new LifestyleDialog(context ? context->window() : nullptr);
    // The static open() hides the one inherited from QDialog, so the base class must be named. The
    // call returns at once and does not wait for the dialog to close.
    dialog->QDialog::open();
    return dialog;
}

void LifestyleDialog::reject()
{
    // Escape arrives here and is passed on as a click, so it goes through the same steps as the
    // cancel button. While a save is running it does nothing. The button's callback calls done(),
    // not reject(), so this does not loop.
    if (!m_save->isBusy())
        static_cast<CancelEntryButton *>(m_cancel)->click();
}

QCoro::Task<> LifestyleDialog::save()
{
    QPointer<LifestyleDialog> self(this);
    // Failures are shown on the dialog, which stays open with what was typed. Success is shown on
    // the parent, because the dialog closes right after; without a parent the card falls back to
    // the dialog.
    const bool saved = co_await m_card->save(this, parentWidget());
    // The dialog may have been deleted during the wait, so it is checked before done() is called.
    if (self && saved)
        done(Accepted);
}
