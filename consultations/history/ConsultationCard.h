#pragma once

#include "consultations/Consultation.h"

#include <QCoro/QCoroTask>
#include <QScrollArea>

class QLabel;
class QToolButton;

// A saved consultation, read only, in the side panel: its subject, its title,
// "Interrogatoire" and "Examen et conclusion". Anyone but a secretary may
// open it again for editing.
class ConsultationCard : public QScrollArea
{
    Q_OBJECT

public:
    explicit ConsultationCard(ConsultationPtr consultation, QWidget *parent = nullptr);

    QToolButton *editButton() const { return m_edit; }
    QToolButton *closeButton() const { return m_close; }

    QCoro::Task<> edit();

private:
    ConsultationPtr m_consultation;
    QToolButton *m_edit = nullptr;
    QToolButton *m_close = nullptr;
    bool m_editing = false;
};
