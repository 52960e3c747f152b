#include "consultations/page/ConsultationPage.h"

#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/dictation/DictationButton.h"
#include "consultations/page/ConsultationForm.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/tracking/TrackingDataCard.h"
#include "patients/tracking/TrackingValuesState.h"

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

// The measurements as the consultation would send them: those with a value,
// in list order.
QStringList measurementsOf(const TrackingDataValues &values)
{
    QStringList out;
    for (const TrackingDataValue &value : values)
        if (!value.value.isEmpty())
            out << (value.trackingData ? value.trackingData->description : QString::number(value.trackingDataId))
                       + QLatin1Char('=') + value.value;
    return out;
}

// Those of the tracking card while it works on this consultation's patient,
// else those the consultation kept when another one took the card.
QStringList measurementsNow(const ConsultationPtr &consultation)
{
    const auto &tracking = RootStates::get<TrackingValuesState>();
    const bool onCard = pageState().targets(consultation) && tracking.patientId == consultation->patientId;
    return measurementsOf(onCard ? tracking.values : consultation->trackingDataValues);
}

// Where the measurements started: the consultation's own, or for a new one
// what the back-end proposed for it (they are not the user's).
QStringList measurementsAtStart(const ConsultationPtr &consultation, const QStringList &opened)
{
    if (!opened.isEmpty() || consultation->id > 0)
        return opened;
    const auto &tracking = RootStates::get<TrackingValuesState>();
    if (tracking.patientId != consultation->patientId)
        return opened;
    return measurementsOf(tracking.proposed);
}

} // namespace

