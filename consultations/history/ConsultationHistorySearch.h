#pragma once

#include "consultations/history/ConsultationHistoryRecords.h"
#include "frame/core/Enums.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>

class BusyIndicator;
class QLineEdit;
class QToolButton;

// Five chips, one per kind of document; the chosen kinds in the order chosen.
class DocumentTypeFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentTypeFilterBar(std::function<void(const QList<DocumentType> &)> onChanged,
                                   QWidget *parent = nullptr);

    const QList<DocumentType> &chosen() const { return m_chosen; }
    QToolButton *chip(const QString &label) const;
    void toggle(DocumentType kind);

    static const QList<QPair<QString, DocumentType>> &chips();

private:
    void paintChip(QToolButton *chip, DocumentType kind);

    std::function<void(const QList<DocumentType> &)> m_onChanged;
    QList<DocumentType> m_chosen;
    QList<QPair<DocumentType, QToolButton *>> m_chips;
};

// The search of one patient's history: the words (Enter searches) and the
// kinds (each toggle searches). A new bar starts with no text and no kind.
class ConsultationHistorySearchBar : public QFrame
{
    Q_OBJECT

public:
    using Results = std::function<void(std::optional<ConsultationHistoryGroups>)>;
    ConsultationHistorySearchBar(int patientId, Results onResults, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *clearButton() const { return m_clear; }
    BusyIndicator *indicator() const { return m_busy; }
    DocumentTypeFilterBar *filterBar() const { return m_filters; }

    QCoro::Task<> search();

Q_SIGNALS:
    // The search asked for now is on its way; or it failed, with the
    // reason. Only the last search asked for is told.
    void searchStarted();
    void searchFailed(const QString &message);

private:
    void refresh();

    int m_patientId;
    Results m_onResults;
    QLineEdit *m_field = nullptr;
    QToolButton *m_clear = nullptr;
    BusyIndicator *m_busy = nullptr;
    DocumentTypeFilterBar *m_filters = nullptr;
};
