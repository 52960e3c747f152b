#pragma once

#include <QString>

// The parts of the application that need a large library of their own (the
// microphone's sound libraries, the PDF engine and the printer) are built as
// modules beside the App library and loaded the first time they are needed:
// a start that never dictates nor prints maps none of them.
namespace modules {

// The address of the entry point `symbol` of the module `name` (for example
// "VelmorAudio"), loading the module from the App library's folder on first
// use. Raises AppError with a French text when the module or its entry point
// is missing from the installation.
void *resolve(const QString &name, const char *symbol);

// resolve() cast to the entry point's type.
template<typename Function>
Function entryPoint(const QString &name, const char *symbol)
{
    return reinterpret_cast<Function>(resolve(name, symbol));
}

} // namespace modules
