/*
 * Decodes the images in a layer icon's ICO data into a QIcon, from which a caller can take a
 * pixmap of a given size.
 */
#include "platform/desktop/qt/IconImages.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/mfc/Icon.h"

namespace desktop::qt {

QIcon WindowIcon(HICON icon) {
    QIcon result;
    if (icon == nullptr || icon->data == nullptr) {
        return result;
    }
    QByteArray bytes(reinterpret_cast<const char*>(icon->data), static_cast<qsizetype>(icon->size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // The first image needs no jump, and an image that fails to decode is skipped.
    do {
        const QImage image = reader.read();
        if (!image.isNull()) {
            result.addPixmap(QPixmap::fromImage(image));
        }
    } while (reader.jumpToNextImage());
    return result;
}

QPixmap IconPixmap(HICON icon, int size) {
    return WindowIcon(icon).pixmap(size, size);
}

}  // namespace desktop::qt
