/*
 * Loads a picture at an exact pixel size, starting from the smallest pre-scaled copy that is wide
 * enough so that less has to be decoded and scaled. read() asks sourceFor() for the file, which
 * searches the list kept by copiesOf(), and falls back to the original.
 */
#include "frame/ui/display/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QPair>

#include <algorithm>

namespace pictures {

namespace {

// The pre-scaled copies of a picture, narrowest first; looked up once per
// picture and run (the resource tree does not change).
const QList<QPair<int, QString>> &copiesOf(const QString &path)
{
    static QHash<QString, QList<QPair<int, QString>>> known;
    auto it = known.constFind(path);
    if (it != known.constEnd())
        return *it;
    QList<QPair<int, QString>> copies;
    const QFileInfo info(path);
    const QString prefix = info.completeBaseName() + QLatin1Char('-');
    const QDir folder(info.path() + QStringLiteral("/prescaled"));
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*.") + info.suffix()}, QDir::Files, QDir::NoSort);
    for (const QString &name : names) {
        bool ok = false;
        // Takes what stands between prefix and suffix: "photo-320.png" for "photo.png" gives 320,
        // while "photo-old-320.png" gives no number and is skipped.
        const int width = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - info.suffix().size() - 1).toInt(&ok);
        if (ok && width > 0)
            copies.append({width, folder.filePath(name)});
    }
    std::sort(copies.begin(), copies.end());
    // An empty list is kept too, so a picture without copies costs only one folder search.
    return *known.insert(path, copies);
}

} // namespace

QSize sizeOf(const QString &path)
{
    return QImageReader(path).size();
}

QString sourceFor(const QString &path, int pixelWidth)
{
    // With copies of 320 and 640, a width of 400 gets the 640 one and 800 gets the original.
    for (const auto &[width, copy] : copiesOf(path))
        if (width >= pixelWidth)
            return copy;
    return path;
}

QImage read(const QString &path, const QSize &pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    QImageReader reader(sourceFor(path, pixelSize.width()));
    QImage image = reader.read();
    // A copy that cannot be read is replaced by the original; if the original itself failed, it is
    // not read twice.
    if (image.isNull() && reader.fileName() != path)
        image = QImageReader(path).read();
    if (image.isNull() || image.size() == pixelSize)
        return image;
    // Stretches to exactly pixelSize, so the caller must pass the proportions it wants.
    return image.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pictures
