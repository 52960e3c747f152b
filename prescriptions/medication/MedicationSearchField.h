/*
 * Declares a search bar that owns its search state and reports what was chosen through callbacks
 * given at construction.
 */
#pragma once

#include "prescriptions/medication/MedicationSearchState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class SuggestionList;

// Each callback may be left empty, as it is tested before the call.
struct MedicationSearchFieldParams
{
    std::function<void(const Medication &)> onMedicationSelected;
    // Receives an empty list when the template's lines could not be fetched.
    std::function<void(const QList<MedicationTemplateLine> &)> onTemplateSelected;
    std::function<void()> onTap;
};

// The one search bar of the medication prescription: templates first, then
// medications, for the text the bar holds now.
class MedicationSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit MedicationSearchField(MedicationSearchFieldParams params, QWidget *parent = nullptr);
    ~MedicationSearchField() override;

    QLineEdit *editor() const { return m_line; }
    SuggestionList *suggestions() const { return m_list; }
    bool isListOpen() const;
    MedicationSearchState &state() { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);
    QCoro::Task<> runSearch(QString text, quint64 generation);
    void showResults(const MedicationSearchResults &results, const QString &text);
    void chooseMedication(const Medication &medication);
    QCoro::Task<> chooseTemplate(PrescriptionTemplate entry);
    void closeList();

    MedicationSearchFieldParams m_params;
    MedicationSearchState m_state;
    // Stays declared before m_line, which is created with it as parent: members are initialised in
    // the order of their declaration.
    QWidget *m_bar;
    QLineEdit *m_line;
    QPointer<SuggestionList> m_list;
    // Stepped by each edit, choice and retry; runSearch() drops an answer whose number is older.
    quint64 m_generation = 0;
};
