#pragma once

#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QToolButton;

struct HtmlEditorParams
{
    QString html;
    std::function<void(const QString &)> onChanged;
    QString label;
    // What a screen reader calls the writing area when no label is shown
    // (the title of the section around it).
    QString name;
    // The writing area's height (200 when absent).
    std::optional<qreal> height;
    // The writing area takes whatever height the editor is given, `height`
    // being then the least it keeps (a sheet whose editor is a share of the
    // window); otherwise it stays `height` tall.
    bool fillsHeight = false;
    bool reducedToolbar = false;
    bool autofocus = false;
    bool dictation = false;
    // Receives the dictated text as it was said; the owner puts it into its
    // HTML with HtmlEditor::withDictatedText, which escapes it.
    std::function<void(const QString &)> onDictation;
};

// The writing area: a QTextEdit that never loads a resource (no remote image,
// no file), whatever the HTML asks for.
class SafeTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;
    void setInnerSpace(int horizontal, int vertical) { setViewportMargins(horizontal, vertical, horizontal, vertical); }
    QVariant loadResource(int type, const QUrl &name) override;
};

// A formatted text edited as HTML. The toolbar offers the font size and, in
// full, italic, underline, numbered and bulleted lists; nothing else. The
// whole text comes back as HTML after every change, caret moves included.
class HtmlEditor : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlEditor(HtmlEditorParams params, QWidget *parent = nullptr);

    // The owner's refresh: the same HTML as the editor holds leaves the caret,
    // the selection and the undo history alone; another HTML replaces the text.
    void setHtml(const QString &html);
    QString html() const;

    SafeTextEdit *textEdit() const { return m_edit; }
    QComboBox *fontSizeBox() const { return m_size; }
    QToolButton *italicButton() const { return m_italic; }
    QToolButton *underlineButton() const { return m_underline; }
    QToolButton *numberedListButton() const { return m_numbered; }
    QToolButton *bulletListButton() const { return m_bullets; }

    // The dictation button comes from the consultations; until one is
    // installed the header simply has none.
    using DictationButtonFactory = std::function<QWidget *(QWidget *parent, std::function<void(const QString &)> onText)>;
    static void setDictationButtonFactory(DictationButtonFactory factory);

    // The HTML with the dictated text appended as a paragraph of plain text:
    // whatever was said, no markup comes in with it.
    static QString withDictatedText(const QString &html, const QString &dictated);

    static const QList<int> &fontSizes();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load(const QString &html);
    void notify();
    void refreshToolbar();
    void applySize(int index);
    void toggleList(bool ordered);
    void mergeFormat(const QTextCharFormat &format);

    HtmlEditorParams m_params;
    SafeTextEdit *m_edit;
    QComboBox *m_size = nullptr;
    QToolButton *m_italic = nullptr;
    QToolButton *m_underline = nullptr;
    QToolButton *m_numbered = nullptr;
    QToolButton *m_bullets = nullptr;
    bool m_loading = false;
    bool m_shownOnce = false;
};
