// The pictures read at the size they are shown: the pre-scaled copies the
// asset generator draws, and the login page's cover read from them.
#include "frame/auth/CoverPicture.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/Pictures.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QTest>

// Holds the picture functions to the resource files themselves: which file is chosen for a width,
// what size comes back, and what two widgets, the cover and the logo, finally paint. A slot ending
// in _data supplies the rows on which Qt Test runs the slot of the same name. The class has no
// fields, so the tests share nothing through it and do not depend on their order.
class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each copy keeps its picture's proportions (a copy drawn otherwise
    // would be stretched on screen) and is smaller than the picture.
    void copiesKeepTheirPicturesProportions()
    {
        const QDir copies(QStringLiteral(":/assets/images/prescaled"));
        // An empty list would let the loop below pass without a single check, so the test first
        // insists that copies were found.
        const QStringList names = copies.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            // The name is cut at its last dash and rejoined from its last dot: doctor-450.png
            // gives doctor and .png, so :/assets/images/doctor.png. A dash earlier in a picture's
            // own name survives the cut.
            const QString picture =
                QStringLiteral(":/assets/images/") + name.left(name.lastIndexOf(QLatin1Char('-')))
                + name.mid(name.lastIndexOf(QLatin1Char('.')));
            const QSize full = pictures::sizeOf(picture);
            const QSize copy = pictures::sizeOf(copies.filePath(name));
            QVERIFY2(full.isValid(), qPrintable(picture));
            QVERIFY2(copy.width() < full.width(), qPrintable(name));
            // The width written in the name must be the copy's real width, so a file named
            // doctor-450.png has to be 450 pixels wide.
            QVERIFY2(name.contains(QStringLiteral("-%1.").arg(copy.width())), qPrintable(name));
            // The copy's height may be off by one pixel from the exact proportion, since a height
            // is a whole number.
            QVERIFY2(qAbs(qreal(copy.height()) - qreal(full.height()) * copy.width() / full.width()) <= 1.0,
                     qPrintable(name));
        }
    }

    // The rows sit on both sides of each limit: 450 still takes the 450 copy and 451 the next one,
    // 640 takes the 640 copy and 641 the full picture.
    void theNarrowestCopyWideEnoughIsRead_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("source");
        const QString doctor = QStringLiteral(":/assets/images/doctor.png");
        QTest::newRow("small window") << 300 << QStringLiteral(":/assets/images/prescaled/doctor-450.png");
        QTest::newRow("smallest window") << 450 << QStringLiteral(":/assets/images/prescaled/doctor-450.png");
        QTest::newRow("just wider") << 451 << QStringLiteral(":/assets/images/prescaled/doctor-640.png");
        QTest::newRow("usual window") << 640 << QStringLiteral(":/assets/images/prescaled/doctor-640.png");
        QTest::newRow("large window") << 641 << doctor;
        QTest::newRow("dense screen") << 1280 << doctor;
    }
    void theNarrowestCopyWideEnoughIsRead()
    {
        QFETCH(int, width);
        QFETCH(QString, source);
        QCOMPARE(pictures::sourceFor(QStringLiteral(":/assets/images/doctor.png"), width), source);
        // A picture without copies is read itself.
        const QString office = QStringLiteral(":/assets/images/onboarding_medicaloffice.jpg");
        QCOMPARE(pictures::sourceFor(office, width), office);
    }

    void readGivesTheSizeAsked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("copy as is") << QStringLiteral(":/assets/images/doctor.png") << QSize(450, 630);
        QTest::newRow("copy scaled") << QStringLiteral(":/assets/images/doctor.png") << QSize(500, 700);
        QTest::newRow("picture scaled up") << QStringLiteral(":/assets/images/doctor.png") << QSize(1300, 1820);
        QTest::newRow("logo") << QStringLiteral(":/assets/images/logo_without_background.png") << QSize(80, 80);
        QTest::newRow("without copies")
            << QStringLiteral(":/assets/images/onboarding_user.jpg") << QSize(300, 400);
    }
    void readGivesTheSizeAsked()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QCOMPARE(pictures::read(path, size).size(), size);
    }

    // Two separate causes give a null result: a path with no file behind it, and a real picture
    // asked for at QSize(), which is invalid.
    void missingPicturesReadAsNothing()
    {
        QVERIFY(pictures::read(QStringLiteral(":/assets/images/none.png"), QSize(10, 10)).isNull());
        QVERIFY(pictures::read(QStringLiteral(":/assets/images/doctor.png"), QSize()).isNull());
    }

    // The cover fills its area, cropped, at every size it is given; what it
    // shows is the picture's middle, as before it was read from copies.
    void theCoverFillsItsAreaAtEverySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(450, 600);
        QTest::newRow("usual window") << QSize(640, 800);
        QTest::newRow("wide") << QSize(900, 500);
        QTest::newRow("tall") << QSize(300, 900);
    }
    void theCoverFillsItsAreaAtEverySize()
    {
        QFETCH(QSize, size);
        CoverPicture cover(QStringLiteral(":/assets/images/doctor.png"), nullptr);
        cover.resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        // Magenta marks what the cover leaves untouched: render draws over it, and a corner that
        // still has this colour was never painted.
        shown.fill(Qt::magenta);
        cover.render(&shown);
        // No corner is left unpainted.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                     QPoint(size.width() - 1, size.height() - 1)})
            QVERIFY2(shown.pixelColor(corner) != QColor(Qt::magenta), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // The middle of the area is the middle of the picture.
        const QImage full(QStringLiteral(":/assets/images/doctor.png"));
        const QColor middle = full.pixelColor(full.width() / 2, full.height() / 2);
        // Scaling blends neighbouring pixels, so each channel may differ by up to 39 rather than
        // having to match.
        const QColor got = shown.pixelColor(size.width() / 2, size.height() / 2);
        QVERIFY2(qAbs(got.red() - middle.red()) < 40 && qAbs(got.green() - middle.green()) < 40
                     && qAbs(got.blue() - middle.blue()) < 40,
                 qPrintable(got.name() + QStringLiteral(" for ") + middle.name()));
    }

    void theLogoIsEightyPixelsHigh()
    {
        AppLogo logo;
        auto *image = logo.findChild<QLabel *>(QStringLiteral("appLogoImage"));
        QCOMPARE(image->size(), QSize(80, 80));
        const QPixmap pixmap = image->pixmap();
        // The device-independent size is the pixel size divided by the pixmap's ratio, so 160 by
        // 160 pixels at ratio 2 also count as 80 by 80.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(80, 80));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
