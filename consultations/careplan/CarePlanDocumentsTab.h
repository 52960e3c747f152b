#pragma once

#include "consultations/Consultation.h"
#include "consultations/careplan/DocumentEditors.h"

#include <QList>
#include <QWidget>

#include <functional>

class CarePlanDocumentTile;
class QLabel;
class QListWidget;
class QTabWidget;
class QVBoxLayout;

// "Plans de soins" of the tabbed consultation page: "Actions" lists the new
// documents, "Documents" the consultation's documents. Editors open as pages
// of their own over the consultation page, which stays open beneath them.
class CarePlanDocumentsTab : public QWidget
{
    Q_OBJECT

public:
    // How the tabbed page shows an editor as a page, and closes that page.
    struct Pages
    {
        std::function<void(QWidget *page, const QString &title)> open;
        std::function<void(QWidget *page)> close;
    };

    CarePlanDocumentsTab(ConsultationPtr consultation, Pages pages, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QListWidget *actions() const { return m_actions; }
    QList<CarePlanDocumentTile *> tiles() const;
    QLabel *emptyText() const { return m_empty; }

private:
    void refresh();
    void openPage(DocumentEditorContext context);

    ConsultationPtr m_consultation;
    Pages m_pages;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_actions = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};
