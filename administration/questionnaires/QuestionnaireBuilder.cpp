/*
 * Shows the questionnaire editor: an information card, one QuestionCard per question, the cancel
 * and save buttons, and a floating button that adds a question and stays beside the selected card.
 * Edits go into the shared QuestionnaireBuilderState; its changed signal runs refresh, which
 * reuses the cards by question id and leaves the placing of the floating button to the next turn
 * of the event loop. Scrolling and resizing place that button at once, without a slide. The
 * content at opening is kept as one text, against which unsaved typing is detected.
 */
#include "administration/questionnaires/QuestionnaireBuilder.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "administration/AdminIcons.h"
#include "administration/questionnaires/QuestionCard.h"
#include "administration/questionnaires/QuestionnaireBuilderState.h"
#include "frame/core/AppError.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"

#include <QCoro/QCoroTimer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The questionnaire in one text: two states with the same text hold the
// same questionnaire (which card is selected is no part of it).
QString questionnaireText(const QuestionnaireBuilderState &state)
{
    QStringList parts{state.title, state.description};
    for (const QuestionnaireQuestion &question : state.questions) {
        parts << question.id << question.title << QString::number(int(question.type))
              << (question.required ? QStringLiteral("1") : QStringLiteral("0"));
        for (const QuestionOption &option : question.options)
            parts << option.id << option.value;
        // An empty part closes the options, whose number varies from question to question.
        parts << QString();
    }
    // The separator is a control character that is not ordinarily typed, so neighbouring values do
    // not run together: the title "ab" with the description "c" gives another text than "a" with
    // "bc".
    return parts.join(QChar(0x1F));
}

// Height at which the button rests, in the builder's coordinates, until a visible selected card
// gives it another.
constexpr int addButtonStartTop = 150;
// Margin of the canvas, and also the distance of the floating button from the right edge.
constexpr int edgeSpace = 24;

// size is the side of the glyph and box that of the square: 32 in 52 leaves 10 px all round.
QLabel *iconSquare(char16_t glyph, QWidget *parent, int size, int box)
{
    auto *square = new QLabel(parent);
    square->setFixedSize(box, box);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(theme::icon(glyph, QColor(0x01, 0x57, 0x9B), size).pixmap(size, size));
    square->setStyleSheet(QStringLiteral("background: #82B1FF; border-radius: 8px; border: none;"));
    return square;
}

} // namespace

// Reads the state once, for the initial values. After that the fields only write into it, and
// nothing here brings a later change of the state back to them. The callbacks refer to the state
// itself, which must outlive the card.
QuestionnaireInfoCard::QuestionnaireInfoCard(QuestionnaireBuilderState &state, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("questionnaireInfoCard"));
    setStyleSheet(QStringLiteral("#questionnaireInfoCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(theme::icon(adminicons::info, theme::primary, 22).pixmap(22, 22));
    icon->setStyleSheet(QStringLiteral("background: #E3F0FA; border-radius: 8px; border: none;"));
    auto *title = new QLabel(QStringLiteral("Informations du formulaire"), this);
    title->setStyleSheet(QStringLiteral("border: none; font-size: 16px; font-weight: 600; color: rgba(0,0,0,222);"));
    heading->addWidget(icon);
    heading->addWidget(title, 1);
    column->addLayout(heading);

    LabeledTextFieldParams titleParams;
    titleParams.label = QStringLiteral("Titre du formulaire");
    titleParams.initialValue = state.title;
    titleParams.required = false;
    titleParams.onChanged = [&state](const QString &text) { state.setTitle(text); };
    m_title = new LabeledTextField(std::move(titleParams), this);
    m_title->setObjectName(QStringLiteral("questionnaireTitleField"));
    column->addWidget(m_title);

    LabeledTextFieldParams description;
    description.label = QStringLiteral("Description du formulaire");
    description.initialValue = state.description;
    description.required = false;
    description.minLines = 6;
    description.maxLines = 6;
    description.keepsFocusOnEnter = true;
    description.onChanged = [&state](const QString &text) { state.setDescription(text); };
    m_description = new LabeledTextField(std::move(description), this);
    m_description->setObjectName(QStringLiteral("questionnaireDescriptionField"));
    column->addWidget(m_description);
}

// The button's own frame, with the shadow that lifts it off the cards. A click only changes the
// state; the new card appears through the builder's refresh.
AddQuestionButton::AddQuestionButton(QuestionnaireBuilderState &state, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("addQuestionButton"));
    setStyleSheet(QStringLiteral("#addQuestionButton { background: white; border-radius: 10px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("addQuestionToolButton"));
    m_button->setIcon(theme::icon(adminicons::addCircle, theme::primary, 28));
    m_button->setIconSize(QSize(28, 28));
    m_button->setToolTip(QStringLiteral("Ajouter une question"));
    m_button->setAccessibleName(QStringLiteral("Ajouter une question"));
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 6px; }"
                                           "QToolButton:hover, QToolButton:focus { background: rgba(16,122,202,0.10); }"));
    connect(m_button, &QToolButton::clicked, this, [&state] { state.addQuestion(); });
    layout->addWidget(m_button);
    // The frame floats outside any layout that would size it, so it takes the size its own layout
    // asks for. placeAddButton counts on that width and height.
    setFixedSize(layout->sizeHint());
}

