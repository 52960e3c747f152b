#pragma once

#include "prescriptions/templates/DocumentTemplate.h"
#include "frame/shell/PageFrame.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>

#include <functional>

class CancelEntryButton;
class HtmlEditor;
class LabeledTextField;
class LoadingButton;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

// The variables a template may hold, by group; each button inserts its token.
class TemplateVariablesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateVariablesPanel(std::function<void(const QString &)> onToken, QWidget *parent = nullptr);

    QPushButton *tokenButton(const QString &token) const;
};

// The kind of the template, in its accent colour, with what it is for.
class TemplateTypeBanner : public QFrame
{
    Q_OBJECT

public:
    explicit TemplateTypeBanner(DocumentType kind, QWidget *parent = nullptr);
};

// Puts a token in place of the editor's selection, whichever way it was
// made, and leaves the cursor right after it.
void insertTemplateVariable(QTextEdit *edit, const QString &token);

// What the two template pages share: the title bar with its back arrow and
// "Assistant", the form beside the variables, and the buttons under them.
// While a save runs, a layer covers everything below the title bar and the
// back arrow is inactive too, so that a failure and what was typed are never
// dropped; "Assistant" stays usable.
class TemplatePageBase : public PageFrame
{
    Q_OBJECT

public:
    QString contentHtml() const { return m_contentHtml; }
    bool isBusy() const { return m_busy; }
    DocumentType kind() const { return m_kind; }

    HtmlEditor *editor() const { return m_editor; }
    LabeledTextField *nameField() const { return m_name; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *assistantButton() const { return m_assistant; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    TemplateVariablesPanel *variablesPanel() const { return m_variables; }
    QWidget *busyLayer() const { return m_busyLayer; }

    void insertTemplateVariable(const QString &token);
    QCoro::Task<> openTemplateAssistant();

protected:
    TemplatePageBase(const QString &frameTitle, DocumentType kind, QWidget *parent);

    // Builds the page; `fields` go above the banner, `editorHtml` is the editor's first text.
    void build(const QString &title, const QList<QWidget *> &fields, const QString &saveLabel,
               std::function<QCoro::Task<>()> save, const QString &editorHtml);
    void syncTemplateHtml(const QString &html);
    void setBusy(bool busy);
    // Closes the page, unless a save is pending.
    void closePage();
    // Validates the page's own fields, not those of an assistant opened over it.
    bool validateForm();

    QString m_contentHtml;
    bool m_initialising = false;
    HtmlEditor *m_editor = nullptr;
    LabeledTextField *m_name = nullptr;
    QString m_nameText;

private:
    DocumentType m_kind;
    bool m_busy = false;
    QWidget *m_content = nullptr;
    QWidget *m_busyLayer = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_assistant = nullptr;
    LoadingButton *m_save = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    TemplateVariablesPanel *m_variables = nullptr;
    QWidget *m_formColumn = nullptr;
};

// A new biology, imaging or paramedical template.
class DocumentTemplateCreatePage : public TemplatePageBase
{
    Q_OBJECT

public:
    explicit DocumentTemplateCreatePage(DocumentType kind, QWidget *parent = nullptr);

    LabeledTextField *categoryField() const { return m_category; }
    QCoro::Task<> createDocumentTemplate();

private:
    LabeledTextField *m_category = nullptr;
    QString m_categoryText;
};

// The name and content of an existing template; its category goes back as it was.
class DocumentTemplateEditPage : public TemplatePageBase
{
    Q_OBJECT

public:
    explicit DocumentTemplateEditPage(DocumentTemplate item, QWidget *parent = nullptr);

    const DocumentTemplate &original() const { return m_template; }
    QCoro::Task<> updateDocumentTemplate();

private:
    void initTemplateEditor();

    DocumentTemplate m_template;
};
