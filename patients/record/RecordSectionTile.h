#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// One entry of the record's section menu: a bold title over an optional
// subtitle, rounded on its left side; the selected entry takes the panel's
// background so that it joins the panel shown beside it.
class RecordSectionTile : public QWidget
{
    Q_OBJECT

public:
    RecordSectionTile(const QString &title, const QString &subtitle, std::function<void()> onTap,
                      double leftPadding = 10, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setTileEnabled(bool enabled);
    QString title() const { return m_titleText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_titleText;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    std::function<void()> m_onTap;
    double m_leftPadding = 10;
    bool m_selected = false;
    bool m_hovered = false;
};

// A section of the record's column that folds: its bold title with a chevron,
// then its content.
class ExpandableSection : public QWidget
{
    Q_OBJECT

public:
    ExpandableSection(const QString &title, bool expanded, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QWidget *headerButton() const { return m_header; }

private:
    QWidget *m_header = nullptr;
    QString m_title;
    QLabel *m_chevron = nullptr;
    QWidget *m_content = nullptr;
    bool m_expanded = false;
};
