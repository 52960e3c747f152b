/*
 * Shows a conversation with the assistant: a question goes through send, which adds its bubble,
 * waits for the handler given in the parameters, then adds the reply or shows an error bar.
 * Replies are Markdown drawn without loading anything, each with a button that copies it as plain
 * text. Bubble widths are computed by hand and redone whenever the list changes width. Scrolling
 * rests on two shared members: m_followEnd, whether the list should stay at its end, and m_slide,
 * the animation under way, if there is one.
 */
#include "consultations/assistant/AiAssistantChat.h"

#include "consultations/assistant/AssistantText.h"
#include "frame/core/AppError.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/LottieView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr char16_t glyphSend = 0xE163;
constexpr char16_t glyphCopy = 0xE14D;
constexpr char16_t glyphCheck = 0xE5CA;
const QColor userColour(0x10, 0x7A, 0xCA);
const QColor replyColour(0xEE, 0xEE, 0xEE);
const QColor copiedColour(0x4C, 0xAF, 0x50);
// Used both for the bubble's margins and for the text width in fitBubbles, which must subtract
// exactly what the layout adds.
constexpr int bubblePadding = 12;

// A speech bubble: rounded by 16 except the lower corner on the speaker's side.
// Its own meta-object lets findChildren tell the bubbles from the rest of the list.
class ChatBubble : public QWidget
{
    Q_OBJECT

public:
    ChatBubble(bool isUser, QWidget *parent)
        : QWidget(parent)
        , m_isUser(isUser)
    {
        setObjectName(isUser ? QStringLiteral("userBubble") : QStringLiteral("replyBubble"));
        // Left empty here: addMessage puts in a single child, a label for a question or a Markdown
        // view for a reply, and fitBubbles tells them apart by that child.
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(bubblePadding, 10, bubblePadding, 10);
    }

    bool isUser() const { return m_isUser; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const qreal radius = 16;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        // The square corner: lower right for the user, lower left for a reply.
        const QRectF corner = m_isUser ? QRectF(r.right() - radius, r.bottom() - radius, radius, radius)
                                       : QRectF(r.left(), r.bottom() - radius, radius, radius);
        QPainterPath square;
        square.addRect(corner);
        // United rather than simply added: with the path's default odd-even filling, the overlap
        // of the two shapes would be left unpainted.
        path = path.united(square);
        painter.fillPath(path, m_isUser ? userColour : replyColour);
    }

private:
    bool m_isUser;
};

QEasingCurve scrollCurve()
{
    // The cubic ease-out (0, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The two inner control points come first, then the end point, which must be (1, 1) for the
    // curve to finish at the animation's end value.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

// ---------------------------------------------------------------------------

SafeMarkdownView::SafeMarkdownView(const QString &markdown, QWidget *parent)
    : QTextBrowser(parent)
{
    // The text is loaded, its images replaced and its paragraphs spaced, in that order. The size
    // is not settled here: fitTo must be called once the available width is known.
    setObjectName(QStringLiteral("replyText"));
    // Left on, a click would make the browser replace the reply with the link's target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    // Links stay visible and clickable, but a click only emits anchorClicked,
    // to which nothing is connected: no link opens.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    // The view never scrolls by itself: fitTo makes it as tall as its text and the surrounding
    // list scrolls.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; padding: 0; color: #212121; font-size: 15px; }"));
    QFont text = font();
    // The same 15 pixels as the style sheet, so that a measure taken before the sheet applies
    // already uses the right size.
    text.setPixelSize(15);
    setFont(text);
    viewport()->setAutoFillBackground(false);
    // The bubble's own padding is the only space wanted around the text.
    document()->setDocumentMargin(0);
    document()->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                                        | QTextDocument::MarkdownNoHTML));
    // An image of the reply becomes a word: nothing is ever loaded for it.
    QList<QPair<int, int>> images;
    // Images are only collected in this pass, since editing the document would upset the
    // iteration. Prepending leaves the list in order from last to first.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.prepend({it.fragment().position(), it.fragment().length()});
    // Each image is selected and overwritten by a longer text. Working from the end keeps the
    // remaining positions right: with images at 5 and 40, the one at 40 is replaced first and 5
    // still points to the other.
    for (const auto &[position, length] : images) {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat plain;
        plain.setForeground(QColor(0x75, 0x75, 0x75));
        plain.setFontItalic(true);
        cursor.insertText(QStringLiteral("[image non affichée]"), plain);
    }
    // Paragraphs a little apart, as in a written reply.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // List items keep their tight spacing, and the last paragraph gets no margin, which would
        // only add a blank at the foot of the bubble.
        if (block.textList() || !block.next().isValid())
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        // Raises the margin to 8 at least; a larger one from the Markdown import is kept.
        format.setBottomMargin(qMax<qreal>(format.bottomMargin(), 8));
        cursor.setBlockFormat(format);
    }
    // Layouts must neither stretch nor squeeze the view away from the size fitTo computes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A second barrier behind the replacement of images in the constructor: whatever resource the