// The order matters: the cards' layout, the floating button and its animation must exist before
// the first refresh and before anything that can place the button. close may be empty; it is run
// by the cancel button and at the end of saveQuestionnaire.
QuestionnaireBuilder::QuestionnaireBuilder(std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_state(RootStates::get<QuestionnaireBuilderState>())
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("questionnaireBuilder"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#questionnaireBuilder { background: #FAFAFA; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("builderCanvas"));
    canvas->setStyleSheet(QStringLiteral("#builderCanvas { background: #FAFAFA; }"));
    auto *centre = new QHBoxLayout(canvas);
    // The right margin is 24 + 64 = 88 px, which leaves a strip free of cards for the floating
    // button.
    centre->setContentsMargins(edgeSpace, edgeSpace, edgeSpace + 64, 0);
    m_content = new QWidget(canvas);
    m_content->setMaximumWidth(950);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    centre->addStretch();
    // The content takes the width first, up to its maximum of 950 px; beyond that the two
    // stretches share the rest and keep it centred.
    centre->addWidget(m_content, 100);
    centre->addStretch();

    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(iconSquare(adminicons::questionnaire, m_content, 32, 52));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Créateur de questionnaire"), m_content);
    title->setObjectName(QStringLiteral("builderTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #424242;"));
    auto *subtitle = new QLabel(QStringLiteral("Créez des formulaires interactifs pour vos consultations"), m_content);
    subtitle->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);

    m_info = new QuestionnaireInfoCard(m_state, m_content);
    column->addWidget(m_info);

    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setSpacing(24);
    column->addLayout(m_cardsLayout);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new CancelEntryButton([this] {
        if (m_close)
            m_close();
    }, m_content);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return saveQuestionnaire(); }, m_content);
    m_save->setObjectName(QStringLiteral("questionnaireSaveButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    column->addSpacing(120);
    m_scroll->setWidget(canvas);
    outer->addWidget(m_scroll);

    // A child of the builder and not of the canvas, so scrolling does not carry it along. raise
    // keeps it above the scroll area, which fills the builder.
    m_add = new AddQuestionButton(m_state, this);
    m_add->move(width() - edgeSpace - m_add->width(), addButtonStartTop);
    m_add->raise();
    m_slide = new QPropertyAnimation(m_add, "pos", this);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    // No slide here: the cards move with every step of the scroll bar, and a 300 ms animation
    // would trail behind them.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeAddButton(false); });

    // The connection covers later changes only; the cards for what the state already holds come
    // from the direct call.
    connect(&m_state, &StateHolder::changed, this, &QuestionnaireBuilder::refresh);
    refresh();
    // The questionnaire is what its state holds: its title and description,
    // and every card's question with its kind, options and required flag,
    // compared with what it held when the builder opened.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le questionnaire");
    // The capture takes the opening text once, while the current one is built anew each time it is
    // asked for. A word typed and then deleted again therefore counts as no typing.
    typing.hasTyping = [this, opened = questionnaireText(m_state)] { return questionnaireText(m_state) != opened; };
    unsavedtyping::declare(this, std::move(typing));
}

QList<QuestionCard *> QuestionnaireBuilder::cards() const
{
    return m_order;
}

// Cards are kept per question id and refreshed in place: what is being typed,
// the caret and the focus survive every change of the questionnaire.
void QuestionnaireBuilder::refresh()
{
    QList<QuestionCard *> order;
    QHash<QString, QuestionCard *> kept;
    for (int i = 0; i < m_state.questions.size(); ++i) {
        const QuestionnaireQuestion &question = m_state.questions[i];
        // take removes the card from m_cards, or gives null for an id it does not know, so the
        // cards left after the loop are those of removed questions. With cards A, B, C and
        // questions A, C, D, the cards A and C are reused, D is made and B is dropped.
        QuestionCard *card = m_cards.take(question.id);
        if (!card) {
            card = new QuestionCard(question.id, m_state, m_content);
            // Lets eventFilter see the card move or change size.
            card->installEventFilter(this);
        }
        card->refresh(question, i, m_state.selectedQuestionId == question.id);
        // Question ids must be unique: a second card under the same id would replace the first in
        // this hash, and a later refresh could no longer find the first to remove it.
        kept.insert(question.id, card);
        order.append(card);
    }
    for (QuestionCard *gone : std::as_const(m_cards)) {
        m_cardsLayout->removeWidget(gone);
        gone->hide();
        // The change may come from a button on this very card, which must be able to finish its
        // signal first.
        gone->deleteLater();
    }
    m_cards = kept;
    m_order = order;
    // Inserting each card at its index restores the order of the questions when one was added in
    // the middle.
    for (int i = 0; i < m_order.size(); ++i) {
        m_cardsLayout->removeWidget(m_order[i]);
        m_cardsLayout->insertWidget(i, m_order[i]);
        m_order[i]->show();
    }
    schedulePlacement();
}

// Puts the placement off so that the layout can run first, and merges a burst of requests: ten
// moves and resizes in one pass lead to one placement. With this as its context, the timer does
// nothing if the builder is destroyed in the meantime.
void QuestionnaireBuilder::schedulePlacement()
{
    if (m_placementPending)
        return;
    m_placementPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before placing, because placing can run the layout, and a card moved by it must
        // be able to ask for another placement.
        m_placementPending = false;
        placeAddButton(true);
    });
}

