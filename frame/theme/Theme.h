#pragma once

#include <QColor>
#include <QString>

class QApplication;

// The application's one light theme.
namespace theme {

inline const QColor primary{0x10, 0x7A, 0xCA};      // #107ACA
inline const QColor pageBackground{0xFA, 0xFA, 0xFA}; // #FAFAFA
inline const QColor divider{0xE0, 0xE0, 0xE0};      // #E0E0E0
inline const QColor textPrimary{0, 0, 0, 222};      // black at 87 %
inline const QColor textSecondary{0x61, 0x61, 0x61};
inline const QColor error{0xD3, 0x2F, 0x2F};

// Toast colours, by NotificationVelmorType.
inline const QColor toastSuccess{0x66, 0xBB, 0x6A}; // #66BB6A
inline const QColor toastError{0xFF, 0x17, 0x44};   // #FF1744
inline const QColor toastWarning{0xFF, 0xAB, 0x00}; // #FFAB00
inline const QColor toastInfo{0x29, 0x79, 0xFF};    // #2979FF

inline constexpr int buttonRadius = 30;
inline constexpr int tileRadius = 8;
inline constexpr int wideLayoutWidth = 600; // side rail, side panel, table from here up
inline constexpr int toastWideWidth = 900;

inline const QString fontFamily = QStringLiteral("Roboto");

// Font, palette and style sheet of the whole application.
void apply(QApplication &application);

} // namespace theme
