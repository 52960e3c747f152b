// The PDF engine of the VelmorPdf module: the pages of a PdfPreview through
// Qt's PDF document and view.
#include "frame/ui/pdf/PdfPages.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>

#include <memory>

namespace {

// Owns the document, while the view belongs to its parent widget and may go first, hence the
// QPointer. The device must stay open for as long as this object lives.
class QtPdfPages : public PdfPages
{
public:
    QtPdfPages(QIODevice *device, QWidget *parent)
    {
        m_document = std::make_unique<QPdfDocument>();
        // A failed load is not reported here; isReadable() finds it in the document's status.
        m_document->load(device);
        m_view = new QPdfView(parent);
        m_view->setObjectName(QStringLiteral("pdfView"));
        m_view->setDocument(m_document.get());
        m_view->setPageMode(QPdfView::PageMode::SinglePage);
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(1.0);
        m_view->setPageSpacing(12);
        m_view->setDocumentMargins(QMargins(12, 12, 12, 12));
        m_view->setStyleSheet(QStringLiteral("QPdfView { background: #ECEFF1; border: none; }"));
    }

    // The members are destroyed after this body, so the document still exists while the view is
    // told to drop it. A view already deleted by its parent is skipped.
    ~QtPdfPages() override
    {
        // The view lets go of the document before the device under it goes.
        if (m_view)
            m_view->setDocument(nullptr);
    }

    QWidget *view() const override { return m_view; }
    bool isReadable() const override
    {
        return m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
    }
    int pageCount() const override { return m_document->pageCount(); }
    int currentPage() const override { return m_view->pageNavigator()->currentPage(); }
    qreal zoomFactor() const override { return m_view->zoomFactor(); }
    void setZoomFactor(qreal factor) override
    {
        // The factor takes effect only in the custom mode; the fitting modes work out their own.
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(factor);
    }
    // The current zoom is passed along so that a jump does not change it; the empty point means
    // the top of the page.
    void jumpTo(int page) override { m_view->pageNavigator()->jump(page, QPointF(), m_view->zoomFactor()); }
    void setContinuous(bool continuous) override
    {
        m_view->setPageMode(continuous ? QPdfView::PageMode::MultiPage : QPdfView::PageMode::SinglePage);
    }

private:
    std::unique_ptr<QPdfDocument> m_document;
    QPointer<QPdfView> m_view;
};

} // namespace

// The module's entry point, resolved by name.
extern "C" PdfPages *velmorPdfPages(QIODevice *device, QWidget *parent)
{
    return new QtPdfPages(device, parent);
}
