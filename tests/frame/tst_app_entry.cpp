// Start-up: the window options, the root view attached, and a clear error
// when the services cannot be prepared.
#include "frame/app/AppEntry.h"
#include "frame/app/RootApp.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/theme/Theme.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QFontDatabase>
#include <QResource>
#include <QTest>
#include <QTimer>

namespace {

// A credential store that cannot be read: preparing the services fails.
class BrokenSecretStore : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw AppError(QStringLiteral("trousseau illisible"));
        // Never reached, but a co_return in the body is what makes read() a coroutine. The throw
        // is therefore kept in the returned task and comes out where that task is awaited, not at
        // the call itself.
        co_return std::nullopt;
    }
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
    bool isPersistent() const override { return false; }
};

} // namespace

// One instance runs every test in turn, and the service locator, the root states and the router
// are process-wide. init() and cleanup() put those back to empty around each test, while storage()
// gives a test its own settings and secrets to hand to AppEntry::start().
class TestAppEntry : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so app.ini is the same file for each storage() call and
    // what one test writes there is still present for the next.
    QTemporaryDir m_dir;

    // Takes ownership of the secret store and passes it on. The choice of store decides the
    // outcome of start(): an empty memory store leads to the login page, BrokenSecretStore to the
    // error box.
    std::unique_ptr<LocalStorageService> storage(std::unique_ptr<SecretStore> secrets)
    {
        return std::make_unique<LocalStorageService>(
            std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("app.ini")), QSettings::IniFormat),
            std::move(secrets));
    }

