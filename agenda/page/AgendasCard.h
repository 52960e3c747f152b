#pragma once

#include "agenda/AppointmentType.h"

#include <QCoro/QCoroTask>
#include <QFrame>

class QLabel;
class QVBoxLayout;
class RemoteView;


// One check line per appointment type: a check mark in the type's colour, its
// name, and its length in minutes. Every line is ticked when a list arrives.
class AppointmentTypeChecklist : public QWidget
{
    Q_OBJECT

public:
    explicit AppointmentTypeChecklist(QWidget *parent = nullptr);
    void setTypes(const AppointmentTypes &types);
    const AppointmentTypes &types() const { return m_types; }
    QList<bool> checks() const;

private:
    AppointmentTypes m_types;
    QVBoxLayout *m_rows;
};

// "Agendas": the appointment types of one practitioner, asked for once when
// the card is built.
class AgendasCard : public QFrame
{
    Q_OBJECT

public:
    explicit AgendasCard(qint64 userId, QWidget *parent = nullptr);

    enum class Phase { Loading, Failed, Empty, Loaded };
    Phase phase() const { return m_phase; }
    AppointmentTypeChecklist *checklist() const { return m_checklist; }
    QLabel *messageLabel() const { return m_message; }
    RemoteView *remoteView() const { return m_remote; }

private:
    QCoro::Task<> load(qint64 userId);

    Phase m_phase = Phase::Loading;
    qint64 m_userId;
    RemoteView *m_remote = nullptr;
    QLabel *m_message = nullptr;
    AppointmentTypeChecklist *m_checklist = nullptr;
};