// document asks for, it gets an empty answer.
QVariant SafeMarkdownView::loadResource(int, const QUrl &)
{
    // Neither the network nor a local file: an image of a reply stays a blank.
    return {};
}

void SafeMarkdownView::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    // The style sheet sets the font when the view is first shown: measure again.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && m_maxWidth > 0)
        fitTo(m_maxWidth);
}

// Measures in two passes: the text is laid out at the widest allowed, then narrowed to what its
// longest line needs. With 400 available, no frame and an ideal width of 123.4, the view becomes
// 126 wide (124 plus 2 to spare); a long paragraph stays at 400.
void SafeMarkdownView::fitTo(int maxWidth)
{
    // Stored before polishing, because polishing can change the font and re-enter through
    // changeEvent, which must then measure with the new width.
    m_maxWidth = maxWidth;
    ensurePolished();
    QTextDocument *doc = document();
    // The frame's own margins come on top of the text.
    const QMargins margins = contentsMargins();
    const int frameWidth = margins.left() + margins.right();
    const int textMax = qMax(40, maxWidth - frameWidth);
    doc->setTextWidth(textMax);
    const int ideal = qMin(textMax, int(std::ceil(doc->idealWidth())) + 2);
    doc->setTextWidth(ideal);
    // The height is read only now, after the final width has settled where the lines break.
    setFixedSize(ideal + frameWidth, int(std::ceil(doc->size().height())) + 2 + margins.top() + margins.bottom());
}

// ---------------------------------------------------------------------------

CopyTextButton::CopyTextButton(QString text, std::function<void()> onCopied, QWidget *parent)
    : QToolButton(parent)
    , m_text(std::move(text))
    , m_onCopied(std::move(onCopied))
{
    setObjectName(QStringLiteral("copyTextButton"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 12px; padding: 3px 8px; color: #616161;"
                                 " font-size: 12px; }"
                                 "QToolButton:hover { background: #F0F0F0; }"
                                 "QToolButton:disabled { color: #4CAF50; }"));
    // The button handles its own click; the callback given by the caller runs later, when the
    // confirmation ends.
    connect(this, &QToolButton::clicked, this, &CopyTextButton::copy);
    showState();
}

// The one place that turns m_copied into a label, an icon and an enabled state. Disabling the
// button while it confirms blocks a second click and brings in the green of the style sheet's
// disabled rule.
void CopyTextButton::showState()
{
    setText(m_copied ? QStringLiteral("Copié\u00a0!") : QStringLiteral("Copier"));
    setIcon(m_copied ? theme::icon(glyphCheck, copiedColour, 16) : theme::icon(glyphCopy, QColor(0x75, 0x75, 0x75), 16));
    setEnabled(!m_copied);
}

void CopyTextButton::copy()
{
    if (m_copied)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(m_text);
    // A clipboard that did not take the text leaves the button as it was.
    if (clipboard->text() != m_text)
        return;
    m_copied = true;
    showState();
    // The check mark grows into place.
    auto *grow = new QVariantAnimation(this);
    grow->setDuration(300);
    grow->setStartValue(6);
    grow->setEndValue(16);
    connect(grow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &size) { setIconSize(QSize(size.toInt(), size.toInt())); });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    // The callback runs here, a second after the copy, and last, once the button is back to
    // normal. Being tied to the button, the timer does nothing if the button is destroyed first,
    // and the callback is then not run.
    QTimer::singleShot(1000, this, [this] {
        m_copied = false;
        showState();
        if (m_onCopied)
            m_onCopied();
    });
}

// ---------------------------------------------------------------------------

