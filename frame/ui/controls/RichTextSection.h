/*
 * Declares the titled text section and the bundle of texts and callbacks it is built from.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class HtmlEditor;
#include <QDialog>
class QToolButton;

struct RichTextSectionParams
{
    QString title;
    // The text at construction; later changes go through setHtml().
    QString html;
    // Optional: supplies the text the large editor starts from, in place of the compact editor's.
    std::function<QString()> currentHtml;
    std::function<void(const QString &)> onChanged;
    std::function<void()> onClose;
};

// A titled text with a compact editor and a button that opens the large one.
class RichTextSection : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextSection(RichTextSectionParams params, QWidget *parent = nullptr);

    void setHtml(const QString &html);
    HtmlEditor *editor() const { return m_editor; }
    QToolButton *openButton() const { return m_open; }
    QDialog *openDialog() const { return m_dialog; }

private:
    void openEditor();

    RichTextSectionParams m_params;
    HtmlEditor *m_editor;
    QToolButton *m_open;
    // Guarded because the dialog deletes itself on closing.
    QPointer<QDialog> m_dialog;
};
