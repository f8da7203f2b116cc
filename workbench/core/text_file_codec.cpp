/*
 * Converts project file bytes to text and back while remembering their format. decodeTextFile
 * picks the encoding by byte-order mark, then by UTF-8 validity, else Windows-1250, and records
 * the first line break before turning every break into LF. encodeTextFile reverses this with the
 * recorded TextFileFormat. Because both pass through withNewlines, text held in memory carries
 * only LF, and withLineBreaks restores the file's own break on save. For Windows-1250, a character
 * it cannot hold stops the save and is reported with its line.
 */
#include "core/text_file_codec.h"

#include <QStringDecoder>

#include <string_view>

#include "common/text_encoding.hpp"
#include "core/cp1250.h"

namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view utf16LeBom = "\xFF\xFE";
constexpr std::string_view utf16BeBom = "\xFE\xFF";

bool startsWith(const QByteArray &bytes, std::string_view prefix) {
    // substr clamps to the data's length, so a file shorter than the mark compares unequal instead
    // of reading past its end.
    return std::string_view(bytes.constData(), bytes.size()).substr(0, prefix.size()) == prefix;
}

bool hasByteAbove7F(const QByteArray &bytes) {
    for (const char byte : bytes) {
        // The cast comes first because char may be signed, and then bytes above 0x7F would compare
        // as negative.
        if (static_cast<unsigned char>(byte) > 0x7F) return true;
    }
    return false;
}

// The mark was read here, so the decoder must keep a second U+FEFF that
// follows it as the character it is.
QString decodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The first line break of the text; CR LF when it has none.
TextFileFormat::LB firstLineBreak(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') return TextFileFormat::LF;
        if (text[i] == u'\r') {
            // A CR followed by LF is CR LF. A CR at the very end, or before any other character,
            // is a lone CR: "a\rb" gives CR.
            return i + 1 < text.size() && text[i + 1] == u'\n' ? TextFileFormat::CRLF
                                                                : TextFileFormat::CR;
        }
    }
    return TextFileFormat::CRLF;
}

// Every CR LF, lone CR and LF becomes "\n".
QString withNewlines(const QString &text) {
    // With no CR, every break is already LF, so the text is returned unchanged.
    if (!text.contains(u'\r')) return text;
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            joined.append(u'\n');
            // Skipping the LF of a pair makes CR LF one break, not two: "a\r\nb" becomes "a\nb",
            // while "a\r\rb" gives two breaks.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            joined.append(text[i]);
        }
    }
    return joined;
}

QString withLineBreaks(const QString &joined, TextFileFormat::LB lb) {
    switch (lb) {
    case TextFileFormat::LF:
        return joined;
    case TextFileFormat::CR: {
        QString text = joined;
        return text.replace(u'\n', u'\r');
    }
    // CR LF falls out of the switch to the shared replacement below, where each LF becomes CR LF:
    // "a\nb" gives "a\r\nb".
    case TextFileFormat::CRLF:
        break;
    }
    QString text = joined;
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QByteArray utf16Bytes(const QString &text, bool littleEndian) {
    QByteArray bytes;
    // Two bytes go out per UTF-16 unit. A surrogate pair is written as its two units, each in the
    // chosen byte order.
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // For example, unit 0x0151 splits into low 0x51 and high 0x01; little-endian writes 51 01,
        // big-endian 01 51.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        if (littleEndian) {
            bytes.append(low).append(high);
        } else {
            bytes.append(high).append(low);
        }
    }
    return bytes;
}

}  // namespace

TextFileFormat newProjectFormat() {
    return TextFileFormat{TextFileFormat::CodePage, false, TextFileFormat::CRLF};
}

DecodedText decodeTextFile(const QByteArray &bytes) {
    DecodedText decoded;
    QString text;
    // Marks are tested before content, so a marked file is never checked for UTF-8 validity.
    if (startsWith(bytes, utf8Bom)) {
        decoded.format.enc = TextFileFormat::Utf8;
        decoded.format.bom = true;
        text = decodeUnicode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(utf8Bom.size()));
    } else if (startsWith(bytes, utf16LeBom)) {
        decoded.format.enc = TextFileFormat::Utf16LE;
        decoded.format.bom = true;
        text = decodeUnicode(QStringConverter::Utf16LE,
                             QByteArrayView(bytes).sliced(utf16LeBom.size()));
    } else if (startsWith(bytes, utf16BeBom)) {
        decoded.format.enc = TextFileFormat::Utf16BE;
        decoded.format.bom = true;
        text = decodeUnicode(QStringConverter::Utf16BE,
                             QByteArrayView(bytes).sliced(utf16BeBom.size()));
    } else if (hasByteAbove7F(bytes) &&
               velora::is_valid_utf8(std::string_view(bytes.constData(), bytes.size()))) {
        // Pure ASCII is valid UTF-8 as well, but it falls through to Windows-1250, so such a file
        // keeps newProjectFormat's encoding on save.
        decoded.format.enc = TextFileFormat::Utf8;
        decoded.format.bom = false;
        text = QString::fromUtf8(bytes);
    } else {
        decoded.format.enc = TextFileFormat::CodePage;
        decoded.format.bom = false;
        text = fromCp1250(bytes);
    }
    // The break is taken before normalising, because withNewlines erases the difference between
    // the three kinds.
    decoded.format.lb = firstLineBreak(text);
    decoded.text = withNewlines(text);
    return decoded;
}

EncodedText encodeTextFile(const QString &text, const TextFileFormat &format) {
    EncodedText encoded;
    // A CR that reached the text some other way is a line break as well.
    const QString joined = withNewlines(text);

    if (format.enc == TextFileFormat::CodePage) {
        // The check runs on the LF-joined text before anything is written. On failure, bytes stays
        // empty and lossy is set.
        const qsizetype at = firstUnmappableCp1250(joined);
        if (at >= 0) {
            encoded.lossy = true;
            encoded.firstUnmappable = joined[at];
            // The pair test leaves a lone high surrogate, or one at the very end, as a single
            // unit.
            const bool pair = joined[at].isHighSurrogate() && at + 1 < joined.size() &&
                              joined[at + 1].isLowSurrogate();
            encoded.unmappableCharacter = joined.mid(at, pair ? 2 : 1);
            // The line is one more than the LFs before the character. In "ab\ncd\nef", index 7
            // ('f') has two LFs before it, so the line is 3.
            encoded.unmappableLine =
                static_cast<int>(QStringView(joined).first(at).count(u'\n')) + 1;
            return encoded;
        }
        // Windows-1250 has no byte-order mark.
        encoded.bytes = toCp1250(withLineBreaks(joined, format.lb));
        return encoded;
    }

    const QString lines = withLineBreaks(joined, format.lb);
    switch (format.enc) {
    case TextFileFormat::Utf8:
        if (format.bom) encoded.bytes.append(utf8Bom.data(), utf8Bom.size());
        encoded.bytes.append(lines.toUtf8());
        break;
    case TextFileFormat::Utf16LE:
        if (format.bom) encoded.bytes.append(utf16LeBom.data(), utf16LeBom.size());
        encoded.bytes.append(utf16Bytes(lines, true));
        break;
    case TextFileFormat::Utf16BE:
        if (format.bom) encoded.bytes.append(utf16BeBom.data(), utf16BeBom.size());
        encoded.bytes.append(utf16Bytes(lines, false));
        break;
    // This case is unreachable because CodePage returned above; it is listed so the switch names
    // every Enc.
    case TextFileFormat::CodePage:
        break;
    }
    return encoded;
}
