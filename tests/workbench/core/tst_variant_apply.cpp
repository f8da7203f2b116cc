// "Alkalmaz a bemenetre": a variant's levels and ratios written into the
// input text in place. Every case is read again by the engine's reader
// after the edits, which must then give the changed levels and ratios.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cp1250.h"
#include "core/text_file_codec.h"
#include "core/variant_apply.h"
#include "input/site_reading.hpp"

using Changes = std::vector<velora::SourceChange>;
// Declared as a metatype so a list of changes can be a column of test data.
Q_DECLARE_METATYPE(Changes)

namespace {

// Each helper sets the id and one field only, leaving the rest at their defaults. Rows that need
// two fields start from one helper and set the other inside a lambda.
velora::SourceChange levelChange(const char *id, double change_db) {
    velora::SourceChange change;
    change.source_id = id;
    change.level_change_db = change_db;
    return change;
}

velora::SourceChange ratioChange(const char *id, double ratio_pct) {
    velora::SourceChange change;
    change.source_id = id;
    change.ratio_pct = ratio_pct;
    return change;
}

velora::SourceChange switchedOff(const char *id) {
    velora::SourceChange change;
    change.source_id = id;
    change.switched_off = true;
    return change;
}

// Lines of a site around the source lines under test.
QString site(const QStringList &sourceLines, const QString &lineEnd = QStringLiteral("\r\n")) {
    // Every site starts with a comment line and a ZEPT line and ends with a ZVIP line, so the
    // source lines start at index 2. The join puts lineEnd after the last line as well.
    QStringList lines = {QStringLiteral("# Próba telep"), QStringLiteral("ZEPT E1 10 4 0 0 10 0 10 10 0 10")};
    lines << sourceLines << QStringLiteral("ZVIP V1 50 50 4");
    return lines.join(lineEnd) + lineEnd;
}

// The engine's reader takes raw bytes, so the text is passed as UTF-8, and the path goes through
// QFile::encodeName. report_missing_data is switched off for these reads.
velora::SiteReading readText(const QString &text, const QString &path) {
    const QByteArray bytes = text.toUtf8();
    velora::SiteReadOptions options;
    options.report_missing_data = false;
    return velora::read_site_text(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                  QFile::encodeName(path).toStdString(), options);
}

// What the engine reads after the edits: every accepted change in force,
// every other source as it was.
void verifyReadAgain(const QString &before, const QString &after, const QString &path,
                     const Changes &changes, const QStringList &refusals) {
    // Sources are compared by index, so the edits must neither add, drop nor reorder sources for
    // this check to line up.
    const velora::SiteReading old = readText(before, path);
    const velora::SiteReading now = readText(after, path);
    QVERIFY2(!now.error, now.error ? now.error->message.c_str() : "");
    QCOMPARE(now.model.sources.size(), old.model.sources.size());
    for (std::size_t s = 0; s < old.model.sources.size(); ++s) {
        const velora::Source &was = old.model.sources[s];
        const velora::Source &is = now.model.sources[s];
        double change_db = 0.0;
        float ratio = was.operating_ratio;
        // Works out what each source should read as. A change counts only if its id matches and no
        // refusal quotes that id. A refused id drops every change for it, which is how the
        // listed-twice case expects the source unchanged. The ratio takes ratio_pct, and
        // switched_off then forces 0.
        for (const velora::SourceChange &change : changes) {
            const QString quoted = QStringLiteral("'%1'").arg(fromCp1250(change.source_id));
            const bool refused = std::any_of(refusals.cbegin(), refusals.cend(),
                                             [&](const QString &r) { return r.contains(quoted); });
            if (change.source_id != was.id || refused) continue;
            change_db = change.level_change_db.value_or(0.0);
            if (change.ratio_pct) ratio = float(*change.ratio_pct);
            if (change.switched_off) ratio = 0.0f;
        }
        // Levels are written to two decimals: a finer change lands within
        // half of the last one.
        const bool finer = std::abs(std::round(change_db * 100.0) / 100.0 - change_db) > 1e-12;
        // For example, -1/3 is written as -0,33, which lies 0.0033 from the true change, so the
        // tolerance is 0.005. A whole -6 must match within 1e-9.
        const double tolerance_db = finer ? 0.005 : 1e-9;
        QVERIFY2(std::abs(is.lw - (was.lw + change_db)) < tolerance_db, was.id.c_str());
        QCOMPARE(is.band_lw.size(), was.band_lw.size());
        for (std::size_t b = 0; b < was.band_lw.size(); ++b) {
            QVERIFY2(std::abs(is.band_lw[b] - (was.band_lw[b] + change_db)) < tolerance_db,
                     was.id.c_str());
        }
        // The ratio is compared exactly as a float, so the written number must parse back to the
        // same value.
        QCOMPARE(is.operating_ratio, ratio);
    }
}

}  // namespace

