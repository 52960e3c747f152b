#include "consultations/page/ConsultationPage.h"

#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/dictation/DictationButton.h"
#include "consultations/page/ConsultationForm.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/tracking/TrackingDataCard.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QStackedWidget>

namespace {

ConsultationState &pageState()
{
    return RootStates::get<ConsultationState>();
}

QString saveLabel(int windowWidth)
{
    return windowWidth >= 750 ? QStringLiteral("Valider la consultation") : QStringLiteral("Valider");
}

// The consultation's documents as they would be sent: a document added,
// removed or edited in the care plan changes it, the tiles that show them
// are no fields to compare.
std::string documentsOf(const Consultation &consultation)
{
    const OrderedJson all = consultation.toJson();
    OrderedJson documents = OrderedJson::object();
    for (const char *key : {"medicalPrescriptions", "biologicalPrescriptions", "imagingPrescriptions",
                            "paramedicalPrescriptions", "medicalLetters", "externalDocuments", "dentalCares"})
        if (all.contains(key))
            documents[key] = all[key];
    return documents.dump();
}

} // namespace

QCoro::Task<bool> settleKeptDictations(QWidget *page)
{
    QPointer<QWidget> guard(page);
    const QList<DictationButton *> keeping = DictationButton::keepingIn(page);
    if (keeping.isEmpty())
        co_return true;
    QList<QPointer<DictationButton>> buttons;
    for (DictationButton *button : keeping)
        buttons.append(button);
    ChoiceTexts texts;
    texts.name = QStringLiteral("keptDictationQuestion");
    texts.title = QStringLiteral("Dictée non transcrite");
    texts.text = QStringLiteral("Cette consultation garde une dictée qui n'a pas été transcrite. Vous pouvez la "
                                "renvoyer maintenant, la garder pour la prochaine consultation de ce patient ou la "
                                "supprimer.");
    texts.choices = {{QStringLiteral("discardDictationButton"), QStringLiteral("Supprimer")},
                     {QStringLiteral("keepDictationButton"), QStringLiteral("Garder pour plus tard")},
                     {QStringLiteral("resendDictationChoice"), QStringLiteral("Renvoyer la dictée")}};
    int chosen = -1;
    try {
        chosen = co_await askChoice(page, texts);
    } catch (...) {
        chosen = -1;
    }
    if (!guard)
        co_return false;
    switch (chosen) {
    case 0:
        for (const QPointer<DictationButton> &button : buttons)
            if (button)
                button->discardKept();
        co_return true;
    case 1:
        // Put aside already: the patient's next consultation, and the next
        // sign-in, offer it again; nothing more is asked about it here.
        for (const QPointer<DictationButton> &button : buttons)
            if (button)
                unsavedtyping::release(button);
        co_return true;
    case 2:
        // Sent again, its text lands in the consultation, which stays open.
        for (const QPointer<DictationButton> &button : buttons)
            if (button)
                button->resendKept();
        co_return false;
    default:
        co_return false;
    }
}

QCoro::Task<> askToCloseConsultation(QWidget *context, std::function<void()> onClose)
{
    QPointer<QWidget> guard(context);
    if (!co_await settleKeptDictations(context) || !guard)
        co_return;
    // The one question about what was typed, and none when nothing was; a
    // save closes the consultation itself.
    const unsavedtyping::Choice choice = co_await unsavedtyping::settle(context, context);
    if (!guard || choice != unsavedtyping::Choice::leave)
        co_return;
    pageState().reset();
    if (onClose)
        onClose();
}

ConsultationActions::ConsultationActions(ConsultationPtr consultation, std::function<void()> onClose, QObject *parent)
    : QObject(parent), m_consultation(std::move(consultation)), m_onClose(std::move(onClose))
{
    m_cancel = new CancelEntryButton([this] { (void)cancel(); });
    m_cancel->setObjectName(QStringLiteral("cancelConsultationButton"));
    m_save = new LoadingButton(saveLabel(0), [this] { return save(); });
    m_save->setObjectName(QStringLiteral("saveConsultationButton"));
    connect(&pageState(), &StateHolder::changed, this, &ConsultationActions::refresh);
}

