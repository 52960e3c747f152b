/*
 * Builds a small rich text editor around a SafeTextEdit and reports its content as HTML. The
 * toolbar changes the document through text cursors; the text area's signals then lead to notify,
 * which serialises the document for the owner, and to refreshToolbar, which makes the buttons
 * match the caret. HTML coming in passes through load, with m_loading keeping notify silent
 * meanwhile. An owner that hands the reported HTML straight back through setHtml causes no reload,
 * because the two strings are equal.
 */
#include "frame/ui/controls/HtmlEditor.h"

#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One factory shared by all editors. Being a local static, it is created at the first call, so it
// can be installed whatever the order in which other statics are initialised.
HtmlEditor::DictationButtonFactory &dictationFactory()
{
    static HtmlEditor::DictationButtonFactory factory;
    return factory;
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // A click flips the checked state before its handler runs; refreshToolbar later sets it to
    // what the text really has at the caret.
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click leaves the focus (and the selection) in the text.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(20, 20));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; font-size: 16px; color: #424242; }"
                                         "QToolButton:hover { background: #EEEEEE; }"
                                         "QToolButton:checked { background: #DCEBF7; color: #107ACA; }"));
    return button;
}

} // namespace

QVariant SafeTextEdit::loadResource(int, const QUrl &)
{
    return {};
}

const QList<int> &HtmlEditor::fontSizes()
{
    static const QList<int> sizes = {10, 12, 14, 16, 18, 20, 24, 28, 32};
    return sizes;
}

// The factory is read while an editor is being built, so installing or replacing it has no effect
// on editors that already exist.
void HtmlEditor::setDictationButtonFactory(DictationButtonFactory factory)
{
    dictationFactory() = std::move(factory);
}

QString HtmlEditor::withDictatedText(const QString &html, const QString &dictated)
{
    if (dictated.isEmpty())
        return html;
    // The dictated words continue the text where it ends, inside its last
    // paragraph: put after the closing tags they would open a paragraph of
    // their own, and nothing is added between the two.
    static const QRegularExpression trailingClosingTags(QStringLiteral("(?:</[A-Za-z][A-Za-z0-9]*>\\s*)+$"));
    const QRegularExpressionMatch closing = trailingClosingTags.match(html);
    // The capture starts at the first of the closing tags that end the string, so a paragraph
    // holding "Bonjour" with " Madame" dictated stays one paragraph, "Bonjour Madame". With
    // several nested endings the words go inside the innermost element and take its style. HTML
    // without a closing tag at its end, or empty, simply gets the words appended.
    const qsizetype at = closing.hasMatch() ? closing.capturedStart() : html.size();
    return html.left(at) + htmlfragment::escape(dictated) + html.mid(at);
}

