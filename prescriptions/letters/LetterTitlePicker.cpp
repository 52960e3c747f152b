/*
 * Builds a title header that folds out a panel of suggestion cards, and turns a click on a card
 * into a new title and a request for its text. The header and the cards are plain frames without a
 * click signal, so one event filter serves them all. pick() wraps the whole change in a function
 * and hands it to onPicked, which may run it later or not at all; without onPicked it runs at
 * once. The header is redrawn from m_title and m_expanded, so both setters end with
 * refreshHeader().
 */
#include "prescriptions/letters/LetterTitlePicker.h"

#include "frame/ui/display/ContentFit.h"
#include "patients/record/RecordIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *glyphLabel(char16_t glyph, const QColor &colour, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(recordicons::icon(glyph, colour, size).pixmap(size, size));
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    return label;
}

constexpr char16_t assistantGlyph = 0xE0B7;

} // namespace

// m_title is read from m_params, since params has already been moved from. This relies on m_params
// being declared before m_title.
LetterTitlePicker::LetterTitlePicker(LetterTitlePickerParams params, QWidget *parent)
    : QFrame(parent)
    , m_params(std::move(params))
    , m_title(m_params.title)
{
    setObjectName(QStringLiteral("letterTitlePicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("letterTitleHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setCursor(Qt::PointingHandCursor);
    // The rules name the object, so the labels inside do not take on the border or the hover
    // colour.
    m_header->setStyleSheet(QStringLiteral("#letterTitleHeader { background: white; border: 1px solid #CFD8DC; "
                                           "border-radius: 10px; } #letterTitleHeader:hover { border-color: #107ACA; }"));
    // A click on a label inside arrives here as well, because QLabel passes on the mouse events it
    // does not use.
    m_header->installEventFilter(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(8);
    m_titleLabel = new QLabel(m_header);
    m_titleLabel->setObjectName(QStringLiteral("letterTitleText"));
    // Plain text, so that a title with angle brackets is shown as written and not read as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_titleLabel, 1);
    m_indicator = new QLabel(m_header);
    m_indicator->setStyleSheet(QStringLiteral("border: none;"));
    row->addWidget(m_indicator);
    row->addWidget(glyphLabel(assistantGlyph, QColor(0x10, 0x7A, 0xCA), 22, m_header));
    column->addWidget(m_header);

    // As tall as the suggestions, up to 300: the letter's editor below gives
    // way rather than squeezing them.
    m_panel = new contentfit::ContentScrollArea(this, 300);
    m_panel->setObjectName(QStringLiteral("letterSuggestionPanel"));
    m_panel->setMaximumHeight(300);
    m_panel->setStyleSheet(QStringLiteral("#letterSuggestionPanel { background: #F5F9FC; border-radius: 10px; }"));
    // Created without a parent: setWidget() below makes the scroll area its owner.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("letterSuggestionContent"));
    content->setStyleSheet(QStringLiteral("#letterSuggestionContent { background: #F5F9FC; }"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(10, 8, 10, 10);
    list->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(glyphLabel(assistantGlyph, QColor(0x10, 0x7A, 0xCA), 18, content));
    auto *generated = new QLabel(QStringLiteral("Généré par l'IA"), content);
    generated->setStyleSheet(QStringLiteral("color: #107ACA; font-weight: bold; font-size: 13px;"));
    heading->addWidget(generated);
    heading->addStretch(1);
    list->addLayout(heading);
    for (const LetterSuggestion &suggestion : m_params.suggestions) {
        auto *card = new QFrame(content);
        card->setObjectName(QStringLiteral("letterSuggestionCard"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setCursor(Qt::PointingHandCursor);
        // The frame has no text of its own, so a screen reader needs the title given here.
        card->setAccessibleName(suggestion.title);
        card->setProperty("suggestionTitle", suggestion.title);
        card->setStyleSheet(QStringLiteral("#letterSuggestionCard { background: white; border: 1px solid #E0E0E0; "
                                           "border-radius: 8px; } #letterSuggestionCard:hover { border-color: #107ACA; "
                                           "background: #F0F7FD; }"));
        auto *cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(10, 8, 10, 8);
        cardRow->setSpacing(10);
        cardRow->addWidget(glyphLabel(suggestion.icon, QColor(0x45, 0x5A, 0x64), 22, card));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *name = new QLabel(suggestion.title, card);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px; color: #263238; border: none;"));
        texts->addWidget(name);
        auto *subtitle = new QLabel(suggestion.subtitle, card);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        subtitle->setStyleSheet(QStringLiteral("color: #78909C; font-size: 12px; border: none;"));
        texts->addWidget(subtitle);
        cardRow->addLayout(texts, 1);
        card->installEventFilter(this);
        list->addWidget(card);
        // One card for each suggestion, in the same order: eventFilter() uses a card's index as
        // the index of its suggestion.
        m_cards.append(card);
    }
    // Keeps a short list at the top instead of spreading the cards over the height.
    list->addStretch(1);
    m_panel->setWidget(content);
    // Hidden to agree with m_expanded, which starts false.
    m_panel->hide();
    column->addWidget(m_panel);
    refreshHeader();
}

// Does not call onTitleChanged, which pick() does, so a caller can set the title without hearing
// it back.
void LetterTitlePicker::setShownTitle(const QString &title)
{
    m_title = title;
    refreshHeader();
}

void LetterTitlePicker::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_panel->setVisible(expanded);
    refreshHeader();
}

void LetterTitlePicker::refreshHeader()
{
    // Only the label gets the placeholder; m_title stays empty, and so does shownTitle().
    const bool empty = m_title.isEmpty();
    m_titleLabel->setText(empty ? m_params.placeholder : m_title);
    m_titleLabel->setStyleSheet(empty ? QStringLiteral("font-size: 16px; color: #9E9E9E; border: none;")
                                      : QStringLiteral("font-size: 16px; color: black; border: none;"));
    const char16_t glyph = m_expanded ? recordicons::expandLess : recordicons::expandMore;
    m_indicator->setPixmap(recordicons::icon(glyph, QColor(0x54, 0x6E, 0x7A), 22).pixmap(22, 22));
}

bool LetterTitlePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the button. The isEnabled() test ignores clicks while the picker is
    // disabled, as the letter dialog does during generation.
    if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == m_header) {
                setExpanded(!m_expanded);
                return true;
            }
            // The filter is installed on the header and the cards, so a card is expected here. The
            // cast pointer is just compared, and an unknown widget gives -1 and goes to the base
            // class.
            const qsizetype index = m_cards.indexOf(static_cast<QWidget *>(watched));
            if (index >= 0) {
                pick(m_params.suggestions[index]);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void LetterTitlePicker::pick(const LetterSuggestion &suggestion)
{
    // Holds a copy of the suggestion, since onPicked may run it much later. It holds the picker as
    // a plain pointer, so it must not be run once the picker is gone.
    auto take = [this, suggestion] {
        // The suggestion chosen by the keys folds away: the keyboard comes back to the title.
        if (focusWidget() && m_panel->isAncestorOf(focusWidget()))
            m_header->setFocus(Qt::OtherFocusReason);
        // The title is set and passed on before the text is asked for, so the owner already has it
        // when the generation starts.
        setShownTitle(suggestion.title);
        if (m_params.onTitleChanged)
            m_params.onTitleChanged(suggestion.title);
        if (m_params.onGenerate)
            m_params.onGenerate(suggestion.prompt);
        // If onGenerate starts a coroutine, the call returns at its first wait, so the list folds
        // while the text is still being written.
        setExpanded(false);
    };
    if (m_params.onPicked)
        m_params.onPicked(suggestion, take);
    else
        take();
}
