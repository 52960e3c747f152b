#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class PatientQuickSearch;
class QLabel;
class QToolButton;

// The application bar of every page frame, 56 px high: the patient quick
// search (or the drawer's menu button), the title, the notifications menu and
// the logout button.
class TopBar : public QWidget
{
    Q_OBJECT

public:
    explicit TopBar(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // A narrow page with a drawer shows the menu button instead of the search.
    void setShowsMenu(bool showsMenu);

    PatientQuickSearch *quickSearch() const { return m_search; }
    QToolButton *menuButton() const { return m_menuButton; }
    QWidget *leadingArea() const { return m_leading; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void menuRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateLeading();
    void showNotifications();
    void confirmLogout();
    QCoro::Task<> logoutAfterConfirmation();

    QWidget *m_leading = nullptr;
    PatientQuickSearch *m_search = nullptr;
    QToolButton *m_menuButton = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_notifications = nullptr;
    QToolButton *m_logout = nullptr;
    bool m_showsMenu = false;
};
