/*
 * A text field that searches asynchronously as the user types and offers the answers as rows in a
 * list over the window. Edits, retries and choices each raise m_generation, and a search shows its
 * answer only if the number it started with is still current. Typing goes through textEdited() and
 * runSearch() to showAnswer(); a click on a row goes to choose(), which fills in the text and
 * closes the list.
 */
#include "frame/ui/controls/AutocompleteField.h"

#include "frame/ui/controls/FieldBox.h"
#include "frame/ui/controls/HoverTile.h"
#include "frame/ui/controls/SuggestionList.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

AutocompleteField::AutocompleteField(AutocompleteFieldParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_box(new FieldBox(m_params.label, this))
    , m_line(new QLineEdit(m_box))
{
    setObjectName(QStringLiteral("autocompleteField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_line->setObjectName(QStringLiteral("textEditor"));
    m_line->setFrame(false);
    m_line->setStyleSheet(QStringLiteral("background: transparent; border: none; font-size: 14px; padding: 2px 10px;"));
    // Only the height grows, the editor remains a single line: three lines at a spacing of 17 give
    // 17 * 3 + 4 = 55 pixels.
    if (m_params.minLines.value_or(1) > 1)
        m_line->setMinimumHeight(m_line->fontMetrics().lineSpacing() * *m_params.minLines + 4);
    m_line->setText(m_params.initialText);
    m_line->installEventFilter(this);
    m_box->setContent(m_line);
    // This signal is emitted for the user's edits only, so setText() and choose() start no search.
    connect(m_line, &QLineEdit::textEdited, this, &AutocompleteField::textEdited);
    m_list = new SuggestionList(m_box, m_line);
    setEnabled(m_params.enabled);
}

AutocompleteField::~AutocompleteField()
{
    // The list lives in the window's overlay, not among our children.
    delete m_list.data();
}

QString AutocompleteField::text() const
{
    return m_line->text();
}

// An answer still on its way for a different text is dropped by the text comparison in
// runSearch().
void AutocompleteField::setText(const QString &text)
{
    m_line->setText(text);
}

bool AutocompleteField::isListOpen() const
{
    return m_list && m_list->isOpen();
}

void AutocompleteField::measure()
{
    // A hidden box may not have its laid-out width yet, so the last good width is kept until it is
    // visible.
    if (m_box->width() > 0 && m_box->testAttribute(Qt::WA_WState_Visible)) {
        m_width = m_box->width();
        if (m_list)
            m_list->setListWidth(m_width);
    }
}

void AutocompleteField::textEdited(const QString &text)
{
    measure();
    // The invalid value marks free text, as opposed to an option chosen from the list.
    if (m_params.onTextChanged)
        m_params.onTextChanged(AutocompleteOption{QVariant(), text});
    // Every answer to an older text is dropped from now on.
    const quint64 generation = ++m_generation;
    // The generation was raised above, so a pending answer cannot reopen the list over an emptied
    // field.
    if (text.isEmpty()) {
        showAnswer({});
        return;
    }
    if (!m_params.search)
        return;
    // The former text's rows never stand for this one, not even while its
    // answer is on its way.
    if (m_list)
        m_list->showSearching();
    runSearch(text, generation);
}

// The text is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<> AutocompleteField::runSearch(QString text, quint64 generation)
{
    // The field can be destroyed while the search is awaited; this pointer then becomes null.
    QPointer<AutocompleteField> self(this);
    AutocompleteAnswer answer;
    try {
        // The copy lives in the coroutine, so the callable survives the wait even if the field and
        // its m_params do not.
        auto search = m_params.search;
        answer = co_await search(text);
    } catch (...) {
        // Nothing is known of what the text would find: it is a failure, not "nothing".
        answer = AutocompleteAnswer::failure();
    }
    // self is tested first since the other checks read members. If "du" starts search 1 and "dup"
    // search 2, a late answer to 1 finds the generation at 2 and is dropped.
    if (!self || generation != m_generation || m_line->text() != text)
        co_return;
    showAnswer(answer);
}

// Repeats the search for the present text from the failure row, without reporting a text change.
void AutocompleteField::searchAgain()
{
    const QString text = m_line->text();
    const quint64 generation = ++m_generation;
    if (text.isEmpty() || !m_params.search) {
        showAnswer({});
        return;
    }
    if (m_list)
        m_list->showSearching();
    runSearch(text, generation);
}

void AutocompleteField::showAnswer(const AutocompleteAnswer &answer)
{
    if (!m_list)
        return;
    // Finding nothing closes the list, whereas a failure keeps it open with a row to retry, placed
    // after any options that did arrive.
    if (answer.options.isEmpty() && !answer.failed) {
        m_list->clear();
        m_list->close();
        return;
    }
    QList<QWidget *> rows;
    for (const AutocompleteOption &option : answer.options)
        rows.append(new HoverTile(option, [this](const AutocompleteOption &chosen) { choose(chosen); }));
    if (answer.failed)
        rows.append(SuggestionList::searchFailedRow(answer.reason, [this] { searchAgain(); }));
    m_list->setRows(rows);
    m_list->open();
}

void AutocompleteField::choose(const AutocompleteOption &option)
{
    // A search still running must not reopen the list after the choice; the text comparison alone
    // would let it through when the label equals the typed text.
    ++m_generation;
    m_line->setText(option.label);
    // Closed after this row's click has been handled: the row belongs to the list.
    QTimer::singleShot(0, m_list, [list = m_list] {
        if (list) {
            list->close();
            list->clear();
        }
    });
    if (m_params.onSelected)
        m_params.onSelected(option);
}

bool AutocompleteField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            measure();
            break;
        case QEvent::FocusIn:
            m_box->setFocusLook(true);
            break;
        case QEvent::FocusOut:
            m_box->setFocusLook(false);
            // Losing the focus to a popup or to another window keeps the list open; leaving by
            // Tab, for instance, closes it.
            if (m_list && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
                && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
                m_list->close();
            break;
        default:
            break;
        }
    }
    // The events are only observed here, so the line editor still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void AutocompleteField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Autofocus applies to the first show only, so showing the field again does not take the focus
    // from elsewhere.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_params.autofocus)
            m_line->setFocus(Qt::OtherFocusReason);
    }
}
