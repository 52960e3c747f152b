/*
 * Edits a medical letter: a title picked from suggestions, a text typed or generated, and a save
 * into the shared letter state. A picked suggestion goes through confirmReplacement(), which may
 * ask before the current text is lost, and then through generate(), which locks the picker, the
 * editor and the validate button until the reply is in. Typing is copied into the state quietly,
 * while the state's change signal makes refresh() write its text into the editor. Both coroutines
 * check a QPointer to the dialog after their wait, as it may have been closed meanwhile.
 */
#include "prescriptions/letters/MedicalLetterDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "consultations/ConsultationState.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/documents/EditorChrome.h"
#include "prescriptions/letters/LetterTitlePicker.h"
#include "prescriptions/letters/MedicalLetterState.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

ConsultationState &letterConsultation()
{
    return RootStates::get<ConsultationState>();
}

// A consultation is open on screen when it belongs to a patient.
bool consultationOpen()
{
    const ConsultationPtr &open = letterConsultation().consultation;
    return open && open->patientId != 0;
}

// The layer of "Ajouter un modèle": the back-end keeps no letter templates,
// so it says so over the window; a click outside its card or Escape closes it.
class LetterTemplateLayer : public QWidget
{
public:
    // Shows itself from its constructor and is deleted when closed, so the caller creates it and
    // keeps no pointer.
    explicit LetterTemplateLayer(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("letterTemplateLayer"));
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        setStyleSheet(QStringLiteral("#letterTemplateLayer { background: rgba(0, 0, 0, 110); }"
                                     "#letterTemplateCard { background: white; border-radius: 12px; }"));
        // Needed for the layer to hold the keyboard, without which Escape would not reach
        // keyPressEvent().
        setFocusPolicy(Qt::StrongFocus);
        m_card = new QFrame(this);
        m_card->setObjectName(QStringLiteral("letterTemplateCard"));
        auto *column = new QVBoxLayout(m_card);
        column->setContentsMargins(24, 20, 24, 20);
        auto *text = new QLabel(unavailableText, m_card);
        text->setObjectName(QStringLiteral("letterTemplateText"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("font-size: 14px; color: #37474F;"));
        column->addWidget(text);
        setGeometry(window->rect());
        // The layer is in no layout, so it has to watch the window to keep covering it after a
        // resize.
        window->installEventFilter(this);
        place();
        show();
        raise();
        setFocus();
    }

    static inline const QString unavailableText =
        QStringLiteral("Les modèles de courrier ne peuvent pas être enregistrés pour le moment.");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            // The new size comes first, since place() centres the card on it.
            setGeometry(parentWidget()->rect());
            place();
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press on the card or its label ends up here too, as neither uses it, so the position
        // decides whether to close.
        if (!m_card->geometry().contains(event->position().toPoint()))
            close();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void place()
    {
        // The window's width less 40, kept between 200 and 420: a window of 1000 gives 420, one of
        // 300 gives 260, one of 220 gives 200.
        const int width = qMin(420, qMax(200, this->width() - 40));
        // The width is fixed before adjustSize(), so the height fits the text as wrapped at that
        // width; the centring then needs that height.
        m_card->setFixedWidth(width);
        m_card->adjustSize();
        m_card->move((this->width() - width) / 2, (height() - m_card->height()) / 2);
    }

    QFrame *m_card;
};

} // namespace

