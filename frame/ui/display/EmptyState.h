#pragma once

#include <QString>
#include <QWidget>

class LottieView;
class QLabel;

// An empty list: an animation above the message. With a route, the animation
// invites to create (and a click goes there); without, it says nothing was found.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(const QString &message, const QString &route = {}, QWidget *parent = nullptr);

    QString route() const { return m_route; }
    LottieView *animation() const { return m_animation; }
    QWidget *clickArea() const { return m_area; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateSizes();

    QString m_route;
    QWidget *m_area = nullptr;
    LottieView *m_animation = nullptr;
    QLabel *m_message = nullptr;
};
