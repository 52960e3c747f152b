/*
 * Gives the application its look and hands out icons drawn from a font. apply() sets fonts,
 * locale, style, palette and style sheet on the application, then starts the focus ring. icon()
 * can be called apart from it: it goes through iconFont(), which loads the fonts itself if nobody
 * has. Two things last between calls: the flag that fonts were loaded, and a cache of painted
 * icons that lives as long as the application object.
 */
#include "frame/theme/Theme.h"

#include "frame/theme/FocusRing.h"

#include "frame/text/ToolkitTranslation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QStyleFactory>

namespace theme {

namespace {

// %1 is the primary colour and %2 its darker shade, filled in at the end. A focused field's border
// grows from 1 to 2 px while its padding shrinks by 1 (8 + 1 = 7 + 2), so the text does not move.
// The velmorRole and invalid selectors read dynamic properties: a widget whose property changes
// after it was styled must be polished again to show it.
QString styleSheet()
{
    // Component looks that the palette alone cannot give: rounded filled
    // buttons in the primary colour, light fields, thin dividers.
    return QStringLiteral(R"(
QWidget { font-family: "Roboto"; }
QToolTip { color: white; background: #424242; border: none; padding: 4px 8px; border-radius: 4px; }
QPushButton[velmorRole="filled"] {
    background: %1; color: white; border: none; border-radius: 22px;
    padding: 0 24px; font-weight: 500; min-height: 40px; font-size: 14px;
}
QPushButton[velmorRole="filled"]:hover { background: %2; }
QPushButton[velmorRole="filled"]:disabled { background: #BDBDBD; }
QPushButton[velmorRole="text"] {
    background: transparent; color: %1; border: none; padding: 6px 12px; font-weight: 500; font-size: 14px;
}
QPushButton[velmorRole="text"]:hover { background: #E3F0FA; border-radius: 6px; }
QPushButton[velmorRole="outlined"] {
    background: white; color: %1; border: 1px solid %1; border-radius: 20px;
    padding: 0 20px; min-height: 38px; font-weight: 500; font-size: 14px;
}
QPushButton[velmorRole="outlined"]:hover { background: #E3F0FA; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox {
    background: white; border: 1px solid #BDBDBD; border-radius: 6px; padding: 8px 10px;
    font-size: 14px; color: rgba(0,0,0,222); selection-background-color: %1;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid %1; padding: 7px 9px; }
QLineEdit[invalid="true"] { border: 1px solid #D32F2F; }
QLineEdit[invalid="true"]:focus { border: 2px solid #D32F2F; }
QComboBox::drop-down { border: none; width: 28px; }
QMenu { background: white; border: 1px solid #E0E0E0; padding: 6px 0; }
QMenu::item { padding: 8px 24px 8px 16px; color: rgba(0,0,0,222); }
QMenu::item:selected { background: #F0F6FC; }
QMenu::item:disabled { color: #757575; font-weight: 500; }
QMenu::separator { height: 1px; background: #E0E0E0; margin: 4px 0; }
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #C7C7C7; border-radius: 4px; min-height: 30px; margin: 2px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QRadioButton { font-size: 14px; spacing: 8px; }
)")
        .arg(primary.name(), primaryDark.name());
}

} // namespace

void loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the loop and never cleared: a font that fails to load is not tried again.
    loaded = true;
    for (const char *file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf", "Roboto-Light.ttf",
                             "MaterialIcons-Regular.ttf"}) {
        // The fonts are stored uncompressed in the program: the font database
        // reads them where they lie instead of keeping a copy of each.
        const QResource resource(QStringLiteral(":/assets/fonts/") + QLatin1String(file));
        // data() gives the bytes as stored, so only an uncompressed font can be registered from
        // them; others go through their resource path and Qt unpacks them.
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
        else
            QFontDatabase::addApplicationFont(resource.fileName());
    }
}

void apply(QApplication &application)
{
    loadFonts();

    // French whatever the system language: dates and numbers follow this
    // locale, the toolkit's own texts (standard dialogs, context menus) its
    // translation.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    (void)installToolkitTranslation();

    // Fusion draws the same on every platform and honours the palette, so
    // the light theme holds under a dark system appearance too.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);

    QFont font(fontFamily);
    font.setFamilies({fontFamily});
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    application.setFont(font);

    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, textPrimary);
    palette.setColor(QPalette::WindowText, textPrimary);
    palette.setColor(QPalette::ButtonText, textPrimary);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Mid, divider);
    palette.setColor(QPalette::Dark, QColor(0x9E, 0x9E, 0x9E));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, 60));
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
    palette.setColor(QPalette::ToolTipBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    // setColor() without a group writes the active, inactive and disabled groups alike, so the
    // disabled greys must come after the calls above or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9E, 0x9E, 0x9E));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9E, 0x9E, 0x9E));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9E, 0x9E, 0x9E));
    application.setPalette(palette);
    application.setStyleSheet(styleSheet());
    installFocusRing();
}

QFont iconFont(int pixelSize)
{
    loadFonts();
    QFont font(iconFontFamily);
    font.setPixelSize(pixelSize);
    // Without merging, a glyph the icon font lacks is not borrowed from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

namespace {

// Icons painted once per glyph, colour and size for the run: every page and
// row asks for the same few, and each painting held two new pixmaps. The
// cache goes with the application, before the platform that holds pixmaps.
class IconCache : public QObject
{
public:
    // Needs an application, which becomes the owner. When it deletes the cache the QPointer turns
    // null, and the next call builds a new cache instead of using a dead one.
    static IconCache &instance()
    {
        static QPointer<IconCache> cache;
        if (!cache)
            cache = new IconCache(QCoreApplication::instance());
        return *cache;
    }
    // The key is the code point in the upper 32 bits and the ARGB colour in the lower 32, paired
    // with the size, so the same glyph at another opacity is another entry.
    QHash<QPair<quint64, int>, QIcon> icons;

private:
    using QObject::QObject;
};

QIcon paintIcon(char16_t codePoint, const QColor &colour, int size)
{
    QIcon result;
    // One pixmap for normal and one for double-density screens: size 24 gives 24 and 48 pixels,
    // both shown 24 wide.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(colour);
        painter.setFont(iconFont(size * scale));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(codePoint)));
        // The painter must let go of the pixmap before it is changed and copied into the icon.
        painter.end();
        // Set only after painting: with a ratio of 2 already in place the painter would scale the
        // 48-pixel font and rectangle once more, and the glyph would overflow.
        pixmap.setDevicePixelRatio(scale);
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace

QIcon icon(char16_t codePoint, const QColor &colour, int size)
{
    // Without an application nothing could own the cache, so the icon is painted anew and not
    // kept.
    if (!QCoreApplication::instance())
        return paintIcon(codePoint, colour, size);
    const QPair<quint64, int> key((quint64(codePoint) << 32) | colour.rgba(), size);
    QHash<QPair<quint64, int>, QIcon> &icons = IconCache::instance().icons;
    auto it = icons.constFind(key);
    if (it == icons.constEnd())
        it = icons.insert(key, paintIcon(codePoint, colour, size));
    return *it;
}

} // namespace theme
