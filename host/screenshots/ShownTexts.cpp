#include "host/screenshots/ShownTexts.h"

#include "tests/support/PaintedText.h"

#include <hunspell.hxx>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

QString describe(const QObject *object)
{
    QStringList chain;
    for (int i = 0; object && i < 4; ++i, object = object->parent())
        chain << (object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                 : object->objectName());
    return chain.join(QStringLiteral(" < "));
}

QString plainOf(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        // The raw text keeps the no-break spaces that the plain one turns into blanks.
        return QTextDocumentFragment::fromHtml(text).toRawText();
    return text;
}

// The editor a widget belongs to (itself, or the editor whose viewport it is).
const QWidget *editorOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool isLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isNoBreakSpace(QChar c)
{
    return c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

ShownTextCollector::ShownTextCollector()
{
    qApp->installEventFilter(this);
}

ShownTextCollector::~ShownTextCollector()
{
    qApp->removeEventFilter(this);
}

bool ShownTextCollector::holdsTyping(const QWidget *widget) const
{
    const QWidget *editor = editorOf(widget);
    return editor && m_typedIn.contains(editor);
}

bool ShownTextCollector::eventFilter(QObject *watched, QEvent *event)
{
    // What a person typed is theirs and is not read; what the program wrote
    // into a field (a total, a value it filled in) is.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) && watched->isWidgetType())
        if (const QWidget *editor = editorOf(static_cast<QWidget *>(watched))) {
            m_typedIn.insert(editor);
            connect(editor, &QObject::destroyed, this, [this, editor] { m_typedIn.remove(editor); },
                    Qt::UniqueConnection);
        }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // A window, a dialog, a menu, a tooltip, or an overlay over the window (a toast).
        const bool overlay = widget->parentWidget() && widget->parentWidget()->isWindow();
        if (widget->isWindow() || overlay) {
            const bool toast = widget->objectName() == QLatin1String("toast");
            read(widget, toast);
            // Read again once laid out, if it is still there.
            QPointer<QWidget> later(widget);
            QTimer::singleShot(0, this, [this, later, toast] {
                if (later && later->isVisible())
                    read(later, toast);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShownTextCollector::add(const QString &text, const QString &where, bool mayBeCut)
{
    QString trimmed = text.trimmed();
    // A text cut to its width ends on a part of a word; one whose "…" is
    // written ("Nouvelle tâche…") is read to its last word.
    if (mayBeCut && trimmed.endsWith(QChar(0x2026))) {
        qsizetype end = trimmed.size() - 1;
        while (end > 0 && (isLetter(trimmed[end - 1]) || isApostrophe(trimmed[end - 1])))
            --end;
        trimmed = trimmed.left(end).trimmed();
    }
    if (trimmed.isEmpty())
        return;
    if (m_seen.contains(trimmed))
        return;
    m_seen.insert(trimmed);
    m_texts.append({trimmed, where});
}

void ShownTextCollector::readScreen()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            read(top);
}

void ShownTextCollector::read(QWidget *root, bool withHidden)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        const bool shown = root->isVisible() ? w->isVisible() : w->isVisibleTo(root) || w == root;
        if (!shown && !(withHidden && qobject_cast<QLabel *>(w)))
            continue;
        readOne(w);
    }
}

void ShownTextCollector::readOne(QWidget *w)
{
    const QString where = describe(w);
    // The widget's own texts, which its painting shows whole or cut. One
    // ending in "…" was cut by the program when it fills the widget's width
    // or begins a longer one the widget holds (its tooltip).
    QStringList own;
    const auto add = [this, w, &own](const QString &text, const QString &where) {
        const QString trimmed = text.trimmed();
        bool cut = false;
        if (trimmed.endsWith(QChar(0x2026))) {
            const QString begun = trimmed.chopped(1);
            const QFontMetrics metrics(w->font());
            const int room = w->contentsRect().width();
            cut = room > 0 && metrics.horizontalAdvance(trimmed) >= room - 2 * metrics.averageCharWidth();
            for (const QString &longer : std::as_const(own))
                cut = cut || (longer.size() > trimmed.size() && longer.startsWith(begun));
        }
        own << trimmed;
        this->add(text, where, cut);
    };
    if (w->isWindow())
        add(w->windowTitle(), where + QStringLiteral(" (window title)"));
    add(plainOf(w->toolTip(), Qt::AutoText), where + QStringLiteral(" (tooltip)"));
    // A label is where the program cuts a text to its width ("…").
    if (auto *label = qobject_cast<QLabel *>(w))
        this->add(plainOf(label->text(), label->textFormat()), where, true);
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        add(button->text(), where);
    const bool typed = holdsTyping(w);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        add(line->placeholderText(), where + QStringLiteral(" (placeholder)"));
        if (!typed && line->echoMode() == QLineEdit::Normal)
            add(line->text(), where + QStringLiteral(" (field)"));
    }
    // A writing area holds what a person or the record wrote: its
    // placeholder is read, its content is not.
    const bool writing = qobject_cast<const QTextEdit *>(editorOf(w)) || qobject_cast<const QPlainTextEdit *>(editorOf(w));
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        add(edit->placeholderText(), where + QStringLiteral(" (placeholder)"));
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        add(plain->placeholderText(), where + QStringLiteral(" (placeholder)"));
    // A view's cells, read from its model: their whole texts where the
    // painting cuts them, and the tooltips they show on hovering.
    if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
        const QAbstractItemModel *model = view->model();
        auto *table = qobject_cast<QTableView *>(view);
        const int rows = std::min(model->rowCount(view->rootIndex()), 200);
        const int columns = std::min(model->columnCount(view->rootIndex()), 30);
        for (int row = 0; row < rows; ++row) {
            if (table && table->isRowHidden(row))
                continue;
            for (int column = 0; column < columns; ++column) {
                if (table && table->isColumnHidden(column))
                    continue;
                const QModelIndex index = model->index(row, column, view->rootIndex());
                add(model->data(index, Qt::DisplayRole).toString(), where + QStringLiteral(" (cell)"));
                add(plainOf(model->data(index, Qt::ToolTipRole).toString(), Qt::AutoText),
                    where + QStringLiteral(" (cell's tooltip)"));
            }
        }
    }
    if (auto *group = qobject_cast<QGroupBox *>(w))
        add(group->title(), where);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        add(spin->specialValueText(), where);
    if (auto *tabs = qobject_cast<QTabBar *>(w))
        for (int i = 0; i < tabs->count(); ++i) {
            add(tabs->tabText(i), where);
            add(plainOf(tabs->tabToolTip(i), Qt::AutoText), where + QStringLiteral(" (tooltip)"));
        }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->model() && !combo->isEditable()) {
        const int rows = std::min(combo->count(), 300);
        for (int i = 0; i < rows; ++i)
            add(combo->itemText(i), where + QStringLiteral(" (item)"));
        add(combo->placeholderText(), where + QStringLiteral(" (placeholder)"));
    }
    if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model()) {
        const int count = header->orientation() == Qt::Horizontal ? header->model()->columnCount()
                                                                   : header->model()->rowCount();
        for (int i = 0; i < std::min(count, 50); ++i)
            add(header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString(), where);
    }
    QList<QAction *> actions = w->actions();
    if (auto *tool = qobject_cast<QToolButton *>(w); tool && tool->menu())
        actions << tool->menu()->actions();
    if (auto *push = qobject_cast<QPushButton *>(w); push && push->menu())
        actions << push->menu()->actions();
    if (auto *menu = qobject_cast<QMenu *>(w))
        add(menu->title(), where);
    for (QAction *action : actions) {
        add(action->text().remove(QLatin1Char('&')), where + QStringLiteral(" (menu item)"));
        if (action->toolTip() != action->text())
            add(plainOf(action->toolTip(), Qt::AutoText), where + QStringLiteral(" (tooltip)"));
    }

    // What the widget itself paints, its children apart.
    if (typed || w->size().isEmpty())
        return;
    if (writing) {
        const QWidget *editor = editorOf(w);
        if (auto *edit = qobject_cast<const QTextEdit *>(editor); edit && !edit->document()->isEmpty())
            return;
        if (auto *plain = qobject_cast<const QPlainTextEdit *>(editor); plain && !plain->document()->isEmpty())
            return;
    }
    // A word cut at its hyphen at the end of a line is read whole.
    QString carried;
    for (const paintedtext::Text &painted : paintedtext::read(w, {}, QWidget::RenderFlags())) {
        const QString &text = painted.text;
        if (text.endsWith(QLatin1Char('-')) && text.size() > 1 && isLetter(text[text.size() - 2])) {
            carried += text;
            continue;
        }
        this->add(carried + text, where + QStringLiteral(" (painted)"), !own.contains((carried + text).trimmed()));
        carried.clear();
    }
    this->add(carried, where + QStringLiteral(" (painted)"), !own.contains(carried.trimmed()));
}

