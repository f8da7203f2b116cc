// Reading DXF drawings: group code and value pairs, and the layer list the
// import dialog offers, from good drawings and from broken ones.
#include <QFile>
#include <QTest>

#include "core/dxf_reader.h"

namespace {

QByteArray fixture(const char *name) {
    QFile file(QStringLiteral(WORKBENCH_TEST_DATA "/dxf/") + QLatin1String(name));
    // A missing fixture stops the whole run at once rather than letting each data row fail later
    // on an empty byte array.
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    return file.readAll();
}

// Every pair of the file as "code|value".
QStringList allPairs(const QByteArray &bytes) {
    // Pairs are read until readPair returns false, so a file with no complete pair yields an empty
    // list.
    DxfPairReader reader(bytes);
    QStringList pairs;
    while (reader.readPair()) pairs.append(reader.code() + u'|' + reader.value());
    return pairs;
}

// The smallest drawing with a layer table and entities, one line per item.
QByteArray drawing(const QByteArrayList &tables, const QByteArrayList &entities = {"0", "POINT"}) {
    // The first eight lines open a TABLES section and its LAYER table, so each item in tables
    // lands inside that table.
    QByteArrayList lines = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"};
    lines += tables;
    lines += {"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"};
    lines += entities;
    lines += {"0", "ENDSEC", "0", "EOF"};
    // Lines are joined with CR LF and one more CR LF is appended, so the last item, EOF, also ends
    // in a line break.
    return lines.join("\r\n") + "\r\n";
}

// Scan errors are compared as exact strings, so these texts must match the reader's messages
// character for character.
const QString notStandard = QStringLiteral("Nem szabványos DXF fájl");
const QString noLayers = QStringLiteral("A DXF fájlban nincs fedvény, így nincs mit importálni.");
const QString noEntities =
    QStringLiteral("A DXF fájlban nincs ENTITIES szakasz (a fájl csonka lehet), így nincs mit importálni.");

}  // namespace

// Each slot is a Qt Test case, and the ones ending in _data feed rows to the slot of the same name
// without the suffix.
class TestDxfReader : public QObject {
    Q_OBJECT

private slots:
    void readPair_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("CR LF and LF mixed") << QByteArray("  0\r\nSECTION\n  2\r\nHEADER\r\n")
                                            << QStringList{"0|SECTION", "2|HEADER"};
        QTest::newRow("blanks, tabs and NUL trimmed")
            << QByteArray(" \t0 \r\n\tSECTION \0\r\n", 18) << QStringList{"0|SECTION"};
        QTest::newRow("no line break at the end") << QByteArray("0\nEOF") << QStringList{"0|EOF"};
        // When a code is on the final line and no value line follows, the reader still reports the
        // pair, with an empty value.
        QTest::newRow("code on the last line gets an empty value")
            << QByteArray("0\nSECTION\n999") << QStringList{"0|SECTION", "999|"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A 102 value that starts with a brace opens a group. Every line up to the closing brace
        // is skipped, so DECOY never appears, and the closing line becomes the pair's value.
        QTest::newRow("application group skipped, its closing line is the value")
            << QByteArray("102\n{ACAD_REACTORS\n330\n1F\n8\nDECOY\n102\n}\n8\nUTAK\n")
            << QStringList{"102|}", "8|UTAK"};
        QTest::newRow("extended data brace skipped")
            << QByteArray("1002\n{\n1000\nx\n1002\n}\n8\nUTAK\n") << QStringList{"1002|}", "8|UTAK"};
        // Because the opening and closing brace are on the same line, the value is kept as text
        // and no lines are skipped.
        QTest::newRow("brace pair on one line is text, not a group")
            << QByteArray("1\n{\\fArial|b0;Zajfal}\n8\nFALAK\n")
            << QStringList{"1|{\\fArial|b0;Zajfal}", "8|FALAK"};
        // With no closing line, the skip runs to the end of the file, and the last line read, 5.5,
        // becomes the value.
        QTest::newRow("group never closed runs to the end")
            << QByteArray("102\n{VELORA\n8\nFALAK\n10\n5.5\n") << QStringList{"102|5.5"};
        QTest::newRow("Windows-1250 text") << QByteArray("2\n\xC9P\xDCLETEK \xF5r\xFB\n")
                                           << QStringList{QStringLiteral("2|ÉPÜLETEK őrű")};
        // A $ACADVER value of AC1027 makes the later name decode as UTF-8. The R2000 row that
        // follows, with AC1015, keeps the single-byte decoding for the same text.
        QTest::newRow("UTF-8 from AutoCAD 2007 on")
            << QByteArray("9\n$ACADVER\n1\nAC1027\n2\n\xC3\x89P\xC3\x9CLETEK\n")
            << QStringList{"9|$ACADVER", "1|AC1027", QStringLiteral("2|ÉPÜLETEK")};
        QTest::newRow("R2000 stays Windows-1250")
            << QByteArray("9\n$ACADVER\n1\nAC1015\n2\n\xC9P\xDCLETEK\n")
            << QStringList{"9|$ACADVER", "1|AC1015", QStringLiteral("2|ÉPÜLETEK")};
        QTest::newRow("UTF-8 mark at the start") << QByteArray("\xEF\xBB\xBF" "0\nSECTION\n2\n\xC3\x89\n")
                                                 << QStringList{"0|SECTION", QStringLiteral("2|É")};
    }

