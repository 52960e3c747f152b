// velmor-screenshots [--out DIR] [--list] [--check-french AFF DIC WORDS] [--check-access] [--shard K/N] [scene ...]
// velmor-screenshots --check-texts AFF DIC WORDS FILE
// Starts the stand-in back-end in this process and saves each named scene
// (all when none is named) as DIR/<scene>.png. With --check-french it saves
// nothing and reads instead every text each scene shows, with the French
// dictionary AFF/DIC and the practice's own word list WORDS. --shard K/N
// takes every N-th scene from the K-th (from 0), so that parts run side by side.
// With --check-access it saves nothing and reads instead what a screen reader
// and the keyboard meet in each scene (tests/support/AccessCheck.h).
#include "host/screenshots/Scenes.h"
#include "host/screenshots/ShownTexts.h"

#include "app/Composition.h"
#include "frame/app/RootApp.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/SidePanel.h"
#include "tests/support/AccessCheck.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/WaitScale.h"

#include <QApplication>
#include <QPixmap>
#include <QPainter>
#include <QDialog>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

std::map<QString, SceneFunction> &scenes()
{
    static std::map<QString, SceneFunction> all;
    return all;
}

QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

void dropKeptFiles()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
}

} // namespace

SceneRegistrar::SceneRegistrar(const char *name, SceneFunction function)
{
    scenes()[QString::fromUtf8(name)] = std::move(function);
}

SceneContext::SceneContext()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        m_before.append(widget);
    app::registerApplication();
    m_server = std::make_unique<standin::StandinServer>();
    if (m_server->start() == 0)
        qFatal("the stand-in back-end could not listen on 127.0.0.1");
    ApiSettings::resetOverrides();
    ApiSettings::overrideBaseUrl(m_server->baseUrl());
    // Where every step runs many times slower (the sanitizers' build), the
    // client waits as many times longer for the stand-in, as a test's does.
    if (const int scale = testing::waitScale(); scale > 1)
        ApiSettings::overrideTimeouts(ApiSettings::connectTimeoutMs() * scale, ApiSettings::longConnectTimeoutMs() * scale,
                                      ApiSettings::receiveTimeoutMs() * scale);
    serviceLocator().reset();
    RootStates::reset();
    appRouter().reset();
    // Each scene starts on a computer that kept nothing from the one before:
    // a dictation a scene left unsent would be told of at the next start.
    dropKeptFiles();
    static int counter = 0;
    m_settingsPath = tempDir().filePath(QStringLiteral("scene%1.ini").arg(++counter));
    auto storage = std::make_unique<LocalStorageService>(
        std::make_unique<QSettings>(m_settingsPath, QSettings::IniFormat), std::make_unique<MemorySecretStore>());
    QCoro::waitFor(setupDependencies(std::move(storage)));
}

SceneContext::~SceneContext()
{
    close(nullptr);
}

QStringList SceneContext::close(QWidget *picture)
{
    // The application goes as it does when its window closes, with the
    // picture the scene composed. What is still there after is what the
    // application leaves behind (a dialog or a toast nothing deletes), named
    // and then deleted, so that each scene starts from nothing.
    if (picture && picture != m_window && picture->isWindow())
        delete picture;
    delete m_window;
    m_window = nullptr;
    m_root = nullptr;
    QApplication::processEvents();
    dropKeptFiles();
    RootStates::reset();
    serviceLocator().reset();
    appRouter().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (m_before.contains(widget))
            continue;
        // A label has no title: its text says which it is.
        const auto *label = qobject_cast<const QLabel *>(widget);
        left << QStringLiteral("%1 \"%2\" (%3)")
                    .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                         label ? label->text().left(60) : widget->windowTitle());
        widget->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return left;
}

LocalStorageService &SceneContext::storage()
{
    return serviceLocator().get<LocalStorageService>();
}

void SceneContext::signInAs(const QString &userName)
{
    const standin::User *user = m_server->practice().findUser(userName);
    if (!user)
        qFatal("no such demo account");
    LocalStorageService &s = storage();
    QCoro::waitFor(s.setString(QStringLiteral("token"), m_server->tokenFor(userName)));
    QCoro::waitFor(s.setInt(QStringLiteral("userId"), user->id));
    QCoro::waitFor(s.setInt(QStringLiteral("medicalOfficeId"), user->medicalOfficeId));
    QCoro::waitFor(s.setString(QStringLiteral("role"), user->role));
    QCoro::waitFor(s.setString(QStringLiteral("userName"), user->userName));
}

