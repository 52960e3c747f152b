/*
 * Gives the application's C++ sources as texts in which a search meets code and not comments.
 * codeSources copies what sources holds: the .cpp and .h files under the listed folders of
 * VELMOR_SOURCE_DIR, passed through withoutComments and sorted by name. The reading happens once,
 * on the first call, and later calls get the same texts.
 */
#include "tests/support/CodeSources.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace testing {

namespace {

// The folders whose code runs in the application.
const QStringList codeFolders = {QStringLiteral("frame"),       QStringLiteral("patients"),
                                 QStringLiteral("consultations"), QStringLiteral("prescriptions"),
                                 QStringLiteral("agenda"),      QStringLiteral("invoicing"),
                                 QStringLiteral("administration"), QStringLiteral("app"),
                                 QStringLiteral("host")};

// A source with its comments blanked (lines kept, so positions still give
// line numbers), and string literals left as they stand.
QString withoutComments(const QString &text)
{
    QString out = text;
    // Quotes are tracked because a `//` inside a literal must not start a comment, and a quote
    // inside a comment must not start a literal.
    enum { code, line, block, string, character } state = code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = line;
                out[i] = QLatin1Char(' ');
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = block;
                out[i] = QLatin1Char(' ');
            } else if (c == QLatin1Char('"')) {
                state = string;
            } else if (c == QLatin1Char('\'')) {
                state = character;
            }
            break;
        case line:
            if (c == QLatin1Char('\n'))
                state = code;
            else
                out[i] = QLatin1Char(' ');
            break;
        case block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                state = code;
            } else if (c != QLatin1Char('\n')) {
                out[i] = QLatin1Char(' ');
            }
            break;
        case string:
        case character:
            // A backslash takes the next character with it, so `"\""` ends at its last quote and
            // not at the escaped one.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(state == string ? '"' : '\''))
                state = code;
            break;
        }
    }
    return out;
}

struct Source
{
    QString name; // relative to the checkout
    QString text; // comments blanked
};

QList<Source> sources()
{
    static const QList<Source> all = [] {
        QList<Source> found;
        const QString root = QStringLiteral(VELMOR_SOURCE_DIR);
        for (const QString &folder : codeFolders) {
            QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                // A file that cannot be opened is left out without a message, and a missing folder
                // simply gives no files, so a wrong root shows as an empty list and not as an
                // error.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                found.append({path.mid(root.size() + 1), withoutComments(QString::fromUtf8(file.readAll()))});
            }
        }
        // Sorting by name makes the result independent of the order in which the file system lists
        // the files.
        std::sort(found.begin(), found.end(), [](const Source &a, const Source &b) { return a.name < b.name; });
        return found;
    }();
    return all;
}

} // namespace

QList<CodeSource> codeSources()
{
    QList<CodeSource> found;
    for (const Source &source : sources())
        found.append({source.name, source.text});
    return found;
}

} // namespace testing
