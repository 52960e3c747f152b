/*
 * Builds a one-line or multi-line text editor from a parameter struct and carries its text through
 * formatting, validation and the owner's callbacks. User edits go through `userEdited`, which
 * filters the text, writes it back if it changed, tells the owner and then revalidates; text set
 * by code goes through `setEditorText` and stays silent. Date and time fields add a button that
 * starts a coroutine, which opens a dialog, waits for its result and hands the choice to
 * `writePicked`. Flags shared by these paths separate code from typing, stop a second picker and
 * decide when messages follow the text. Owner callbacks and awaited dialogs can outlast the field,
 * so a `QPointer` to it is checked before members are touched again.
 */
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/DialogResult.h"

#include "frame/text/Formats.h"
#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/FieldBox.h"

#include <QAbstractTextDocumentLayout>
#include <QCalendarWidget>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each editor appends its own padding to this sheet, so the last declaration has to keep its
// closing semicolon.
const char *editorStyle = "background: transparent; border: none; font-size: 14px; color: rgba(0,0,0,222);"
                          "selection-background-color: #107ACA;";

// Only raises letters and never lowers the others: "jean-pierre d'ARC" becomes "Jean-Pierre
// D'ARC". Each character is replaced in place, so the length stays the same and the cursor
// computed in `userEdited` is not shifted by this step.
QString capitalizeWords(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('\'')) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

