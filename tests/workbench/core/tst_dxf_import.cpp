// Importing one layer of a DXF drawing as input commands: every kind's
// exact text, the receptor grid's arithmetic, what is left out and why, and
// the example project's site plan read back layer by layer.
#include <QFile>
#include <QPointF>
#include <QProcess>
#include <QTest>

#include "core/cp1250.h"
#include "core/dxf_import.h"
#include "core/input_scan.h"

// Registered so ImportKind can serve as a QTest data column.
Q_DECLARE_METATYPE(ImportKind)

namespace {

// A missing fixture aborts the whole test run with qFatal rather than failing one row.
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(WORKBENCH_TEST_DATA "/dxf/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A drawing with a layer table and the given entity lines; a cut one ends
// right after them.
QByteArray drawing(const QByteArrayList &entities, bool cut = false) {
    // The layer table always declares these four layers, whatever the entities use. Every group is
    // a code line followed by a value line.
    QByteArrayList lines = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"};
    for (const char *layer : {"FORRASOK", "UTAK", "FALAK", "HALO"}) lines += {"0", "LAYER", "2", layer};
    lines += {"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"};
    lines += entities;
    if (!cut) lines += {"0", "ENDSEC", "0", "EOF"};
    // CR LF ends every line, including the last one.
    return lines.join("\r\n") + "\r\n";
}

QByteArrayList point(const QByteArray &handle, const QByteArray &layer, const QByteArray &x, const QByteArray &y) {
    // Group code 0 gives the kind, 5 the handle, 8 the layer, and 10, 20, 30 the x, y, z.
    return {"0", "POINT", "5", handle, "8", layer, "10", x, "20", y, "30", "0.0"};
}

// Vertices as x, y, x, y, ...
QByteArrayList lwpolyline(const QByteArray &handle, const QByteArray &layer, const QByteArrayList &xy) {
    // The 100 marker sits between the handle and the layer. Code 90 holds the vertex count,
    // xy.size() / 2.
    QByteArrayList lines = {"0", "LWPOLYLINE", "5", handle, "100", "AcDbEntity", "8", layer,
                            "90", QByteArray::number(xy.size() / 2)};
    // Only whole pairs are written, so an odd trailing coordinate is dropped.
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2) lines += {"10", xy[i], "20", xy[i + 1]};
    return lines;
}

// The polyline's own point (99, 99) is no vertex: only its VERTEX entities are.
QByteArrayList polyline(const QByteArray &handle, const QByteArray &layer, const QByteArrayList &xy) {
    // Code 66 with 1 says vertices follow. Vertex i gets the handle plus the index of its x value,
    // e.g. 3C0, 3C2, 3C4 for three pairs. SEQEND, with the handle plus "FF", closes the sequence.
    QByteArrayList lines = {"0", "POLYLINE", "5", handle, "8", layer, "66", "1", "10", "99", "20", "99", "30", "0"};
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2) {
        lines += {"0", "VERTEX", "5", handle + QByteArray::number(i), "8", layer, "10", xy[i], "20", xy[i + 1]};
    }
    lines += {"0", "SEQEND", "5", handle + "FF", "8", layer};
    return lines;
}

ImportBoxes usualBoxes() {
    ImportBoxes boxes;
    // Box n holds texts[n − 1]. The expected commands show them in place: boxes 1 and 2 give "2
    // 95", box 8 "4", boxes 5, 6, 7 and 13 "0,5 80,5 7,5 0", boxes 9 and 14 "3 5", box 10 "12",
    // boxes 3 and 4 "1 90", boxes 11 and 12 "6 1", and boxes 15 to 17 "10 10 4".
    const QStringList texts = {"2", "95", "1", "90", "0.5", "80.5", "7.5", "4", "3",
                               "12", "6", "1", "0", "5", "10", "10", "4"};
    for (int number = 1; number <= 17; ++number) boxes.box(number) = texts[number - 1];
    return boxes;
}

// "n=text" items replace box n's text.
ImportBoxes boxesWith(const QStringList &overrides) {
    ImportBoxes boxes = usualBoxes();
    for (const QString &item : overrides) {
        // The item is split at its first '=', so "2=" sets an empty text.
        const qsizetype equals = item.indexOf(u'=');
        boxes.box(item.first(equals).toInt()) = item.mid(equals + 1);
    }
    return boxes;
}

