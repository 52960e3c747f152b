#pragma once

#include "consultations/documents/DentalCare.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>

class AutocompleteField;
class DentalChart;
class LabeledTextField;
class LoadingButton;
class QLabel;
class QScrollArea;

struct DentalCareDialogParams
{
    std::optional<DentalCare> dentalCare;
    std::function<void(DentalCare)> onValidate;
    std::function<void()> onClose;
};

// The form of one dental care entry, in two layouts: two panes from a window
// 600 wide, one scrolling column below. Its controls are built once and move
// between the layouts, so typing and the chart survive a resize.
class DentalCareForm : public QWidget
{
    Q_OBJECT

public:
    explicit DentalCareForm(DentalCareDialogParams params, QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    LabeledTextField *titleField() const { return m_title; }
    AutocompleteField *actField() const { return m_act; }
    LabeledTextField *noteField() const { return m_note; }
    QLabel *summaryLine() const { return m_summary; }
    DentalChart *chart() const { return m_chart; }
    LoadingButton *saveButton() const { return m_save; }
    QWidget *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void arrange();
    QWidget *referenceWindow() const;
    QCoro::Task<> save();

    DentalCareDialogParams m_params;
    LabeledTextField *m_title;
    AutocompleteField *m_act;
    LabeledTextField *m_note;
    QLabel *m_heading;
    QLabel *m_summary;
    QLabel *m_chartHeading;
    DentalChart *m_chart;
    LoadingButton *m_save;
    QWidget *m_cancel;
    QWidget *m_arrangement = nullptr;
    QWidget *m_watched = nullptr;
    bool m_wide = false;
    bool m_arranged = false;
    // The entry as it was opened, in one text; and whether "Enregistrer" handed it over.
    std::string m_opened;
    bool m_handedOver = false;
};

// The dental care editor: an empty surface while the entry loads, then its form.
class DentalCareDialog : public QFrame
{
    Q_OBJECT

public:
    explicit DentalCareDialog(DentalCareDialogParams params, QWidget *parent = nullptr);

    bool isLoading() const { return m_form == nullptr; }
    DentalCareForm *form() const { return m_form; }

private:
    QCoro::Task<> start();

    DentalCareDialogParams m_params;
    DentalCareForm *m_form = nullptr;
};