// Returns the dialog built but not opened. It is parented to the window of `parent`, not to the
// field, so either can disappear before the other; the callers hold guarded pointers for that
// reason.
QDialog *pickerDialog(QWidget *parent, const QString &name, const QString &title, QWidget *content)
{
    auto *dialog = new QDialog(parent->window());
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    // Not deleted on close: the awaiting code is resumed after the signal,
    // and deletes the dialog itself once it has read the choice.
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral(
        "QDialog { background: white; }"
        "QDialogButtonBox QPushButton { border: none; color: #107ACA; font-weight: 600; padding: 8px 16px;"
        " border-radius: 8px; background: transparent; min-width: 64px; }"
        "QDialogButtonBox QPushButton:hover { background: rgba(16,122,202,0.08); }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: #107ACA; }"
        "QCalendarWidget QToolButton { color: white; font-weight: 600; background: transparent; border: none; padding: 4px 8px; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: #107ACA; selection-color: white; outline: none; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 12);
    auto *heading = new QLabel(title, dialog);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    layout->addWidget(heading);
    // The callers create the content without a parent. From here on it belongs to the dialog and
    // dies with it, so a choice has to be read before the dialog is deleted.
    content->setParent(dialog);
    layout->addWidget(content);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(QStringLiteral("ANNULER"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

LabeledTextField::LabeledTextField(LabeledTextFieldParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("labeledTextField"));
    // Masking relies on the echo mode of `QLineEdit`, which `QPlainTextEdit` does not have, so a
    // hidden text is brought down to one line whatever the caller asked for.
    if (m_params.obscureText) {
        m_params.maxLines = 1;
        m_params.minLines = 1;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_box = new FieldBox(m_params.label, this);
    column->addWidget(m_box);
    buildEditor();

    auto *below = new QHBoxLayout;
    below->setContentsMargins(12, 0, 12, 0);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("validationMessage"));
    // Plain text keeps Qt from detecting markup in a message, so a "<" supplied by the owner shows
    // as typed.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    m_message->hide();
    below->addWidget(m_message, 1);
    // The counter exists only when a maximum length is set. `updateCounter` relies on this when it
    // reads `maxLength` without testing it.
    if (m_params.showCounter && m_params.maxLength) {
        m_counter = new QLabel(this);
        m_counter->setObjectName(QStringLiteral("counter"));
        m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        below->addWidget(m_counter, 0, Qt::AlignRight | Qt::AlignTop);
    }
    column->addLayout(below);

    // Comes after the counter is created because setting the text also refreshes it: an empty
    // initial value with a limit of 50 shows "0/50" from the start. `onChanged` is not called for
    // this first text.
    setEditorText(m_params.initialValue);
    m_box->setReadOnlyLook(m_params.readOnly);
    setEnabled(m_params.enabled);
}

LabeledTextField::~LabeledTextField() = default;

void LabeledTextField::buildEditor()
{
    // Dates and times stay on one line even if `maxLines` says otherwise, since their typing help
    // and patterns work on a single short text. For the other kinds, `minLines` = 3 gives an area;
    // `maxLines` = 1 with `keepsFocusOnEnter` gives a line, because the last condition needs
    // `maxLines` to be unset.
    const bool dateOrTime = m_params.keyboardType == FieldKind::Date || m_params.keyboardType == FieldKind::Time;
    // One line unless the field asks for several, or for notes whose Enter
    // stays in the field: where Enter leaves the field no line break can be
    // typed, so the text scrolls in one line.
    const bool multiLine = !m_params.obscureText && !dateOrTime
        && (m_params.minLines.value_or(1) > 1 || m_params.maxLines.value_or(1) > 1
            || (!m_params.maxLines && m_params.keepsFocusOnEnter));
    QWidget *editor = nullptr;
    if (multiLine) {
        m_area = new QPlainTextEdit(m_box);
        m_area->setObjectName(QStringLiteral("textEditor"));
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setStyleSheet(QString::fromLatin1(editorStyle) + QStringLiteral("padding: 2px 12px;"));
        m_area->document()->setDocumentMargin(0);
        m_area->setPlaceholderText(m_params.placeholder);
        m_area->setReadOnly(m_params.readOnly);
        m_area->setTabChangesFocus(true);
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Its height follows its lines; the form's spare room is not its own.
        m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // `textChanged` also fires when code sets the text, so `m_programmatic` keeps such changes
        // away from `userEdited`; otherwise writing back a filtered text would run the filters and
        // `onChanged` again. The height has to follow in both cases.
        connect(m_area, &QPlainTextEdit::textChanged, this, [this] {
            updateHeight();
            if (!m_programmatic)
                userEdited(m_area->toPlainText());
        });
        editor = m_area;
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setObjectName(QStringLiteral("textEditor"));
        m_line->setFrame(false);
        // The text starts under the label, 12 px in.
        m_line->setStyleSheet(QString::fromLatin1(editorStyle) + QStringLiteral("padding: 2px 10px;"));
        m_line->setPlaceholderText(m_params.placeholder);
        m_line->setReadOnly(m_params.readOnly);
        if (m_params.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        if (m_params.keyboardType == FieldKind::Date && m_params.placeholder.isEmpty())
            m_line->setPlaceholderText(QStringLiteral("jj/mm/aaaa"));
        if (m_params.keyboardType == FieldKind::Time && m_params.placeholder.isEmpty())
            m_line->setPlaceholderText(QStringLiteral("hh:mm"));
        // `textEdited` is emitted for user edits only, not for `setText`, so this branch needs no
        // test of `m_programmatic`.
        connect(m_line, &QLineEdit::textEdited, this, &LabeledTextField::userEdited);
        editor = m_line;
    }
    // These hints guide input methods such as on-screen keyboards. They do not reject characters
    // from a physical keyboard; restricting the text is left to `inputFormatters`.
    switch (m_params.keyboardType) {
    case FieldKind::Number: editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
    case FieldKind::Email: editor->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
    case FieldKind::Phone: editor->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
    case FieldKind::Date: editor->setInputMethodHints(Qt::ImhDate); break;
    case FieldKind::Time: editor->setInputMethodHints(Qt::ImhTime); break;
    case FieldKind::Text: break;
    }
    // A read-only field is read and copied with the mouse; Tab passes it by,
    // so that what is typed next lands in a field that takes it.
    if (m_params.readOnly)
        editor->setFocusPolicy(Qt::ClickFocus);
    // The editor, not this widget, receives the keys, focus changes and resizes, so they are
    // observed through `eventFilter`.
    editor->installEventFilter(this);
    m_box->setContent(editor);

    if (m_params.keyboardType == FieldKind::Date || m_params.keyboardType == FieldKind::Time) {
        const bool date = m_params.keyboardType == FieldKind::Date;
        m_picker = new QToolButton(m_box);
        m_picker->setObjectName(QStringLiteral("pickerButton"));
        m_picker->setAutoRaise(true);
        // Tab goes from the date to the next field, where the next typed
        // word belongs, not to this button: the keyboard opens the picker
        // from the field itself (Alt+Down or F4).
        m_picker->setFocusPolicy(Qt::NoFocus);
        m_picker->setProperty("velmorReachedFrom", QVariant::fromValue<QObject *>(editor));
        m_picker->setCursor(Qt::PointingHandCursor);
        m_picker->setIcon(controlicons::icon(date ? controlicons::Glyph::Calendar : controlicons::Glyph::Clock,
                                             QColor(0x61, 0x61, 0x61)));
        m_picker->setIconSize(QSize(20, 20));
        m_picker->setToolTip(date ? QStringLiteral("Sélectionner une date") : QStringLiteral("Sélectionner une heure"));
        m_picker->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                               "QToolButton:hover { background: rgba(16,122,202,0.08); }"));
        // `m_picking` stays true while a dialog is awaited, so another click or shortcut opens no
        // second one. `date` is captured by value because the lambda outlives this function.
        connect(m_picker, &QToolButton::clicked, this, [this, date] {
            if (m_picking || m_params.readOnly)
                return;
            if (date)
                pickDate();
            else
                pickTime();
        });
        m_box->setTrailing(m_picker);
    }
    updateHeight();
}

// `buildEditor` creates exactly one of the two editors, and a null `m_area` means that `m_line` is
// the one in use.
QWidget *LabeledTextField::editor() const
{
    return m_area ? static_cast<QWidget *>(m_area) : static_cast<QWidget *>(m_line);
}

QString LabeledTextField::text() const
{
    return m_area ? m_area->toPlainText() : m_line->text();
}

// Replaces the text without calling `onChanged`. An identical text is not set again, because that
// would move the cursor and drop the undo history. The counter is refreshed either way.
void LabeledTextField::setEditorText(const QString &text)
{
    m_programmatic = true;
    if (m_area) {
        if (m_area->toPlainText() != text)
            m_area->setPlainText(text);
    } else if (m_line->text() != text) {
        m_line->setText(text);
    }
    m_programmatic = false;
    updateCounter();
}

// The comparison is with the last value passed, not with the text shown. After "A" was passed and
// the user typed "AB", passing "A" changes nothing, while passing "AB" is recorded and leaves the
// editor and its cursor untouched.
void LabeledTextField::setInitialValue(const QString &value)
{
    if (value == m_params.initialValue)
        return;
    m_params.initialValue = value;
    setEditorText(value);
    // A message shown for the text that was there would now mislead.
    if (!m_message->isHidden())
        validate();
}

// `validate` sets `m_checked` for good, so after a first check the message follows each change.
// Until then only a field with `validatesOnInteraction` that has been edited checks itself.
void LabeledTextField::revalidateAfterChange()
{
    if (m_checked || (m_params.validatesOnInteraction && m_interacted))
        validate();
}

QString LabeledTextField::shownMessage() const
{
    // `isHidden` reads the label's own state, whereas `isVisible` would also be false while the
    // form is off screen and would lose the message.
    return !m_message->isHidden() ? m_message->text() : QString();
}

// The order matters: the filters see the raw text, capitals apply to what they kept, and
// separators are added last, so they are not seen by the filters during this edit.
void LabeledTextField::userEdited(const QString &typed)
{
    QString text = typed;
    for (const auto &filter : m_params.inputFormatters)
        text = filter(text);
    if (m_params.capitalization == Capitalization::Words)
        text = capitalizeWords(text);
    else if (m_params.capitalization == Capitalization::Characters)
        text = text.toUpper();
    // Deleting never inserts separators.
    if (!m_lastKeyWasBackspace)
        text = typingHelp(text);
    if (text != typed) {
        if (m_line) {
            // The cursor moves by the change in length, which keeps it in place when editing
            // mid-text. Typing "12" in a date gives "12/", so the cursor goes from 2 to 3; a
            // filter that drops the last letter of "12a" brings it from 3 to 2. The bounds below
            // cover a filter that shortens the text a lot.
            const int cursor = m_line->cursorPosition() + int(text.size() - typed.size());
            setEditorText(text);
            m_line->setCursorPosition(qBound(0, cursor, int(text.size())));
        } else {
            setEditorText(text);
            // `setPlainText` puts the cursor back at the start, where the next typed letter would
            // land before the text.
            m_area->moveCursor(QTextCursor::End);
        }
    }
    updateCounter();
    // Set before the callback so that the revalidation after it already counts this edit.
    m_interacted = true;
    QPointer<LabeledTextField> self(this);
    if (m_params.onChanged)
        m_params.onChanged(this->text());
    // The owner may have normalised the text (or removed the field) meanwhile.
    if (self)
        revalidateAfterChange();
}

// Works from the length of the whole text, at two and five characters. In a date, "12" becomes
// "12/", "12/05" becomes "12/05/", and "12/15" falls back to "12/" because no month is 15. In a
// time, "12:75" falls back to "12:". The day and the hour are not checked here; `readDate` and
// `readTime` refuse them later.
QString LabeledTextField::typingHelp(const QString &text) const
{
    QString result = text;
    if (m_params.keyboardType == FieldKind::Date) {
        if (result.size() == 2) {
            result += QLatin1Char('/');
        } else if (result.size() == 5) {
            // With a one-digit month, "12/5/" also has five characters, but "5/" is not a number,
            // so the text is kept as typed.
            bool isNumber = false;
            const int month = result.mid(3, 2).toInt(&isNumber);
            if (isNumber && month <= 12)
                result += QLatin1Char('/');
            else if (isNumber)
                result = result.left(3);
        }
        // Merges a slash the user types after the inserted one. It also serves one-digit days:
        // "1/" has two characters, becomes "1//" above and returns to "1/" here.
        result.replace(QStringLiteral("//"), QStringLiteral("/"));
    } else if (m_params.keyboardType == FieldKind::Time) {
        if (result.size() == 2) {
            result += QLatin1Char(':');
        } else if (result.size() == 5) {
            bool isNumber = false;
            const int minutes = result.mid(3, 2).toInt(&isNumber);
            if (isNumber && minutes >= 60)
                result = result.left(3);
        }
        // The colon typed after the one put in for the user is the same one.
        result.replace(QStringLiteral("::"), QStringLiteral(":"));
    }
    return result;
}

// The limit is displayed, not enforced: with a limit of 50, the 51st character is kept and the
// counter turns red at "51/50".
void LabeledTextField::updateCounter()
{
    if (!m_counter)
        return;
    const int length = int(text().size());
    const int limit = *m_params.maxLength;
    m_counter->setText(QStringLiteral("%1/%2").arg(length).arg(limit));
    m_counter->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                                 .arg(length > limit ? QStringLiteral("#F44336") : QStringLiteral("#9E9E9E")));
}

// Lets the area grow with its text between `minLines` and `maxLines`. The upper bound is applied
// last and wins if the two conflict; with bounds of 2 and 5, seven lines give a height of five and
// the rest scrolls.
void LabeledTextField::updateHeight()
{
    if (!m_area)
        return;
    const QFontMetrics metrics(m_area->font());
    const int lineHeight = metrics.lineSpacing();
    // The layout of a `QPlainTextEdit` document reports its height in lines, wrapped ones
    // included, not in pixels. That is why it is compared with line counts and multiplied by the
    // line height only at the end.
    int lines = int(m_area->document()->documentLayout()->documentSize().height());
    lines = qMax(lines, m_params.minLines.value_or(1));
    if (m_params.maxLines)
        lines = qMin(lines, *m_params.maxLines);
    m_area->setFixedHeight(lines * lineHeight + 4 + 2 * int(m_area->frameWidth()) + 2);
}

std::optional<QDate> LabeledTextField::readDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape, and `QDate` decides whether the day exists: "5/3/2024" is
    // read as 5 March 2024, while "31/02/2024" matches but is refused.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> LabeledTextField::readTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // The pattern admits two digits up to 99, so the ranges are checked here: "9:5" reads as 09:05
    // and "24:00" is refused.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QTime(hours, minutes);
}