// A card moves when the questions above it grow, shrink or go: the button
// stays beside the selected one.
bool QuestionnaireBuilder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto *moved = qobject_cast<QuestionCard *>(watched);
        if (moved && m_state.selectedQuestionId == moved->questionId())
            schedulePlacement();
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the button near the right edge, level with the top of the selected card. Without a
// selection, or with a card that is not visible, it keeps its present height. A button not yet
// visible jumps to its place even when animate is true.
void QuestionnaireBuilder::placeAddButton(bool animate)
{
    const int left = width() - edgeSpace - m_add->width();
    int top = m_add->y();
    const QuestionCard *selected = m_state.selectedQuestionId ? card(*m_state.selectedQuestionId) : nullptr;
    if (selected && selected->isVisible()) {
        // Runs a pending layout now, so that the position read next is the current one.
        m_content->layout()->activate();
        top = selected->mapTo(this, QPoint(0, 0)).y();
        // Keeps 8 px free above and below. In a builder 600 px high with a button of 48, top stays
        // between 8 and 544, so a card scrolled up to -200 gives 8. The inner qMax stops the upper
        // bound from falling below the lower one in a very low window.
        top = qBound(8, top, qMax(8, height() - m_add->height() - 8));
    }
    const QPoint target(left, top);
    // During a slide the button may just be passing the target on its way elsewhere, so an equal
    // position counts only at rest.
    if (target == m_add->pos() && m_slide->state() != QAbstractAnimation::Running)
        return;
    if (animate && m_add->isVisible()) {
        // A slide already bound for this target goes on; starting it again would restart its 300
        // ms at each call.
        if (m_slide->state() == QAbstractAnimation::Running && m_slide->endValue().toPoint() == target)
            return;
        m_slide->stop();
        // Starts from where the button is now, so a slide interrupted halfway changes course
        // without a jump.
        m_slide->setStartValue(m_add->pos());
        m_slide->setEndValue(target);
        m_slide->start();
    } else {
        // A slide left running would overwrite the new position at its next step.
        m_slide->stop();
        m_add->move(target);
    }
}

bool QuestionnaireBuilder::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

// The button's left edge depends on the builder's width, and no layout moves it, so each resize
// must place it again.
void QuestionnaireBuilder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_add->raise();
    placeAddButton(false);
}

QCoro::Task<> QuestionnaireBuilder::saveQuestionnaire()
{
    QPointer<QuestionnaireBuilder> self(this);
    // A questionnaire with a problem ends here, with the builder still open and its typing still
    // declared as unsaved.
    if (const std::optional<QString> problem = m_state.validationError()) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur de validation"), *problem);
        co_return;
    }
    QString failure;
    try {
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(500);
        co_await pause;
    } catch (const std::exception &error) {
        // Only noted here: the toast needs the builder, and whether it still exists is checked
        // after the handler.
        failure = errorText(error);
    }
    // The builder may have been destroyed while the coroutine was suspended; past this point its
    // members are used again.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'enregistrement"),
                  QStringLiteral("Une erreur est survenue\u00a0: ") + failure);
        co_return;
    }
    showToast(this, NotificationVelmorType::success, QStringLiteral("Formulaire enregistré"), m_state.savedMessage());
    // Saved: the builder goes without a question.
    unsavedtyping::release(this);
    // Comes last, because m_close may take the builder away; nothing of it is used afterwards.
    if (m_close)
        m_close();
}