MedicalLetterDialog::MedicalLetterDialog(MedicalLetterDialogParams params, QWidget *parent)
    : QFrame(parent)
    , m_params(std::move(params))
    , m_state(RootStates::get<MedicalLetterState>())
{
    setObjectName(QStringLiteral("medicalLetterDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#medicalLetterDialog { background: white; border: 1px solid #E0E0E0; "
                                 "border-radius: 12px; }"));
    // Loaded before the widgets are built, because they take their title, text and context from
    // the state.
    m_state.load(m_params.letter, m_params.consultationId);
    // Logged and no more: the dialog still opens, and the letter can be written by hand.
    if (!consultationOpen())
        qWarning().noquote() << QStringLiteral("\u26A0\uFE0F Impossible de récupérer le contexte de consultation: "
                                               "aucune consultation en cours");

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(editorchrome::heading(QStringLiteral("Courrier médical"), this));
    header->addStretch(1);
    m_addTemplate = editorchrome::textButton(0xE145, QStringLiteral("Ajouter un modèle"), QColor(0x10, 0x7A, 0xCA), this);
    m_addTemplate->setObjectName(QStringLiteral("addTemplateButton"));
    // Given the window and not the dialog as parent, so the layer covers the whole window.
    connect(m_addTemplate, &QToolButton::clicked, this, [this] { new LetterTemplateLayer(window()); });
    header->addWidget(m_addTemplate);
    m_discard = editorchrome::discardButton([this] { closeWithoutSaving(); }, this);
    header->addWidget(m_discard);
    column->addLayout(header);

    LetterTitlePickerParams picker;
    picker.title = m_state.title;
    picker.placeholder = QStringLiteral("Titre du courrier");
    picker.suggestions = defaultLetterSuggestions();
    // Written without notify(), so a new title does not make refresh() rewrite the editor.
    picker.onTitleChanged = [this](const QString &title) { m_state.title = title; };
    picker.onPicked = [this](const LetterSuggestion &, std::function<void()> take) {
        confirmReplacement(std::move(take));
    };
    picker.onGenerate = [this](const QString &prompt) { generate(prompt); };
    m_picker = new LetterTitlePicker(picker, this);
    column->addWidget(m_picker);

    // While the assistant writes, the picker is covered and the text is read-only.
    m_cover = new QFrame(this);
    m_cover->setObjectName(QStringLiteral("letterGeneratingCover"));
    m_cover->setAttribute(Qt::WA_StyledBackground);
    m_cover->setStyleSheet(QStringLiteral("#letterGeneratingCover { background: rgba(255, 255, 255, 204); "
                                          "border-radius: 10px; }"));
    auto *coverRow = new QHBoxLayout(m_cover);
    coverRow->addStretch(1);
    coverRow->addWidget(new BusyIndicator(18, QColor(0x10, 0x7A, 0xCA), m_cover));
    auto *generating = new QLabel(QStringLiteral("Génération en cours…"), m_cover);
    generating->setStyleSheet(QStringLiteral("color: #107ACA; font-size: 14px; font-weight: 500; background: transparent;"));
    coverRow->addWidget(generating);
    coverRow->addStretch(1);
    m_cover->hide();
    // The cover is in no layout either: the filter lets it follow the picker when that moves or
    // changes size.
    m_picker->installEventFilter(this);

    // What the assistant would write from: while the saved consultation is
    // read, and when it could not be, the letter says so and no draft is
    // asked for; the letter can still be written by hand.
    m_contextView = new RemoteView(nullptr, {QStringLiteral("Chargement de la consultation…"),
                                             QStringLiteral("L'assistant ne peut pas rédiger ce courrier")},
                                   this);
    m_contextView->setObjectName(QStringLiteral("letterContextView"));
    m_contextView->setHiddenWhenLoaded(true);
    connect(m_contextView, &RemoteView::retryRequested, this, [this] { m_state.retryContext(); });
    // Separate from the changed signal, so a consultation that arrives late updates this view
    // without touching the text being typed.
    connect(&m_state, &MedicalLetterState::contextChanged, this, &MedicalLetterDialog::refreshContext);
    column->addWidget(m_contextView);
    // The state was loaded before the signal was connected, so the first display has to be asked
    // for here.
    refreshContext();

    RichTextSectionParams section;
    section.title = QStringLiteral("Courrier");
    section.html = m_state.text;
    section.currentHtml = [this] { return m_state.text; };
    section.onChanged = [this](const QString &html) {
        // During generation the state's text is not to be replaced by what the editor reports.
        if (!m_generating)
            m_state.setTextQuietly(html);
    };
    // The typing went into the state without a signal; its listeners, refresh() among them, are
    // told here.
    section.onClose = [this] { m_state.notify(); };
    m_section = new RichTextSection(section, this);
    column->addWidget(m_section, 1);

    m_validate = editorchrome::addValidateRow(column, [this] { closeWithoutSaving(); }, [this] { return validate(); },
                                              QStringLiteral("validateLetterButton"), this);

    connect(&m_state, &StateHolder::changed, this, &MedicalLetterDialog::refresh);
    // Comes after m_section is built, since refresh() writes into it.
    refresh();
    // The letter is what its state holds: the title chosen in the picker
    // (no field shows it) and the text, compared with those it opened with.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le courrier");
    // The captured title and text are copies made at opening, so going back to the same title and
    // text counts as nothing typed.
    typing.hasTyping = [this, title = m_state.title, text = m_state.text] {
        return m_state.title != title || m_state.text != text;
    };
    unsavedtyping::declare(this, std::move(typing));
}

