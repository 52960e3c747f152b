#pragma once

#include "frame/core/Enums.h"

#include <QColor>
#include <QFrame>
#include <QTextEdit>

#include <functional>

class QLabel;

namespace history {

// The kind's icon and colour, shared by the chips, the tiles and the previews.
char16_t glyphOf(DocumentType kind);
QColor colourOf(DocumentType kind);

inline constexpr char16_t stethoscopeGlyph = 0xE548; // local_hospital
inline constexpr char16_t dentalGlyph = 0xE3AB;      // healing
inline constexpr char16_t viewGlyph = 0xE8F4;        // visibility
inline constexpr char16_t closeGlyph = 0xE5CD;
inline constexpr char16_t editGlyph = 0xE3C9;
inline constexpr char16_t searchGlyph = 0xE8B6;
inline constexpr char16_t clearGlyph = 0xE14C;

// The width from which the history shows its search and the rows their date,
// and previews open in the side panel rather than a bottom sheet.
inline constexpr int wideWidth = 600;

} // namespace history

// A line with an icon, a title, a subtitle and an optional trailing widget;
// a press anywhere but on the trailing widget runs `onTap`.
class HistoryTile : public QFrame
{
    Q_OBJECT

public:
    HistoryTile(char16_t glyph, const QColor &colour, const QString &title, const QString &subtitle,
                std::function<void()> onTap, QWidget *parent = nullptr);

    void setTrailing(QWidget *trailing);
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    std::function<void()> m_onTap;
};

// Server HTML, read-only: no script runs, no resource is loaded, no link
// opens. As tall as its text.
class HtmlView : public QTextEdit
{
    Q_OBJECT

public:
    explicit HtmlView(const QString &html, QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// Five placeholder cards that shimmer while the history loads.
class HistorySkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit HistorySkeleton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_phase = 0;
};
