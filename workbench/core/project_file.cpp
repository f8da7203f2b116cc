#include "core/project_file.h"

#include <QFile>
#include <QSaveFile>

namespace {

// "A(z) „ő” karakter (U+0151, 3. sor) nem menthető ..."; the code point
// names a character that shows nothing (a zero-width space) as well.
QString unmappableMessage(const EncodedText &encoded) {
    const QString character = encoded.unmappableCharacter.isEmpty()
                                  ? QString(encoded.firstUnmappable)
                                  : encoded.unmappableCharacter;
    char32_t codePoint = encoded.firstUnmappable.unicode();
    if (character.size() == 2) codePoint = QChar::surrogateToUcs4(character[0], character[1]);
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16,
                                                     QLatin1Char('0')).toUpper();
    return QStringLiteral("A(z) „%1” karakter (%2, %3. sor) nem menthető a fájl kódolásában "
                          "(Windows-1250); a fájl nem lett mentve. Cserélje le a karaktert, "
                          "majd mentsen újra.")
        .arg(character, code, QString::number(encoded.unmappableLine));
}

}  // namespace

ProjectFileRead readProjectFile(const QString &path) {
    ProjectFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    read.decoded = decodeTextFile(bytes);
    read.ok = true;
    return read;
}

ProjectFileWrite writeProjectFile(const QString &path, const QString &text,
                                  const TextFileFormat &format) {
    ProjectFileWrite written;
    const EncodedText encoded = encodeTextFile(text, format);
    if (encoded.lossy) {
        written.error = unmappableMessage(encoded);
        return written;
    }

    // QSaveFile writes a temporary file beside the target and renames it
    // over the target only when everything was written. Unbuffered, every
    // write reaches the system at once and a failing one brings its reason;
    // a short write (a file-size limit, a disk just filling) is followed by
    // another, which then fails with the reason or goes on.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        written.error = file.errorString();
        return written;
    }
    const QByteArray &bytes = encoded.bytes;
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + done, bytes.size() - done);
        if (step <= 0) {
            written.error = file.errorString();
            file.cancelWriting();
            return written;
        }
        done += step;
    }
    if (!file.commit()) {
        written.error = file.errorString();
        return written;
    }
    written.ok = true;
    return written;
}