void LabeledTextField::setLabel(const QString &label)
{
    m_params.label = label;
    m_box->labelWidget()->setText(label);
    m_box->labelWidget()->setVisible(!label.isEmpty());
}

// Making the field required shows nothing by itself; the message waits for the next validation.
void LabeledTextField::setRequired(bool required)
{
    m_params.required = required;
    // A message shown under a field that no longer needs a value would mislead.
    if (!required && !m_message->isHidden())
        validate();
}

// Computes the message without changing the field. An empty date or time skips its format check
// and reaches the required rule, so an optional one may stay empty. Without a `requiredMessage`,
// an empty field passes even when required; without an `outOfRangeMessage`, so does a typed date
// outside the range. Both bounds of the range are themselves accepted.
QString LabeledTextField::validationMessage() const
{
    const QString value = text();
    if (m_params.keyboardType == FieldKind::Date && !value.isEmpty()) {
        const std::optional<QDate> date = readDate(value);
        if (!date)
            return invalidDateMessage;
        // A date the picker would not offer is refused as typed, where the
        // field says what its range is.
        if (m_params.outOfRangeMessage && (*date < m_params.firstDate || *date > m_params.lastDate))
            return *m_params.outOfRangeMessage;
        return {};
    }
    if (m_params.keyboardType == FieldKind::Time && !value.isEmpty())
        return readTime(value) ? QString() : invalidTimeMessage;
    if (m_params.required && value.isEmpty() && m_params.requiredMessage)
        return *m_params.requiredMessage;
    return {};
}

