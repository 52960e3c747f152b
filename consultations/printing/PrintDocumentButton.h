#pragma once

#include "frame/core/Enums.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class BusyIndicator;
class QToolButton;

// "Imprimer" of a saved document: asks the back-end for its PDF and shows it
// in the dialog "Impression". A document not saved yet (id 0) has none.
class PrintDocumentButton : public QWidget
{
    Q_OBJECT

public:
    PrintDocumentButton(DocumentType documentType, int id, QString title, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    QToolButton *button() const { return m_button; }

    QCoro::Task<> press();

    static inline const QString failureTitle = QStringLiteral("Impossible d'imprimer le document");
    static inline const QString errorMessage =
        QStringLiteral("Une erreur s'est produite lors de l'impression du document");

private:
    void setBusy(bool busy);

    DocumentType m_type;
    int m_id;
    QString m_title;
    QToolButton *m_button = nullptr;
    BusyIndicator *m_indicator = nullptr;
    bool m_busy = false;
};