HtmlEditor::HtmlEditor(HtmlEditorParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_edit(new SafeTextEdit)
{
    setObjectName(QStringLiteral("htmlEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    if (!m_params.label.isEmpty()) {
        auto *header = new QHBoxLayout;
        auto *label = new QLabel(m_params.label, this);
        label->setObjectName(QStringLiteral("editorLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
        header->addWidget(label);
        header->addStretch();
        // The button lives in the header row, so an editor without a label has no dictation button
        // even when dictation is asked for.
        if (m_params.dictation && dictationFactory()) {
            // The callback holds a bare pointer to this editor and must not be called after the
            // editor is gone. The text is passed on to the owner and not inserted here.
            auto onText = [this](const QString &text) {
                if (m_params.onDictation)
                    m_params.onDictation(text);
            };
            // A factory may return null, and the header then does without the button.
            if (QWidget *button = dictationFactory()(this, onText)) {
                button->setObjectName(QStringLiteral("dictationButton"));
                header->addWidget(button);
            }
        }
        column->addLayout(header);
    }

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("editorBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#editorBox { background: white; border: 1px solid #E0E0E0; border-radius: 5px; }"
                                      "#editorToolbar { background: #FAFAFA; border: none; border-bottom: 1px solid #EEEEEE;"
                                      " border-top-left-radius: 5px; border-top-right-radius: 5px; }"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->setSpacing(0);
    column->addWidget(box);

    auto *toolbar = new QWidget(box);
    toolbar->setObjectName(QStringLiteral("editorToolbar"));
    toolbar->setAttribute(Qt::WA_StyledBackground);
    // One slim row, however tall the editor is made: the height is the text's.
    toolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(8, 4, 8, 4);
    tools->setSpacing(4);
    tools->addStretch();
    m_size = new QComboBox(toolbar);
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_size->setToolTip(QStringLiteral("Taille du texte"));
    m_size->setFocusPolicy(Qt::NoFocus);
    m_size->setView(new QListView(m_size));
    // This entry carries no data, which is how applySize recognises it. It has to stay at index 0,
    // where refreshToolbar falls back; the sizes follow, 14 being at index 3.
    m_size->addItem(QStringLiteral("Normal"));
    for (int size : fontSizes())
        m_size->addItem(QString::number(size), size);
    m_size->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #E0E0E0; border-radius: 6px; padding: 3px 10px;"
                                         " background: white; min-width: 64px; }"
                                         "QComboBox::drop-down { border: none; width: 20px; }"
                                         "QComboBox::down-arrow { image: url(:/controls/expand.svg); width: 16px; height: 16px; }"));
    // activated is emitted for a choice by the user only, so the setCurrentIndex call in
    // refreshToolbar does not come back here and reformat the text.
    connect(m_size, &QComboBox::activated, this, &HtmlEditor::applySize);
    tools->addWidget(m_size);
    // With the reduced toolbar the four button pointers stay null, and so do the values of their
    // accessors.
    if (!m_params.reducedToolbar) {
        m_italic = toolButton(toolbar, QStringLiteral("italicButton"), QStringLiteral("Italique"));
        m_italic->setText(QStringLiteral("I"));
        QFont italicFont = m_italic->font();
        italicFont.setItalic(true);
        italicFont.setFamily(QStringLiteral("Roboto Slab"));
        italicFont.setPixelSize(17);
        m_italic->setFont(italicFont);
        // As with the size box, clicked is not emitted by setChecked, so refreshing the toolbar
        // never changes the text.
        connect(m_italic, &QToolButton::clicked, this, [this](bool on) {
            QTextCharFormat format;
            format.setFontItalic(on);
            mergeFormat(format);
        });
        m_underline = toolButton(toolbar, QStringLiteral("underlineButton"), QStringLiteral("Souligné"));
        m_underline->setText(QStringLiteral("U"));
        QFont underlineFont = m_underline->font();
        underlineFont.setUnderline(true);
        underlineFont.setPixelSize(16);
        m_underline->setFont(underlineFont);
        connect(m_underline, &QToolButton::clicked, this, [this](bool on) {
            QTextCharFormat format;
            format.setFontUnderline(on);
            mergeFormat(format);
        });
        m_numbered = toolButton(toolbar, QStringLiteral("numberedListButton"), QStringLiteral("Liste numérotée"));
        m_numbered->setIcon(controlicons::icon(controlicons::Glyph::ListNumbered, QColor(0x42, 0x42, 0x42)));
        connect(m_numbered, &QToolButton::clicked, this, [this] { toggleList(true); });
        m_bullets = toolButton(toolbar, QStringLiteral("bulletListButton"), QStringLiteral("Liste à puces"));
        m_bullets->setIcon(controlicons::icon(controlicons::Glyph::ListBulleted, QColor(0x42, 0x42, 0x42)));
        connect(m_bullets, &QToolButton::clicked, this, [this] { toggleList(false); });
        tools->addWidget(m_italic);
        tools->addWidget(m_underline);
        tools->addWidget(m_numbered);
        tools->addWidget(m_bullets);
    }
    tools->addStretch();
    boxColumn->addWidget(toolbar);

    m_edit->setParent(box);
    m_edit->setObjectName(QStringLiteral("writingArea"));
    m_edit->setAccessibleName(m_params.label.isEmpty() ? m_params.name : m_params.label);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setAcceptRichText(true);
    m_edit->setInnerSpace(12, 2);
    m_edit->document()->setDocumentMargin(0);
    // The default style sheet is applied while HTML is being parsed and does not touch text
    // already there, so it must be set before load.
    m_edit->document()->setDefaultStyleSheet(htmlfragment::defaultStyleSheet());
    m_edit->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: none; font-size: 14px; }"));
    m_edit->viewport()->setCursor(Qt::IBeamCursor);
    // The 4 px make up for the 2 px of inner space above and below: the default gives an area of
    // 204 px, of which 200 are left for the text.
    const int writingHeight = int(m_params.height.value_or(200)) + 4;
    if (m_params.fillsHeight) {
        m_edit->setMinimumHeight(writingHeight);
        m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        boxColumn->addWidget(m_edit, 1);
        // Without this the box would not be given the extra height in the outer column, and the
        // stretch of the text area inside it would have nothing to share out.
        column->setStretchFactor(box, 1);
    } else {
        m_edit->setFixedHeight(writingHeight);
        m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        boxColumn->addWidget(m_edit);
        // Made taller than its parts, it leaves the room under the box empty.
        column->setAlignment(Qt::AlignTop);
    }

    // Loaded before the signals are connected, so the toolbar is brought up to date by the
    // explicit call at the end.
    load(m_params.html);
    // One keystroke can fire several of these signals, so the owner may receive the same HTML more
    // than once in a row and must cope with that.
    connect(m_edit, &QTextEdit::textChanged, this, &HtmlEditor::notify);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &HtmlEditor::notify);
    connect(m_edit, &QTextEdit::selectionChanged, this, &HtmlEditor::notify);
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &HtmlEditor::refreshToolbar);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &HtmlEditor::refreshToolbar);
    refreshToolbar();
}

