#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QApplication;

// The application's one light theme.
namespace theme {

inline const QColor primary{0x10, 0x7A, 0xCA};      // #107ACA
inline const QColor primaryDark{0x0B, 0x5E, 0x9E};
inline const QColor primaryLight{0xE3, 0xF0, 0xFA};
inline const QColor pageBackground{0xFA, 0xFA, 0xFA}; // #FAFAFA
inline const QColor divider{0xE0, 0xE0, 0xE0};      // #E0E0E0
inline const QColor textPrimary{0, 0, 0, 222};      // black at 87 %
inline const QColor textSecondary{0x61, 0x61, 0x61};
inline const QColor error{0xD3, 0x2F, 0x2F};
inline const QColor homeButton{0x1E, 0x88, 0xE5};   // #1E88E5

// Toast colours, by NotificationVelmorType.
inline const QColor toastSuccess{0x66, 0xBB, 0x6A}; // #66BB6A
inline const QColor toastError{0xFF, 0x17, 0x44};   // #FF1744
inline const QColor toastWarning{0xFF, 0xAB, 0x00}; // #FFAB00
inline const QColor toastInfo{0x29, 0x79, 0xFF};    // #2979FF

inline constexpr int buttonRadius = 30;
inline constexpr int tileRadius = 8;
inline constexpr int wideLayoutWidth = 600; // side rail, side panel, table from here up
inline constexpr int pictureWidth = 650;    // login and sign-up pictures above this width
inline constexpr int toastWideWidth = 900;

inline const QString fontFamily = QStringLiteral("Roboto");
inline const QString iconFontFamily = QStringLiteral("Material Icons");

// Code points of the bundled icon font.
namespace glyph {
inline constexpr char16_t dashboard = 0xE871;
inline constexpr char16_t settings = 0xE8B8;
inline constexpr char16_t people = 0xE7FB;
inline constexpr char16_t calendar = 0xE935;
inline constexpr char16_t receipt = 0xEF6E;
inline constexpr char16_t search = 0xE8B6;
inline constexpr char16_t notifications = 0xE7F4;
inline constexpr char16_t logout = 0xE9BA;
inline constexpr char16_t info = 0xE88E;
inline constexpr char16_t add = 0xE145;
inline constexpr char16_t home = 0xE88A;
inline constexpr char16_t arrowBack = 0xE5C4;
inline constexpr char16_t chevronLeft = 0xE5CB;
inline constexpr char16_t chevronRight = 0xE5CC;
inline constexpr char16_t close = 0xE5CD;
inline constexpr char16_t menu = 0xE5D2;
inline constexpr char16_t arrowDropDown = 0xE5C5;
inline constexpr char16_t arrowDropUp = 0xE5C7;
inline constexpr char16_t person = 0xE7FD;
} // namespace glyph

// Registers the bundled fonts (Roboto, the icon font), sets the French locale,
// the font, the light palette and the style sheet of the whole application.
// Safe to call more than once.
void apply(QApplication &application);

// Registers the bundled fonts only; apply() calls it.
void loadFonts();

// The icon font at a pixel size.
QFont iconFont(int pixelSize);
// One glyph of the icon font drawn in a colour.
QIcon icon(char16_t codePoint, const QColor &colour, int size = 24);

} // namespace theme