// Recomputes everything from the current text, so the same call shows, replaces or clears the
// message and the error look together.
bool LabeledTextField::validate()
{
    m_checked = true;
    const QString message = validationMessage();
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_box->setErrorLook(!message.isEmpty());
    return message.isEmpty();
}

bool LabeledTextField::validateAll(QWidget *form)
{
    bool valid = true;
    // The search goes through all levels under `form`. `validate` stands to the left of `&&` so
    // that it still runs after an earlier field has failed; swapped, only the first error would
    // show.
    for (LabeledTextField *field : form->findChildren<LabeledTextField *>())
        valid = field->validate() && valid;
    return valid;
}

bool LabeledTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor()) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The filter sees the key before the editor does, so the flag is up to date when the
            // edit reaches `userEdited`. Without it, erasing the slash of "12/" would leave "12"
            // and the typing help would put the slash straight back.
            m_lastKeyWasBackspace = key->key() == Qt::Key_Backspace;
            if (m_picker && (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)))) {
                // Going through the button's click applies the same read-only and already-open
                // checks as the mouse does.
                m_picker->click();
                return true;
            }
            if (!m_params.keepsFocusOnEnter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // Leaving the field triggers the focus-out handling below, including its
                // validation. Returning true keeps Enter from the editor and from a dialog's
                // default button.
                editor()->clearFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            m_box->setFocusLook(true);
        } else if (event->type() == QEvent::FocusOut) {
            m_box->setFocusLook(false);
            // Only an edited field is checked on leaving, so tabbing through an untouched form
            // raises no messages.
            if (m_params.validatesOnInteraction && m_interacted)
                validate();
        } else if (event->type() == QEvent::Resize) {
            // A new width can wrap the text differently and change its line count. The computed
            // height does not depend on the current one, so the resize it causes settles at the
            // same value.
            updateHeight();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LabeledTextField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Autofocus applies to the first showing only; coming back to a page that was hidden does not
    // pull the focus here again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_params.autofocus && m_params.enabled)
            editor()->setFocus(Qt::OtherFocusReason);
    }
}