private Q_SLOTS:
    void init()
    {
        serviceLocator().reset();
        RootStates::reset();
        appRouter().reset();
    }
    // Runs after a failed check too, so a test that returns early leaves no registered service or
    // route behind.
    void cleanup()
    {
        serviceLocator().reset();
        RootStates::reset();
        appRouter().reset();
    }

    void windowIsBroughtBackToNormalBeforeItShows_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
        // The flags are combined here because clearing only one of them would still pass the three
        // single rows.
        QTest::newRow("all three") << int(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
        QTest::newRow("normal") << int(Qt::WindowNoState);
    }
    void windowIsBroughtBackToNormalBeforeItShows()
    {
        QFETCH(int, state);
        QWidget window;
        window.setWindowState(Qt::WindowStates(state));
        AppEntry::prepareWindow(&window);
        QCOMPARE(window.windowState(), Qt::WindowNoState);
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Velmor"));
        QCOMPARE(window.minimumSize(), QSize(900, 600));
        // QWidget::resize() raises a request to the minimum size, so 500 x 400 has to come out as
        // at least 900 x 600.
        window.resize(500, 400);
        QVERIFY(window.width() >= 900 && window.height() >= 600);
    }

    void startAttachesTheRootViewAndShowsTheWindow()
    {
        AppEntry entry;
        await(entry.start(storage(std::make_unique<MemorySecretStore>())));
        QVERIFY(entry.isStarted());
        QVERIFY(entry.root());
        QTRY_VERIFY(entry.window()->isVisible());
        QCOMPARE(entry.window()->windowTitle(), QStringLiteral("Velmor"));
        QCOMPARE(entry.window()->minimumSize(), QSize(900, 600));
        // No token: the router's redirect shows the login page.
        QCOMPARE(appRouter().location(), QStringLiteral("/login"));
        QVERIFY(serviceLocator().isRegistered<LocalStorageService>());
        // Deleted by hand while entry is still in scope, and before cleanup() resets the services
        // and the router.
        delete entry.window();
    }

    void failingServicesShowAClearErrorInsteadOfABlankWindow()
    {
        AppEntry entry;
        QString text;
        QStringList buttons;
        // Must be set up before start(): a modal box may run its own event loop, and nothing after
        // the call would then get a turn to close it. The lambda writes to text and buttons by
        // reference, so both are declared first.
        testing::onNextModal([&text, &buttons](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                // Both parts are joined so the checks below hold whichever of the two carries the
                // title sentence and whichever the cause.
                text = box->text() + QLatin1Char('\n') + box->informativeText();
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
                box->close();
            }
        });
        await(entry.start(storage(std::make_unique<BrokenSecretStore>())));
        QVERIFY(!entry.isStarted());
        // Waits, since the box may open only after the start task has finished. A dialog that is
        // not a QMessageBox leaves text empty and fails here.
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(text.contains(QStringLiteral("Velmor n'a pas pu démarrer.")));
        QVERIFY(text.contains(QStringLiteral("trousseau illisible")));
        QCOMPARE(buttons, QStringList{QStringLiteral("Fermer")});
    }

    // The rows expect 1280 x 800 centred in the available area, cut down to that area when it is
    // smaller, but not below 900 x 600. Large screen: (1920 - 1280) / 2 = 320 and (1080 - 800) / 2
    // = 140.
    void theWindowOpensAtASensibleFrame_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QRect(320, 140, 1280, 800);
        // The area's own offset counts: 25 + (875 - 800) / 2 gives 62, the half pixel being
        // dropped.
        QTest::newRow("menu bar above") << QRect(0, 25, 1440, 875) << QRect(80, 62, 1280, 800);
        QTest::newRow("short screen") << QRect(0, 0, 1366, 768) << QRect(43, 0, 1280, 768);
        QTest::newRow("small screen") << QRect(0, 0, 1024, 640) << QRect(0, 0, 1024, 640);
        // The minimum wins over the screen, so the frame sticks out evenly: (800 - 900) / 2 = -50
        // and (500 - 600) / 2 = -50.
        QTest::newRow("below the minimum") << QRect(0, 0, 800, 500) << QRect(-50, -50, 900, 600);
        // 1920 + (2560 - 1280) / 2 = 2560, which keeps the window on the second screen.
        QTest::newRow("second screen") << QRect(1920, 0, 2560, 1440) << QRect(2560, 320, 1280, 800);
    }
    void theWindowOpensAtASensibleFrame()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QCOMPARE(AppEntry::startingFrame(available), frame);
    }

    void theProgramKeepsItsFrameAndEndsWithItsWindow()
    {
        StandinFixture fixture;
        fixture.signInAs(QStringLiteral("dr.elamrani"));
        AppEntry::prepareApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velmor"));
        QVERIFY(qApp->quitOnLastWindowClosed());

        // The program prepares the services itself, from the stored sign-in.
        serviceLocator().reset();
        RootStates::reset();
        AppEntry entry;
        // Reads the same settings file and secrets the fixture signed in with, which is why the
        // router ends at "/" and not at "/login".
        await(entry.start(std::make_unique<LocalStorageService>(
            std::make_unique<QSettings>(fixture.settingsPath(), QSettings::IniFormat),
            std::make_unique<ScriptedSecretStore>(fixture.secretsHandle()))));
        QVERIFY(entry.isStarted());
        QTRY_VERIFY(entry.window()->isVisible());
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
        QCOMPARE(entry.window()->windowTitle(), QStringLiteral("Velmor"));
        const QRect expected = AppEntry::startingFrame(QGuiApplication::primaryScreen()->availableGeometry());
        QCOMPARE(entry.window()->size(), expected.size());
        // Where the frame's corner lands is the window system's: some place
        // the decorations at the corner asked for, some the contents.
        const QWidget *shown = entry.window();
        QVERIFY2(shown->geometry().topLeft() == expected.topLeft()
                     || shown->frameGeometry().topLeft() == expected.topLeft(),
                 qPrintable(QStringLiteral("%1,%2").arg(shown->x()).arg(shown->y())));

        // Run as the program runs: its event loop ends when the window closes.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // A QPointer turns null when the window is deleted, so it can still be tested after the
        // event loop has ended.
        QPointer<QWidget> window = entry.window();
        // Queued, so the close happens only once exec() is running.
        QTimer::singleShot(0, window, [window] { window->close(); });
        // Exit code 3 differs from the 0 expected of exec(), so a window that does not end the
        // loop shows up as a failed comparison after 20 seconds.
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(3); }); // never a hang
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(lastClosed.size(), 1);
        QVERIFY(qApp->quitOnLastWindowClosed());
        QTRY_VERIFY(!window);
        // The rest of this run has no window to end with.
        qApp->setQuitOnLastWindowClosed(false);
    }

    void themeIsFrenchAndLightWithRoboto()
    {
        theme::apply(*qApp);
        QCOMPARE(QLocale().language(), QLocale::French);
        QCOMPARE(qApp->palette().color(QPalette::Window), theme::pageBackground);
        QCOMPARE(qApp->palette().color(QPalette::Base), QColor(Qt::white));
        // QFontInfo names the font really matched, not the one asked for, so a silent fallback to
        // another family is caught.
        QCOMPARE(QFontInfo(qApp->font()).family(), QStringLiteral("Roboto"));
        QFontInfo icons(theme::iconFont(24));
        QCOMPARE(icons.family(), QStringLiteral("Material Icons"));
    }

    // The fonts are read where the program holds them, each weight its own.
    void fontsAreReadInPlaceWithEveryWeight()
    {
        theme::apply(*qApp);
        for (const char *file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf", "Roboto-Light.ttf",
                                 "MaterialIcons-Regular.ttf"}) {
            const QResource resource(QStringLiteral(":/assets/fonts/") + QLatin1String(file));
            QVERIFY2(resource.isValid(), file);
            // Only uncompressed resource data can be used where it lies; compressed data would
            // have to be unpacked into a copy first.
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        }
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Roboto"));
        for (const QString &style : {QStringLiteral("Regular"), QStringLiteral("Medium"), QStringLiteral("Bold"),
                                     QStringLiteral("Light")})
            QVERIFY2(styles.contains(style), qPrintable(styles.join(u',')));
    }

    // One painting per glyph, colour and size: pages and rows ask for the same
    // icons again and again, and each painting held two new pixmaps.
    void iconsArePaintedOncePerGlyphColourAndSize()
    {
        const QIcon first = theme::icon(0xE8B6, theme::primary, 24);
        QVERIFY(!first.isNull());
        // Copies of one QIcon share a cache key, so equal keys show that the second call painted
        // nothing new. The three checks after it change size, colour and glyph one at a time.
        QCOMPARE(theme::icon(0xE8B6, theme::primary, 24).cacheKey(), first.cacheKey());
        QVERIFY(theme::icon(0xE8B6, theme::primary, 20).cacheKey() != first.cacheKey());
        QVERIFY(theme::icon(0xE8B6, theme::divider, 24).cacheKey() != first.cacheKey());
        QVERIFY(theme::icon(0xE5CD, theme::primary, 24).cacheKey() != first.cacheKey());
        QCOMPARE(first.availableSizes().size(), 2);
    }
};

// Creates the one QApplication all the tests share, so the theme and application settings one test
// applies stay in force for those after it.
QTEST_MAIN(TestAppEntry)
#include "tst_app_entry.moc"
