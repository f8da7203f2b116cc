/*
 * Builds input command lines from the entities of one DXF layer. importLayer first checks the
 * dialog's boxes with checkImportBoxes, then walks the entities with DxfEntityReader and keeps
 * those on the layer whose type suits the kind. Each kept entity is validated with badValue and
 * handed to CommandWriter, which joins fixed blank runs, the handle, the coordinates and the box
 * texts into commands. For ZREC the vertices only widen an Extent, and one grid command is written
 * after the walk; skipped entities are counted into the notice, while one bad value aborts with an
 * error and no commands.
 */
#include "core/dxf_import.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/dxf_entities.h"
#include "core/input_scan.h"

namespace {

// Every "." becomes ",": "12.5" gives "12,5".
QString withDecimalComma(QString text) { return text.replace(u'.', u','); }

bool isPointKind(ImportKind kind) { return kind == ImportKind::ZPOF || kind == ImportKind::ZVIP; }

bool isSegmentKind(ImportKind kind) { return kind == ImportKind::ZVOF || kind == ImportKind::ZFAL; }

// A handle is a hexadecimal number of at most 64 bits. It becomes the
// command's identifier, so anything else (a blank would split the field)
// means a broken file.
bool isHandle(const QString &text) {
    // Sixteen hex digits fill 64 bits; an empty handle fails too.
    if (text.isEmpty() || text.size() > 16) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
        if (!hex) return false;
    }
    return true;
}

QString brokenFileText(qsizetype line, const QString &what, const QString &value) {
    return QStringLiteral("Hibás DXF fájl: a(z) %1. sorban hibás %2 áll: %3")
        .arg(line)
        .arg(what, quotedForMessage(value));
}

// The smallest rectangle around every vertex seen, for the receptor grid.
struct Extent {
    // Stays true until the first vertex, so that vertex sets the bounds instead of being compared
    // with the zeros.
    bool empty = true;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;

