#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

// A picture that fills its area, cropped to keep its proportions: the side
// pictures of the login and sign-up pages.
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
        m_pixmap = QPixmap(path);
        update();
    }
    QString path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF scaled = QSizeF(m_pixmap.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
    }

private:
    QString m_path;
    QPixmap m_pixmap;
};
