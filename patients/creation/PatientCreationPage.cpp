/*
 * Shows the entry page for a new patient and sends what was typed. Opening it resets the shared
 * `PatientCreationState`, and the form then edits the patient held in that state directly, so
 * `create()` needs no copying back from the widgets. Pressing the button validates the form,
 * awaits the state's own `create()`, then either leaves for another path or stays with an error
 * toast. Meanwhile the state's change signal shows or hides a dark layer over the whole page.
 */
#include "patients/creation/PatientCreationPage.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/creation/PatientCreationState.h"
#include "patients/creation/PatientIdentityForm.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

PatientCreationPage::PatientCreationPage(const QString &initialText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientCreationPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, theme::pageBackground);
    setPalette(background);

    PatientCreationState &state = RootStates::get<PatientCreationState>();
    // Must come before the form is built: the form reads its first values from `state.patient`
    // while it is constructed.
    state.startNew(initialText);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("creationScroll"));
    // The form scrolls to whichever field Tab reaches: the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("creationContent"));
    content->setStyleSheet(QStringLiteral("#creationContent { background: %1; }").arg(theme::pageBackground.name()));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 24, 24, 24);
    // The form keeps this address, not a copy, so its edits land in the very patient that the
    // state sends.
    m_form = new PatientIdentityForm(QStringLiteral("Création d'un patient"), &state.patient, content);
    contentLayout->addWidget(m_form);
    contentLayout->addStretch();
    scroll->setWidget(content);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(24, 8, 24, 20);
    actions->setSpacing(12);
    actions->addStretch();
    auto *cancel = new CancelEntryButton([this] { goToPath(this, QStringLiteral("/patients")); }, this);
    actions->addWidget(cancel);
    m_create = new LoadingButton(QStringLiteral("Créer le patient"), [this] { return create(); }, this);
    m_create->setObjectName(QStringLiteral("createPatientButton"));
    actions->addWidget(m_create);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addLayout(actions);

    // The layer belongs to no layout, so that it can cover the form and the buttons together. Its
    // size is therefore set by hand, in `resizeEvent` and again in `updateLayer`.
    m_layer = new QWidget(this);
    m_layer->setObjectName(QStringLiteral("creationLoadingLayer"));
    m_layer->setAttribute(Qt::WA_StyledBackground);
    m_layer->setStyleSheet(QStringLiteral("#creationLoadingLayer { background: rgba(0, 0, 0, 128); }"));
    auto *layerLayout = new QVBoxLayout(m_layer);
    layerLayout->addWidget(new BusyIndicator(44, Qt::white, m_layer), 0, Qt::AlignCenter);
    m_layer->hide();
    // Connected once the layer exists, because `updateLayer` uses it without a null check.
    connect(&state, &StateHolder::changed, this, &PatientCreationPage::updateLayer);
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le nouveau patient");
    unsavedtyping::declare(this, std::move(typing));
}

void PatientCreationPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
}

void PatientCreationPage::updateLayer()
{
    const bool loading = RootStates::get<PatientCreationState>().isLoading();
    m_layer->setGeometry(rect());
    m_layer->setVisible(loading);
    if (loading)
        m_layer->raise();
}

QCoro::Task<> PatientCreationPage::create()
{
    if (!m_form->validate())
        co_return;
    // The page can be destroyed while the request is under way, for instance when the user
    // navigates elsewhere. The guarded pointer then reads null, and the coroutine ends before
    // touching any member.
    QPointer<PatientCreationPage> self(this);
    const ApiResult<int> result = co_await RootStates::get<PatientCreationState>().create();
    if (!self)
        co_return;
    // On failure the page stays open and its typing stays declared as unsaved, so the same entry
    // can be sent again.
    if (!result.succeeded) {
        // No answer is no refusal: the patient may exist already, and the
        // next press looks for it before sending anything.
        showToast(this, NotificationVelmorType::error,
                  result.unanswered ? patientreadback::wording().uncertainTitle
                                    : QStringLiteral("Une erreur est survenue lors de l'enregistrement du patient"),
                  result.messages.join(QStringLiteral(", ")));
        co_return;
    }
    // Saved: what it held goes with the page.
    unsavedtyping::release(this);
    // This toast is given to the window, not to the page as the error toast is, because the page
    // is about to be left.
    if (result.messages.contains(patientreadback::wording().adopted))
        showToast(window(), NotificationVelmorType::success, QStringLiteral("Patient enregistré"),
                  patientreadback::wording().adopted);
    // Without an id there is no record to open: back to the list.
    if (!result.data) {
        goToPath(this, QStringLiteral("/patients"));
        co_return;
    }
    // A new id of 57 opens "/patient/57/details".
    goToPath(this, QStringLiteral("/patient/%1/details").arg(*result.data));
}