QList<QPair<qsizetype, qsizetype>> wordSpans(const QString &text)
{
    QList<QPair<qsizetype, qsizetype>> spans;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n) {
            if (isLetter(text[end])) {
                ++end;
            } else if ((isApostrophe(text[end]) || text[end] == QLatin1Char('-')) && end + 1 < n
                       && isLetter(text[end + 1])) {
                ++end;
            } else {
                break;
            }
        }
        const bool nearDigit = (i > 0 && text[i - 1].isDigit()) || (end < n && text[end].isDigit());
        if (!nearDigit)
            spans.append({i, end - i});
        i = end;
    }
    return spans;
}

QStringList wordsOf(const QString &text)
{
    QStringList words;
    for (const auto &[start, length] : wordSpans(text))
        words << text.mid(start, length);
    return words;
}

QStringList typographyFaults(const QString &text)
{
    QStringList faults;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = i + 1 < n ? text[i + 1] : QChar();
        const bool high = c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char('?')
            || c == QLatin1Char('!');
        if (high && before == QLatin1Char(' '))
            faults << QStringLiteral("a plain space before \"%1\" (a no-break space is wanted)").arg(c);
        if (high && i > 0 && (isLetter(before) || before == QLatin1Char(')') || before.isDigit())) {
            // A time ("10:30") or an address ("https://") is not punctuation.
            const bool ends = i + 1 == n || after.isSpace();
            const bool colonInside = c == QLatin1Char(':') && !ends;
            if (!colonInside && !(c == QLatin1Char(':') && before.isDigit()))
                faults << QStringLiteral("no space before \"%1\" (a no-break space is wanted)").arg(c);
        }
        if (c == QLatin1Char('.') && after == QLatin1Char('.') && i + 2 < n && text[i + 2] == QLatin1Char('.'))
            faults << QStringLiteral("\"...\" where \"…\" is wanted");
        if (c == QLatin1Char('"'))
            faults << QStringLiteral("a straight quote \" where « » are wanted");
        // An apostrophe that ends a text after a letter is an elision cut
        // at the end of a line ("d'" of "d'équipe").
        const bool elisionAtEnd = i + 1 == n && isLetter(before);
        if (c == QLatin1Char('\'') && !elisionAtEnd && (i == 0 || !isLetter(before) || !isLetter(after)))
            faults << QStringLiteral("a straight quote ' where « » are wanted");
        if (c == QChar(0x00AB) && !isNoBreakSpace(after))
            faults << QStringLiteral("no no-break space after «");
        if (c == QChar(0x00BB) && !isNoBreakSpace(before))
            faults << QStringLiteral("no no-break space before »");
        if (c == QLatin1Char(' ') && after == QLatin1Char(' '))
            faults << QStringLiteral("two spaces in a row");
        if (c == QLatin1Char(' ') && (after == QLatin1Char(',') || after == QLatin1Char('.')))
            faults << QStringLiteral("a space before \"%1\"").arg(after);
        // A decimal point between digits; an address or a version
        // ("127.0.0.1", "6.4.2") has more than one point.
        if (c == QLatin1Char('.') && before.isDigit() && after.isDigit()) {
            qsizetype start = i - 1;
            while (start > 0 && (text[start - 1].isDigit() || text[start - 1] == QLatin1Char('.')))
                --start;
            qsizetype stop = i + 1;
            while (stop < n && (text[stop].isDigit() || text[stop] == QLatin1Char('.')))
                ++stop;
            if (text.mid(start, stop - start).count(QLatin1Char('.')) == 1)
                faults << QStringLiteral("a decimal point where a comma is wanted");
        }
        if (c == QLatin1Char('%') && after.isDigit())
            faults << QStringLiteral("a placeholder \"%%1\" left unfilled").arg(after);
    }
    // A number and its unit are two words ("45 min"); "10h30" and "1er" are one.
    static const QRegularExpression glued(
        QStringLiteral("\\d(min|mn|ms|kg|mg|ml|cm|mm|km|ans|mois|jours|sem)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = glued.match(text); m.hasMatch())
        faults << QStringLiteral("no space between a number and its unit \"%1\"").arg(m.captured(1));
    // What a program writes for a comparison is no sign a reader knows.
    for (const char *sign : {">=", "<=", "!=", "=="})
        if (text.contains(QLatin1String(sign)))
            faults << QStringLiteral("\"%1\" where \"≥\", \"≤\" or words are wanted").arg(QLatin1String(sign));
    // An abbreviation that ends on its word's last letter takes no point.
    static const QRegularExpression pointed(QStringLiteral("\\b(Dr|Drs|Pr|Mme|Mmes|Mlle|Me|Mgr)\\."));
    if (const QRegularExpressionMatch m = pointed.match(text); m.hasMatch())
        faults << QStringLiteral("a point after \"%1\", which ends on its word's last letter").arg(m.captured(1));
    // A bracket closed that was never opened ("(hh:mm) )"); a line of a
    // longer text may close one opened on a line before.
    int depth = 0;
    for (const QChar c : text.contains(QLatin1Char('(')) ? text : QString()) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (depth < 0) {
            faults << QStringLiteral("a bracket closed that was never opened");
            break;
        }
    }
    faults.removeDuplicates();
    return faults;
}

