#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

// One destination of the rail or the bar: a glyph over its label.
class ShellDestination : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { Rail, Bar };

    ShellDestination(char16_t glyph, const QString &label, Look look, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    char16_t m_glyph;
    Look m_look;
    bool m_selected = false;
    bool m_hovered = false;
};

// The destinations of the shell, in order, with the index each stands for.
struct ShellDestinationInfo
{
    int index;
    char16_t glyph;
    QString label;
};
QList<ShellDestinationInfo> shellDestinations(bool withAdministration);

// The side rail of wide windows: the logo, then the destinations with their
// labels. "Administration" shows unless the stored role is the secretary's.
class ShellNavigationRail : public QWidget
{
    Q_OBJECT

public:
    explicit ShellNavigationRail(std::function<void(int)> onSelect, QWidget *parent = nullptr);

    // Re-reads the stored role and highlights the branch.
    void refresh(int selectedIndex);
    ShellDestination *destination(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ShellDestination *> m_destinations;
};

// The bottom bar of narrow windows: destinations 0 to 3, never "Administration".
class ShellBottomBar : public QWidget
{
    Q_OBJECT

public:
    explicit ShellBottomBar(std::function<void(int)> onSelect, QWidget *parent = nullptr);

    void refresh(int selectedIndex);
    ShellDestination *destination(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ShellDestination *> m_destinations;
};
