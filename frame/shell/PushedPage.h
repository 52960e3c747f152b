#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// A page pushed over the page that encloses `context`: inside the shell it
// covers the current page of the branch (the rail or the bottom bar stay),
// outside it the window. The location does not change. The task completes
// once the page has closed — by closePushedPage, or because the page beneath
// went away — always from a later turn of the event loop, never from inside
// a destructor.
QCoro::Task<> pushFullPage(QWidget *page, QWidget *context);

// Closes the pushed page that holds `from`; nothing when there is none.
void closePushedPage(QWidget *from);

// The pushed page on top of the one that encloses `context`, or nullptr.
QWidget *pushedPageOver(QWidget *context);

// The layer that holds one pushed page.
class PushedPageHost : public QWidget
{
    Q_OBJECT

public:
    PushedPageHost(QWidget *page, QWidget *covered);
    ~PushedPageHost() override;

    QWidget *page() const { return m_page; }
    void close();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page = nullptr;
    bool m_closed = false;
};

// What a push waits on; told from the host's close or end, one turn later.
class PushedPageWatch : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void finished();
};
