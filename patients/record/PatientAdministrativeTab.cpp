/*
 * Shows the identity form over the working copy in PatientAdministrativeFormState and runs its
 * saving and cancelling. The form holds a pointer to that copy, so the constructor refreshes the
 * copy before building the form. While the state is loading, a placeholder covers the form and
 * cancelling is off. A cancel or a successful save gives the check for unsaved typing a new
 * starting point. The destructor unhooks the tab from the state, which can outlive it.
 */
#include "patients/record/PatientAdministrativeTab.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/Toast.h"
#include "patients/creation/PatientIdentityForm.h"
#include "patients/record/PatientAdministrativeFormState.h"
#include "patients/record/PatientRecordFrame.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Eight shimmering rows in a card while the save runs.
QWidget *placeholderCard()
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("administrativePlaceholder"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#administrativePlaceholder { background: white; border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    for (int i = 0; i < 8; ++i)
        layout->addWidget(skeletonBox(i % 2 ? 320 : 460, 18, card));
    layout->addStretch(1);
    return card;
}

} // namespace

PatientAdministrativeTab::PatientAdministrativeTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("administrativeTab"));
    auto &state = RootStates::get<PatientAdministrativeFormState>();
    // Each opening starts from a fresh copy of the record's patient.
    state.copyFromRecord();
    // From here on a successful save may reach the record; the destructor takes this back.
    state.setShownTab(this);

    m_body = new QStackedWidget;
    m_placeholder = placeholderCard();
    m_form = new PatientIdentityForm(QStringLiteral("Administrative"), &state.patient);
    m_body->addWidget(m_form);
    m_body->addWidget(m_placeholder);
    // The weak pointer makes validation answer false once the form is gone. The second function
    // stays empty, which the state's save allows for; the form already has the pointer to the
    // patient it edits.
    state.formKey = {[form = QPointer<PatientIdentityForm>(m_form)] { return form && form->validate(); }, {}};

    m_cancel = new CancelEntryButton([this] { discardEdits(); });
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); });
    m_save->setObjectName(QStringLiteral("administrativeSaveButton"));

    // The form keeps its natural height at the top of a tall window rather
    // than spreading its rows into empty bands.
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(m_body);
    columnLayout->addStretch(1);

    auto *frame = new PatientRecordFrame({{QStringLiteral("Patient"), QStringLiteral("Administrative")},
                                          column,
                                          {m_cancel, m_save},
                                          {},
                                          [] { RootStates::get<PatientAdministrativeFormState>().resetToBlank(); }},
                                         this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(&state, &StateHolder::changed, this, &PatientAdministrativeTab::refresh);
    // Run once by hand, because the signal reports only later changes and a save started from an
    // earlier tab may still be loading.
    refresh();
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("la fiche administrative");
    unsavedtyping::declare(this, std::move(typing));
}

PatientAdministrativeTab::~PatientAdministrativeTab()
{
    // Checked first so that a tab destroyed late does not ask for a state that no longer exists.
    if (RootStates::isCreated<PatientAdministrativeFormState>()) {
        auto &state = RootStates::get<PatientAdministrativeFormState>();
        // Takes effect only if this tab is still the one shown. A save still running then finishes
        // without writing to the record.
        state.clearShownTab(this);
        state.formKey = {};
    }
}

void PatientAdministrativeTab::refresh()
{
    const bool loading = RootStates::get<PatientAdministrativeFormState>().isLoading();
    // Switching pages keeps the form alive behind the placeholder, so what was typed is still
    // there after a refused save.
    m_body->setCurrentWidget(loading ? m_placeholder : static_cast<QWidget *>(m_form));
    m_cancel->setEnabled(!loading);
}

// The order matters: the copy is refreshed first, then the form is given it again. The pointer is
// the same as before, but the values behind it are new.
void PatientAdministrativeTab::discardEdits()
{
    auto &state = RootStates::get<PatientAdministrativeFormState>();
    // Replacing the copy during a save would pull the values from under it. The disabled button
    // covers the click, this check the other ways in.
    if (state.isLoading())
        return;
    state.copyFromRecord();
    m_form->setPatient(&state.patient);
    // copyFromRecord does not notify by itself.
    state.notify();
    unsavedtyping::rebase(this);
}

QCoro::Task<> PatientAdministrativeTab::save()
{
    QPointer<PatientAdministrativeTab> self(this);
    auto &state = RootStates::get<PatientAdministrativeFormState>();
    // A second save asked for while one is running is dropped without a message.
    if (state.isLoading())
        co_return;
    const ApiResult<bool> result = co_await state.save();
    // The tab may be closed during the request; there is then nothing left to update and no toast
    // is shown. The state has already decided by itself whether the record takes the values.
    if (!self)
        co_return;
    // Only after a success: after a refusal the typing still counts as unsaved.
    if (result.succeeded)
        unsavedtyping::rebase(this);
    if (result.succeeded)
        showToast(self, NotificationVelmorType::success, QStringLiteral("Le Patient a été enregistré avec succès"),
                  result.messages.join(QStringLiteral(", ")));
    else
        showToast(self, NotificationVelmorType::warning, QStringLiteral("Erreur lors de l'enregistrement du patient"),
                  result.messages.join(QStringLiteral(", ")));
}