    void add(double x, double y) {
        if (empty) {
            // E.g. (5, 7) then (10, 3) gives x from 5 to 10 and y from 3 to 7.
            xmin = xmax = x;
            ymin = ymax = y;
            empty = false;
            return;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

// Whole metres, halves to the even neighbour as the rounding mode does by default.
QString wholeExtent(double size) { return QString::number(std::nearbyint(size), 'f', 0); }

QString centreText(double low, double high) {
    // Halving each end before adding keeps two huge coordinates from overflowing. For example, x
    // from 100 to 125 gives 112.5, written "112,5" with up to 15 significant digits.
    const double centre = 0.5 * low + 0.5 * high + 0.0;  // + 0.0: never "-0"
    return withDecimalComma(QString::number(centre, 'g', 15));
}

// Fields and the blanks between them, in the order given.
QString joined(std::initializer_list<QStringView> pieces) {
    QString text;
    for (const QStringView piece : pieces) text += piece;
    return text;
}

class CommandWriter {
public:
    // boxes_ is a reference, so the writer must not outlive the ImportBoxes it was given.
    CommandWriter(ImportKind kind, const ImportBoxes &boxes) : kind_(kind), boxes_(boxes) {}

    // v[0] needs at least one vertex and each segment needs two; importLayer skips entities with
    // fewer. The point kinds use the first vertex only, ZVFF writes the corners before its boxes,
    // and ZEPT and ZVIF write them after.
    void write(const DxfEntity &entity, QStringList &commands) const {
        const QString &h = entity.handle.text;
        const QList<DxfVertex> &v = entity.vertices;
        switch (kind_) {
        case ImportKind::ZPOF:
            commands.append(joined({u"ZPOF  ", h, u"    ", x(v[0]), u" ", y(v[0]), u"   ", b(1), u"  ", b(2)}));
            break;
        case ImportKind::ZVIP:
            commands.append(joined({u"ZVIP  ", h, u"    ", x(v[0]), u" ", y(v[0]), u"   ", b(8)}));
            break;
        case ImportKind::ZVFF:
            commands.append(joined({u"ZVFF  ", h, u"    ", corners(v), u"  ", b(3), u"    ", b(4)}));
            break;
        case ImportKind::ZEPT:
            commands.append(joined({u"ZEPT  ", h, u"    ", b(10), u"    ", corners(v)}));
            break;
        case ImportKind::ZVIF:
            commands.append(joined({u"ZVIF  ", h, u"    ", b(11), u"    ", b(12), u"    ", corners(v)}));
            break;
        case ImportKind::ZVOF:
        case ImportKind::ZFAL:
            // n vertices give n − 1 commands, one for each pair of consecutive vertices.
            for (qsizetype k = 0; k + 1 < v.size(); ++k) commands.append(segment(h, v, k));
            break;
        // The grid is written once by grid() after all entities are read, not per entity.
        case ImportKind::ZREC:
            break;
        }
    }

    QString grid(const Extent &extent) const {
        // No vertex at all gives zero extents and a zero centre.
        if (extent.empty) {
            return joined({u"ZREC  0 0  ", b(15), u" ", b(16), u"  ", b(17), u"  0 0"});
        }
        // E.g. x from 100 to 125 gives the extent "25" and the centre "112,5".
        return joined({u"ZREC  ", wholeExtent(extent.xmax - extent.xmin), u" ",
                       wholeExtent(extent.ymax - extent.ymin), u"  ", b(15), u" ", b(16), u"  ", b(17), u"  ",
                       centreText(extent.xmin, extent.xmax), u" ", centreText(extent.ymin, extent.ymax)});
    }

private:
    QString b(int box) const { return withDecimalComma(boxes_.box(box)); }
    static QString x(const DxfVertex &vertex) { return withDecimalComma(vertex.x.text); }
    static QString y(const DxfVertex &vertex) { return withDecimalComma(vertex.y.text); }

    // N, two blanks, then each corner followed by two blanks.
    static QString corners(const QList<DxfVertex> &vertices) {
        // E.g. (1.5, 2) and (3, 4) give "2  1,5 2  3 4  ".
        QString text = QString::number(vertices.size()) + QStringLiteral("  ");
        for (const DxfVertex &vertex : vertices) text += joined({x(vertex), u" ", y(vertex), u"  "});
        return text;
    }

    // The first segment's blanks differ from the others'; both are kept as
    // the engineers' files have them.
    QString segment(const QString &h, const QList<DxfVertex> &v, qsizetype k) const {
        const QStringView word = kind_ == ImportKind::ZVOF ? u"ZVOF  " : u"ZFAL  ";
        // Handle "1A" on three vertices gives the ids 1A_0 and 1A_1.
        const QString id = joined({h, u"_", QString::number(k)});
        const QString ends = k == 0 ? joined({u"    ", x(v[0]), u" ", y(v[0]), u" ", x(v[1]), u" ", y(v[1]), u"   "})
                                    : joined({u"   ", x(v[k]), u" ", y(v[k]), u"  ", x(v[k + 1]), u" ", y(v[k + 1]), u"   "});
        if (kind_ == ImportKind::ZVOF) {
            return joined({word, id, ends, b(5), u"    ", b(6), u"    ", b(7), u"    ", b(13)});
        }
        const QString wall = joined({word, id, ends, b(9), u"    ", b(14)});
        if (k == 0) return wall;
        // Each wall after the first links to the one before it on the same polyline.
        return joined({wall, u"  ", h, u"_", QString::number(k - 1)});
    }

    ImportKind kind_;
    const ImportBoxes &boxes_;
};

// The first value of the entity the engine could not read, as an error text.
QString badValue(const DxfEntity &entity) {
    // The handle is checked before any coordinate, and the coordinates in vertex order with x
    // before y, so the message names the earliest bad value together with its file line.
    if (!isHandle(entity.handle.text)) return brokenFileText(entity.handle.line, QStringLiteral("elemazonosító"), entity.handle.text);
    for (const DxfVertex &vertex : entity.vertices) {
        for (const DxfText *coordinate : {&vertex.x, &vertex.y}) {
            if (!parseInputNumber(coordinate->text)) {
                return brokenFileText(coordinate->line, QStringLiteral("koordináta"), coordinate->text);
            }
        }
    }
    return {};
}

QString missingEntitiesText(const QString &layer, ImportKind kind) {
    // Point kinds look only at POINTs and the other kinds only at the two polyline types, as the
    // filter in importLayer does.
    if (isPointKind(kind)) return QStringLiteral("A(z) „%1” fedvényen nincs POINT elem.").arg(layer);
    QString text = QStringLiteral("A(z) „%1” fedvényen nincs POLYLINE vagy LWPOLYLINE elem.").arg(layer);
    if (kind == ImportKind::ZREC) text += QStringLiteral(" A receptorháló kiterjedése így 0.");
    return text;
}

}  // namespace

// Must stay in ImportKind's order and hold importKindCount captions, since the dialog's item index
// is taken as the kind.
QStringList importKindCaptions() {
    return {QStringLiteral("Pontforrás"),      QStringLiteral("Területi forrás"),
            QStringLiteral("Vonalforrás"),     QStringLiteral("Vizsgálati pont"),
            QStringLiteral("Fal"),             QStringLiteral("Épület"),
            QStringLiteral("Vízszintes hangvisszaverő felület"), QStringLiteral("Receptorháló")};
}

QString &ImportBoxes::box(int number) {
    // Reuses the const switch; the const is removed again because this overload is reached only
    // through a non-const object.
    return const_cast<QString &>(std::as_const(*this).box(number));
}

const QString &ImportBoxes::box(int number) const {
    switch (number) {
    case 1: return RxCalcEdit1;
    case 2: return RxCalcEdit2;
    case 3: return RxCalcEdit3;
    case 4: return RxCalcEdit4;
    case 5: return RxCalcEdit5;
    case 6: return RxCalcEdit6;
    case 7: return RxCalcEdit7;
    case 8: return RxCalcEdit8;
    case 9: return RxCalcEdit9;
    case 10: return RxCalcEdit10;
    case 11: return RxCalcEdit11;
    case 12: return RxCalcEdit12;
    case 13: return RxCalcEdit13;
    case 14: return RxCalcEdit14;
    case 15: return RxCalcEdit15;
    case 16: return RxCalcEdit16;
    case 17: return RxCalcEdit17;
    }
    // An out-of-range number stops debug builds and falls back to box 1 otherwise.
    Q_ASSERT_X(false, "ImportBoxes::box", "the boxes are numbered 1 to 17");
    return RxCalcEdit1;
}

// checkImportBoxes walks this list, so its order decides which faulty box is reported first.
QList<ImportBox> importBoxesOf(ImportKind kind) {
    const QString m = QStringLiteral("m");
    const QString dbA = QStringLiteral("dB(A)");
    const QString dB = QStringLiteral("dB");
    switch (kind) {
    case ImportKind::ZPOF:
        return {{1, QStringLiteral("Kibocsátási magasság:"), m},
                {2, QStringLiteral("Hangteljesítményszint:"), dbA}};
    case ImportKind::ZVFF:
        return {{3, QStringLiteral("Kibocsátási magasság:"), m},
                {4, QStringLiteral("Össz. hangteljesítményszint:"), dbA}};
    case ImportKind::ZVOF:
        return {{5, QStringLiteral("Kibocsátási magasság:"), m},
                {6, QStringLiteral("Zajkibocsátás a ref. távolságban:"), dbA},
                {7, QStringLiteral("Referencia távolság:"), m},
                {13, QStringLiteral("Többszörös hangvisszav. korrekció::"), dB}};
    case ImportKind::ZVIP:
        return {{8, QStringLiteral("Észlelési magasság:"), m}};
    case ImportKind::ZFAL:
        return {{9, QStringLiteral("Falmagasság:"), m}, {14, QStringLiteral("Hangelnyelési tényező:"), dB}};
    case ImportKind::ZEPT:
        return {{10, QStringLiteral("Épületmagasság:"), m}};
    case ImportKind::ZVIF:
        return {{11, QStringLiteral("Magassági szint:"), m}, {12, QStringLiteral("Hangelnyelési tényező:"), dB}};
    case ImportKind::ZREC:
        return {{15, QStringLiteral("Receptorpontok X távolsága:"), m},
                {16, QStringLiteral("Receptorpontok Y távolsága:"), m},
                {17, QStringLiteral("Receptorpontok észl. magassága:"), m}};
    }
    // Reached only for a value outside the enum, which then has no boxes.
    return {};
}

QString checkImportBoxes(ImportKind kind, const ImportBoxes &boxes) {
    for (const ImportBox &box : importBoxesOf(kind)) {
        const QString &text = boxes.box(box.number);
        QString name = box.label;
        while (name.endsWith(u':')) name.chop(1);
        if (text.isEmpty()) return QStringLiteral("Hiányzó érték: „%1”.").arg(name);
        if (!parseInputNumber(text)) {
            return QStringLiteral("Hibás érték a(z) „%1” mezőben: %2").arg(name, quotedForMessage(text));
        }
    }
    if (kind == ImportKind::ZVOF) {
        // Box 7 is in ZVOF's list, so the loop has already parsed it and the optional holds a
        // value. 7.5 and 25 are exact doubles, so the plain comparison matches them.
        const double distance = *parseInputNumber(boxes.RxCalcEdit7);
        if (distance != 7.5 && distance != 25) {
            return QStringLiteral("A referencia távolság csak 7,5 vagy 25 m lehet.");
        }
    }
    return {};
}

QString ImportResult::text() const {
    QString text;
    // Every command, the last included, ends in a line break; no commands give an empty text.
    for (const QString &command : commands) text += command + u'\n';
    return text;
}

ImportResult importLayer(DxfPairReader &reader, const QString &layer, ImportKind kind,
                         const ImportBoxes &boxes) {
    ImportResult result;
    // Checked before any entity is read, so a refusal leaves the reader in place.
    result.error = checkImportBoxes(kind, boxes);
    if (!result.error.isEmpty()) return result;

    const CommandWriter writer(kind, boxes);
    // A segment needs two vertices; every other kind needs one.
    const qsizetype fewestVertices = isSegmentKind(kind) ? 2 : 1;
    int found = 0;
    int withoutHandle = 0;
    int incomplete = 0;
    Extent extent;
    DxfEntityReader entities(reader);
    DxfEntity entity;
    while (entities.next(entity)) {
        // Only POINTs suit the point kinds, and only the polyline types suit the rest. found
        // counts every entity that passes this test, including those skipped below.
        if (entity.layer != layer || (entity.type == u"POINT") != isPointKind(kind)) continue;
        ++found;
        // A missing handle is counted before completeness, so an entity that lacks both is counted
        // once, as one without a handle.
        if (entity.handle.text.isEmpty()) {
            ++withoutHandle;
            continue;
        }
        if (!entity.complete || entity.vertices.size() < fewestVertices) {
            ++incomplete;
            continue;
        }
        // One bad value drops every command gathered so far and leaves the notice empty; the
        // reader stays partway through the section.
        if (const QString bad = badValue(entity); !bad.isEmpty()) {
            return {{}, bad, {}};
        }
        if (kind == ImportKind::ZREC) {
            for (const DxfVertex &vertex : entity.vertices) {
                // badValue has already parsed every coordinate, so these optionals hold values.
                extent.add(*parseInputNumber(vertex.x.text), *parseInputNumber(vertex.y.text));
            }
        } else {
            writer.write(entity, result.commands);
        }
    }
    if (kind == ImportKind::ZREC) {
        // A span beyond the double range becomes infinite, e.g. x from -1e308 to 1e308. An empty
        // extent gives 0 and passes.
        if (!std::isfinite(extent.xmax - extent.xmin) || !std::isfinite(extent.ymax - extent.ymin)) {
            return {{}, QStringLiteral("A receptorháló kiterjedése túl nagy, nem írható le."), {}};
        }
        // ZREC always gets a grid command, even when nothing was found and a notice says so.
        result.commands.append(writer.grid(extent));
    }

    QStringList notices;
    if (found == 0) notices.append(missingEntitiesText(layer, kind));
    if (withoutHandle > 0) {
        notices.append(QStringLiteral("%1 elem kimaradt, mert nincs azonosítója (5-ös csoportkód a fedvény előtt).")
                           .arg(withoutHandle));
    }
    if (incomplete > 0) {
        notices.append(QStringLiteral("%1 elem kimaradt, mert hiányos (a fájl csonka lehet).").arg(incomplete));
    }
    // Up to three notices, one per line; the text is empty when nothing was left out.
    result.notice = notices.join(u'\n');
    return result;
}