QCoro::Task<bool> settleKeptDictations(QWidget *page)
{
    QPointer<QWidget> guard(page);
    QList<QPointer<DictationButton>> buttons;
    for (DictationButton *button : DictationButton::keepingIn(page))
        // One the user already answered for (kept, or dropped with the
        // consultation's typing) is not asked about again.
        if (auto *declared = unsavedtyping::of(button); !declared || !declared->isReleased())
            buttons.append(button);
    if (buttons.isEmpty())
        co_return true;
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

namespace {

enum class Outcome { close, saved, stay };

// What the consultation holds besides its kept dictations, when something.
QList<QPointer<unsavedtyping::Editor>> typingBesideDictations(QWidget *page)
{
    QList<QPointer<unsavedtyping::Editor>> found;
    for (unsavedtyping::Editor *editor : unsavedtyping::unsavedWithin(page))
        if (!qobject_cast<DictationButton *>(editor->editor()))
            found.append(editor);
    return found;
}

// The one question of a consultation that holds typing and a dictation not
// transcribed: both are named, and each answer settles both. Saved, the
// dictation waits on its shelf for the patient's next consultation; left, it
// goes with the typing; sent again, the consultation stays open for its text.
QCoro::Task<Outcome> askAboutTypingAndDictation(QWidget *page, QList<QPointer<unsavedtyping::Editor>> typing,
                                                QList<QPointer<DictationButton>> dictations)
{
    QPointer<QWidget> guard(page);
    bool canSave = true;
    for (const QPointer<unsavedtyping::Editor> &editor : typing)
        canSave = canSave && editor && editor->canSave();
    ChoiceTexts texts;
    texts.name = QStringLiteral("unsavedTypingQuestion");
    texts.title = QStringLiteral("Modifications non enregistrées");
    texts.text = QStringLiteral("Ce que vous avez saisi dans la consultation n'est pas enregistré et une dictée n'a "
                                "pas été transcrite. Si vous quittez sans enregistrer, la dictée est supprimée avec "
                                "le reste\u00a0; si vous enregistrez, elle est gardée pour la prochaine consultation "
                                "de ce patient.");
    texts.choices = {{QStringLiteral("stayButton"), QStringLiteral("Rester")},
                     {QStringLiteral("resendDictationChoice"), QStringLiteral("Renvoyer la dictée")},
                     {QStringLiteral("dropTypingButton"), QStringLiteral("Quitter sans enregistrer")}};
    // Enter keeps everything: it saves, or it stays.
    texts.defaultChoice = 0;
    if (canSave) {
        texts.choices.append({QStringLiteral("saveTypingButton"), QStringLiteral("Enregistrer")});
        texts.defaultChoice = 3;
    }
    int chosen = -1;
    try {
        chosen = co_await askChoice(page, texts);
    } catch (...) {
        chosen = -1;
    }
    if (!guard)
        co_return Outcome::stay;
    if (chosen == 1) {
        for (const QPointer<DictationButton> &button : dictations)
            if (button)
                button->resendKept();
        co_return Outcome::stay;
    }
    if (chosen == 2) {
        for (const QPointer<DictationButton> &button : dictations)
            if (button)
                button->discardKept();
        for (const QPointer<unsavedtyping::Editor> &editor : typing)
            if (editor)
                editor->release();
        co_return Outcome::close;
    }
    if (chosen != 3)
        co_return Outcome::stay;
    // Kept on its shelf before the save closes the page; asked about again
    // if the save is refused and the consultation stays.
    for (const QPointer<DictationButton> &button : dictations)
        if (button)
            unsavedtyping::release(button);
    for (const QPointer<unsavedtyping::Editor> &editor : typing) {
        if (!editor)
            continue;
        if (!co_await editor->save()) {
            for (const QPointer<DictationButton> &button : dictations)
                if (auto *declared = button ? unsavedtyping::of(button) : nullptr)
                    declared->reopen();
            co_return Outcome::stay;
        }
        if (editor)
            editor->release();
    }
    co_return Outcome::saved;
}

// The way out of a consultation, by its cross or its "Annuler": one question
// about all it holds, and none when it holds nothing.
QCoro::Task<Outcome> settleConsultation(QWidget *page)
{
    QPointer<QWidget> guard(page);
    if (!page || unsavedtyping::asking())
        co_return Outcome::stay;
    QList<QPointer<DictationButton>> dictations;
    for (DictationButton *button : DictationButton::keepingIn(page))
        if (auto *declared = unsavedtyping::of(button); !declared || !declared->isReleased())
            dictations.append(button);
    const QList<QPointer<unsavedtyping::Editor>> typing = typingBesideDictations(page);
    if (dictations.isEmpty() || typing.isEmpty()) {
        if (!dictations.isEmpty())
            co_return co_await settleKeptDictations(page) ? Outcome::close : Outcome::stay;
        const unsavedtyping::Choice choice = co_await unsavedtyping::settle(page, page);
        if (choice == unsavedtyping::Choice::leave)
            co_return Outcome::close;
        co_return choice == unsavedtyping::Choice::save ? Outcome::saved : Outcome::stay;
    }
    co_return co_await askAboutTypingAndDictation(page, typing, dictations);
}

} // namespace

QCoro::Task<> askToCloseConsultation(QWidget *context, std::function<void()> onClose)
{
    QPointer<QWidget> guard(context);
    // A save closes the consultation itself.
    const Outcome outcome = co_await settleConsultation(context);
    if (!guard || outcome != Outcome::close)
        co_return;
    pageState().reset();
    if (onClose)
        onClose();
}

ConsultationActions::ConsultationActions(ConsultationPtr consultation, std::function<void()> onClose, QObject *parent)
    : QObject(parent), m_consultation(std::move(consultation)), m_onClose(std::move(onClose))
{
    // Not a CancelEntryButton: the consultation asks its own one question,
    // which names its kept dictations beside its typing.
    m_cancel = new FormButton(QStringLiteral("Annuler"), FormButton::Look::Outlined);
    m_cancel->setButtonWidth(150);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { (void)cancel(); });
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
        // A measurement added, removed or changed on the tracking card is
        // the consultation's draft too.
        typing.hasTyping = [consultation = m_consultation, opened = documentsOf(*m_consultation),
                            measured = measurementsOf(m_consultation->trackingDataValues)] {
            return documentsOf(*consultation) != opened
                || measurementsNow(consultation) != measurementsAtStart(consultation, measured);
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
    // The same one question as the page's cross.
    const Outcome outcome = co_await settleConsultation(m_page);
    if (!self || outcome != Outcome::close)
        co_return;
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
