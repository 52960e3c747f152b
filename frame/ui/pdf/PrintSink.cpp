/*
 * Fetches the system printer's sink from the VelmorPdf module by entry point name and passes its
 * ownership to the caller.
 */
#include "frame/ui/pdf/PrintSink.h"

#include "frame/app/Modules.h"

PrintSink::~PrintSink() = default;

std::unique_ptr<PrintSink> PrintSink::systemPrinter()
{
    using Make = PrintSink *(*)();
    return std::unique_ptr<PrintSink>(
        modules::entryPoint<Make>(QStringLiteral("VelmorPdf"), "velmorPrinterPrintSink")());
}
