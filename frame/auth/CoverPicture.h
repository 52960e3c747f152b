#pragma once

#include "frame/ui/display/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// A picture that fills its area, cropped to keep its proportions: the side
// pictures of the login and sign-up pages. It is read when first painted, at
// the size it is shown (from the nearest pre-scaled copy), and kept at that
// size: the whole picture is neither decoded at start nor scaled at each paint.
class CoverPicture : public QWidget
{
public:
    CoverPicture(const QString &path, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("coverPicture"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setPath(path);
    }

    void setPath(const QString &path)
    {
        if (path == m_path)
            return;
        m_path = path;
        m_size = pictures::sizeOf(path);
        m_image = QImage();
        update();
    }
    QString path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_size.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        const QSizeF scaled = QSizeF(m_size).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QSize pixels = (scaled * ratio).toSize();
        if (m_image.size() != pixels) {
            m_image = pictures::read(m_path, pixels);
            m_image.setDevicePixelRatio(ratio);
        }
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), m_image);
    }

private:
    QString m_path;
    QSize m_size;
    QImage m_image; // at the size last shown, in device pixels
};