// A picked date or time is written as if typed: the owner hears the change,
// then the pick (unless the change removed the field).
void LabeledTextField::writePicked(const QString &written)
{
    QPointer<LabeledTextField> self(this);
    // Bypasses `userEdited`, so the filters, capitals and typing help do not alter a picked value.
    setEditorText(written);
    m_interacted = true;
    if (m_params.onChanged)
        m_params.onChanged(written);
    // `self` is tested first because `m_params` is part of the field that `onChanged` may have
    // deleted.
    if (self && m_params.onPicked)
        m_params.onPicked(written);
    if (self)
        revalidateAfterChange();
}

// An empty field starts from today, otherwise from the date it holds. `m_picking` is raised only
// once a picker is sure to open, so the early return leaves the button usable.
QCoro::Task<> LabeledTextField::pickDateSteps()
{
    const QString current = text();
    QDate initial = QDate::currentDate();
    if (!current.isEmpty()) {
        const std::optional<QDate> read = readDate(current);
        // An unreadable text opens no picker: the validator says what is wrong.
        if (!read)
            co_return;
        initial = *read;
    }
    QPointer<LabeledTextField> self(this);
    m_picking = true;
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(m_params.firstDate, m_params.lastDate);
    // The starting date is brought into the range: a field holding "01/01/1850" with the default
    // bounds opens on 1 January 1900. This expects `firstDate` not to be later than `lastDate`.
    calendar->setSelectedDate(qBound(m_params.firstDate, initial, m_params.lastDate));
    QPointer<QDialog> dialog = pickerDialog(this, QStringLiteral("datePickerDialog"),
                                            QStringLiteral("Sélectionner une date"), calendar);
    QPointer<QCalendarWidget> guardCalendar(calendar);
    // Double-clicking a day or pressing Enter on it confirms the dialog without going to OK.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // `open` returns at once, unlike `exec`, and the coroutine is then suspended while the event
    // loop keeps running. The field, the dialog or the whole window may be destroyed before the
    // next line completes.
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    // Read before the dialog is released, since the calendar goes with it. If it is already gone,
    // the invalid date makes the steps below write nothing.
    const QDate picked = guardCalendar ? guardCalendar->selectedDate() : QDate();
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    // Cleared before the owner is told, and also on cancel, which otherwise leaves the text and
    // the callbacks alone.
    m_picking = false;
    if (result != QDialog::Accepted || !picked.isValid())
        co_return;
    // Padded to the form `readDate` accepts: 5 March 2024 is written "05/03/2024" and opens the
    // picker on the same day next time.
    writePicked(picked.toString(QStringLiteral("dd/MM/yyyy")));
}

