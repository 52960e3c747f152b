// Every screen the composed application shows, found from its routes: each
// screen a location shows is walked; whatever holds a field the user edits
// lies in an editor declared to the typing guard, and each declared editor,
// once changed, asks exactly one question at each way out that applies to
// it, and none when nothing changed. A screen added later falls under the
// same rows without a line here; the dialogs and panels the screens open are
// the rows of tst_editor_table_dialogs, found from the sources.
#include "app/Composition.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/EditorChecks.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace standin;

using testing::changeContent;
using testing::editorOf;
using testing::undeclared;

namespace {

bool isQuestion(const QWidget *w)
{
    return testing::isTypingQuestion(w);
}

} // namespace

class TestEditorTable : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;
    std::unique_ptr<testing::FinishedReplies> replies;
    int questions = 0;
    std::unique_ptr<testing::ShownDialogs> counter;

    int patientId(int index) { return fixture->server().practice().part<PatientStore>().patients[index].id; }

    // A location for each route: its parameters filled with a record the
    // stand-in holds.
    QString locationOf(const QString &pattern)
    {
        QString location = pattern;
        const int id = pattern.contains(QStringLiteral("invoice"))
                           ? fixture->server().practice().part<InvoiceStore>().invoices.first().id
                           : patientId(0);
        location.replace(QStringLiteral(":id"), QString::number(id));
        return location;
    }

    static bool signedOutRoute(const QString &pattern)
    {
        return Router::match(pattern).branch < 0 && Router::authRedirect(Router::match(pattern)) == std::nullopt
               && pattern != QLatin1String("/profile");
    }

    // Every reply the screen asked for has landed, and what it shows was laid out.
    testing::Waited settled()
    {
        testing::Waited done = QTest::qWaitFor([&] {
            return replies->count() >= int(fixture->server().requests().size()) && fixture->server().heldCount() == 0;
        });
        QCoreApplication::processEvents();
        return done;
    }

    QWidget *screen() { return app->root->currentPage(); }

    // The application composed anew in a new window, showing `location`.
    testing::Waited fresh(bool signedOut, const QString &location)
    {
        app.reset();
        appRouter().reset();
        if (!signedOut)
            fixture->signInAs(QStringLiteral("dr.elamrani"));
        app = std::make_unique<testing::AppWindow>(QSize(1400, 900));
        return open(location);
    }

    testing::Waited open(const QString &location)
    {
        appRouter().go(location);
        if (!QTest::qWaitFor([&] { return appRouter().location() == location && screen(); }))
            return testing::Waited(false);
        return settled();
    }

    // The question on screen once `way` ran, answered with `answer`; the
    // number of questions it took.
    int asked(const std::function<void()> &way, const QString &answer)
    {
        const int before = questions;
        way();
        QWidget *question = nullptr;
        if (QTest::qWaitFor([&] { return isQuestion(question = QApplication::activeModalWidget()); }, 2000)) {
            if (auto *button = question->findChild<QPushButton *>(answer))
                QTest::mouseClick(button, Qt::LeftButton);
            // A question still on screen counts as one more asked.
            if (!QTest::qWaitFor([&] { return !isQuestion(QApplication::activeModalWidget()); }))
                ++questions;
        }
        QCoreApplication::processEvents();
        return questions - before;
    }

    // The declared editors shown on `surface` that hold a field to change.
    QList<unsavedtyping::Editor *> editorsOn(QWidget *surface)
    {
        QList<unsavedtyping::Editor *> found;
        for (auto *editor : surface->findChildren<unsavedtyping::Editor *>())
            if (editor->editor() && editor->editor()->isVisible() && editor->editor()->window() == surface->window())
                found.append(editor);
        return found;
    }

