// How a project file is read and written back: the encoding and line breaks
// found on open are the ones used on save, so saving an unchanged file gives
// its bytes back.
#pragma once

#include <QByteArray>
#include <QString>

struct TextFileFormat {
    enum Enc { CodePage, Utf8, Utf16LE, Utf16BE };
    enum LB { CRLF, LF, CR };
    Enc enc = CodePage;
    bool bom = false;
    LB lb = CRLF;

    friend bool operator==(const TextFileFormat &, const TextFileFormat &) = default;
};

// A new project: Windows-1250 without a mark, CR LF.
TextFileFormat newProjectFormat();

struct DecodedText {
    QString text;  // lines joined with "\n", whatever the file used
    TextFileFormat format;
};

// A byte-order mark decides (UTF-8, UTF-16 LE or BE). Otherwise a file that
// is valid UTF-8 as a whole and holds at least one byte above 0x7F is UTF-8;
// anything else, pure ASCII included, is Windows-1250. The line break is the
// first one found; CR LF when there is none.
DecodedText decodeTextFile(const QByteArray &bytes);

struct EncodedText {
    QByteArray bytes;
    // For an 8-bit encoding: the first character it cannot hold, and the
    // 1-based line it stands on; nothing to write then.
    bool lossy = false;
    QChar firstUnmappable;
    int unmappableLine = 0;
    // The whole character: firstUnmappable, or both halves of a surrogate
    // pair for a character beyond U+FFFF (an emoji), which one QChar cannot hold.
    QString unmappableCharacter;
};

// The lines of `text` (a stray CR or CR LF counts as a break as well) are
// written with the format's line break; a mark only when format.bom (never
// for Windows-1250).
EncodedText encodeTextFile(const QString &text, const TextFileFormat &format);
