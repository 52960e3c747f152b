#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

// The frame of every panel of the patient record: the breadcrumb and a close
// button, the body in a scrolling area, and a row of actions at the end.
class PatientRecordFrame : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QStringList breadcrumb;
        QWidget *body = nullptr;
        QList<QWidget *> actions;
        std::function<void()> onClose;          // called alone when given
        std::function<void()> onCloseConfirmed; // once what the record holds may go
    };

    explicit PatientRecordFrame(Params params, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    QWidget *closeButton() const { return m_close; }

    static inline const QString background = QStringLiteral("#E7F4FD");

private:
    QCoro::Task<> askToClose();

    Params m_params;
    QWidget *m_body = nullptr;
    QWidget *m_close = nullptr;
};