ImportResult importFrom(const QByteArray &file, const QString &layer, ImportKind kind,
                        const ImportBoxes &boxes = usualBoxes()) {
    DxfPairReader reader(file);
    // The layers are scanned first and the same reader is then used for the import. A scan error
    // aborts the run.
    const LayerScan scan = scanLayers(reader);
    if (!scan.error.isEmpty()) qFatal("scan failed: %s", qPrintable(scan.error));
    return importLayer(reader, layer, kind, boxes);
}

// The 1-based line of the first line equal to `text`.
qsizetype lineOf(const QByteArray &file, const QByteArray &text) {
    // The file is split on LF and each line trimmed, so the CR left on each line does not spoil
    // the match. Lines are counted from 1, and −1 means not found.
    const QByteArrayList lines = file.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == text) return i + 1;
    }
    return -1;
}

// --- The example project, read back -------------------------------------------

QList<QStringList> exampleCommands(const QString &word) {
    QFile file(QStringLiteral(VELORA_EXAMPLES "/gyor-ipartelep.inp"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing example");
    QList<QStringList> commands;
    // The example project is stored in Windows-1250.
    for (const QString &line : fromCp1250(file.readAll()).split(u'\n')) {
        // simplified() folds runs of blanks, so the fields are the words. Only commands whose
        // first word is `word` are kept.
        const QStringList fields = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (!fields.isEmpty() && fields[0] == word) commands.append(fields);
    }
    return commands;
}

QList<QStringList> fieldsOf(const QStringList &commands) {
    QList<QStringList> fields;
    for (const QString &command : commands) fields.append(command.split(u' ', Qt::SkipEmptyParts));
    return fields;
}

double number(const QString &text) {
    // parseInputNumber must accept the importer's decimal comma as well as the example's numbers.
    // A field it refuses aborts the run.
    const std::optional<double> value = parseInputNumber(text);
    if (!value) qFatal("not a number: %s", qPrintable(text));
    return *value;
}

// Point pairs from field `from` on; `count` of them, or all pairs up to the end.
QList<QPointF> points(const QStringList &fields, qsizetype from, qsizetype count) {
    QList<QPointF> result;
    // Pair i comes from fields from + 2i and from + 2i + 1. For example, from = 2 and count = 2
    // read fields 2 to 5.
    for (qsizetype i = 0; i < count; ++i) result.append({number(fields[from + 2 * i]), number(fields[from + 2 * i + 1])});
    return result;
}

// The positions of point commands: fields 2 and 3.
QList<QPointF> positions(const QList<QStringList> &commands) {
    QList<QPointF> result;
    // Field 0 is the command word and field 1 the id, so x and y are fields 2 and 3.
    for (const QStringList &fields : commands) result += points(fields, 2, 1);
    return result;
}

// The corners of polygon commands whose corner count stands in field `countAt`.
QList<QList<QPointF>> polygons(const QList<QStringList> &commands, qsizetype countAt) {
    QList<QList<QPointF>> result;
    // For "ZEPT 3C 12 3 10 20 …", countAt = 3 reads the count "3", and the corners start at field
    // 4.
    for (const QStringList &fields : commands) result.append(points(fields, countAt + 1, fields[countAt].toInt()));
    return result;
}

// Segment end points, and whether each links the segment before it.
QList<QPointF> segmentEnds(const QList<QStringList> &commands) {
    QList<QPointF> result;
    // Two pairs from field 2 on: the segment's start and its end.
    for (const QStringList &fields : commands) result += points(fields, 2, 2);
    return result;
}

QList<bool> linksToPrevious(const QList<QStringList> &commands, qsizetype linkAt) {
    QList<bool> result;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        // A command links back when field linkAt holds the id (field 1) of the command just before
        // it. The first command never links, nor does a command too short to have that field.
        result.append(i > 0 && commands[i].size() > linkAt && commands[i][linkAt] == commands[i - 1][1]);
    }
    return result;
}

}  // namespace

class TestDxfImport : public QObject {
    Q_OBJECT

private slots:
    void commands_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("commands");