AiChatPlaceholder::AiChatPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aiChatPlaceholder"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    // This stretch and the one at the end centre the column vertically.
    column->addStretch();
    auto *title = new QLabel(QStringLiteral("Que souhaitez-vous faire\u00a0?"), this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: #212121; margin-bottom: 6px;"));
    column->addWidget(title);
    // Examples only: these are plain labels, and clicking them does nothing.
    for (const QString &line : {QStringLiteral("Un courrier d'adressage à un confrère"),
                                QStringLiteral("Un compte rendu de consultation"),
                                QStringLiteral("Extraire les données de suivi pour le patient")}) {
        auto *example = new QLabel(line, this);
        example->setObjectName(QStringLiteral("placeholderExample"));
        example->setTextFormat(Qt::PlainText);
        example->setAlignment(Qt::AlignCenter);
        example->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161; background: #F5F8FB;"
                                              " border: 1px solid #E3EAF2; border-radius: 14px; padding: 7px 16px;"));
        column->addWidget(example, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

// ---------------------------------------------------------------------------

AiAssistantChat::AiAssistantChat(AiAssistantChatParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    // Lays the panel out from top to bottom: header, conversation, busy indicator, input row. The
    // error bar is left out of the layout because it floats over the rest.
    setObjectName(QStringLiteral("aiAssistantChat"));
    // A QWidget subclass does not paint its style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#aiAssistantChat { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *animation = new LottieView(QStringLiteral(":/assets/lotties/assistant_ai.json"), this);
    animation->setObjectName(QStringLiteral("assistantAnimation"));
    animation->setFixedSize(40, 40);
    header->addWidget(animation);
    auto *title = new QLabel(QStringLiteral("Assistant IA médicale"), this);
    title->setObjectName(QStringLiteral("assistantTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #212121;"));
    header->addWidget(title, 1);
    if (m_params.showClose) {
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("assistantCloseButton"));
        m_close->setToolTip(QStringLiteral("Fermer"));
        m_close->setIcon(theme::icon(theme::glyph::close, QColor(0x61, 0x61, 0x61), 22));
        m_close->setIconSize(QSize(22, 22));
        m_close->setFixedSize(36, 36);
        m_close->setAutoRaise(true);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; }"
                                              "QToolButton:hover { background: #EEEEEE; }"));
        // Goes through the unsaved-typing check first, so closePanel runs only once a half-written
        // question may be dropped.
        connect(m_close, &QToolButton::clicked, this,
                [this] { unsavedtyping::closeWhenMayDrop(this, [this] { closePanel(this); }); });
        header->addWidget(m_close);
    }
    column->addLayout(header);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(divider);

    m_stack = new QStackedWidget(this);
    // Added first, so it is the page shown until addMessage switches to the list; nothing here
    // switches back.
    m_stack->addWidget(new AiChatPlaceholder(m_stack));
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("assistantMessages"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listWidget = new QWidget(m_scroll);
    listWidget->setObjectName(QStringLiteral("assistantMessageList"));
    listWidget->setStyleSheet(QStringLiteral("#assistantMessageList { background: white; }"));
    m_list = new QVBoxLayout(listWidget);
    m_list->setContentsMargins(0, 8, 4, 8);
    m_list->setSpacing(12);
    // Rows are added after this stretch, so a short conversation sits at the bottom, next to the
    // input.
    m_list->addStretch();
    m_scroll->setWidget(listWidget);
    // Lets eventFilter see the wheel and the width changes of the visible area, which the scroll
    // area receives and not this panel.
    m_scroll->viewport()->installEventFilter(this);
    // A new bubble grows the range only once its layout has run, which may
    // take more than one pass: the end is read when the range changes, not
    // when the message is added.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (m_followEnd && m_scroll->isVisible())
            slideToEnd();
    });
    // Taking hold of the handle ends the slide, which would otherwise pull it away from the user.
    connect(bar, &QScrollBar::sliderPressed, this, &AiAssistantChat::stopSlide);
    // Follows the user's own scrolling: with a maximum of 500, moving to 450 turns following off
    // and returning to 500 turns it on again. Values that come from a slide are ignored, since its
    // intermediate positions would switch following off halfway.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!m_slide)
            m_followEnd = value >= bar->maximum();
    });
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);

    m_busyIndicator = new BusyIndicator(26, theme::primary, this);
    m_busyIndicator->setObjectName(QStringLiteral("assistantBusy"));
    m_busyIndicator->hide();
    column->addWidget(m_busyIndicator, 0, Qt::AlignHCenter);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    LabeledTextFieldParams field;
    field.required = false;
    field.placeholder = QStringLiteral("Écrivez votre message…");
    field.minLines = 1;
    field.maxLines = 4;
    field.keepsFocusOnEnter = true;
    // m_inputText mirrors the field; send and the unsaved-typing check read it rather than the
    // editor.
    field.onChanged = [this](const QString &text) { m_inputText = text; };
    m_input = new LabeledTextField(field, this);
    m_input->setObjectName(QStringLiteral("assistantInput"));
    // Enter has to be caught before the editor turns it into a new line.
    m_input->editor()->installEventFilter(this);
    inputRow->addWidget(m_input, 1);
    m_send = new QToolButton(this);
    m_send->setObjectName(QStringLiteral("assistantSendButton"));
    m_send->setToolTip(QStringLiteral("Envoyer"));
    m_send->setIcon(theme::icon(glyphSend, Qt::white, 22));
    m_send->setIconSize(QSize(22, 22));
    m_send->setFixedSize(44, 44);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(QStringLiteral("QToolButton { background: #107ACA; border: none; border-radius: 22px; }"
                                         "QToolButton:hover { background: #0B5E9E; }"
                                         "QToolButton:disabled { background: #B0BEC5; }"));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_send, &QToolButton::clicked, this, [this] { send(); });
    inputRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(inputRow);

    // A child of the panel but in no layout, so it has to be placed by hand, both when shown and
    // on each resize.
    m_snack = new QLabel(this);
    m_snack->setObjectName(QStringLiteral("assistantSnackBar"));
    m_snack->setTextFormat(Qt::PlainText);
    m_snack->setWordWrap(true);
    m_snack->setStyleSheet(QStringLiteral("background: #323232; color: white; font-size: 14px; border-radius: 6px;"
                                          " padding: 12px 16px;"));
    m_snack->hide();
    // One timer serves all messages: starting it again gives a new message its full 4 seconds,
    // even when it replaces one still on screen.
    m_snackTimer = new QTimer(this);
    m_snackTimer->setSingleShot(true);
    m_snackTimer->setInterval(4000);
    connect(m_snackTimer, &QTimer::timeout, m_snack, &QWidget::hide);
    // A question typed and not yet sent is typing: closing the panel, or
    // what holds it, asks first. Sent, it is in the conversation.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("la question à l'assistant");
    // Trimmed as in send: spaces alone are neither sent nor worth a question on closing.
    typing.hasTyping = [this] { return !m_inputText.trimmed().isEmpty(); };
    typing.fieldsAreContent = false;
    unsavedtyping::declare(this, std::move(typing));
}