void HtmlEditor::load(const QString &html)
{
    // Replacing the text emits the same signals as typing. Without the flag the owner would be
    // told of its own text as if the user had changed it.
    m_loading = true;
    // HTML we cannot read starts an empty document rather than half a text.
    if (html.isEmpty() || !htmlfragment::isReadable(html))
        m_edit->clear();
    else
        m_edit->setHtml(html);
    // Undo must not lead back behind the text just loaded.
    m_edit->document()->clearUndoRedoStacks();
    m_loading = false;
}

void HtmlEditor::setHtml(const QString &html)
{
    // The comparison is with the HTML as written out from the document, not with the string last
    // loaded. The same content in another spelling therefore counts as different: it is loaded
    // again and the caret is lost.
    if (html == this->html())
        return;
    m_params.html = html;
    load(html);
}

QString HtmlEditor::html() const
{
    return htmlfragment::write(*m_edit->document());
}

void HtmlEditor::notify()
{
    if (m_loading || !m_params.onChanged)
        return;
    // The whole document is written out at each call, so the cost grows with the length of the
    // text, even for a mere move of the caret.
    m_params.onChanged(html());
}

void HtmlEditor::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = m_edit->textCursor();
    // With the caret inside a word and nothing selected, the whole word is formatted. The cursor
    // is a copy, so the selection the user sees does not change.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Sets the format for what is typed next; the line above only changed characters already in
    // the document.
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void HtmlEditor::applySize(int index)
{
    const QVariant size = m_size->itemData(index);
    QTextCursor cursor = m_edit->textCursor();
    if (size.isValid()) {
        QTextCharFormat format;
        format.setProperty(QTextFormat::FontPixelSize, size.toInt());
        mergeFormat(format);
        return;
    }
    // "Normal" removes the size, run by run.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // Without a selection or a word at the caret, start equals end: the loop does nothing and only
    // the format for new typing changes.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.beginEditBlock();
    for (int position = start; position < end; ++position) {
        QTextCursor one(m_edit->document());
        one.setPosition(position);
        // charFormat describes the character before the caret, so the selection runs from position
        // to position + 1 in order to read the character at position.
        one.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = one.charFormat();
        if (format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize)) {
            format.clearProperty(QTextFormat::FontPixelSize);
            format.clearProperty(QTextFormat::FontPointSize);
            // A merge can add or change a property but not take one away. The format is therefore
            // read, stripped of both kinds of size and set back whole.
            one.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
    QTextCharFormat current = m_edit->currentCharFormat();
    current.clearProperty(QTextFormat::FontPixelSize);
    current.clearProperty(QTextFormat::FontPointSize);
    m_edit->setCurrentCharFormat(current);
    m_edit->setFocus();
}

void HtmlEditor::toggleList(bool ordered)
{
    QTextCursor cursor = m_edit->textCursor();
    const QTextListFormat::Style style = ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
    // Groups the changes into a single undo step; it has to be closed on every path, which is why
    // no branch returns early.
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        // Only the list at the caret decides: same style means remove, another style means
        // convert, no list means create.
        if (list->format().style() == style) {
            // Pressed again: the paragraphs leave the list.
            const QTextBlock first = m_edit->document()->findBlock(cursor.selectionStart());
            const QTextBlock last = m_edit->document()->findBlock(cursor.selectionEnd());
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                if (QTextList *l = block.textList())
                    l->remove(block);
                QTextCursor c(block);
                // Read after the removal, since a format taken earlier would still name the list
                // and put the paragraph back in it. Leaving a list adds the list's indent to the
                // paragraph, which is why the indent is reset to 0.
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                c.setBlockFormat(format);
                if (block == last)
                    break;
            }
        } else {
            // The style belongs to the list as a whole, so all its items change, including those
            // outside the selection.
            QTextListFormat format = list->format();
            format.setStyle(style);
            list->setFormat(format);
        }
    } else {
        cursor.createList(style);
    }
    cursor.endEditBlock();
    // The click has already flipped the button, and the other list button may still be checked
    // from before.
    refreshToolbar();
    m_edit->setFocus();
}

void HtmlEditor::refreshToolbar()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    if (m_italic)
        m_italic->setChecked(format.fontItalic());
    if (m_underline)
        m_underline->setChecked(format.fontUnderline());
    const int size = format.hasProperty(QTextFormat::FontPixelSize) ? format.intProperty(QTextFormat::FontPixelSize) : 0;
    // A size that is not offered shows as "Normal": for 15 px findData gives -1 and index 0 is
    // taken. Text without a size of its own ends there too.
    const int index = m_size->findData(size);
    m_size->setCurrentIndex(index < 0 ? 0 : index);
    const QTextList *list = m_edit->textCursor().currentList();
    if (m_numbered)
        m_numbered->setChecked(list && list->format().style() == QTextListFormat::ListDecimal);
    if (m_bullets)
        m_bullets->setChecked(list && list->format().style() == QTextListFormat::ListDisc);
}

void HtmlEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Autofocus counts for the first showing only; an editor hidden and shown again does not take
    // the focus from another widget.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_params.autofocus)
            m_edit->setFocus(Qt::OtherFocusReason);
    }
}
