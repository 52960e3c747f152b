/*
 * Chooses in the constructor, once and for all, how a document's bytes are shown: a PDF goes to
 * PdfPreview, an image is decoded into m_picture, and the rest, including empty or undecodable
 * content, gets a label saying so. For an image, m_picture keeps the decoded original, and
 * scaleImage() derives the visible pixmap from it at each resize.
 */
#include "consultations/imports/FilePreview.h"

#include "frame/state/RootStates.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "patients/record/PatientRecordState.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

// The comparison is case-sensitive, so the extension must come in lower case and without its dot.
bool FilePreview::isImageExtension(const QString &extension)
{
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("svg"),
                                       QStringLiteral("webp")};
    return images.contains(extension);
}

FilePreview::FilePreview(const ExternalDocument &document, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("filePreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QString extension = document.extension();
    if (extension == QStringLiteral("pdf") && !document.content.isEmpty()) {
        m_kind = Kind::pdf;
        m_pdf = new PdfPreview(document.content, document.title, this);
        const Patient &patient = RootStates::get<PatientRecordState>().patient;
        m_pdf->setSubject(patient.lastName + QLatin1Char(' ') + patient.firstName);
        column->addWidget(m_pdf);
        return;
    }
    if (isImageExtension(extension) && !document.content.isEmpty()) {
        if (extension == QStringLiteral("svg")) {
            // Drawn by our renderer from the bytes alone: an SVG cannot reach
            // a file or the network from here.
            QSvgRenderer renderer(document.content);
            if (renderer.isValid()) {
                // The drawing is enlarged before it is rendered, so it stays sharp: a default size
                // of 200 x 100 becomes 1600 x 800. An SVG without a usable size is drawn as a 1600
                // x 1600 square.
                QSize size = renderer.defaultSize().isEmpty() ? QSize(800, 800) : renderer.defaultSize();
                size.scale(QSize(1600, 1600), Qt::KeepAspectRatio);
                m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined pixels; without this they would show wherever the
                // drawing is transparent.
                m_picture.fill(Qt::transparent);
                QPainter painter(&m_picture);
                renderer.render(&painter);
            }
        } else {
            // QBuffer reads through a pointer to this array, which must therefore live as long as
            // the reader.
            QByteArray bytes = document.content;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // Applies the orientation stored in the file, so a photo taken sideways is shown
            // upright.
            reader.setAutoTransform(true);
            m_picture = reader.read();
        }
        // Still null when the SVG is invalid or the reader failed; both cases fall through to
        // showUnavailable().
        if (!m_picture.isNull()) {
            m_kind = Kind::image;
            m_image = new QLabel(this);
            m_image->setObjectName(QStringLiteral("filePreviewImage"));
            m_image->setAlignment(Qt::AlignCenter);
            // With the minimum of 1 x 1 and the ignored size hint, the label takes whatever room
            // the layout gives. Otherwise the pixmap's own size would keep the widget from
            // shrinking.
            m_image->setMinimumSize(1, 1);
            m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            m_image->setStyleSheet(QStringLiteral("background: #ECEFF1; border: 1px solid #CFD8DC;"));
            column->addWidget(m_image);
            scaleImage();
            return;
        }
    }
    showUnavailable();
}

void FilePreview::showUnavailable()
{
    m_kind = Kind::unavailable;
    auto *label = new QLabel(unavailableText, this);
    label->setObjectName(QStringLiteral("filePreviewUnavailable"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #78909C; font-size: 14px; background: #F5F7F8; "
                                        "border: 1px dashed #CFD8DC; border-radius: 8px;"));
    layout()->addWidget(label);
}

void FilePreview::scaleImage()
{
    if (!m_image || m_picture.isNull())
        return;
    // A label of 508 x 408 leaves 500 x 400, so a picture of 1000 x 500 is shown at 500 x 250. One
    // of 300 x 200 fits already and is not enlarged.
    const QSize room = m_image->size().isEmpty() ? QSize(400, 400) : m_image->size() - QSize(8, 8);
    QSize size = m_picture.size();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    m_image->setPixmap(QPixmap::fromImage(m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FilePreview::resizeEvent(QResizeEvent *event)
{
    // Without an image scaleImage() returns at once, so PDF and unavailable previews pass through
    // here unchanged.
    QWidget::resizeEvent(event);
    scaleImage();
}
