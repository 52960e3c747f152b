#pragma once

#include "consultations/ExternalDocument.h"

#include <QImage>
#include <QWidget>

class PdfPreview;
class QLabel;

// A document's content by its extension: an image, a PDF in PdfPreview, or,
// for anything it cannot show, "Aperçu indisponible pour ce fichier".
class FilePreview : public QWidget
{
    Q_OBJECT

public:
    explicit FilePreview(const ExternalDocument &document, QWidget *parent = nullptr);

    enum class Kind { image, pdf, unavailable };
    Kind kind() const { return m_kind; }
    PdfPreview *pdfPreview() const { return m_pdf; }

    static inline const QString unavailableText = QStringLiteral("Aperçu indisponible pour ce fichier");
    static bool isImageExtension(const QString &extension);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showUnavailable();
    void scaleImage();

    Kind m_kind = Kind::unavailable;
    PdfPreview *m_pdf = nullptr;
    QLabel *m_image = nullptr;
    QImage m_picture;
};
