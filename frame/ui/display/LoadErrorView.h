#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A load that failed: what went wrong and a way to try again. Never mistaken
// for an empty list.
class LoadErrorView : public QWidget
{
    Q_OBJECT

public:
    explicit LoadErrorView(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    QString message() const;
    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
};