// The state comes from RootStates and lives on after the dialog, so it has to be told that this
// opening is over.
MedicalLetterDialog::~MedicalLetterDialog()
{
    // A reply still on its way belongs to this opening only.
    m_state.detach();
}

void MedicalLetterDialog::refresh()
{
    m_section->setHtml(m_state.text);
}

void MedicalLetterDialog::refreshContext()
{
    // A context that is ready counts as loaded, whatever the last read says; the failure text goes
    // along for the other case.
    m_contextView->showState(m_state.contextReady() ? RemoteState::loaded : m_state.context, m_state.contextFailure);
}

// True means refused, and the user has then been told why, so callers just return.
bool MedicalLetterDialog::refusedWithoutContext()
{
    if (m_state.contextReady())
        return false;
    // A read in progress has its own text; in the other states the reason is the one the state
    // recorded.
    const QString why = m_state.context == RemoteState::loading
                            ? QStringLiteral("La consultation est encore en cours de chargement.")
                            : m_state.contextFailure;
    showToast(this, NotificationVelmorType::error, QStringLiteral("Le courrier ne peut pas être rédigé par l'assistant"),
              why);
    return true;
}

void MedicalLetterDialog::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeCover();
}

bool MedicalLetterDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picker && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeCover();
    return QFrame::eventFilter(watched, event);
}

void MedicalLetterDialog::placeCover()
{
    // Both widgets are children of the dialog, so the picker's geometry can be used unchanged.
    // Raising the cover keeps it above the picker.
    m_cover->setGeometry(m_picker->geometry());
    m_cover->raise();
}

void MedicalLetterDialog::setGenerating(bool generating)
{
    m_generating = generating;
    // The picker is covered while the assistant writes: the keyboard that
    // chose its title comes back to it once it is uncovered.
    QWidget *keys = QApplication::focusWidget();
    // Noted before the picker is disabled below, because a disabled widget loses the focus and the
    // answer would then be no.
    if (generating)
        m_keysOnPicker = keys && m_picker->isAncestorOf(keys);
    m_picker->setEnabled(!generating);
    // After setEnabled(), as a disabled widget cannot take the focus. If the user has moved to
    // another field meanwhile, the focus is left there.
    if (!generating && m_keysOnPicker && (!QApplication::focusWidget() || QApplication::focusWidget() == window()))
        m_picker->header()->setFocus(Qt::OtherFocusReason);
    if (!generating)
        m_keysOnPicker = false;
    m_section->editor()->textEdit()->setReadOnly(generating);
    m_section->openButton()->setEnabled(!generating);
    m_validate->setDisabledFlag(generating);
    placeCover();
    m_cover->setVisible(generating);
}

// take is passed by value so that it lives in the coroutine's frame while the question is open.
QCoro::Task<> MedicalLetterDialog::confirmReplacement(std::function<void()> take)
{
    QPointer<MedicalLetterDialog> self(this);
    // A draft is asked for only from a consultation that is there.
    if (refusedWithoutContext())
        co_return;
    // Read from the editor itself, so the latest typing counts in the test below and stays in the
    // state if the user declines.
    m_state.setTextQuietly(m_section->editor()->html());
    if (m_state.text.isEmpty()) {
        take();
        co_return;
    }
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Remplacer le courrier\u00a0?");
    texts.text = QStringLiteral("Le texte actuel sera remplacé par le texte généré.");
    bool confirmed = false;
    // If asking fails, confirmed stays false and the letter is kept.
    try {
        confirmed = co_await askConfirmation(this, texts);
    } catch (...) {
    }
    // self comes first, as m_generating may not be read once the dialog is gone. A generation
    // begun while the question was open also stops this one.
    if (!self || !confirmed || m_generating)
        co_return;
    take();
}

