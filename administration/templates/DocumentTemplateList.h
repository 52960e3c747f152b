#pragma once

#include "prescriptions/templates/DocumentTemplate.h"
#include "administration/templates/TemplateTexts.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QWidget>

#include "frame/ui/display/PaginationBar.h"
class LoadErrorView;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class RemoteView;

// "NOUVEAU MODÈLE": a menu of the three kinds the practice writes.
class NewTemplateMenu : public QToolButton
{
    Q_OBJECT

public:
    explicit NewTemplateMenu(std::function<void(DocumentType)> onChosen, QWidget *parent = nullptr);

    static const QList<DocumentType> &kinds();
};

// The list's table while its load is pending: the headings over five rows of placeholders.
class TemplateListSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateListSkeleton(QWidget *parent = nullptr);
};

// The practice has no template yet.
class TemplateListEmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateListEmptyState(QWidget *parent = nullptr);
};

// A template's HTML, read-only: no script, no remote or local resource, no
// link that opens.
class TemplateHtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TemplateHtmlView(const QString &html, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};

// One template as the side panel shows it; nothing can be changed there.
class TemplatePreviewPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TemplatePreviewPanel(const DocumentTemplate &item, QWidget *parent = nullptr);

    TemplateHtmlView *content() const { return m_content; }

private:
    TemplateHtmlView *m_content = nullptr;
};

// "Confirmer la suppression" of one template; true when "Supprimer" is pressed.
QCoro::Task<bool> confirmTemplateDeletion(QWidget *context, QString title);

// "Modèles de documents" of the administration: the practice's templates,
// one page at a time, with their preview, change and deletion, and the
// creation of new biology, imaging and paramedical ones.
class DocumentTemplateList : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentTemplateList(int firstPage = 1, int pageSize = documentTemplatePageSize,
                                  QWidget *parent = nullptr);
    ~DocumentTemplateList() override;

    enum class View { Loading, Error, Empty, Table };
    View view() const { return m_view; }
    int currentPage() const { return m_currentPage; }
    QTableWidget *table() const { return m_table; }
    PaginationBar *pager() const { return m_pager; }
    QLabel *errorMessages() const { return m_errorMessages; }
    NewTemplateMenu *newTemplateMenu() const { return m_menu; }
    const QList<DocumentTemplate> &shownTemplates() const { return m_shown; }

    // Drops the pending load and starts a new one for the current page.
    void refreshDocumentTemplates();
    QCoro::Task<> deleteDocumentTemplate(DocumentTemplate item);

    // The row actions, as the buttons of a row run them.
    QCoro::Task<> showPreview(DocumentTemplate item);
    QCoro::Task<> editTemplate(DocumentTemplate item);
    QCoro::Task<> askDeletion(DocumentTemplate item);
    QCoro::Task<> createTemplate(DocumentType kind);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    QCoro::Task<> load(int generation);
    void showLoading();
    void showPage(const PagedApiResult<DocumentTemplate> &page);
    void showError(const QStringList &messages);
    void setPager(QWidget *pager);
    void fillTable(const QList<DocumentTemplate> &items);

    int m_pageSize;
    int m_currentPage;
    int m_generation = 0;
    bool m_started = false;
    View m_view = View::Loading;
    QList<DocumentTemplate> m_shown;

    NewTemplateMenu *m_menu = nullptr;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_card = nullptr;
    TemplateListSkeleton *m_skeleton = nullptr;
    LoadErrorView *m_error = nullptr;
    QLabel *m_errorMessages = nullptr;
    TemplateListEmptyState *m_empty = nullptr;
    QTableWidget *m_table = nullptr;
    QVBoxLayout *m_pagerSlot = nullptr;
    QPointer<PaginationBar> m_pager;
};
