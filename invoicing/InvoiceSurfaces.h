#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

// The dialogs and full pages the invoicing screens open over the window.

// A modal dialog with a title above its content, sized to a share of the
// window. A guarded one never closes by itself: Escape and the window's close
// button run `onCloseRequest` (the content's own cancel), and only `finish`
// closes it.
class InvoiceDialog : public QDialog
{
    Q_OBJECT

public:
    InvoiceDialog(QWidget *context, const QString &title, QWidget *content, double widthShare, double heightShare);

    void setCloseRequest(std::function<void()> onCloseRequest) { m_onCloseRequest = std::move(onCloseRequest); }
    void finish();
    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }

    // The dialog that holds `widget`, or nullptr.
    static InvoiceDialog *of(QWidget *widget);

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_title;
    QWidget *m_content = nullptr;
    std::function<void()> m_onCloseRequest;
    bool m_finishing = false;
};

// A full page over the current page (narrow windows): an app bar with a close
// button and the title, the content below. `onClosed` runs once when it goes,
// with true when the content closed it as done.
class InvoiceFullPage : public QWidget
{
    Q_OBJECT

public:
    InvoiceFullPage(const QString &title, QWidget *content, std::function<void(bool)> onClosed);
    ~InvoiceFullPage() override;

    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }
    void finish(bool result);
    // The close button runs this instead of closing (the content's own cancel).
    void setCloseRequest(std::function<void()> onCloseRequest) { m_onCloseRequest = std::move(onCloseRequest); }

    static InvoiceFullPage *of(QWidget *widget);
    // Opens it over the page that encloses `context`.
    static void open(QWidget *context, InvoiceFullPage *page);

private:
    QString m_title;
    QWidget *m_content = nullptr;
    std::function<void(bool)> m_onClosed;
    std::function<void()> m_onCloseRequest;
    bool m_closed = false;
};

// The surface that holds `widget` closes: a dialog is finished, a full page
// closes with `result`.
void closeInvoiceSurface(QWidget *widget, bool result = false);
