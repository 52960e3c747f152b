/*
 * Shows a titled compact HTML editor and, on request, opens the large one in a dialog. Edits made
 * in either place reach the owner through the same onChanged callback. The section does not copy
 * the dialog's edits into its compact editor; setHtml() is the way to bring them in.
 */
#include "frame/ui/controls/RichTextSection.h"

#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/RichTextEditorDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RichTextSection::RichTextSection(RichTextSectionParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("richTextSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(m_params.title, this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 20px;"));
    header->addWidget(title);
    header->addStretch();
    m_open = new QToolButton(this);
    m_open->setObjectName(QStringLiteral("openEditorButton"));
    m_open->setToolTip(QStringLiteral("Ouvrir l'éditeur"));
    m_open->setIcon(controlicons::icon(controlicons::Glyph::OpenEditor, QColor(0x10, 0x7A, 0xCA)));
    m_open->setIconSize(QSize(22, 22));
    m_open->setAutoRaise(true);
    m_open->setCursor(Qt::PointingHandCursor);
    m_open->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 7px; }"
                                         "QToolButton:hover { background: rgba(16,122,202,0.08); }"));
    connect(m_open, &QToolButton::clicked, this, &RichTextSection::openEditor);
    header->addWidget(m_open);
    column->addLayout(header);

    HtmlEditorParams editor;
    editor.html = m_params.html;
    editor.height = 300;
    editor.reducedToolbar = true;
    editor.name = m_params.title;
    // Capturing this is enough here because the editor is a child of the section, unlike the
    // dialog opened below.
    editor.onChanged = [this](const QString &html) {
        if (m_params.onChanged)
            m_params.onChanged(html);
    };
    m_editor = new HtmlEditor(editor, this);
    column->addWidget(m_editor);
}

void RichTextSection::setHtml(const QString &html)
{
    m_editor->setHtml(html);
}

void RichTextSection::openEditor()
{
    // The pointer clears itself when the closed dialog is deleted, so there is one dialog at a
    // time and the button works again afterwards.
    if (m_dialog)
        return;
    // The owner's current text wins over the compact editor's, which may lag behind edits made in
    // the dialog.
    const QString html = m_params.currentHtml ? m_params.currentHtml() : m_editor->html();
    // The dialog belongs to the window: it may outlive this section.
    QPointer<RichTextSection> self(this);
    m_dialog = RichTextEditorDialog::open(
        this, html,
        [self](const QString &changed) {
            if (self && self->m_params.onChanged)
                self->m_params.onChanged(changed);
        },
        [self] {
            if (self && self->m_params.onClose)
                self->m_params.onClose();
        });
}
