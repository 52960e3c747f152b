#pragma once

#include "administration/users/UserAccountsState.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

class QLineEdit;
class QPushButton;

// The floating panel of the users filter, over the whole window behind a
// barrier. It edits its own copy of the filter: "Appliquer" hands it over,
// the close button, the barrier and Escape drop it.
class UserFilterOverlay : public QWidget
{
    Q_OBJECT

public:
    UserFilterOverlay(QWidget *button, UserFilter filter, std::function<void(const UserFilter &)> onApply);

    QWidget *panel() const { return m_panel; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *chip(const QString &text) const; // "Tous" is the first of its row: "roleAll", "statusAll"
    const UserFilter &draft() const { return m_draft; }

    // The panel's place: under the button, kept inside the window.
    static QPoint panelPosition(const QRect &buttonInWindow, int windowWidth);
    static constexpr int panelWidth = 600;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildPanel();
    void refreshChips();
    void apply(const UserFilter &filter);

    QPointer<QWidget> m_button;
    UserFilter m_draft;
    std::function<void(const UserFilter &)> m_onApply;
    QWidget *m_panel = nullptr;
    QLineEdit *m_search = nullptr;
    QList<QPushButton *> m_roleChips;
    QList<QPushButton *> m_statusChips;
};

// The filter button of the users table, with a dot while its filter is active.
class UserFilterPanel : public QToolButton
{
    Q_OBJECT

public:
    UserFilterPanel(UserFilter filter, std::function<void(const UserFilter &)> onApply, QWidget *parent = nullptr);

    // The table's filter after it changed; the button only shows it.
    void setFilter(const UserFilter &filter);
    const UserFilter &filter() const { return m_filter; }
    bool showsDot() const { return m_filter.isFiltering(); }
    UserFilterOverlay *overlay() const { return m_overlay; }
    void open();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UserFilter m_filter;
    std::function<void(const UserFilter &)> m_onApply;
    QPointer<UserFilterOverlay> m_overlay;
};
