/*
 * A label whose text and colours follow from the payment status given at construction; it has no
 * setter, so a changed status needs a new chip.
 */
#pragma once

#include "frame/core/Enums.h"

#include <QColor>
#include <QLabel>

// The coloured pill of an invoice's status.
class PaymentStatusChip : public QLabel
{
    Q_OBJECT

public:
    explicit PaymentStatusChip(PaymentStatus status, QWidget *parent = nullptr);

    struct Look
    {
        QString text;
        QColor border;
        QColor background;
    };
    static Look lookOf(PaymentStatus status);

    PaymentStatus status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaymentStatus m_status;
    Look m_look;
};
