#pragma once

#include "administration/appointmenttypes/AppointmentTypesAdminState.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AppointmentTypeFilterButton;
class LoadErrorView;
class LoadingButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RemoteView;

// "Gestion des rendez-vous": the signed-in user's appointment types, loaded
// once when the section opens, then filtered, sorted and selected here. A
// table when the content is wider than 800 px, cards otherwise; the forms
// open in the side panel and the list follows what the back-end accepted.
// The four built-in types are shown and never edited nor deleted.
class AppointmentTypesAdminPage : public QWidget
{
    Q_OBJECT

public:
    explicit AppointmentTypesAdminPage(QWidget *parent = nullptr);

    AppointmentTypesAdminState &state() { return m_state; }

    LoadingButton *newTypeButton() const { return m_newType; }
    QLabel *selectionChip() const { return m_chip; }
    AppointmentTypeFilterButton *filterButton() const { return m_filterButton; }
    QPushButton *heading(AppointmentTypesAdminState::SortKey key) const;
    LoadErrorView *errorView() const { return m_error; }
    RemoteView *remoteView() const { return m_remote; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyText() const { return m_emptyText; }
    QPushButton *emptyCreateButton() const { return m_emptyCreate; }
    QWidget *content() const;

    // The rows (table) or cards shown, in order: each with the type id as
    // property "typeId".
    QList<QWidget *> items() const { return m_items; }
    QWidget *itemOf(qint64 id) const;
    bool showsTable() const;
    bool showsCards() const;
    bool showsSpinner() const;
    bool showsError() const;
    bool showsEmpty() const;

    // What a menu entry does with a type: "edit" or "delete".
    void runAction(const AppointmentType &type, const QString &value);
    QCoro::Task<> openCreate();
    QCoro::Task<> openEdit(AppointmentType type);

    static constexpr int sideMargin = 28;
    // Wider than this, the types are a table.
    static constexpr int tableFromWidth = 800;
    // Narrower than this, the selection count sits under the toolbar.
    static constexpr int narrowToolbarWidth = 560;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuildItems(const AppointmentTypes &shown);
    QWidget *buildRow(const AppointmentType &type);
    QWidget *buildCard(const AppointmentType &type);
    QWidget *buildTable();
    QWidget *buildEmpty();
    int cardColumns() const;
    QCoro::Task<> load();
    // Shows a creation or edition form in the side panel; one at a time.
    QCoro::Task<> showForm(QWidget *form);
    QCoro::Task<bool> createFlow(AppointmentType type);
    QCoro::Task<bool> updateFlow(AppointmentType type);
    QCoro::Task<> deleteFlow(AppointmentType type);
    bool isShownNow() const;

    AppointmentTypesAdminState m_state;
    QHBoxLayout *m_toolbar = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    LoadingButton *m_newType = nullptr;
    QLabel *m_chip = nullptr;
    AppointmentTypeFilterButton *m_filterButton = nullptr;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_body = nullptr;
    LoadErrorView *m_error = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_emptyCreate = nullptr;
    QList<QPushButton *> m_headings;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_cardsHost = nullptr;
    QGridLayout *m_cardsLayout = nullptr;
    QList<QWidget *> m_items;
    bool m_loadStarted = false;
    bool m_panelOpen = false;
    int m_shownColumns = 0;
};
