/*
 * Loads an animation once, then lets a timer step through its frames while the widget can be seen,
 * each step asking for a repaint that renders the current frame. playIfSeen() decides whether the
 * timer runs and is called on show and on window activation changes. Without a loaded animation
 * the timer never starts and nothing is painted.
 */
#include "frame/ui/display/LottieView.h"

#include <QEvent>
#include <QFile>
#include <QPainter>

#ifdef VELMOR_HAVE_RLOTTIE
#include <rlottie.h>
#endif

LottieView::LottieView(const QString &resourcePath, QWidget *parent)
    : QWidget(parent)
    , m_path(resourcePath)
{
    setObjectName(QStringLiteral("lottieView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
#ifdef VELMOR_HAVE_RLOTTIE
    QFile file(resourcePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // The key names the animation in rlottie's cache; the resource path is unique.
        m_animation = rlottie::Animation::loadFromData(data.toStdString(), resourcePath.toStdString(), "", false);
    }
    if (m_animation) {
        m_frames = int(m_animation->totalFrame());
        const double rate = m_animation->frameRate() > 0 ? m_animation->frameRate() : 30.0;
        // The fallback of 30 avoids a division by zero; 30 frames a second gives 33 ms, 60 gives
        // 16 ms.
        m_timer.setInterval(int(1000.0 / rate));
        connect(&m_timer, &QTimer::timeout, this, &LottieView::advance);
    }
#endif
}

// Defined here because the unique_ptr needs the full type to delete the animation, and the header
// only declares it.
LottieView::~LottieView() = default;

bool LottieView::isLoaded() const
{
    return bool(m_animation);
}

void LottieView::playIfSeen()
{
    // Qt counts a minimised window's widgets as visible, hence the separate test.
    const bool seen = isVisible() && isActiveWindow() && !window()->isMinimized();
    if (m_animation && m_frames > 1 && seen) {
        // Starting a running timer would begin its interval again. Stopping leaves m_frame as it
        // is, so play resumes where it paused.
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void LottieView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    playIfSeen();
}

bool LottieView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A window passes its activation and deactivation on to its shown children.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        playIfSeen();
    return handled;
}

void LottieView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void LottieView::advance()
{
    // Wraps after the last frame: of 60 frames, 59 is followed by 0. The qMax keeps the divisor
    // above zero.
    m_frame = (m_frame + 1) % qMax(1, m_frames);
    update();
}

void LottieView::paintEvent(QPaintEvent *)
{
#ifdef VELMOR_HAVE_RLOTTIE
    if (!m_animation)
        return;
    size_t w = 0;
    size_t h = 0;
    m_animation->size(w, h);
    if (w == 0 || h == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSizeF fitted = QSizeF(qreal(w), qreal(h)).scaled(size(), Qt::KeepAspectRatio);
    // Rendered in device pixels to stay sharp: a 400x200 animation in a 200x200 widget fits as
    // 200x100, which at ratio 2 makes 400x200 pixels, drawn 50 px down.
    const QSize pixels = (fitted * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels and a reused one the previous frame, so it is cleared
    // first.
    m_image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(m_image.bits()), size_t(pixels.width()),
                             size_t(pixels.height()), size_t(m_image.bytesPerLine()));
    m_animation->renderSync(size_t(m_frame), surface);
    // Makes drawImage() use the fitted logical size instead of the pixel size.
    m_image.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF origin((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
    painter.drawImage(origin, m_image);
#endif
}
