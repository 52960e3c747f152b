#pragma once

#include <QByteArray>
#include <QPdfDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace testing {

// The text of every page of a PDF, as a reader selecting all of it would
// copy it; empty when the bytes are no PDF. A test links VelmorPdf for it.
inline QString pdfText(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages << document.getAllText(page).text();
    return pages.join(QLatin1Char('\n'));
}

} // namespace testing
