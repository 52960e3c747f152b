#pragma once

#include "administration/users/UserAccountsState.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class LoadErrorView;
class LoadingButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RemoteView;
class UserFilterPanel;

// "Comptes utilisateurs": the practice's staff loaded in one request, then
// filtered, sorted and selected here; the creation form opens in the side
// panel and the list is read again when it closes.
class UserAccountsTable : public QWidget
{
    Q_OBJECT

public:
    explicit UserAccountsTable(QWidget *parent = nullptr);

    UserAccountsState &state() { return m_state; }
    LoadingButton *newUserButton() const { return m_newUser; }
    UserFilterPanel *filterPanel() const { return m_filterPanel; }
    QLabel *selectionChip() const { return m_chip; }
    QToolButton *deleteSelectedButton() const { return m_deleteSelected; }
    QToolButton *deselectButton() const { return m_deselect; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QPushButton *heading(UserAccountsState::SortColumn column) const;
    // The rows shown, in order: each a widget named "userRow" with the user id as property "userId".
    QList<QWidget *> rows() const;
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyText() const { return m_emptyText; }
    QPushButton *emptyCreateButton() const { return m_emptyCreate; }
    bool showsTable() const;
    bool showsSpinner() const;
    LoadErrorView *errorView() const;

    QCoro::Task<> openCreation();
    // Too narrow for its four columns: each e-mail under its name, no column of its own.
    bool isNarrow() const { return m_narrow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void applyWidth();
    void rebuildRows(const QList<UserSummary> &visible);
    QWidget *buildRow(const UserSummary &user);
    QCoro::Task<> askDeleteOne(UserSummary user);
    QCoro::Task<> askDeleteSelected();
    void reportNothingDeleted();

    UserAccountsState m_state;
    LoadingButton *m_newUser = nullptr;
    QLabel *m_chip = nullptr;
    UserFilterPanel *m_filterPanel = nullptr;
    QToolButton *m_deleteSelected = nullptr;
    QToolButton *m_deselect = nullptr;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_emptyCreate = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QList<QPushButton *> m_headings;
    QWidget *m_emailHeading = nullptr;
    QHBoxLayout *m_headerRow = nullptr;
    bool m_narrow = false;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QWidget *> m_rows;
    bool m_creationOpen = false;
};