AiAssistantChat::~AiAssistantChat() = default;

// Searched in the widget tree on each call, so there is no second list to keep in step with the
// bubbles.
QList<SafeMarkdownView *> AiAssistantChat::replyViews() const
{
    return m_scroll->widget()->findChildren<SafeMarkdownView *>();
}

QList<CopyTextButton *> AiAssistantChat::copyButtons() const
{
    return m_scroll->widget()->findChildren<CopyTextButton *>();
}

// In a window 1600 wide with a list of 400, 70 % gives 1120 but the list allows 392, so 392 wins.
// The floor of 120 covers a list that has no real width yet.
int AiAssistantChat::bubbleMaxWidth() const
{
    // 70 % of the window, and never wider than the list itself.
    const int byWindow = int(window()->width() * 0.7);
    const int byList = m_scroll->viewport()->width() - 8;
    return qMax(120, qMin(byWindow, byList));
}

// Adds one row to the conversation: a question on the right in a plain-text label, a reply on the
// left in a Markdown view with its copy button beside it.
void AiAssistantChat::addMessage(const ChatMessage &message)
{
    m_messages.append(message);
    m_stack->setCurrentWidget(m_scroll);
    QWidget *list = m_scroll->widget();
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *bubble = new ChatBubble(message.isUser, list);
    if (message.isUser) {
        auto *text = new QLabel(message.text, bubble);
        text->setObjectName(QStringLiteral("promptText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 16px;"));
        bubble->layout()->addWidget(text);
        // The stretch before the bubble pushes it to the right; for a reply it comes last and
        // keeps the row on the left.
        row->addStretch();
        row->addWidget(bubble);
    } else {
        auto *view = new SafeMarkdownView(message.text, bubble);
        bubble->layout()->addWidget(view);
        row->addWidget(bubble, 0, Qt::AlignTop);
        // Copied because the button's callback outlives the message parameter.
        const QString reply = message.text;
        // Two forms of the same reply: the clipboard receives plain text, while the onCopy
        // handler, if there is one, receives HTML.
        auto *copy = new CopyTextButton(markdownToPlainText(reply), [this, reply] {
            if (m_params.onCopy)
                m_params.onCopy(markdownToHtml(reply));
        }, list);
        row->addWidget(copy, 0, Qt::AlignBottom);
        row->addStretch();
    }
    m_list->addLayout(row);
    // The new bubble has no width until this runs.
    fitBubbles();
}