RootApp *SceneContext::openApp(QSize size, const QString &location)
{
    delete m_window;
    appRouter().reset();
    m_window = new QWidget;
    m_window->setWindowTitle(QStringLiteral("Velmor"));
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_window->resize(size);
    m_root = new RootApp(m_window);
    layout->addWidget(m_root);
    m_window->show();
    appRouter().go(location);
    settle();
    return m_root;
}

void SceneContext::resize(QSize size)
{
    if (m_window)
        m_window->resize(size);
    settle(200);
}

void SceneContext::settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool SceneContext::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const int limit = timeoutMs * testing::waitScale();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit)
            throw SceneWaitRanOut(QStringLiteral("what it waited for did not come in %1 s").arg(limit / 1000.0).toStdString());
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The widget as it looks on screen: a dialog open over the window (a
// confirmation) is its own top-level window, so it is painted in at its place.
static QPixmap shot(QWidget *target, bool withDialogs)
{
    QPixmap picture = target->grab();
    if (!withDialogs)
        return picture;
    QPainter painter(&picture);
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == target || !other->isVisible() || !qobject_cast<QDialog *>(other))
            continue;
        painter.drawPixmap(other->geometry().topLeft() - target->geometry().topLeft(), other->grab());
    }
    return picture;
}

// A scene that leaves a window behind once the application is gone fails:
// the application would keep it until it quits.
// The scene's widget to save (nullptr for the whole window), or nothing when
// one of its waits ran out, said on the error output.
std::optional<QWidget *> runScene(const QString &name, const SceneFunction &function, SceneContext &context)
{
    try {
        return function(context);
    } catch (const SceneWaitRanOut &ranOut) {
        std::fprintf(stderr, "scene %s: %s\n", qPrintable(name), ranOut.what());
        return std::nullopt;
    }
}

