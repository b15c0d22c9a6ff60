#pragma once
// The window layer holds 8-bit texts; on Linux they are UTF-8, as file names are.

#include <QString>

#include <string>

namespace desktop::qt {

inline QString ToQString(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Character positions of a QString and byte positions of its UTF-8 form.
inline std::size_t ByteOffset(const QString& text, int position) {
    return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

inline int CharacterOffset(const std::string& bytes, std::size_t offset) {
    return static_cast<int>(ToQString(bytes.substr(0, offset)).size());
}

}  // namespace desktop::qt