void ConsultationActions::attach(QWidget *page)
{
    m_page = page;
    if (page && !unsavedtyping::isDeclared(page)) {
        // What was typed in the observations, and the documents as they
        // differ from those the consultation was opened with (a reopened
        // consultation has some already), are the consultation's typing.
        unsavedtyping::Options typing;
        typing.what = QStringLiteral("la consultation");
        typing.hasTyping = [consultation = m_consultation, opened = documentsOf(*m_consultation)] {
            return documentsOf(*consultation) != opened;
        };
        typing.save = [this] { return saveNow(); };
        unsavedtyping::declare(page, std::move(typing));
    }
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = page ? page->window() : nullptr;
    if (m_window)
        m_window->installEventFilter(this);
    refresh();
}

QList<QWidget *> ConsultationActions::widgets() const
{
    return {m_cancel, m_save};
}

bool ConsultationActions::shown() const
{
    return !pageState().targets(m_consultation) || pageState().sidePanel.isCarePlan();
}

bool ConsultationActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        refresh();
    return QObject::eventFilter(watched, event);
}

void ConsultationActions::refresh()
{
    // The page may have been put in a window since it was made.
    if (m_page && m_page->window() != m_window)
        attach(m_page);
    const bool visible = shown();
    m_cancel->setVisible(visible);
    m_save->setVisible(visible);
    m_save->setLabel(saveLabel(m_window ? m_window->width() : 0));
}

QCoro::Task<> ConsultationActions::cancel()
{
    QPointer<ConsultationActions> self(this);
    const bool closes = co_await settleKeptDictations(m_page);
    if (!self)
        co_return;
    if (!closes) {
        // It stays open: what was typed in it is asked about again.
        if (auto *typing = unsavedtyping::of(m_page))
            typing->reopen();
        co_return;
    }
    pageState().retarget(m_consultation);
    pageState().reset();
    if (m_onClose)
        m_onClose();
}

QCoro::Task<> ConsultationActions::save()
{
    QPointer<ConsultationActions> self(this);
    // A kept dictation is asked about before the consultation goes, as
    // closing it does: sent again, the consultation stays open for its text.
    const bool goes = co_await settleKeptDictations(m_page);
    if (!self || !goes)
        co_return;
    co_await saveNow();
}

QCoro::Task<bool> ConsultationActions::saveNow()
{
    QPointer<ConsultationActions> self(this);
    ConsultationPtr consultation = m_consultation;
    pageState().retarget(consultation);
    const ApiResult<int> result = co_await pageState().save();
    if (!self)
        co_return result.succeeded;
    if (result.succeeded) {
        // Saved: leaving the page now drops nothing.
        if (auto *typing = unsavedtyping::of(m_page))
            typing->release();
        // A consultation found on the back-end rather than sent again says so.
        if (!result.messages.isEmpty() && m_page)
            showToast(m_page, NotificationVelmorType::success, QStringLiteral("Consultation enregistrée"),
                      result.joinedMessages());
        pageState().reset();
        if (m_onClose)
            m_onClose();
        co_return true;
    }
    // Everything typed stays on the page.
    if (m_page)
        showToast(m_page, NotificationVelmorType::error,
                  result.unanswered ? QStringLiteral("La consultation a peut-être déjà été enregistrée")
                                    : QStringLiteral("Erreur lors de l'enregistrement de la consultation"),
                  result.joinedMessages());
    co_return false;
}