// Gives each bubble its width again from the space now available; called after each new message
// and whenever the panel or the visible list is resized.
void AiAssistantChat::fitBubbles()
{
    const int maxWidth = bubbleMaxWidth();
    for (ChatBubble *bubble : m_scroll->widget()->findChildren<ChatBubble *>()) {
        // A reply leaves 90 more for the copy button on its row: with a maximum of 700, a
        // question's text may take 676 and a reply's 586.
        const int inner = maxWidth - 2 * bubblePadding - (bubble->isUser() ? 0 : 90);
        if (auto *view = bubble->findChild<SafeMarkdownView *>()) {
            view->fitTo(qMax(80, inner));
        } else if (auto *label = bubble->findChild<QLabel *>()) {
            // The style sheet's font must be applied before measuring, or the width would be that
            // of another size.
            label->ensurePolished();
            // Measures the wrapped text in a box tall enough not to matter, so a short question
            // gets a narrow bubble and a long one stops at the inner width.
            const int natural = label->fontMetrics().boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap,
                                                                  label->text()).width() + 4;
            label->setFixedWidth(qMin(inner, natural));
        }
        bubble->setMaximumWidth(maxWidth);
    }
}

// The error bar is placed again even while hidden. Its width leaves 16 on either side, and 72 from
// the bottom keeps it above a one-line input row.
void AiAssistantChat::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBubbles();
    // The error bar floats over the bottom of the panel.
    const int width = this->width() - 32;
    m_snack->setFixedWidth(width);
    m_snack->adjustSize();
    m_snack->move(16, height() - m_snack->height() - 72);
}

bool AiAssistantChat::sends(QKeyEvent *key) const
{
    // Enter and Ctrl+Enter send; Shift+Enter starts a new line.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only Shift matters; Enter with another modifier sends.
    return !(key->modifiers() & Qt::ShiftModifier);
}

// Watches two objects, the input's editor and the list's viewport. Only the sending key is
// consumed; the wheel and resize events go on to their widget, so the list still scrolls.
bool AiAssistantChat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input->editor() && event->type() == QEvent::KeyPress
        && sends(static_cast<QKeyEvent *>(event))) {
        // The key is consumed even when send refuses, so pressing Enter during a wait leaves the
        // text as typed, without a new line.
        send();
        return true;
    }
    // The wheel over the list during a slide is the user's: it ends the slide
    // and the list stays where the user takes it.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel)
        stopSlide();
    // The bubbles follow the width of the list.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitBubbles();
    return QWidget::eventFilter(watched, event);
}

void AiAssistantChat::setBusy(bool busy)
{
    // Kept as well as disabling the button, because Enter reaches send without passing through it.
    m_busy = busy;
    m_send->setEnabled(!busy);
    m_busyIndicator->setVisible(busy);
}

void AiAssistantChat::showSnackBar(const QString &text)
{
    m_snack->setText(text);
    // The width is fixed first, since the height that adjustSize finds for wrapped text depends on
    // it, and the position below depends on that height.
    m_snack->setFixedWidth(width() - 32);
    m_snack->adjustSize();
    m_snack->move(16, height() - m_snack->height() - 72);
    m_snack->show();
    m_snack->raise();
    m_snackTimer->start();
}