        // Two points lie on FORRASOK and one on UTAK; their handles 1F, 20 and 2A become the ids.
        const QByteArray points = drawing(point("1F", "FORRASOK", "650120.5", "240310.25") +
                                          point("20", "UTAK", "650150", "240350") +
                                          point("2A", "FORRASOK", "650200", "240400"));
        QTest::newRow("point sources of the layer only")
            << points << "FORRASOK" << ImportKind::ZPOF << QStringList{}
            << QStringList{"ZPOF  1F    650120,5 240310,25   2  95", "ZPOF  2A    650200 240400   2  95"};
        QTest::newRow("observation points")
            << points << "FORRASOK" << ImportKind::ZVIP << QStringList{}
            << QStringList{"ZVIP  1F    650120,5 240310,25   4", "ZVIP  2A    650200 240400   4"};
        QTest::newRow("box texts get the decimal comma")
            << points << "UTAK" << ImportKind::ZPOF << QStringList{"1=2.5", "2=95.25"}
            << QStringList{"ZPOF  20    650150 240350   2,5  95,25"};
        // Layer names are compared case for case, so the lower-case name finds nothing.
        QTest::newRow("layer names match exactly") << points << "forrasok" << ImportKind::ZPOF << QStringList{}
                                                    << QStringList{};
        QTest::newRow("R12 plan: points only, its LINE is no point")
            << fixture("r12_plan.dxf") << "FORRASOK" << ImportKind::ZPOF << QStringList{}
            << QStringList{"ZPOF  30    650120,5 240310,25   2  95", "ZPOF  32    650130,0 240320,75   2  95",
                           "ZPOF  3F    650140,0 240330,0   2  95"};

        const QByteArray road = drawing(lwpolyline("5A", "UTAK", {"0", "0", "10", "0", "10", "5", "20", "5"}));
        // Four vertices make three segments, and segment k gets the id <handle>_k.
        QTest::newRow("line source: a command per segment, ids H_k")
            << road << "UTAK" << ImportKind::ZVOF << QStringList{}
            << QStringList{"ZVOF  5A_0    0 0 10 0   0,5    80,5    7,5    0",
                           "ZVOF  5A_1   10 0  10 5   0,5    80,5    7,5    0",
                           "ZVOF  5A_2   10 5  20 5   0,5    80,5    7,5    0"};
        // Each wall segment after the first ends with the previous segment's id, A1_0 here; the
        // first segment has none.
        QTest::newRow("walls link the segment before them")
            << drawing(lwpolyline("A1", "FALAK", {"0", "0", "10", "0", "10", "5"})) << "FALAK" << ImportKind::ZFAL
            << QStringList{"9=3", "14=5"}
            << QStringList{"ZFAL  A1_0    0 0 10 0   3    5", "ZFAL  A1_1   10 0  10 5   3    5  A1_0"};
        QTest::newRow("points are no polylines") << points << "FORRASOK" << ImportKind::ZFAL << QStringList{}
                                                 << QStringList{};
        QTest::newRow("a single vertex makes no segment")
            << drawing(lwpolyline("B1", "UTAK", {"0", "0"})) << "UTAK" << ImportKind::ZVOF << QStringList{}
            << QStringList{};

        const QByteArray building = drawing(polyline("3C", "FALAK", {"10", "20", "30", "20", "30", "40"}));
        // The POLYLINE's own point (99, 99) is not a corner. Box 10's "12" comes first, then the
        // corner count 3, then the corners.
        QTest::newRow("building from a POLYLINE, its own point no corner")
            << building << "FALAK" << ImportKind::ZEPT << QStringList{}
            << QStringList{"ZEPT  3C    12    3  10 20  30 20  30 40  "};
        // Box 3 is replaced with "1.5", written as "1,5"; box 4 gives "90".
        QTest::newRow("area source")
            << building << "FALAK" << ImportKind::ZVFF << QStringList{"3=1.5"}
            << QStringList{"ZVFF  3C    3  10 20  30 20  30 40    1,5    90"};
        // Boxes 11 and 12 ("6 1") come before the corner count.
        QTest::newRow("reflecting surface")
            << building << "FALAK" << ImportKind::ZVIF << QStringList{}
            << QStringList{"ZVIF  3C    6    1    3  10 20  30 20  30 40  "};
        // The coordinates keep the file's own digits: "10.0" becomes "10,0", not "10".
        QTest::newRow("R12 building on a Windows-1250 layer")
            << fixture("r12_plan.dxf") << QStringLiteral("ÉPÜLETEK") << ImportKind::ZEPT << QStringList{}
            << QStringList{"ZEPT  3A    12    3  10,0 20,0  30,0 20,0  30,0 40,0  "};

