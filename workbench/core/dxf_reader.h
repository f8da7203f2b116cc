// Reading a DXF drawing as the import dialog needs it: group code and value
// pairs, and the list of its layers before the entities section.
//
// The whole file is held in memory, so no file stays open between the layer
// scan and the import.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class DxfPairReader {
public:
    // Lines end in CR LF or LF. Text is Windows-1250, as the engineers' older
    // drawings are; a drawing saved as AutoCAD 2007 or later ($ACADVER AC1021
    // and up) is UTF-8 by the format's own rule.
    explicit DxfPairReader(QByteArray fileBytes);

    bool atEnd() const { return pos_ >= bytes_.size(); }

    // Reads the next pair, both texts trimmed of blanks and control
    // characters. At the end of the file nothing changes and false comes
    // back; a code on the last line gets an empty value. A value that opens
    // a brace group ("{ACAD_REACTORS") without closing it on its own line
    // skips the lines up to the one holding the "}", and that line becomes
    // the value: newer DXF versions wrap application data so.
    bool readPair();

    const QString &code() const { return code_; }
    const QString &value() const { return value_; }
    // The line of the file (from 1) the current value came from, for messages.
    qsizetype valueLine() const { return valueLine_; }

private:
    QByteArrayView nextLine();
    QString decoded(QByteArrayView line) const;

    QByteArray bytes_;
    bool utf8_ = false;
    qsizetype pos_ = 0;
    qsizetype line_ = 0;
    QString code_;
    QString value_;
    qsizetype valueLine_ = 0;
};

struct LayerScan {
    // The file starts as a DXF file does: a "0"/"SECTION" pair, after any
    // number of "999" comments. When false, the dialog keeps the layer list
    // it showed before.
    bool standard = false;
    QStringList layers;  // in the order of the layer table
    // Why nothing can be imported from the file; the dialog shows it and
    // leaves OK disabled. Empty when the reader stands at the entities.
    QString error;
};

// Reads from the start of the file up to the entities section and leaves the
// reader on its "2"/"ENTITIES" pair.
LayerScan scanLayers(DxfPairReader &reader);

// The longest layer name AutoCAD itself allows; a longer one means a broken file.
inline constexpr qsizetype maxLayerNameLength = 255;

// A value as messages quote it: long ones are cut, so a broken file's
// megabyte-long line cannot flood a dialog.
QString quotedForMessage(const QString &value);