int reportLeft(const QString &scene, const QStringList &left)
{
    if (left.isEmpty())
        return 0;
    std::fprintf(stderr, "scene %s: windows left behind: %s\n", qPrintable(scene),
                 qPrintable(left.join(QStringLiteral(", "))));
    return 1;
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    // A place of its own for what the program keeps on the computer (a
    // dictation left unsent): the runs side by side share none of it.
    QApplication::setApplicationName(
        QStringLiteral("Velmor screenshots %1").arg(QCoreApplication::applicationPid()));
    QStandardPaths::setTestModeEnabled(true);
    theme::apply(application);

    QString out = QStringLiteral("screenshots");
    QStringList wanted;
    std::unique_ptr<FrenchCheck> french;
    int shard = 0;
    int shards = 1;
    bool access = false;
    const QStringList args = application.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == QLatin1String("--check-french") && i + 3 < args.size()) {
            french = std::make_unique<FrenchCheck>(args[i + 1], args[i + 2], args[i + 3]);
            i += 3;
        } else if (args[i] == QLatin1String("--check-texts") && i + 4 < args.size()) {
            // Texts read from a file instead of from scenes: one a line,
            // "<where>\t<text>"; prints "<where>\t<fault>" for each fault.
            const FrenchCheck check(args[i + 1], args[i + 2], args[i + 3]);
            for (const QString &fault : check.listFaults())
                std::fprintf(stderr, "%s\n", qPrintable(fault));
            QFile file(args[i + 4]);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i + 4]));
                return 1;
            }
            int faulty = 0;
            while (!file.atEnd()) {
                QString line = QString::fromUtf8(file.readLine());
                if (line.endsWith(QLatin1Char('\n')))
                    line.chop(1);
                const QString where = line.section(QLatin1Char('\t'), 0, 0);
                const QString text = line.section(QLatin1Char('\t'), 1);
                for (const QString &fault : check.faults(text, {}, {})) {
                    std::printf("%s\t%s\n", qPrintable(where), qPrintable(fault));
                    ++faulty;
                }
            }
            return faulty == 0 && check.listFaults().isEmpty() ? 0 : 1;
        } else if (args[i] == QLatin1String("--shard") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char('/'));
            shard = parts.value(0).toInt();
            shards = std::max(1, parts.value(1).toInt());
        } else if (args[i] == QLatin1String("--check-access")) {
            access = true;
        } else if (args[i] == QLatin1String("--list")) {
            for (const auto &[name, function] : scenes())
                std::printf("%s\n", qPrintable(name));
            return 0;
        } else {
            wanted.append(args[i]);
        }
    }
    int failures = 0;
    std::unique_ptr<ShownTextCollector> collector;
    if (french) {
        for (const QString &fault : french->listFaults())
            std::fprintf(stderr, "%s\n", qPrintable(fault));
        failures += int(french->listFaults().size());
        collector = std::make_unique<ShownTextCollector>();
    } else if (!access) {
        QDir().mkpath(out);
    }
    int position = -1;
    for (const auto &[name, function] : scenes()) {
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        if (++position % shards != shard)
            continue;
        SceneContext context;
        const auto ran = [&]() -> std::optional<QWidget *> {
            const std::optional<QWidget *> made = runScene(name, function, context);
            if (!made) {
                ++failures;
                context.close(nullptr);
            }
            return made;
        };
        if (access) {
            const std::optional<QWidget *> made = ran();
            if (!made)
                continue;
            QWidget *target = *made;
            context.settle(200);
            QList<QWidget *> tops;
            if (QWidget *modal = QApplication::activeModalWidget())
                tops << modal;
            for (QWidget *other : QApplication::topLevelWidgets())
                if (other->isVisible() && !tops.contains(other) && (other == context.window() || qobject_cast<QDialog *>(other)))
                    tops << other;
            if (target && !target->window()->isVisible())
                tops << target;
            QStringList faults;
            for (QWidget *top : tops)
                faults << accesscheck::faults(top);
            // Tab is tried where the keyboard is: the dialog on top, the open
            // panel, or the window.
            if (!tops.isEmpty()) {
                QWidget *panel = nullptr;
                if (auto *overlay = qobject_cast<SidePanelOverlay *>(currentSidePanel()); overlay && overlay->isVisible())
                    panel = overlay->panel();
                faults << accesscheck::tabFaults(panel ? panel : tops.first(), panel);
            }
            faults.removeDuplicates();
            for (const QString &fault : faults)
                std::fprintf(stderr, "scene %s: %s\n", qPrintable(name), qPrintable(fault));
            std::printf("%s: %d faults\n", qPrintable(name), int(faults.size()));
            failures += int(faults.size());
            for (QWidget *other : QApplication::topLevelWidgets())
                if (other != context.window() && other->isVisible())
                    other->hide();
            continue;
        }
        if (french) {
            collector->clear();
            context.server().recordSentTexts(true);
            const std::optional<QWidget *> made = ran();
            if (!made)
                continue;
            QWidget *picture = *made;
            collector->readScreen();
            const QSet<QString> &data = context.server().sentTexts();
            const auto index = FrenchCheck::indexOf(data);
            int faulty = 0;
            for (const ShownText &shown : collector->texts()) {
                const QStringList faults = french->faults(shown.text, data, index);
                if (faults.isEmpty())
                    continue;
                ++faulty;
                std::fprintf(stderr, "scene %s: \"%s\" (%s): %s\n", qPrintable(name), qPrintable(shown.text),
                             qPrintable(shown.where), qPrintable(faults.join(QStringLiteral("; "))));
            }
            std::printf("%s: %d texts read, %d at fault\n", qPrintable(name), int(collector->texts().size()), faulty);
            failures += faulty;
            failures += reportLeft(name, context.close(picture));
            continue;
        }
        const std::optional<QWidget *> made = ran();
        if (!made)
            continue;
        QWidget *target = *made;
        // A scene that hands back its own picture has composed it already.
        const bool wholeWindow = !target;
        if (!target)
            target = context.window();
        const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
        const bool saved = target && shot(target, wholeWindow).save(file);
        // A scene fails where a person would see something squeezed or cut:
        // in what it saved and in every dialog open over it.
        QStringList squeezed;
        if (target)
            squeezed << layoutcheck::faults(target);
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other != target && other->isVisible() && qobject_cast<QDialog *>(other))
                squeezed << layoutcheck::faults(other);
        failures += reportLeft(name, context.close(wholeWindow ? nullptr : target));
        if (!saved) {
            std::fprintf(stderr, "scene %s: nothing saved\n", qPrintable(name));
            ++failures;
            continue;
        }
        if (!squeezed.isEmpty()) {
            std::fprintf(stderr, "scene %s: %s\n", qPrintable(name), qPrintable(squeezed.join(QStringLiteral("\n  "))));
            ++failures;
        }
        std::printf("%s\n", qPrintable(file));
    }
    for (const QString &name : wanted) {
        if (!scenes().count(name)) {
            std::fprintf(stderr, "unknown scene: %s\n", qPrintable(name));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