private Q_SLOTS:
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
        replies = std::make_unique<testing::FinishedReplies>(QStringLiteral("/"));
        questions = 0;
        counter = std::make_unique<testing::ShownDialogs>([this](QDialog *dialog) {
            if (isQuestion(dialog))
                ++questions;
        });
    }
    void cleanup()
    {
        counter.reset();
        app.reset();
        appRouter().reset();
        replies.reset();
        fixture.reset();
    }

    void everyScreen_data()
    {
        QTest::addColumn<QString>("pattern");
        app::composeApplication({});
        for (const QString &pattern : Router::patterns())
            QTest::newRow(qPrintable(pattern)) << pattern;
    }

    // Each screen a location shows: its fields are in declared editors, and
    // each of those asks once at each way out that drops it once changed
    // (a location that replaces the screen, the window's close, logging out,
    // another patient), and never while unchanged.
    void everyScreen()
    {
        QFETCH(QString, pattern);
        const bool signedOut = signedOutRoute(pattern);
        const QString location = locationOf(pattern);
        QVERIFY2(fresh(signedOut, location), qPrintable(location));
        const QStringList outside = undeclared(screen());
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("\n"))));

        // A location that replaces this screen: another of its branch (or,
        // outside the shell, another page outside it), when there is one.
        const int branch = Router::match(location).branch;
        QString replacing;
        for (const QString &other : Router::patterns())
            if (replacing.isEmpty() && other != pattern && !other.contains(QLatin1Char(':'))
                && Router::match(other).branch == branch)
                replacing = other;

        // Nothing changed: it goes without a word.
        if (!replacing.isEmpty()) {
            QCOMPARE(asked([&] { appRouter().go(replacing); }, QStringLiteral("stayButton")), 0);
            QTRY_COMPARE(appRouter().location(), replacing);
        }
        QCOMPARE(asked([&] { app->window.windowHandle()->close(); }, QStringLiteral("stayButton")), 0);
        QTRY_VERIFY(!app->window.isVisible());

        // Each editor in turn, on the application built anew.
        QVERIFY(fresh(signedOut, location));
        const int editorCount = int(editorsOn(screen()).size());
        for (int i = 0; i < editorCount; ++i) {
            QVERIFY(fresh(signedOut, location));
            // A part filled by a load (a list of types) declares itself once shown.
            QList<unsavedtyping::Editor *> editors;
            QVERIFY(QTest::qWaitFor([&] { return int((editors = editorsOn(screen())).size()) >= editorCount; }));
            QPointer<unsavedtyping::Editor> editor = editors[i];
            const QString name = editor->what();
            // An editor whose content the table cannot change is one it does not check.
            QVERIFY2(changeContent(editor),
                     qPrintable(QStringLiteral("%1 (%2): nothing it holds could be changed")
                                    .arg(name, QString::fromLatin1(editor->editor()->metaObject()->className()))));
            // A search or a filter holds nothing to keep: leaving asks nothing.
            if (!editor->hasUnsavedTyping()) {
                QVERIFY2(!editor->readsFields(), qPrintable(name + QStringLiteral(": a changed field went unseen")));
                QCOMPARE(asked([&] { app->window.windowHandle()->close(); }, QStringLiteral("stayButton")), 0);
                QTRY_VERIFY(!app->window.isVisible());
                continue;
            }
            if (!replacing.isEmpty()) {
                QCOMPARE(asked([&] { appRouter().go(replacing); }, QStringLiteral("stayButton")), 1);
                QCOMPARE(appRouter().location(), location);
                QVERIFY2(editor && editor->hasUnsavedTyping(), qPrintable(name));
            }
            QCOMPARE(asked([&] { app->window.windowHandle()->close(); }, QStringLiteral("stayButton")), 1);
            QVERIFY(app->window.isVisible());
            if (!signedOut) {
                QToolButton *logout = nullptr;
                for (auto *button : app->window.findChildren<QToolButton *>(QStringLiteral("logoutButton")))
                    if (button->isVisible())
                        logout = button;
                if (logout) {
                    QCOMPARE(asked([&] { QTest::mouseClick(logout, Qt::LeftButton); }, QStringLiteral("stayButton")),
                             1);
                    QVERIFY(!fixture->storage().getString(LocalStorageService::tokenKey).isEmpty());
                }
                if (pattern.startsWith(QLatin1String("/patient/"))) {
                    const QString other = QStringLiteral("/patient/%1/details").arg(patientId(1));
                    QCOMPARE(asked([&] { appRouter().go(other); }, QStringLiteral("stayButton")), 1);
                    QCOMPARE(appRouter().location(), location);
                }
            }
            QVERIFY2(editor && editor->hasUnsavedTyping(), qPrintable(name));
            // Dropped: the window goes, and nothing more is asked.
            QCOMPARE(asked([&] { app->window.windowHandle()->close(); }, QStringLiteral("dropTypingButton")), 1);
            QTRY_VERIFY(!app->window.isVisible());
            QTest::qWait(0);
            QVERIFY(!isQuestion(QApplication::activeModalWidget()));
        }
    }
};

QTEST_MAIN(TestEditorTable)
#include "tst_editor_table.moc"