        // Consecutive entities must each close the one before them: none is merged with its
        // neighbour or skipped, even a SEQEND followed directly by an LWPOLYLINE.
        QTest::newRow("two LWPOLYLINEs in a row")
            << drawing(lwpolyline("C1", "UTAK", {"0", "0", "1", "0"}) + lwpolyline("C2", "UTAK", {"2", "0", "3", "0"}))
            << "UTAK" << ImportKind::ZVOF << QStringList{"7=25"}
            << QStringList{"ZVOF  C1_0    0 0 1 0   0,5    80,5    25    0",
                           "ZVOF  C2_0    2 0 3 0   0,5    80,5    25    0"};
        QTest::newRow("LWPOLYLINE then POLYLINE then LWPOLYLINE")
            << drawing(lwpolyline("C1", "UTAK", {"0", "0", "1", "0"}) + polyline("C2", "UTAK", {"2", "0", "3", "0"}) +
                       lwpolyline("C3", "UTAK", {"4", "0", "5", "0"}))
            << "UTAK" << ImportKind::ZEPT << QStringList{}
            << QStringList{"ZEPT  C1    12    2  0 0  1 0  ", "ZEPT  C2    12    2  2 0  3 0  ",
                           "ZEPT  C3    12    2  4 0  5 0  "};
        QTest::newRow("R2000 road: brace groups hold a decoy layer and vertex")
            << fixture("r2000_plan.dxf") << "UTAK" << ImportKind::ZVOF << QStringList{}
            << QStringList{"ZVOF  33_0    0,0 0,0 100,25 0,0   0,5    80,5    7,5    0",
                           "ZVOF  33_1   100,25 0,0  100,25 50,0   0,5    80,5    7,5    0",
                           "ZVOF  33_2   100,25 50,0  200,0 50,5   0,5    80,5    7,5    0"};
        QTest::newRow("R2000 walls after an MTEXT with braces: three polylines in a row")
            << fixture("r2000_plan.dxf") << "FALAK" << ImportKind::ZFAL << QStringList{}
            << QStringList{"ZFAL  34_0    0,0 0,0 10,0 0,0   3    5", "ZFAL  34_1   10,0 0,0  10,0 5,0   3    5  34_0",
                           "ZFAL  35_0    10,0 5,0 20,0 5,0   3    5", "ZFAL  39_0    20,0 5,0 30,0 5,0   3    5"};