ConsultationBody::ConsultationBody(ConsultationPtr consultation, QWidget *parent)
    : QWidget(parent), m_consultation(std::move(consultation))
{
    setObjectName(QStringLiteral("consultationBody"));
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_columns->setContentsMargins(16, 16, 16, 16);
    m_columns->setSpacing(16);
    m_form = new ConsultationForm(m_consultation, this);
    m_columns->addWidget(m_form, 1, Qt::AlignTop);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("consultationSide"));
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(12);
    m_side = new QStackedWidget(right);
    m_side->setObjectName(QStringLiteral("consultationSidePanel"));
    m_carePlan = new CarePlanPanel(m_consultation, m_side);
    m_side->addWidget(m_carePlan);
    rightColumn->addWidget(m_side);
    m_trackingPlace = new QWidget(right);
    m_trackingPlace->setObjectName(QStringLiteral("trackingDataCardPlace"));
    auto *tracking = new QVBoxLayout(m_trackingPlace);
    tracking->setContentsMargins(0, 0, 0, 0);
    tracking->addWidget(new TrackingDataCard(m_consultation->patientId, m_consultation->trackingDataValues,
                                             m_trackingPlace));
    rightColumn->addWidget(m_trackingPlace);
    rightColumn->addStretch(1);
    m_columns->addWidget(right, 1);
    connect(&pageState(), &StateHolder::changed, this, &ConsultationBody::refresh);
    refresh();
}

void ConsultationBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool stacked = event->size().width() < 600;
    if (stacked != m_stacked) {
        m_stacked = stacked;
        m_columns->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
}

void ConsultationBody::refresh()
{
    const ConsultationState &s = pageState();
    // Another page's editor is not this page's business.
    const bool mine = s.targets(m_consultation);
    const quint64 wanted = mine ? s.sidePanel.serial : 0;
    if (wanted == m_editorSerial)
        return;
    if (m_editor) {
        m_side->removeWidget(m_editor);
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_editorSerial = wanted;
    if (wanted != 0 && s.sidePanel.build) {
        m_editor = s.sidePanel.build();
        if (m_editor) {
            m_side->addWidget(m_editor);
            m_side->setCurrentWidget(m_editor);
        }
    } else {
        m_side->setCurrentWidget(m_carePlan);
    }
    fadeIn();
}

void ConsultationBody::fadeIn()
{
    // The panel that comes in fades over half a second.
    auto *effect = new QGraphicsOpacityEffect(m_side);
    m_side->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(500);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<QStackedWidget> side(m_side);
    connect(animation, &QPropertyAnimation::finished, m_side, [side] {
        if (side)
            side->setGraphicsEffect(nullptr);
    });
    animation->start();
}

ConsultationPage::ConsultationPage(ConsultationPtr consultation, std::function<void()> onClose, QWidget *parent)
    : ConsultationPage(consultation, onClose, new ConsultationBody(consultation),
                       new ConsultationActions(consultation, onClose), parent)
{
}

ConsultationPage::ConsultationPage(ConsultationPtr consultation, std::function<void()> onClose,
                                   ConsultationBody *body, ConsultationActions *actions, QWidget *parent)
    : PatientRecordFrame(Params{{QStringLiteral("Patient"), consultation->title}, body, actions->widgets(),
                                [this, onClose] { (void)askToCloseConsultation(this, onClose); }, {}},
                         parent)
    , m_consultation(std::move(consultation))
    , m_body(body)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("consultationPage"));
    pageState().setConsultation(m_consultation);
    m_actions->setParent(this);
    m_actions->attach(this);
}

void ConsultationPage::showEvent(QShowEvent *event)
{
    PatientRecordFrame::showEvent(event);
    // Shown again ("Reprendre la consultation"): the holder works on this one.
    pageState().retarget(m_consultation);
    m_actions->attach(this);
}

InProgressConsultation::InProgressConsultation(ConsultationPtr consultation, std::function<void()> onClose,
                                               QWidget *parent)
    : ConsultationPage(std::move(consultation), std::move(onClose), parent)
{
    // The record's tests and menus know the panel by this name.
    setObjectName(QStringLiteral("consultationPanel"));
}
