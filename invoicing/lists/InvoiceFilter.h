#pragma once

#include "invoicing/Invoice.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class LabeledTextField;
class QPushButton;

// The floating card of the invoice filter: a date range and statuses. It
// edits a copy of the button's filter; only "Appliquer" hands it over, and a
// date that does not exist keeps the card open with the field's message.
class InvoiceFilterPanel : public QWidget
{
    Q_OBJECT

public:
    InvoiceFilterPanel(InvoiceFilter filter, std::function<void(const InvoiceFilter &)> onApply,
                       std::function<void()> onCancelled, QWidget *parent);

    const InvoiceFilter &filter() const { return m_filter; }
    LabeledTextField *startField() const { return m_start; }
    LabeledTextField *endField() const { return m_end; }
    QPushButton *chip(const QString &text) const;
    QWidget *applyButton() const { return m_apply; }
    QWidget *cancelButton() const { return m_cancel; }
    QToolButton *closeButton() const { return m_close; }

    static constexpr int panelWidth = 600;
    // The left edge under a button at `buttonLeft` in an overlay `overlayWidth` wide.
    static int leftEdge(int buttonLeft, int overlayWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshChips();
    void toggle(PaymentStatus status, bool on);
    bool apply();

    InvoiceFilter m_filter;
    std::function<void(const InvoiceFilter &)> m_onApply;
    LabeledTextField *m_start = nullptr;
    LabeledTextField *m_end = nullptr;
    QList<QPair<QPushButton *, std::optional<PaymentStatus>>> m_chips;
    QWidget *m_apply = nullptr;
    QWidget *m_cancel = nullptr;
    QToolButton *m_close = nullptr;
};

// The filter's icon button in the table's heading, with a dot while it filters.
class InvoiceFilterButton : public QToolButton
{
    Q_OBJECT

public:
    explicit InvoiceFilterButton(std::function<void(const InvoiceFilter &)> onApply, QWidget *parent = nullptr);
    ~InvoiceFilterButton() override;

    const InvoiceFilter &filter() const { return m_filter; }
    bool showsBadge() const { return m_filter.isSet(); }
    InvoiceFilterPanel *panel() const { return m_panel; }
    void openPanel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void closePanel();

    InvoiceFilter m_filter;
    std::function<void(const InvoiceFilter &)> m_onApply;
    QPointer<InvoiceFilterPanel> m_panel;
};
