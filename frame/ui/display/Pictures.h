#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the assets, read at the size they are shown. Beside a
// picture "images/x.png" the asset generator draws smaller copies
// "images/prescaled/x-<width>.png"; a page then decodes the copy nearest
// above the size it needs instead of the whole picture, and scales once.
namespace pictures {

// The size of the picture itself, read from its header alone.
QSize sizeOf(const QString &path);

// The copy of `path` to decode for `pixelWidth` device pixels: the narrowest
// pre-scaled copy at least that wide, else the picture itself.
QString sourceFor(const QString &path, int pixelWidth);

// The picture at exactly `pixelSize` device pixels, its proportions left to
// the caller; a null image when it cannot be read.
QImage read(const QString &path, const QSize &pixelSize);

} // namespace pictures