class TestVariantApply : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the input text, the changes, the exact expected text and the exact refusal
    // list in order. An empty list means every change must be written.
    void writesTheChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("refusals");

        const QString oa = QStringLiteral("OA 80 81 82 83 84 85 86 87 88");
        // 98,5 - 6 gives 92,5: the comma and the single decimal are kept.
        QTest::newRow("level keeps its decimals")
            << site({"ZPOF P1 20 0 1,5 98,5 80"}) << Changes{levelChange("P1", -6)}
            << site({"ZPOF P1 20 0 1,5 92,5 80"}) << QStringList();
        // 98 - 2.25 gives 95,75: the number gains two decimals and a comma.
        QTest::newRow("level gains the decimals it needs")
            << site({"ZPOF P1 20 0 1,5 98 80"}) << Changes{levelChange("P1", -2.25)}
            << site({"ZPOF P1 20 0 1,5 95,75 80"}) << QStringList();
        // 98.50 + 1.5 gives 100.00: the point and the two decimals stay, and the LF line ends are
        // kept.
        QTest::newRow("decimal point stays a point, LF line ends")
            << site({"ZPOF P1 20 0 1.5 98.50 80"}, "\n") << Changes{levelChange("P1", 1.5)}
            << site({"ZPOF P1 20 0 1.5 100.00 80"}, "\n") << QStringList();
        // 90 - 1/3 is 89.666…, written as 89,67. The comma appears even though the line has no
        // decimal separator anywhere.
        QTest::newRow("level rounds to two decimals")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{levelChange("P1", -1.0 / 3.0)}
            << site({"ZPOF P1 20 0 1 89,67 80"}) << QStringList();
        // All nine band values after OA rise by 3. The 1 before OA and the 40 after the spectrum
        // stay as they were.
        QTest::newRow("every band value of a spectrum")
            << site({"ZPOF P2 20 5 1 " + oa + " 40"}) << Changes{levelChange("P2", 3)}
            << site({"ZPOF P2 20 5 1 OA 83 84 85 86 87 88 89 90 91 40"}) << QStringList();
        QTest::newRow("ratio replaced")
            << site({"ZPOF P1 20 0 1 90 100"}) << Changes{ratioChange("P1", 30)}
            << site({"ZPOF P1 20 0 1 90 30"}) << QStringList();
        // The comma of "100,0" is kept, and all three decimals of 37.125 are written.
        QTest::newRow("ratio keeps the decimals it was written with")
            << site({"ZPOF P1 20 0 1 90 100,0"}) << Changes{ratioChange("P1", 37.125)}
            << site({"ZPOF P1 20 0 1 90 37,125"}) << QStringList();
        // The missing ratio is inserted right after the last number, and the trailing spaces stay
        // after it.
        QTest::newRow("ratio appended where the line left it out")
            << site({"ZPOF P1 20 0 1,5 90   "}) << Changes{ratioChange("P1", 37.5)}
            << site({"ZPOF P1 20 0 1,5 90 37,5   "}) << QStringList();
        QTest::newRow("appended ratio takes the line's decimal point")
            << site({"ZVOF R1 0 30 10 30 0.5 80 2"}) << Changes{ratioChange("R1", 12.5)}
            << site({"ZVOF R1 0 30 10 30 0.5 80 2 12.5"}) << QStringList();
        // The ratio 100,0 becomes 0,0, keeping its one decimal.
        QTest::newRow("switched off writes 0, its decimals kept")
            << site({"ZVOF R1 0 30 10 30 0,5 80,5 0 100,0"}) << Changes{switchedOff("R1")}
            << site({"ZVOF R1 0 30 10 30 0,5 80,5 0 0,0"}) << QStringList();
        // An area source with no ratio gets " 0" appended.
        QTest::newRow("switched off where the ratio was left out")
            << site({"ZVFF A1 3 30 0 40 0 40 10 0 70"}) << Changes{switchedOff("A1")}
            << site({"ZVFF A1 3 30 0 40 0 40 10 0 70 0"}) << QStringList();
        // A change of -0.0 is written as plain "0" with no sign.
        QTest::newRow("never minus zero")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{ratioChange("P1", -0.0)}
            << site({"ZPOF P1 20 0 1 90 0"}) << QStringList();
        // Tabs, runs of spaces and the trailing comment survive, and two numbers on one line are
        // edited together.
        QTest::newRow("comment and odd spacing stay")
            << site({"  ZPOF\tP1   20 0 1,5   90,0\t 80  # kompresszor, éjjel áll"})
            << Changes{[] {
                   velora::SourceChange change = levelChange("P1", 1.25);
                   change.ratio_pct = 50;
                   return change;
               }()}
            << site({"  ZPOF\tP1   20 0 1,5   91,25\t 50  # kompresszor, éjjel áll"}) << QStringList();
        // The change names the id in the reader's code-page form, with '?' in place of the
        // character beyond the code page. The surrogate pair before the numbers must not shift
        // where 90 is found.
        QTest::newRow("characters beyond the code page before the numbers")
            << site({"ZPOF P\U0001F600ő 20 0 1 90 80"})
            << Changes{levelChange("P?\xF5", -10)}
            << site({"ZPOF P\U0001F600ő 20 0 1 80 80"}) << QStringList();
        // On the facade line only 85 drops to 80 and the last value becomes 35. The numbers after
        // OZ are left alone.
        QTest::newRow("facade: the sound reduction is no level")
            << site({"ZFFF F1 E1 2 1 2 2,5 3 85 OZ 30 30 30 30 30 30 30 30 30 70"})
            << Changes{[] {
                   velora::SourceChange change = levelChange("F1", -5);
                   change.ratio_pct = 35;
                   return change;
               }()}
            << site({"ZFFF F1 E1 2 1 2 2,5 3 80 OZ 30 30 30 30 30 30 30 30 30 35"}) << QStringList();
        // Only the 50 after the ratio position changes, to 25. The following 2 stays.
        QTest::newRow("area: the element size after the ratio stays")
            << site({"ZVFF A1 3 30 0 40 0 40 10 0 70 50 2"}) << Changes{ratioChange("A1", 25)}
            << site({"ZVFF A1 3 30 0 40 0 40 10 0 70 25 2"}) << QStringList();
        // The changes name P2 before P1, yet the edits come out sorted. P1 gets +2 and is switched
        // off (92 and 0), while P2 drops to 90.
        QTest::newRow("several sources, changes in any order")
            << site({"ZPOF P1 20 0 1 90 80", "ZPOF P2 25 0 1 91 80"})
            << Changes{levelChange("P2", -1), [] {
                   velora::SourceChange change = switchedOff("P1");
                   change.level_change_db = 2;
                   return change;
               }()}
            << site({"ZPOF P1 20 0 1 92 0", "ZPOF P2 25 0 1 90 80"}) << QStringList();
        // A change with only its id set gives no edit and no refusal.
        QTest::newRow("a change that sets nothing changes nothing")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{velora::SourceChange{"P1", {}, false, {}}}
            << site({"ZPOF P1 20 0 1 90 80"}) << QStringList();
        // R1's level goes from 70 to 72. R2's ratio change is refused, and its line is left as it
        // was.
        QTest::newRow("old-format line source: level yes, ratio refused")
            << site({"ZVOF R1 0 30 10 30 0,5 70 7,5 2", "ZVOF R2 0 40 10 40 0,5 70 25 2"})
            << Changes{levelChange("R1", 2), ratioChange("R2", 50)}
            << site({"ZVOF R1 0 30 10 30 0,5 72 7,5 2", "ZVOF R2 0 40 10 40 0,5 70 25 2"})
            << QStringList{QStringLiteral("A(z) 'R2' vonalforrás régi formátumú sorában nincs működési "
                                          "időarány, így az nem írható be.")};
        // The unknown id is refused, while the known one is still written (90 - 3 = 87).
        QTest::newRow("unknown id refused, the others written")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{levelChange("P9", -3), levelChange("P1", -3)}
            << site({"ZPOF P1 20 0 1 87 80"})
            << QStringList{QStringLiteral("A(z) 'P9' forrás nem szerepel a bemenetben.")};
        // Both changes for P1 are refused together, so neither the level nor the ratio is written.
        QTest::newRow("a source listed twice is left as it is")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{levelChange("P1", -3), ratioChange("P1", 10)}
            << site({"ZPOF P1 20 0 1 90 80"})
            << QStringList{QStringLiteral("A(z) 'P1' forrás többször szerepel a változatban.")};
        // When two sources carry the same id, the change is refused and both lines stay as they
        // were.
        QTest::newRow("an id two sources carry")
            << site({"ZPOF P1 20 0 1 90 80", "ZPOF P1 25 0 1 90 80"}) << Changes{levelChange("P1", -3)}
            << site({"ZPOF P1 20 0 1 90 80", "ZPOF P1 25 0 1 90 80"})
            << QStringList{QStringLiteral(
                   "A(z) 'P1' azonosítót több forrás is viseli, a változtatás nem egyértelmű.")};
        // 190 + 4 reaches 194, which the refusal places outside the accepted range. The ratio
        // change on the same source is dropped as well, so the line stays exactly as it was.
        QTest::newRow("a level the reader would refuse: the whole source stays")
            << site({"ZPOF P1 20 0 1 190 80"})
            << Changes{[] {
                   velora::SourceChange change = levelChange("P1", 4);
                   change.ratio_pct = 50;
                   return change;
               }()}
            << site({"ZPOF P1 20 0 1 190 80"})
            << QStringList{QStringLiteral("A(z) 'P1' forrás hangteljesítményszintje a változtatással "
                                          "(194) kiesne a 0 és 194 dB közötti tartományból.")};
        // 120 lies outside 0 to 100, so the line is left unchanged.
        QTest::newRow("a ratio out of range")
            << site({"ZPOF P1 20 0 1 90 80"}) << Changes{ratioChange("P1", 120)}
            << site({"ZPOF P1 20 0 1 90 80"})
            << QStringList{QStringLiteral("A(z) 'P1' forrás működési aránya 0 és 100 % között lehet.")};
    }

    // Checks the refusals, that the edits are in order, the applied text, and finally that the
    // engine reads back the expected levels and ratios.
    void writesTheChanges() {
        QFETCH(QString, text);
        QFETCH(Changes, changes);
        QFETCH(QString, expected);
        QFETCH(QStringList, refusals);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));

        const VariantApplyPlan plan = planVariantApply(text, path, changes);
        QCOMPARE(plan.refusals, refusals);
        for (std::size_t i = 1; i < plan.edits.size(); ++i) {
            const InputTextEdit &a = plan.edits[i - 1];
            const InputTextEdit &b = plan.edits[i];
            // Edits must be sorted by line. Within a line, each edit must end at or before the
            // next one's start column.
            QVERIFY(a.line < b.line || (a.line == b.line && a.column + a.length <= b.column));
        }
        const QString applied = applyInputEdits(text, plan.edits);
        QCOMPARE(applied, expected);
        verifyReadAgain(text, applied, path, changes, refusals);
    }

    // A line number and column are the editor's: the planned edit replaces
    // exactly the number's characters in its block.
    void editsPointAtTheNumbers() {
        // LF line ends make split('\n') give the editor's blocks, and site() puts the source at
        // block 2. The column is counted in QChar units, so the two-unit character before the
        // number counts twice. A path that does not exist is enough here, since the text includes
        // no other file.
        const QString text = site({"ZPOF P\U0001F600 20 0 1 90 80"}, QStringLiteral("\n"));
        const VariantApplyPlan plan = planVariantApply(text, QStringLiteral("/nincs/ilyen/site.inp"),
                                                       {ratioChange("P?", 5)});
        QCOMPARE(plan.edits.size(), std::size_t(1));
        const InputTextEdit &edit = plan.edits.front();
        QCOMPARE(edit.line, 2);
        const QString block = text.split(u'\n')[2];
        QCOMPARE(block.mid(edit.column, edit.length), QStringLiteral("80"));
        QCOMPARE(edit.text, QStringLiteral("5"));
    }

    // The included file is written in the code page. BELSO is defined there and is refused with
    // that file's name, while KINT in the main text still goes from 90 to 87.
    void sourceInAnIncludedFileIsRefusedByName() {
        QTemporaryDir dir;
        QFile include(dir.filePath(QStringLiteral("forrasok.inp")));
        QVERIFY(include.open(QIODevice::WriteOnly));
        include.write(toCp1250(QStringLiteral("ZPOF BELSO 20 0 1 90 80\r\n")));
        include.close();
        const QString text = site({"ZINC forrasok.inp", "ZPOF KINT 25 0 1 90 80"});
        const VariantApplyPlan plan = planVariantApply(text, dir.filePath(QStringLiteral("site.inp")),
                                                       {levelChange("BELSO", -3), levelChange("KINT", -3)});
        QCOMPARE(plan.refusals,
                 QStringList{QStringLiteral("A(z) 'BELSO' forrás a(z) forrasok.inp fájlban van megadva, "
                                            "ott írható át.")});
        QCOMPARE(applyInputEdits(text, plan.edits), site({"ZINC forrasok.inp", "ZPOF KINT 25 0 1 87 80"}));
    }

    // One unreadable level anywhere in the input ("hangos" for P2) empties the whole plan, P1's
    // valid change included. The plan then carries the reader's message as its only refusal.
    void readingErrorRefusesTheWholeApply() {
        const QString text = site({"ZPOF P1 20 0 1 90 80", "ZPOF P2 20 0 1 hangos 80"});
        const VariantApplyPlan plan =
            planVariantApply(text, QStringLiteral("/nincs/ilyen/site.inp"), {levelChange("P1", -3)});
        QVERIFY(plan.edits.empty());
        QCOMPARE(plan.refusals,
                 QStringList{QStringLiteral(
                     "A bemenet hibás, ezért a változat nem írható be: ##bemenet  parancs=ZPOF : "
                     "Hibás hangteljesítményszint a(z) P2 azonosítójú pontforrásnál (hangos), "
                     "kérem javítsa!")});
    }

    // The bundled examples as the editor shows them, with the included
    // buildings beside them: only the changed numbers' lines differ, and
    // the engine reads the changes back.
    void examplesTakeAVariant_data() {
        // Each row names an example file from the directory given to the build as VELORA_EXAMPLES,
        // and the number of lines its changes must touch.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("changedLines");
        QTest::newRow("industrial site")
            << QStringLiteral("gyor-ipartelep.inp")
            << Changes{levelChange("KOMPR1", -6), switchedOff("UT1"), ratioChange("VENT1", 50),
                       ratioChange("VENT2", 30), levelChange("KAPU_CS1", 2.5)}
            << 5;
        QTest::newRow("open-air concert")
            << QStringLiteral("zenekar-savos.inp")
            << Changes{levelChange("HANGFAL_B", -3), levelChange("AGGREGAT", -10), switchedOff("HANGFAL_J")}
            << 3;
    }

    void examplesTakeAVariant() {
        QFETCH(QString, file);
        QFETCH(Changes, changes);
        QFETCH(int, changedLines);
        const QString path = QStringLiteral(VELORA_EXAMPLES "/") + file;
        QFile input(path);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // Decoding through the codec turns every break into LF, so the split on '\n' below gives
        // the file's lines.
        const QString text = decodeTextFile(input.readAll()).text;

        const VariantApplyPlan plan = planVariantApply(text, path, changes);
        QCOMPARE(plan.refusals, QStringList());
        const QString applied = applyInputEdits(text, plan.edits);
        const QStringList before = text.split(u'\n');
        const QStringList after = applied.split(u'\n');
        // Edits never add or remove lines. Since each change sits on its own source line, the
        // number of differing lines equals the number of changed sources.
        QCOMPARE(after.size(), before.size());
        int differing = 0;
        for (int i = 0; i < before.size(); ++i) differing += before[i] != after[i] ? 1 : 0;
        QCOMPARE(differing, changedLines);
        verifyReadAgain(text, applied, path, changes, {});
    }
};

QTEST_GUILESS_MAIN(TestVariantApply)
#include "tst_variant_apply.moc"
