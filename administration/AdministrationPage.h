#pragma once

#include "frame/shell/PageFrame.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// One entry of the settings menu.
struct AdminMenuItem
{
    int index = 0;
    QString title;
    QString subtitle;
    char16_t icon = 0;
};

// A tile of the settings menu: marked in blue when its section is shown.
class AdminMenuTile : public QWidget
{
    Q_OBJECT

public:
    AdminMenuTile(const AdminMenuItem &item, std::function<void(int)> onPressed, QWidget *parent = nullptr);

    const AdminMenuItem &item() const { return m_item; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void restyle();

    AdminMenuItem m_item;
    std::function<void(int)> m_onPressed;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    bool m_marked = false;
};

// "/administration": the settings menu on the left, the chosen section on the
// right. Choosing another entry is a way out of the section shown like any
// other: what was typed there is asked about first, once; then the section
// goes with everything it held and the new one is built from scratch. A new
// page starts at "Accueil".
class AdministrationPage : public PageFrame
{
    Q_OBJECT

public:
    explicit AdministrationPage(QWidget *parent = nullptr);

    static const QList<AdminMenuItem> &menuItems();

    int selectedIndex() const { return m_selectedIndex; }
    // The tile already selected changes nothing. Done at once when nothing
    // in the section shown is unsaved.
    QCoro::Task<> select(int index);
    QWidget *section() const { return m_section; }
    AdminMenuTile *tile(int index) const;

private:
    void showSection(int index);

    int m_selectedIndex = 0;
    QList<AdminMenuTile *> m_tiles;
    QVBoxLayout *m_sectionLayout = nullptr;
    QWidget *m_section = nullptr;
};

// The section of a menu index. `close` is what a section that stands like a
// page of its own (the questionnaire builder) calls to leave.
QWidget *buildAdminSection(int selectedIndex, std::function<void()> close);

// The centred greeting of "Accueil".
QWidget *adminWelcomePanel();