FrenchCheck::FrenchCheck(const QString &affix, const QString &dictionary, const QString &practiceWords)
    : m_speller(std::make_unique<Hunspell>(affix.toLocal8Bit().constData(), dictionary.toLocal8Bit().constData()))
{
    QFile file(practiceWords);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_listFaults << QStringLiteral("cannot read %1").arg(practiceWords);
        return;
    }
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString word = blank < 0 ? line : line.left(blank);
        const QString reason = blank < 0 ? QString() : line.mid(blank).trimmed();
        if (reason.size() < 10)
            m_listFaults << QStringLiteral("%1:%2: \"%3\" has no reason").arg(practiceWords).arg(number).arg(word);
        if (!word.endsWith(QLatin1Char('.')) && m_speller->spell(word.toStdString()))
            m_listFaults << QStringLiteral("%1:%2: \"%3\" is in the French dictionary already")
                                .arg(practiceWords)
                                .arg(number)
                                .arg(word);
        m_practice.insert(word);
    }
}

FrenchCheck::~FrenchCheck() = default;

bool FrenchCheck::known(const QString &word) const
{
    if (m_practice.contains(word))
        return true;
    if (m_speller->spell(word.toStdString()))
        return true;
    // "Dr" at the start of a line, or "CNOPS" in a title written in capitals.
    if (m_practice.contains(word.left(1).toUpper() + word.mid(1)) || m_practice.contains(word.toUpper()))
        return true;
    if (word.contains(QLatin1Char('-'))) {
        const QStringList parts = word.split(QLatin1Char('-'));
        return std::all_of(parts.begin(), parts.end(), [this](const QString &part) { return known(part); });
    }
    static const QSet<QString> elided{QStringLiteral("l"), QStringLiteral("d"), QStringLiteral("j"),
                                      QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("s"),
                                      QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("qu"),
                                      QStringLiteral("jusqu"), QStringLiteral("lorsqu"), QStringLiteral("puisqu")};
    // An elision stands before a vowel or a mute h only: "d'de" is no word.
    static const QString vowels = QStringLiteral("aàâäeéèêëiîïoôöuùûüyÿœæh");
    for (QChar apostrophe : {QChar(QLatin1Char('\'')), QChar(0x2019)}) {
        const qsizetype at = word.indexOf(apostrophe);
        if (at > 0 && elided.contains(word.left(at).toLower()))
            return at + 1 < word.size() && vowels.contains(word[at + 1].toLower()) && known(word.mid(at + 1));
    }
    return false;
}