// With follow true, for the user's own question, the list goes to its end wherever it was. With
// false, for a reply, it moves only if it was still following, so a user reading higher up is not
// disturbed.
void AiAssistantChat::scrollToEnd(bool follow)
{
    if (follow)
        m_followEnd = true;
    // After the next frame, once the new bubble has its size; should the
    // range grow later still, rangeChanged moves the slide's end along.
    QPointer<AiAssistantChat> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_scroll->isVisible() || !self->m_followEnd)
            return;
        self->slideToEnd();
    });
}

// Keeps at most one slide at a time: a running one is redirected, otherwise a new one starts from
// the current position, unless the list is already at its end.
void AiAssistantChat::slideToEnd()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (m_slide) {
        // Already on its way: it ends on the new end, in the time it has left.
        m_slide->setEndValue(bar->maximum());
        return;
    }
    if (bar->value() == bar->maximum())
        return;
    m_slide = new QPropertyAnimation(bar, "value", bar);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(scrollCurve());
    m_slide->setStartValue(bar->value());
    m_slide->setEndValue(bar->maximum());
    // The handler compares this pointer with m_slide, so a slide that was stopped or replaced
    // cannot clear its successor.
    QPropertyAnimation *slide = m_slide;
    connect(slide, &QAbstractAnimation::finished, this, [this, slide, bar] {
        // Deleted later, because the animation is still emitting its signal at this point.
        slide->deleteLater();
        if (m_slide != slide)
            return;
        m_slide = nullptr;
        // A range grown in the last frame of the slide.
        if (m_followEnd && bar->value() != bar->maximum())
            slideToEnd();
    });
    slide->start();
}

void AiAssistantChat::stopSlide()
{
    if (!m_slide)
        return;
    QPropertyAnimation *slide = m_slide;
    // Cleared before stopping: from here on the scroll bar's values count as the user's again, and
    // a finished signal from the old slide would find nothing to continue.
    m_slide = nullptr;
    slide->stop();
    slide->deleteLater();
}

// Shows the question at once, then waits for the handler without blocking the window. One prompt
// runs at a time, and every path after the wait first checks that the panel still exists.
QCoro::Task<> AiAssistantChat::send()
{
    if (m_busy)
        co_return;
    // Taken before the field is emptied; an empty or blank question is dropped without a message.
    const QString prompt = m_inputText.trimmed();
    if (prompt.isEmpty())
        co_return;
    addMessage({prompt, true});
    scrollToEnd(true);
    m_inputText.clear();
    // The editor may be a multi-line or a single-line one, and the two share no common clear.
    if (auto *area = qobject_cast<QPlainTextEdit *>(m_input->editor()))
        area->clear();
    else if (auto *line = qobject_cast<QLineEdit *>(m_input->editor()))
        line->clear();
    // Emptied again because clearing the editor may report a change, which writes to m_inputText.
    m_inputText.clear();
    setBusy(true);

    // Needed because the panel can be destroyed during the wait, after which its members must not
    // be touched.
    QPointer<AiAssistantChat> self(this);
    // Our own copy: the panel may be gone when the reply comes.
    const AssistantSend onSend = m_params.onSend;
    std::optional<ApiResult<QString>> result;
    // The exception is carried out of the try block so that the panel's existence is checked
    // before anything is shown.
    std::exception_ptr error;
    // A handler that is not set throws here too, so it ends in the same error bar as a request
    // that fails.
    try {
        if (!onSend)
            throw AppError(QStringLiteral("Aucun assistant n'est relié à ce panneau."));
        result = co_await onSend(prompt);
    } catch (...) {
        error = std::current_exception();
    }
    // A panel closed while its prompt waited drops the reply.
    if (!self)
        co_return;
    // Done before the outcomes are sorted, so the input works again after an error as well as
    // after a reply.
    setBusy(false);
    if (error) {
        showSnackBar(QStringLiteral("Erreur\u00a0: ") + errorText(error));
        co_return;
    }
    if (!result->succeeded) {
        // Several reasons appear on one line: "A" and "B" give "[A, B]" after the prefix. The
        // question stays in the conversation, without a reply.
        showSnackBar(QStringLiteral("Erreur\u00a0: [") + result->messages.join(QStringLiteral(", ")) + QLatin1Char(']'));
        co_return;
    }
    // A success without data shows emptyReply, so the question still gets a bubble in answer.
    addMessage({result->data.value_or(emptyReply), false});
    scrollToEnd(false);
}

#include "AiAssistantChat.moc"
