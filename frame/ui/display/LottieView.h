#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace rlottie {
class Animation;
}

// Plays a vector animation (an animation JSON of the assets) in a loop,
// scaled to fit the widget and centred. It plays only while it is shown in
// the active window: an animation nobody looks at costs a core's share
// for nothing.
class LottieView : public QWidget
{
    Q_OBJECT

public:
    explicit LottieView(const QString &resourcePath, QWidget *parent = nullptr);
    ~LottieView() override;

    QString resourcePath() const { return m_path; }
    bool isLoaded() const;
    int frameCount() const { return m_frames; }
    int currentFrame() const { return m_frame; }
    bool isPlaying() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void advance();
    void playIfSeen();

    QString m_path;
    std::unique_ptr<rlottie::Animation> m_animation;
    QTimer m_timer;
    QImage m_image;
    int m_frames = 0;
    int m_frame = 0;
};
