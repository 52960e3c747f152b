#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>

class HtmlEditor;

// The large editor: "Aperçu", the full toolbar, and two ways out ("Fermer"
// and the close icon) that both report the closing first.
class RichTextEditorDialog : public QWidget
{
    Q_OBJECT

public:
    // `window` is the size of the window it opens over: the editor takes half its height.
    RichTextEditorDialog(QString html, std::function<void(const QString &)> onChanged, std::function<void()> onClose,
                         QSize window, QWidget *parent = nullptr);

    HtmlEditor *editor() const { return m_editor; }

    // The modal window holding it, sized from `context`'s window. A click
    // outside or Escape leaves it open; only its own buttons close it.
    static QDialog *open(QWidget *context, QString html, std::function<void(const QString &)> onChanged,
                         std::function<void()> onClose);

private:
    void closeDialog();

    HtmlEditor *m_editor;
    std::function<void()> m_onClose;
};

// The window of RichTextEditorDialog: it closes only when asked by the content.
class RichTextEditorWindow : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
    void allowClose() { m_closing = true; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
