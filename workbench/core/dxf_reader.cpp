#include "core/dxf_reader.h"

#include "core/cp1250.h"

namespace {

// Blanks and every control character: Delphi's Trim, which the drawings'
// makers relied on, also drops NUL and tab.
bool isTrimmed(char byte) { return static_cast<unsigned char>(byte) <= ' '; }

QByteArrayView trimmed(QByteArrayView line) {
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && isTrimmed(line[from])) ++from;
    while (to > from && isTrimmed(line[to - 1])) --to;
    return line.sliced(from, to - from);
}

// The $ACADVER of a drawing's header, when it comes near the start as it
// always does ("AC1009" is R12, "AC1015" R2000, "AC1021" R2007).
QByteArrayView acadVersion(QByteArrayView bytes) {
    constexpr qsizetype headerReach = 64 * 1024;
    const QByteArrayView head = bytes.first(qMin(bytes.size(), headerReach));
    const qsizetype name = head.indexOf("$ACADVER");
    if (name < 0) return {};
    // The name's line, then the code line "1", then the value line.
    qsizetype from = name;
    for (int lineBreaks = 0; lineBreaks < 2; ++lineBreaks) {
        from = head.indexOf('\n', from);
        if (from < 0) return {};
        ++from;
    }
    qsizetype to = head.indexOf('\n', from);
    if (to < 0) to = head.size();
    return trimmed(head.sliced(from, to - from));
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

}  // namespace

DxfPairReader::DxfPairReader(QByteArray fileBytes) : bytes_(std::move(fileBytes)) {
    if (bytes_.startsWith(utf8Bom)) {
        utf8_ = true;
        pos_ = utf8Bom.size();
        return;
    }
    const QByteArrayView version = acadVersion(bytes_);
    utf8_ = version.size() == 6 && version.startsWith("AC") && version >= QByteArrayView("AC1021");
}

QByteArrayView DxfPairReader::nextLine() {
    qsizetype end = bytes_.indexOf('\n', pos_);
    if (end < 0) end = bytes_.size();
    const QByteArrayView line = QByteArrayView(bytes_).sliced(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    return line;  // a CR before the LF goes with the trimming
}

QString DxfPairReader::decoded(QByteArrayView line) const {
    return utf8_ ? QString::fromUtf8(line) : fromCp1250(line);
}

bool DxfPairReader::readPair() {
    if (atEnd()) return false;
    code_ = decoded(trimmed(nextLine()));
    if (atEnd()) {
        value_.clear();
        valueLine_ = line_;
        return true;
    }
    QByteArrayView value = trimmed(nextLine());
    valueLine_ = line_;
    const qsizetype open = value.indexOf('{');
    if (open >= 0 && value.indexOf('}', open + 1) < 0) {
        // A "}" on the line itself is text (MTEXT formatting), not the end of
        // a group; skipping to a later "}" would swallow the entities between.
        while (!atEnd()) {
            value = trimmed(nextLine());
            valueLine_ = line_;
            if (value.contains('}')) break;
        }
    }
    value_ = decoded(value);
    return true;
}

QString quotedForMessage(const QString &value) {
    constexpr qsizetype shownLength = 40;
    if (value.size() <= shownLength) return u'\'' + value + u'\'';
    return u'\'' + value.first(shownLength) + QStringLiteral("…'");
}

LayerScan scanLayers(DxfPairReader &reader) {
    LayerScan scan;
    bool read = reader.readPair();
    while (read && reader.code() == u"999") read = reader.readPair();
    if (!read || reader.code() != u"0" || reader.value() != u"SECTION") {
        scan.error = QStringLiteral("Nem szabványos DXF fájl");
        return scan;
    }
    scan.standard = true;

    bool sectionOpened = true;  // the pair just read is "0"/"SECTION"
    bool layerEntryOpen = false;
    bool entitiesFound = false;
    while (reader.readPair()) {
        const QString &code = reader.code();
        const QString &value = reader.value();
        // Only a section's name counts: a layer or a block may be called ENTITIES too.
        if (sectionOpened && code == u"2" && value == u"ENTITIES") {
            entitiesFound = true;
            break;
        }
        sectionOpened = code == u"0" && value == u"SECTION";
        if (code == u"0") {
            layerEntryOpen = value == u"LAYER";
        } else if (layerEntryOpen && code == u"2") {
            if (value.size() > maxLayerNameLength) {
                scan.layers.clear();
                scan.error = QStringLiteral("Hibás DXF fájl: a(z) %1. sorban túl hosszú fedvénynév áll.")
                                 .arg(reader.valueLine());
                return scan;
            }
            scan.layers.append(value);
            layerEntryOpen = false;
        }
    }

    if (scan.layers.isEmpty()) {
        scan.error = QStringLiteral("A DXF fájlban nincs fedvény, így nincs mit importálni.");
    } else if (!entitiesFound) {
        scan.error = QStringLiteral(
            "A DXF fájlban nincs ENTITIES szakasz (a fájl csonka lehet), így nincs mit importálni.");
    }
    return scan;
}
