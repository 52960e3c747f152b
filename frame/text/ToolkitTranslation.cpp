/*
 * Loads Qt's French translation file from a folder and installs it on the application object,
 * which must exist first. A failed attempt leaves nothing behind, so a later call may try again.
 */
#include "frame/text/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// A QPointer, because the application owns the translator and deletes it: the pointer then turns
// null and a next application can install its own.
QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool installToolkitTranslation()
{
    return installToolkitTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installToolkitTranslation(const QString &folder)
{
    if (installed())
        return true;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    auto *translator = new QTranslator(application);
    // "qtbase_fr_FR.qm", then "qtbase_fr.qm".
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        qWarning("Velmor : traductions françaises de Qt introuvables dans %s ; les boîtes de dialogue standard "
                 "restent en anglais.",
                 qUtf8Printable(folder));
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}