        // Read literally, a point without a handle would take the LINE's
        // handle and start point and import a point that is not there.
        QTest::newRow("no handle: not imported, borrows nothing from the next entity")
            << drawing({"0", "POINT", "8", "FORRASOK", "10", "1", "20", "2", "0", "LINE", "5", "4B", "8", "FORRASOK",
                        "10", "650000", "20", "240000", "11", "650010", "21", "240010"})
            << "FORRASOK" << ImportKind::ZPOF << QStringList{} << QStringList{};
        // Going by the row's name, a handle that appears only after the layer code does not count,
        // so the point is skipped.
        QTest::newRow("handle after the layer: not imported")
            << drawing({"0", "POINT", "8", "FORRASOK", "5", "4C", "10", "1", "20", "2"}) << "FORRASOK"
            << ImportKind::ZPOF << QStringList{} << QStringList{};
        // After the handle-less polyline is skipped, the next entity, D1, is read from its own
        // start.
        QTest::newRow("polyline without a handle: not imported, the next one is")
            << drawing(QByteArrayList{"0", "LWPOLYLINE", "8", "UTAK", "10", "0", "20", "0", "10", "1", "20", "0"} +
                       lwpolyline("D1", "UTAK", {"5", "5", "6", "6"}))
            << "UTAK" << ImportKind::ZVOF << QStringList{}
            << QStringList{"ZVOF  D1_0    5 5 6 6   0,5    80,5    7,5    0"};
        QTest::newRow("R12 plan without handles: only the last point is left")
            << fixture("r12_without_handles.dxf") << "FORRASOK" << ImportKind::ZPOF << QStringList{}
            << QStringList{"ZPOF  3F    650140,0 240330,0   2  95"};
        QTest::newRow("R12 plan cut inside its last point")
            << fixture("r12_cut_in_entity.dxf") << "FORRASOK" << ImportKind::ZPOF << QStringList{}
            << QStringList{"ZPOF  30    650120,5 240310,25   2  95", "ZPOF  32    650130,0 240320,75   2  95"};
        // mid(0, 34) keeps the 14 header lines and two VERTEX groups of 10 lines each, so the
        // SEQEND is cut off, and `true` also drops ENDSEC and EOF. The unfinished polyline imports
        // nothing and raises no error.
        QTest::newRow("polyline cut before its SEQEND")
            << drawing(polyline("E1", "UTAK", {"0", "0", "1", "1"}).mid(0, 34), true) << "UTAK"
            << ImportKind::ZEPT << QStringList{} << QStringList{};
    }

    void commands() {
        QFETCH(QByteArray, file);
        QFETCH(QString, layer);
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, commands);
        const ImportResult result = importFrom(file, layer, kind, boxesWith(boxes));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.commands, commands);
    }

    void textEndsEveryCommandWithALineBreak() {
        const ImportResult result = importFrom(drawing(lwpolyline("5A", "UTAK", {"0", "0", "1", "0", "2", "0"})),
                                               QStringLiteral("UTAK"), ImportKind::ZFAL);
        // text() puts "\n" after each command. An empty result gives an empty text, not a lone
        // break.
        QCOMPARE(result.text(),
                 QStringLiteral("ZFAL  5A_0    0 0 1 0   3    5\nZFAL  5A_1   1 0  2 0   3    5  5A_0\n"));
        QCOMPARE(ImportResult().text(), QString());
    }

    void receptorGrid_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("command");
        // Extents 1200.5 − 1000.5 = 200 and 2150 − 2000 = 150, centre (1100.5, 2075), with boxes
        // 15, 16 and 17 in between.
        QTest::newRow("rectangle: extents and centre")
            << drawing(lwpolyline("A1", "HALO", {"1000.5", "2000", "1200.5", "2000", "1200.5", "2150", "1000.5", "2150"}))
            << QStringList{} << "ZREC  200 150  10 10  4  1100,5 2075";
        // Widths 2.5 and 3.5 round half to even, to 2 and 4. The centre (1.25, 1.75) keeps its
        // fraction.
        QTest::newRow("halves go to the even neighbour")
            << drawing(lwpolyline("A1", "HALO", {"0", "0", "2.5", "3.5"})) << QStringList{}
            << "ZREC  2 4  10 10  4  1,25 1,75";
        // 0.5 rounds to 0 and 1.5 to 2, each to the even neighbour.
        QTest::newRow("a half below one goes to zero, one and a half to two")
            << drawing(lwpolyline("A1", "HALO", {"0", "0", "0.5", "1.5"})) << QStringList{}
            << "ZREC  0 2  10 10  4  0,25 0,75";
        // Only polylines on HALO count: x runs from 0 to 30 and y from −10 to 10, giving 30 by 20
        // with centre (15, 0). The point at −500 and the UTAK polyline at 900 are ignored.
        QTest::newRow("every polyline of the layer widens the box, points do not")
            << drawing(lwpolyline("A1", "HALO", {"0", "0", "10", "10"}) + point("B1", "HALO", "-500", "-500") +
                       polyline("A2", "HALO", {"20", "-10", "30", "0"}) + lwpolyline("A3", "UTAK", {"900", "900"}))
            << QStringList{} << "ZREC  30 20  10 10  4  15 0";
        // The centre x is 0.1666…, written with 15 significant digits. The −0.0 vertex must not
        // produce "-0" in any written field.
        QTest::newRow("centre in fifteen significant digits, never -0")
            << drawing(lwpolyline("A1", "HALO", {"-0.0", "-1", "0.333333333333333333", "1"})) << QStringList{}
            << "ZREC  0 2  10 10  4  0,166666666666667 0";
        QTest::newRow("box texts with the decimal comma")
            << drawing(lwpolyline("A1", "HALO", {"0", "0", "100", "100"})) << QStringList{"15=2.5", "16=5", "17=1.5"}
            << "ZREC  100 100  2,5 5  1,5  50 50";
        // With no polyline the extents and the centre are all zero. notice_data checks the notice
        // that comes with them.
        QTest::newRow("no polyline: zeros") << drawing(point("B1", "HALO", "1", "2")) << QStringList{}
                                            << "ZREC  0 0  10 10  4  0 0";
    }

    void receptorGrid() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, boxes);
        QFETCH(QString, command);
        const ImportResult result = importFrom(file, QStringLiteral("HALO"), ImportKind::ZREC, boxesWith(boxes));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.commands, QStringList{command});
    }

    void notice_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QString>("notice");
        // No notice when every entity was imported.
        QTest::newRow("all imported") << fixture("r12_plan.dxf") << "FORRASOK" << ImportKind::ZPOF << QString();
        QTest::newRow("without handles")
            << fixture("r12_without_handles.dxf") << "FORRASOK" << ImportKind::ZPOF
            << QStringLiteral("2 elem kimaradt, mert nincs azonosítója (5-ös csoportkód a fedvény előtt).");
        // The point cut off inside its entity is counted as one skipped element.
        QTest::newRow("cut file") << fixture("r12_cut_in_entity.dxf") << "FORRASOK" << ImportKind::ZPOF
                                  << QStringLiteral("1 elem kimaradt, mert hiányos (a fájl csonka lehet).");
        QTest::newRow("no point on the layer")
            << fixture("r12_plan.dxf") << QStringLiteral("ÉPÜLETEK") << ImportKind::ZVIP
            << QStringLiteral("A(z) „ÉPÜLETEK” fedvényen nincs POINT elem.");
        QTest::newRow("no polyline for the grid")
            << fixture("r12_plan.dxf") << "FORRASOK" << ImportKind::ZREC
            << QStringLiteral("A(z) „FORRASOK” fedvényen nincs POLYLINE vagy LWPOLYLINE elem. "
                              "A receptorháló kiterjedése így 0.");
    }

    void notice() {
        QFETCH(QByteArray, file);
        QFETCH(QString, layer);
        QFETCH(ImportKind, kind);
        QFETCH(QString, notice);
        QCOMPARE(importFrom(file, layer, kind).notice, notice);
    }

    // The fixture has no ENTITIES section. Scanning reports an error, yet importLayer still
    // returns no commands and no error.
    void noEntitiesSectionImportsNothing() {
        DxfPairReader reader(fixture(QStringLiteral("r12_no_entities.dxf")));
        QVERIFY(!scanLayers(reader).error.isEmpty());
        const ImportResult result = importLayer(reader, QStringLiteral("FORRASOK"), ImportKind::ZPOF, usualBoxes());
        QCOMPARE(result.commands, QStringList{});
        QCOMPARE(result.error, QString());
    }

    void boxesRefused_data() {
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("error");
        // Box 7 is compared by value: the dot, the comma and a trailing ".0" all pass, while 10,
        // 24.9, 0 and −7.5 are refused.
        const QString onlyTwoDistances = QStringLiteral("A referencia távolság csak 7,5 vagy 25 m lehet.");
        QTest::newRow("reference distance 7.5") << ImportKind::ZVOF << QStringList{"7=7.5"} << QString();
        QTest::newRow("reference distance 7,5") << ImportKind::ZVOF << QStringList{"7=7,5"} << QString();
        QTest::newRow("reference distance 25") << ImportKind::ZVOF << QStringList{"7=25"} << QString();
        QTest::newRow("reference distance 25.0") << ImportKind::ZVOF << QStringList{"7=25.0"} << QString();
        QTest::newRow("reference distance 10") << ImportKind::ZVOF << QStringList{"7=10"} << onlyTwoDistances;
        QTest::newRow("reference distance 24.9") << ImportKind::ZVOF << QStringList{"7=24.9"} << onlyTwoDistances;
        QTest::newRow("reference distance 0") << ImportKind::ZVOF << QStringList{"7=0"} << onlyTwoDistances;
        QTest::newRow("reference distance -7.5") << ImportKind::ZVOF << QStringList{"7=-7.5"} << onlyTwoDistances;
        // ZPOF uses box 2, so its empty text is refused with the box's caption in the message.
        QTest::newRow("empty box") << ImportKind::ZPOF << QStringList{"2="}
                                   << QStringLiteral("Hiányzó érték: „Hangteljesítményszint”.");
        QTest::newRow("sign only")
            << ImportKind::ZVOF << QStringList{"13=-"}
            << QStringLiteral("Hibás érték a(z) „Többszörös hangvisszav. korrekció” mezőben: '-'");
        // Box 1 belongs to ZPOF and box 7 to ZVOF, so neither is checked for ZVIP.
        QTest::newRow("another page's empty box does not matter")
            << ImportKind::ZVIP << QStringList{"1=", "7=10"} << QString();
    }

    void boxesRefused() {
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QString, error);
        const ImportBoxes texts = boxesWith(boxes);
        // The check alone and the full import give the same message, and a refused import writes
        // no command.
        QCOMPARE(checkImportBoxes(kind, texts), error);
        const ImportResult result = importFrom(fixture(QStringLiteral("r2000_plan.dxf")), QStringLiteral("UTAK"), kind, texts);
        QCOMPARE(result.error, error);
        if (!error.isEmpty()) QCOMPARE(result.commands, QStringList{});
    }

    // The dialog stays open on a refused box; OK with the mended box must
    // still find every entity.
    void refusedBoxLeavesTheReaderWhereItWas() {
        DxfPairReader reader(fixture(QStringLiteral("r2000_plan.dxf")));
        QCOMPARE(scanLayers(reader).error, QString());
        // A refused import must leave the reader where it was, so the second call on the same
        // reader still finds all three road segments.
        const ImportResult refused =
            importLayer(reader, QStringLiteral("UTAK"), ImportKind::ZVOF, boxesWith({"7=10"}));
        QVERIFY(!refused.error.isEmpty());
        const ImportResult mended = importLayer(reader, QStringLiteral("UTAK"), ImportKind::ZVOF, boxesWith({"7=25"}));
        QCOMPARE(mended.error, QString());
        QCOMPARE(mended.commands.size(), 3);
    }

    void brokenValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QString>("error");
        // %1 is filled in later with the bad value's line, found by lineOf. Passing "%1" to arg()
        // keeps that placeholder in place.
        const QString coordinate = QStringLiteral("Hibás DXF fájl: a(z) %1. sorban hibás koordináta áll: %2");
        const QString handle = QStringLiteral("Hibás DXF fájl: a(z) %1. sorban hibás elemazonosító áll: %2");
        // The letter O stands where a digit belongs.
        QTest::newRow("letters for a coordinate")
            << drawing(point("1F", "UTAK", "650120.5", "24O310")) << QByteArray("24O310")
            << coordinate.arg(QStringLiteral("%1"), QStringLiteral("'24O310'"));
        // 1e400 is beyond the range of a double.
        QTest::newRow("number too large for a double")
            << drawing(point("1F", "UTAK", "1e400", "0")) << QByteArray("1e400")
            << coordinate.arg(QStringLiteral("%1"), QStringLiteral("'1e400'"));
        // Only the first 40 characters are quoted, followed by an ellipsis.
        QTest::newRow("400 digits, quoted short")
            << drawing(point("1F", "UTAK", QByteArray(400, '7'), "1")) << QByteArray(400, '7')
            << coordinate.arg(QStringLiteral("%1"), u'\'' + QString(40, u'7') + QStringLiteral("…'"));
        QTest::newRow("blank inside a coordinate")
            << drawing(point("1F", "UTAK", "650 120", "1")) << QByteArray("650 120")
            << coordinate.arg(QStringLiteral("%1"), QStringLiteral("'650 120'"));
        QTest::newRow("handle not hexadecimal")
            << drawing(point("G1", "UTAK", "1", "2")) << QByteArray("G1")
            << handle.arg(QStringLiteral("%1"), QStringLiteral("'G1'"));
        // Seventeen hex digits, one more than 64 bits hold.
        QTest::newRow("handle longer than 64 bits")
            << drawing(point("10000000000000000", "UTAK", "1", "2")) << QByteArray("10000000000000000")
            << handle.arg(QStringLiteral("%1"), QStringLiteral("'10000000000000000'"));
        // Values are checked only on the chosen layer, so the FALAK point's bad handle and
        // coordinates do not matter.
        QTest::newRow("broken values on other layers do not matter")
            << drawing(point("G1", "FALAK", "x", "y") + point("1F", "UTAK", "1", "2")) << QByteArray() << QString();
    }

    void brokenValues() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, badLine);
        QFETCH(QString, error);
        const ImportResult result = importFrom(file, QStringLiteral("UTAK"), ImportKind::ZPOF);
        // Each expected error gets the 1-based line of the bad value; when no error is expected,
        // the empty text is compared as it is.
        QCOMPARE(result.error, error.isEmpty() ? error : error.arg(lineOf(file, badLine)));
        // Commands appear exactly when there is no error.
        QCOMPARE(result.commands.isEmpty(), !error.isEmpty());
    }

    void hugeExtentsAreRefused() {
        // The extent 1e308 − (−1e308) = 2e308 exceeds the largest double and so cannot be written.
        const ImportResult result =
            importFrom(drawing(lwpolyline("A1", "HALO", {"-1e308", "0", "1e308", "0"})), QStringLiteral("HALO"),
                       ImportKind::ZREC);
        QCOMPARE(result.error, QStringLiteral("A receptorháló kiterjedése túl nagy, nem írható le."));
        QCOMPARE(result.commands, QStringList{});
    }

    void everyBoxBelongsToOnePage() {
        // One caption per kind, checked at both ends of the list.
        QCOMPARE(importKindCaptions().size(), importKindCount);
        QCOMPARE(importKindCaptions().constFirst(), QStringLiteral("Pontforrás"));
        QCOMPARE(importKindCaptions().constLast(), QStringLiteral("Receptorháló"));
        // Gathering the box numbers of every page and sorting them must give 1 to 17 exactly once
        // each, so no box is shared or missing.
        QList<int> numbers;
        for (int kind = 0; kind < importKindCount; ++kind) {
            for (const ImportBox &box : importBoxesOf(static_cast<ImportKind>(kind))) numbers.append(box.number);
        }
        std::sort(numbers.begin(), numbers.end());
        QList<int> all;
        for (int number = 1; number <= 17; ++number) all.append(number);
        QCOMPARE(numbers, all);
    }

    // The example project drawn as a site plan, one layer per kind, comes
    // back with the project's own coordinates.
    void exampleSitePlanRoundTrip() {
        const QByteArray plan = fixture(QStringLiteral("gyor_ipartelep.dxf"));
        // Any error or notice aborts the test, so each layer must import completely.
        const auto imported = [&](const char *layer, ImportKind kind) {
            const ImportResult result = importFrom(plan, QLatin1String(layer), kind);
            if (!result.error.isEmpty() || !result.notice.isEmpty()) {
                qFatal("%s: %s%s", layer, qPrintable(result.error), qPrintable(result.notice));
            }
            return fieldsOf(result.commands);
        };

        // Only coordinates are compared, not ids or box values.
        QCOMPARE(positions(imported("PONTFORRASOK", ImportKind::ZPOF)), positions(exampleCommands("ZPOF")));
        QCOMPARE(positions(imported("VIZSGALATI_PONTOK", ImportKind::ZVIP)), positions(exampleCommands("ZVIP")));
        QCOMPARE(polygons(imported("TERULETI_FORRASOK", ImportKind::ZVFF), 2), polygons(exampleCommands("ZVFF"), 2));
        // The corner count is field 2 for ZVFF, 3 for ZEPT and 4 for ZVIF, after the values that
        // come before it.
        QCOMPARE(polygons(imported("EPULETEK", ImportKind::ZEPT), 3), polygons(exampleCommands("ZEPT"), 3));
        QCOMPARE(polygons(imported("VISSZAVERO_FELULETEK", ImportKind::ZVIF), 4), polygons(exampleCommands("ZVIF"), 4));
        QCOMPARE(segmentEnds(imported("UTAK", ImportKind::ZVOF)), segmentEnds(exampleCommands("ZVOF")));

        const QList<QStringList> walls = imported("FALAK", ImportKind::ZFAL);
        const QList<QStringList> exampleWalls = exampleCommands("ZFAL");
        QCOMPARE(segmentEnds(walls), segmentEnds(exampleWalls));
        // Field 8 of a wall holds the id of the wall it links. Here the first two walls stand
        // alone and the next two each link the wall before them.
        QCOMPARE(linksToPrevious(walls, 8), linksToPrevious(exampleWalls, 8));
        QCOMPARE(linksToPrevious(walls, 8), (QList<bool>{false, false, true, true}));

        // The example's ZREC gives the extents in fields 1 and 2 and the centre in fields 6 and 7.
        // Boxes 15 to 17 keep their usual 10, 10 and 4.
        const QStringList grid = exampleCommands("ZREC").constFirst();
        QCOMPARE(importFrom(plan, QStringLiteral("RECEPTORHALO"), ImportKind::ZREC).commands,
                 QStringList{QStringLiteral("ZREC  %1 %2  10 10  4  %3 %4").arg(grid[1], grid[2], grid[6], grid[7])});
    }

    // The committed drawings are what the script in their folder makes, so
    // a change to either shows up here.
    void fixturesAreWhatTheScriptMakes() {
        const QString python = QStringLiteral("/usr/bin/python3");
        // The test is skipped unless the system python3 can import ezdxf.
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) != 0) {
            QSKIP("needs /usr/bin/python3 with ezdxf (Debian's python3-ezdxf)");
        }
        QProcess script;
        // The script's output goes straight to the test's own output, where a difference can be
        // read.
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(python, {QStringLiteral(WORKBENCH_TEST_DATA "/dxf/make_fixtures.py"), QStringLiteral("--check")});
        QVERIFY(script.waitForFinished(120000));
        QCOMPARE(script.exitStatus(), QProcess::NormalExit);
        // Only a normal exit with code 0 passes.
        QCOMPARE(script.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDxfImport)
#include "tst_dxf_import.moc"
