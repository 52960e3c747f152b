#include "frame/theme/Theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace theme {

void apply(QApplication &application)
{
    QFont font(fontFamily);
    font.setPointSizeF(10);
    application.setFont(font);

    // Light whatever the system's appearance.
    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, textPrimary);
    palette.setColor(QPalette::WindowText, textPrimary);
    palette.setColor(QPalette::ButtonText, textPrimary);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, textSecondary);
    application.setPalette(palette);
}

} // namespace theme
