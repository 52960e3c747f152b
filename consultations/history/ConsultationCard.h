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

    static inline const QString busyTitle = QStringLiteral("Une consultation est déjà en cours");
    static inline const QString busyText = QStringLiteral(
        "Voulez-vous vraiment éditer cette consultation\u00a0? Cela mettra fin à la consultation en cours et vous perdrez "
        "toutes les modifications non enregistrées.");

private:
    ConsultationPtr m_consultation;
    QToolButton *m_edit = nullptr;
    QToolButton *m_close = nullptr;
    bool m_editing = false;
};

// The question asked before a consultation in progress is given up.
QCoro::Task<bool> confirmLeavingConsultationInProgress(QWidget *context);
