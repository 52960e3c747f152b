#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Panels of the record that stand in for features of other subsystems until
// they land: the consultation in progress, the consultation history, the
// vaccination book and the billing tab. Each says plainly what it is.
namespace recordPlaceholders {

// A centred icon, title and line of text.
QWidget *notice(char16_t glyph, const QString &title, const QString &text, QWidget *parent = nullptr);

// The consultation edited in place: its close asks "Fermer la consultation ?"
// and then calls `onClosed`.
QWidget *consultationPanel(std::function<void()> onClosed);
QWidget *vaccinationPanel();
QWidget *billingPanel();

} // namespace recordPlaceholders

// A tile of the history tab's actions: an icon and a title.
class ActionTile : public QWidget
{
    Q_OBJECT

public:
    ActionTile(char16_t glyph, const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);
    QString title() const { return m_title; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};
