#pragma once

#include <QtGlobal>

class QIODevice;
class QWidget;

// The pages of a PDF and the view that shows them, as PdfPreview uses them.
// The PDF engine behind them is a module of its own (VelmorPdf, with Qt's
// PDF libraries and the printer's): it is loaded with the first preview, not
// at every start.
class PdfPages
{
public:
    virtual ~PdfPages();

    // The view of the pages, a child of the parent handed to makePdfPages.
    virtual QWidget *view() const = 0;
    // True when the bytes were a PDF with at least one page.
    virtual bool isReadable() const = 0;
    virtual int pageCount() const = 0;
    virtual int currentPage() const = 0;
    virtual qreal zoomFactor() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
    virtual void jumpTo(int page) = 0;
    // Every page one after another rather than one at a time.
    virtual void setContinuous(bool continuous) = 0;

    // The pages of the PDF read from `device` (which must outlive them), in
    // a view made a child of `parent`: one page at a time, zoom 1, 12 px
    // apart and around. Raises AppError when the PDF engine is missing.
    static PdfPages *make(QIODevice *device, QWidget *parent);
};
