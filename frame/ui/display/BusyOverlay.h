#pragma once

#include <QWidget>

class BusyIndicator;

// A black layer at 80 % over the widget it covers, that swallows every click,
// with a progress indicator in its middle. Shown while a request runs.
class BusyOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit BusyOverlay(QWidget *covered);

    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    BusyIndicator *m_indicator = nullptr;
};