QCoro::Task<> MedicalLetterDialog::generate(QString prompt)
{
    QPointer<MedicalLetterDialog> self(this);
    MedicalLetterState &state = m_state;
    // Checked again after confirmReplacement(): the context may have changed while the question
    // was open.
    if (refusedWithoutContext())
        co_return;
    setGenerating(true);
    // Two outcomes are kept apart: a reply that reports failure is in result, an exception leaves
    // its text in raised, and each has its own toast.
    ApiResult<QString> result;
    QString raised;
    try {
        // The consultation on screen as it stands now; the copy read back
        // at opening only when none is open.
        if (consultationOpen()) {
            const Consultation &c = *letterConsultation().consultation;
            state.setContext(c.patientId, c.subject, c.exam, c.examination);
        }
        const PatientRecordState &record = RootStates::get<PatientRecordState>();
        // Thrown to reach the handler below, which leads on to setGenerating(false); a plain
        // return here would leave the dialog locked.
        if (!record.patientId)
            throw AppError(QStringLiteral("aucun patient ouvert"));
        // A copy of the consultation, held in this coroutine's frame for the whole call.
        Consultation consultation = consultationOpen() ? *letterConsultation().consultation : Consultation();
        // With no consultation open, just these four fields are known, from the state; the rest
        // keep their defaults.
        if (!consultationOpen()) {
            consultation.subject = state.subject;
            consultation.exam = state.exam;
            consultation.examination = state.examination;
            consultation.patientId = state.patientId;
        }
        result = co_await state.generateContent(prompt, consultation, record.patient);
    } catch (const std::exception &error) {
        raised = errorText(error);
    } catch (...) {
        raised = QStringLiteral("erreur inconnue");
    }
    // Before the toasts and the unlocking, which all use the dialog.
    if (!self)
        co_return;
    if (!raised.isEmpty())
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur"),
                  QStringLiteral("Une erreur s'est produite lors de la génération\u00a0: ") + raised);
    else if (!result.succeeded)
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur de génération"),
                  QStringLiteral("Impossible de générer le contenu\u00a0: ") + result.joinedMessages());
    // Reached after success, refusal and exception alike, so the lock is lifted in each case.
    setGenerating(false);
}

void MedicalLetterDialog::closeWithoutSaving()
{
    // The user chose to drop what the letter held.
    unsavedtyping::release(this);
    m_state.reset(m_params.letter);
    // Last, because the caller may destroy the dialog in this callback.
    if (m_params.onClose)
        m_params.onClose();
}

QCoro::Task<> MedicalLetterDialog::validate()
{
    // The button is disabled during generation; this also stops a call that comes by another way,
    // so an unfinished text is not saved.
    if (m_generating)
        co_return;
    // Takes in what the editor shows now, as save() works from the state and not from the editor.
    m_state.setTextQuietly(m_section->editor()->html());
    const ApiResult<int> saved = m_state.save();
    if (!saved.succeeded) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la validation du courrier"),
                  saved.joinedMessages());
        co_return;
    }
    // The state reference, the letter and the callback are taken out of the dialog first:
    // onValidate may destroy it, and the lines after the call must not go through its members.
    MedicalLetterState &state = m_state;
    const MedicalLetter letter = state.letter;
    // Saved into the consultation: the dialog holds nothing unsaved any more.
    unsavedtyping::release(this);
    auto onValidate = m_params.onValidate;
    if (onValidate)
        onValidate(letter);
    // The title is renewed first, since the blank letter is built from it. The saved letter is
    // then no longer held by the state.
    state.title = state.defaultTitle();
    state.letter = MedicalLetter(state.title);
}