// Follows the same sequence as `pickDateSteps`, including the guards around the wait; an
// unreadable time likewise opens no dialog.
QCoro::Task<> LabeledTextField::pickTimeSteps()
{
    const QString current = text();
    QTime initial = QTime::currentTime();
    if (!current.isEmpty()) {
        const std::optional<QTime> read = readTime(current);
        if (!read)
            co_return;
        initial = *read;
    }
    QPointer<LabeledTextField> self(this);
    m_picking = true;
    auto *editor = new QTimeEdit;
    editor->setObjectName(QStringLiteral("timeEditor"));
    editor->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are dropped, as the field holds only hours and minutes: 14:37:52 starts the picker
    // at 14:37.
    editor->setTime(QTime(initial.hour(), initial.minute()));
    editor->setStyleSheet(QStringLiteral("font-size: 28px; padding: 8px;"));
    QPointer<QTimeEdit> guardEditor(editor);
    QPointer<QDialog> dialog = pickerDialog(this, QStringLiteral("timePickerDialog"),
                                            QStringLiteral("Sélectionner une heure"), editor);
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    const QTime picked = guardEditor ? guardEditor->time() : QTime();
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    m_picking = false;
    if (result != QDialog::Accepted || !picked.isValid())
        co_return;
    writePicked(picked.toString(QStringLiteral("HH:mm")));
}

// Started from a click and awaited by nobody: nothing may escape.
QCoro::Task<> LabeledTextField::pickDate()
{
    QPointer<LabeledTextField> self(this);
    try {
        co_await pickDateSteps();
    } catch (...) {
    }
    // An exception can leave the steps before they lower the flag. If it stayed true, the click
    // handler would ignore the button from then on.
    if (self)
        m_picking = false;
}

QCoro::Task<> LabeledTextField::pickTime()
{
    QPointer<LabeledTextField> self(this);
    try {
        co_await pickTimeSteps();
    } catch (...) {
    }
    // Lowers the flag after a failure as `pickDate` does, provided the field still exists.
    if (self)
        m_picking = false;
}