QHash<QString, QList<QString>> FrenchCheck::indexOf(const QSet<QString> &sent)
{
    // What the back-end sends as HTML (a template's content) is shown as
    // its text, its paragraphs run together: that text is the practice's too.
    QSet<QString> dataTexts = sent;
    for (const QString &text : sent) {
        const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toRawText() : text;
        dataTexts.insert(plain.simplified());
        QString joined = plain;
        dataTexts.insert(joined.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QChar(0x2028), QLatin1Char(' ')).simplified());
    }
    QHash<QString, QList<QString>> index;
    for (const QString &text : std::as_const(dataTexts)) {
        QStringList words = wordsOf(text);
        // The parts too, for a word cut at its hyphen at the end of a line.
        for (const QString &word : wordsOf(text))
            if (word.contains(QLatin1Char('-')) || word.contains(QLatin1Char('\'')))
                words << word.split(QRegularExpression(QStringLiteral("[-']")), Qt::SkipEmptyParts);
        words << text.split(QRegularExpression(QStringLiteral("[\\s()\\[\\],;]+")), Qt::SkipEmptyParts);
        words.removeDuplicates();
        for (const QString &word : words)
            index[word].append(text);
    }
    return index;
}

QStringList FrenchCheck::faults(const QString &shown, const QSet<QString> &dataTexts,
                                const QHash<QString, QList<QString>> &dataIndex) const
{
    if (dataTexts.contains(shown))
        return {};
    // A line of the practice's text as it wraps or is cut in a cell.
    const QStringList shownWords = wordsOf(shown);
    const QString simplified = shown.simplified();
    if (!shownWords.isEmpty())
        for (const QString &data : dataIndex.value(shownWords.first()))
            if (data.contains(simplified))
                return {};
    // A person's initials, as an avatar shows them ("KP", "ÉM").
    static const QRegularExpression initials(QStringLiteral("^\\p{Lu}{1,2}$"));
    if (initials.match(shown).hasMatch())
        return {};
    // The practice's own writing within the text is left as it stands.
    QString text = shown;
    QSet<QString> found;
    QStringList keys = wordsOf(shown);
    // Codes have no word of their own ("R73.0"): they are found by their blank-separated token.
    for (const QString &token : shown.split(QRegularExpression(QStringLiteral("[\\s()\\[\\],;]+")), Qt::SkipEmptyParts))
        keys << token;
    for (const QString &word : std::as_const(keys))
        for (const QString &data : dataIndex.value(word))
            if (shown.contains(data))
                found.insert(data);
    QList<QString> candidates(found.begin(), found.end());
    std::sort(candidates.begin(), candidates.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &data : candidates)
        text.replace(data, QString(QChar(0xFFFC)));
    // The variables of a document template ("[NOM_PATIENT]") are keys that
    // the documents carry as they stand.
    static const QRegularExpression variable(QStringLiteral("\\[[A-Z_]+\\]"));
    text.replace(variable, QString(QChar(0xFFFC)));

    QStringList faults;
    for (const auto &[start, length] : wordSpans(text)) {
        const QString word = text.mid(start, length);
        // A word of a reply passes only within the whole text it came in
        // (replaced above): the same word elsewhere is the program's.
        if (known(word))
            continue;
        // An abbreviation with its point ("lun.", "janv.").
        if (start + length < text.size() && text[start + length] == QLatin1Char('.')
            && (m_practice.contains(word + QLatin1Char('.')) || m_speller->spell((word + QLatin1Char('.')).toStdString())))
            continue;
        faults << QStringLiteral("unknown word \"%1\"").arg(word);
    }
    faults.removeDuplicates();
    faults << typographyFaults(text);
    return faults;
}
