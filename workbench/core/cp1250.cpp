#include "core/cp1250.h"

#include "common/windows1250.hpp"

namespace {

// The five bytes the published table leaves unassigned; each travels as the
// code point of the same number.
constexpr bool isUnassignedByte(char16_t unit) {
    return unit == 0x81 || unit == 0x83 || unit == 0x88 || unit == 0x90 || unit == 0x98;
}

// The Windows-1250 byte of one UTF-16 unit, or -1 when it has none. A
// surrogate (half of a character beyond U+FFFF) never has one.
int byteOf(char16_t unit) {
    if (unit < 0x80) return unit;
    if (isUnassignedByte(unit)) return unit;
    const unsigned char byte = velora::windows1250_byte_of(unit);
    return byte == 0 ? -1 : byte;
}

}  // namespace

QString fromCp1250(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t code_point = byte;
        if (byte >= 0x80) {
            const char32_t assigned = velora::windows1250_upper_half[byte - 0x80];
            if (assigned != 0) code_point = assigned;
        }
        out[i] = QChar(static_cast<char16_t>(code_point));  // the table holds BMP only
    }
    return text;
}

QByteArray toCp1250(QStringView text, bool *lossy) {
    QByteArray bytes;
    bytes.reserve(text.size());
    bool lost = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const int byte = byteOf(unit);
        if (byte >= 0) {
            bytes.append(static_cast<char>(byte));
            continue;
        }
        lost = true;
        bytes.append('?');
        // A character beyond U+FFFF is one character: one '?', not two.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    if (lossy) *lossy = lost;
    return bytes;
}

qsizetype firstUnmappableCp1250(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteOf(text[i].unicode()) < 0) return i;
    }
    return -1;
}
