/*
 * Builds PDF pages through the entry point velmorPdfPages of module VelmorPdf, whose signature
 * must match Make.
 */
#include "frame/ui/pdf/PdfPages.h"

#include "frame/app/Modules.h"

PdfPages::~PdfPages() = default;

PdfPages *PdfPages::make(QIODevice *device, QWidget *parent)
{
    using Make = PdfPages *(*)(QIODevice *, QWidget *);
    return modules::entryPoint<Make>(QStringLiteral("VelmorPdf"), "velmorPdfPages")(device, parent);
}