    void readPair() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, pairs);
        QCOMPARE(allPairs(bytes), pairs);
    }

    // Once the data runs out, readPair fails but leaves code and value as they were, so callers
    // can still inspect the last pair. atEnd is already true right after the final pair is read.
    void endOfFileLeavesThePairAsItWas() {
        DxfPairReader reader(QByteArray("0\nEOF\n"));
        QVERIFY(!reader.atEnd());
        QVERIFY(reader.readPair());
        QVERIFY(reader.atEnd());
        QVERIFY(!reader.readPair());
        QCOMPARE(reader.code(), QStringLiteral("0"));
        QCOMPARE(reader.value(), QStringLiteral("EOF"));
    }

    // Messages about broken values name the line the engineer finds them on.
    void valueLineIsTheLineOfTheValue() {
        DxfPairReader reader(QByteArray("0\r\nSECTION\r\n102\r\n{APP\r\n1\r\nx\r\n102\r\n}\r\n8\r\nUTAK\r\n"));
        reader.readPair();
        QCOMPARE(reader.valueLine(), 2);
        reader.readPair();
        QCOMPARE(reader.valueLine(), 8);
        reader.readPair();
        QCOMPARE(reader.valueLine(), 10);
    }

    void scanLayers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QString>("error");

        // The expected layers follow the order of the layer table and are not sorted.
        QTest::newRow("R12 plan, table order, Windows-1250 names")
            << fixture("r12_plan.dxf") << true
            << QStringList{"0", "FORRASOK", "UTAK", QStringLiteral("ÉPÜLETEK")} << QString();
        QTest::newRow("R2000 plan") << fixture("r2000_plan.dxf") << true << QStringList{"0", "UTAK", "FALAK"}
                                    << QString();
        QTest::newRow("comments before the first section")
            << QByteArray("999\nkészült\n999\n2. sor\n") + drawing({"0", "LAYER", "2", "FORRASOK"}) << true
            << QStringList{"FORRASOK"} << QString();
        // The name ENTITIES under code 2 inside the layer table is a layer name, and only the
        // entities section's own name ends the scan.
        QTest::newRow("a layer named ENTITIES does not end the table")
            << drawing({"0", "LAYER", "2", "ENTITIES", "0", "LAYER", "2", "UTAK"}) << true
            << QStringList{"ENTITIES", "UTAK"} << QString();
        // The first LAYER entry has no code 2 and contributes nothing. FAL comes from the later
        // LAYER entry and is listed once.
        QTest::newRow("an entry without a name takes no later name")
            << drawing({"0", "LAYER", "70", "0", "0", "ENDTAB", "0", "TABLE", "2", "STYLE", "0", "LAYER", "2", "FAL"})
            << true << QStringList{"FAL"} << QString();
        QTest::newRow("longest allowed layer name")
            << drawing({"0", "LAYER", "2", QByteArray(maxLayerNameLength, 'L')}) << true
            << QStringList{QString(maxLayerNameLength, u'L')} << QString();

        // In every row that is not a standard file, the expected layer list is empty and the error
        // is notStandard.
        QTest::newRow("empty file") << QByteArray() << false << QStringList{} << notStandard;
        QTest::newRow("binary garbage") << fixture("garbage.dxf") << false << QStringList{} << notStandard;
        QTest::newRow("binary DXF")
            << QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\2\0HEADER\0", 40) << false
            << QStringList{} << notStandard;
        // A file counts as standard only when it opens with code 0 and value SECTION. This row and
        // the next break one half each: the value in this one, the code in the next.
        QTest::newRow("first pair not a section") << QByteArray("0\nLAYER\n2\nFORRASOK\n") << false
                                                  << QStringList{} << notStandard;
        QTest::newRow("section word under another code") << QByteArray("2\nSECTION\n2\nHEADER\n") << false
                                                         << QStringList{} << notStandard;
        QTest::newRow("only a comment") << QByteArray("999\nDXF\n") << false << QStringList{} << notStandard;
        QTest::newRow("text file") << QByteArray("ZPOF VENT1 545200 262230 13 96\r\n") << false
                                   << QStringList{} << notStandard;

        QTest::newRow("layer table without layers")
            << fixture("r12_empty_layer_table.dxf") << true << QStringList{} << noLayers;
        QTest::newRow("no layer table") << fixture("r12_no_layer_table.dxf") << true << QStringList{} << noLayers;
        QTest::newRow("no entities section")
            << fixture("r12_no_entities.dxf") << true
            << QStringList{"0", "FORRASOK", "UTAK", QStringLiteral("ÉPÜLETEK")} << noEntities;
        QTest::newRow("cut before the entities")
            << fixture("r12_cut_before_entities.dxf") << true
            << QStringList{"0", "FORRASOK", "UTAK", QStringLiteral("ÉPÜLETEK")} << noEntities;
        // The first 600 bytes still open with a section, so the file is standard, but it ends
        // before any layer table, which gives noLayers.
        QTest::newRow("cut in the header") << fixture("r12_plan.dxf").first(600) << true << QStringList{}
                                           << noLayers;
        QTest::newRow("layer name too long")
            << drawing({"0", "LAYER", "2", "UTAK", "0", "LAYER", "2", QByteArray(maxLayerNameLength + 1, 'L')})
            << true << QStringList{}
            << QStringLiteral("Hibás DXF fájl: a(z) 16. sorban túl hosszú fedvénynév áll.");
    }

    void scanLayers() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, standard);
        QFETCH(QStringList, layers);
        QFETCH(QString, error);
        DxfPairReader reader(bytes);
        // The global scope prefix is required because this slot is also named scanLayers and would
        // hide the free function.
        const LayerScan scan = ::scanLayers(reader);
        QCOMPARE(scan.standard, standard);
        QCOMPARE(scan.layers, layers);
        QCOMPARE(scan.error, error);
    }

    void scanStopsAtTheEntitiesSection() {
        DxfPairReader reader(fixture("r12_plan.dxf"));
        QCOMPARE(::scanLayers(reader).error, QString());
        // The scan consumes the pair that names the section and stops there. The reader's next
        // pair is the first entity, so reading can go on from this position.
        QCOMPARE(reader.code() + u'|' + reader.value(), QStringLiteral("2|ENTITIES"));
        reader.readPair();
        QCOMPARE(reader.code() + u'|' + reader.value(), QStringLiteral("0|POINT"));
    }

    // A block may be called ENTITIES too; only the section's name ends the scan.
    void aBlockNamedEntitiesDoesNotEndTheScan() {
        // The section order is BLOCKS, then TABLES. The layer is still found, and because no
        // section is named ENTITIES, the error is noEntities.
        const QByteArrayList lines = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "ENTITIES", "0", "ENDBLK",
                                      "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER",
                                      "0", "LAYER", "2", "FAL", "0", "ENDTAB", "0", "ENDSEC"};
        DxfPairReader reader(lines.join('\n'));
        const LayerScan scan = ::scanLayers(reader);
        QCOMPARE(scan.layers, QStringList{"FAL"});
        QCOMPARE(scan.error, noEntities);
    }

    // Files no drawing program writes must end in a message, quickly, with
    // memory in proportion to the file.
    void hugeAndEndlessInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray head("0\nSECTION\n2\nHEADER\n9\n$PROJECTNAME\n1\n");
        // 32 << 20 bytes is 32 MiB. A header value this long is accepted, and the layer table
        // after it is still read without error.
        QTest::newRow("32 MiB header value")
            << head + QByteArray(32 << 20, 'x') + "\n0\nENDSEC\n" + drawing({"0", "LAYER", "2", "FAL"}) << QString();
        QTest::newRow("32 MiB layer name")
            << drawing({"0", "LAYER", "2", QByteArray(32 << 20, 'L')})
            << QStringLiteral("Hibás DXF fájl: a(z) 12. sorban túl hosszú fedvénynév áll.");
        QTest::newRow("group opened, never closed, a million lines")
            << head + "{VELORA\n" + QByteArray("0\nLAYER\n2\nFAL\n").repeated(250000) << noLayers;
        // Two million line breaks form a million pairs with an empty code and an empty value.
        QTest::newRow("a million empty pairs") << head + QByteArray(2000000, '\n') << noLayers;
        QTest::newRow("16 MiB without a line break after the start")
            << QByteArray("0\nSECTION\n") + QByteArray(16 << 20, '\x1a') << noLayers;
    }

    void hugeAndEndlessInput() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        DxfPairReader reader(bytes);
        QCOMPARE(::scanLayers(reader).error, error);
    }

    void longValuesAreCutInMessages() {
        QCOMPARE(quotedForMessage(QStringLiteral("12a")), QStringLiteral("'12a'"));
        // A 41-character value keeps its first 40 characters, followed by an ellipsis, inside the
        // quotes. Short values are quoted in full.
        QCOMPARE(quotedForMessage(QString(41, u'9')), u'\'' + QString(40, u'9') + QStringLiteral("…'"));
    }
};

// The test runs without a GUI application object. The moc include is needed because Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(TestDxfReader)
#include "tst_dxf_reader.moc"
