// "Magyarázatok": which command lines get a block above them, and the blocks'
// exact texts, blanks at the ends included (the field columns line up with them).
#include <QTest>

#include "core/command_words.h"
#include "core/explanations.h"

namespace {

// The lines with the blocks put in, as the editor does it: from the last
// insertion to the first.
QStringList withExplanations(QStringList lines) {
    // explanationInsertions gives line indexes into the original text, so the blocks are put in
    // from the last one back to the first; inserting at a later index never moves an earlier one.
    // With blocks at 0 and 1, putting the block at 1 in first leaves index 0 still pointing at its
    // command.
    const std::vector<Insertion> insertions = explanationInsertions(lines);
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
        // Each line of a block is inserted at the same index, last line first, so every new line
        // pushes the ones before it down. For "", "# Projektnév", "#      (S)" this puts "#
        // (S)" in first and "" last, and the block then reads in order above its command.
        for (qsizetype i = it->lines.size() - 1; i >= 0; --i) lines.insert(it->line, it->lines[i]);
    }
    return lines;
}

}  // namespace

using Places = QList<QPair<qsizetype, QString>>;  // line index and the command word there

// Only the free functions explanationInsertions, explanationHeader and commandWords are exercised;
// no state is kept from one slot to the next.
class TestExplanations : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the input lines with the expected (line index, command word) pairs. A line
    // counts only when its first four characters, at column 0 and in upper case, are a known word,
    // and only the first line with each word gets a block.
    void explanations_first_occurrence_only_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Places>("places");
        QTest::newRow("two ZPOF and one ZREC")
            << QStringList{"ZPRN x", "ZPOF P1 1 2 3 90", "ZPOF P2 1 2 3 90", "", "ZREC 100 100 10 10 4"}
            << Places{{0, "ZPRN"}, {1, "ZPOF"}, {4, "ZREC"}};
        QTest::newRow("indented command is not recognised")
            << QStringList{" ZPOF P1 1 2 3 90", "ZPOF P2 1 2 3 90"} << Places{{1, "ZPOF"}};
        QTest::newRow("commented command is not recognised")
            << QStringList{"# ZPOF P1 1 2 3 90", "#ZPOF P1", "ZPOF P2 1 2 3 90"} << Places{{2, "ZPOF"}};
        QTest::newRow("lower case is no command") << QStringList{"zpof P1 1 2 3 90"} << Places{};
        // "ZPO" is too short to match, while "ZPOFX" matches on its first four characters, ZPOF.
        QTest::newRow("the first four characters decide")
            << QStringList{"ZPO", "ZPOFX", "ZVIP"} << Places{{1, "ZPOF"}, {2, "ZVIP"}};
        QTest::newRow("words that are not commands") << QStringList{"ZABC 1", "ABCD", "x"} << Places{};
        // There are 22 distinct words here. The repeated ZPOF at index 22 is skipped, so 22 places
        // are expected, which matches the count in every_command_word_is_listed.
        QTest::newRow("every command once, in the file's order")
            << QStringList{"ZMBF a", "ZINC b", "ZNDK", "ZCSV", "ZPFI", "ZGFF", "ZPRN", "ZFRT", "ZMIK", "ZKRV", "ZLEV",
                           "ZTAM", "ZVIP", "ZREC", "ZVIF", "ZNOV", "ZEPT", "ZFAL", "ZVFF", "ZVOF", "ZFFF", "ZPOF", "ZPOF"}
            << Places{{0, "ZMBF"},  {1, "ZINC"},  {2, "ZNDK"},  {3, "ZCSV"},  {4, "ZPFI"},  {5, "ZGFF"},
                      {6, "ZPRN"},  {7, "ZFRT"},  {8, "ZMIK"},  {9, "ZKRV"},  {10, "ZLEV"}, {11, "ZTAM"},
                      {12, "ZVIP"}, {13, "ZREC"}, {14, "ZVIF"}, {15, "ZNOV"}, {16, "ZEPT"}, {17, "ZFAL"},
                      {18, "ZVFF"}, {19, "ZVOF"}, {20, "ZFFF"}, {21, "ZPOF"}};
        // With no lines there is nothing to match and no insertion.
        QTest::newRow("empty text") << QStringList{} << Places{};
    }

    void explanations_first_occurrence_only() {
        QFETCH(QStringList, lines);
        QFETCH(Places, places);
        Places seen;
        // Each insertion's line and word are recorded, and its block is checked to be one blank
        // line followed by that word's header. This ties the two functions together, so a ZMBF
        // block is the blank line alone.
        for (const Insertion &insertion : explanationInsertions(lines)) {
            // Matching goes by the first four characters, so left(4) of the command line is the
            // word that was recognised there.
            seen.append({insertion.line, lines[insertion.line].left(4)});
            QCOMPARE(insertion.lines, QStringList{QString()} + explanationHeader(lines[insertion.line].left(4)));
        }
        // The whole list is compared, so the order of the insertions is checked too, and any extra
        // or skipped insertion fails.
        QCOMPARE(seen, places);
    }

    // ZMBF's header is empty, so only the blank line goes in. The second ZMBF line gets nothing
    // because it is not the first occurrence.
    void zmbf_gets_only_empty_line() {
        QCOMPARE(withExplanations({"ZMBF mBf 3,0 5 1 2 3 4", "ZMBF mBf2 1 3 1 2 3"}),
                 (QStringList{"", "ZMBF mBf 3,0 5 1 2 3 4", "ZMBF mBf2 1 3 1 2 3"}));
    }

    void blocks_go_above_their_lines_and_running_again_adds_them_again() {
        // ZPRN sits at 0 and again at 2, ZKRV at 1, and the comment line at 3 is left alone.
        const QStringList input{"ZPRN Győr", "ZKRV 1", "ZPRN x", "# vége"};
        const QStringList once{"", "# Projektnév", "#      (S)", "ZPRN Győr",
                               "", "# Output koordinátarendszer szorzó váltószáma a métereshez képest (opcionális)",
                               "#       (V)", "ZKRV 1", "ZPRN x", "# vége"};
        // Three lines go above "ZPRN Győr" and three above "ZKRV 1". The repeated ZPRN gets none,
        // so the 4 lines become 10.
        QCOMPARE(withExplanations(input), once);
        const QStringList twice{"", "# Projektnév", "#      (S)", "", "# Projektnév", "#      (S)", "ZPRN Győr",
                                "", "# Output koordinátarendszer szorzó váltószáma a métereshez képest (opcionális)",
                                "#       (V)", "", "# Output koordinátarendszer szorzó váltószáma a métereshez képest (opcionális)",
                                "#       (V)", "ZKRV 1", "ZPRN x", "# vége"};
        // Earlier blocks are not recognised, since their lines start with '#'. The first ZPRN and
        // ZKRV therefore get a second block each, and the 10 lines become 16.
        QCOMPARE(withExplanations(once), twice);
    }

    // Each command has its own block: its length and its title line.
    void every_command_has_its_block_data() {
        // Each row gives a word, the number of header lines it must have and the exact first line.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("ZPOF") << "ZPOF" << 4 << "# Pontszerű zajforrások definíciói";
        QTest::newRow("ZVFF") << "ZVFF" << 4 << "# Vízszintes felületi források definíciói (pl. bányaudvar)";
        QTest::newRow("ZFFF") << "ZFFF" << 4
                              << "# Függőleges felületi források definíciói (pl. épülethomlokzat), homlokzati "
                                 "koordináták a bal alsó sarokhoz relatívak";
        QTest::newRow("ZVOF") << "ZVOF" << 4 << "# Közlekedési vonalforrások definíciói";
        QTest::newRow("ZREC") << "ZREC" << 4 << "# Receptor rácshálózat definíció";
        QTest::newRow("ZVIP") << "ZVIP" << 4 << "# Vizsgálati pontok definíciói";
        QTest::newRow("ZFAL") << "ZFAL" << 4 << "# Falak definíciói";
        QTest::newRow("ZGFF") << "ZGFF" << 4
                              << "# Zajgátló fal által lesugárzott zaj figyelembe vétele egyedi felületi forrásként";
        QTest::newRow("ZEPT") << "ZEPT" << 4 << "# Épületek definíciói";
        QTest::newRow("ZNOV") << "ZNOV" << 4 << "# Növénytömbök definíciói";
        QTest::newRow("ZVIF") << "ZVIF" << 4
                              << "# Vízszintes visszeverő felületek definíciói (elavult: talaj-met. korrekció javasolt "
                                 "helyette)";
        // ZTAM has the longest block, nine lines, because it explains the G value and the wind
        // direction before its column lines.
        QTest::newRow("ZTAM") << "ZTAM" << 9
                              << "# Talaj és talajközeli meteorológia korrekcióval is számoljon-e a szoftver";
        QTest::newRow("ZLEV") << "ZLEV" << 6 << "# Levegő hangelnyelése korrekcióval is számoljon-e a szoftver";
        QTest::newRow("ZPRN") << "ZPRN" << 2 << "# Projektnév";
        QTest::newRow("ZPFI") << "ZPFI" << 3 << "# Pontszerű források iránykarakterisztikája";
        QTest::newRow("ZMIK") << "ZMIK" << 4 << "# Mentési időköz beállítása";
        QTest::newRow("ZKRV") << "ZKRV" << 2
                              << "# Output koordinátarendszer szorzó váltószáma a métereshez képest (opcionális)";
        QTest::newRow("ZCSV") << "ZCSV" << 3 << "# CSV fájl generálódjon-e a részeredményekkel";
        QTest::newRow("ZINC") << "ZINC" << 3 << "# include-olandó fájl (relatív elérési út is lehet)";
        QTest::newRow("ZNDK") << "ZNDK" << 3 << "# Teljes, domborzattal kombinált növénytömb korrekció kell-e";
        // This title ends in a blank because its sentence goes on in the next header line; the
        // comparison keeps the blank.
        QTest::newRow("ZFRT") << "ZFRT" << 4 << "# Egy adott receptorpont körüli távolság, amely felett a számításnál ";
        // ZMBF is a listed command whose header is empty, so its count is 0 and its title is never
        // compared.
        QTest::newRow("ZMBF") << "ZMBF" << 0 << "";
    }

    void every_command_has_its_block() {
        QFETCH(QString, word);
        QFETCH(int, count);
        QFETCH(QString, title);
        // A word with a header must also be in commandWords, which is what explanationInsertions
        // matches against.
        QVERIFY(commandWords().contains(word));
        const QStringList &header = explanationHeader(word);
        QCOMPARE(header.size(), count);
        // QList::first() needs a non-empty list, hence the guard for a zero count.
        if (count > 0) QCOMPARE(header.first(), title);
        // Every header line starts with '#', so an inserted block is read as comment text and
        // never as a command, as the "commented command" row shows. The failing line is printed
        // with the failure.
        for (const QString &line : header) QVERIFY2(line.startsWith(u'#'), qPrintable(line));
    }

    void every_command_word_is_listed() {
        // 22 is the number of rows in every_command_has_its_block_data, so each listed word has a
        // row there.
        QCOMPARE(commandWords().size(), 22);
        // An unknown word and a lower-case spelling give an empty header, the same as ZMBF. That
        // is why every_command_has_its_block also checks commandWords.
        QVERIFY(explanationHeader(QStringLiteral("ZABC")).isEmpty());
        QVERIFY(explanationHeader(QStringLiteral("zpof")).isEmpty());
    }

    // The texts are compared with their trailing blanks, because the blanks pad each column line
    // so that the field columns line up under the unit and type lines.
    void explanation_texts_exact_with_trailing_blanks_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("header");
        QTest::newRow("ZVIP") << "ZVIP"
                              << QStringList{"# Vizsgálati pontok definíciói",
                                             "#    id         X       Y   észl.magas.",
                                             "#              [m]     [m]      [m]    ",
                                             "#    (S)       (V)     (V)      (V)    "};
        QTest::newRow("ZGFF") << "ZGFF"
                              << QStringList{"# Zajgátló fal által lesugárzott zaj figyelembe vétele egyedi felületi forrásként",
                                             "#       fal     R(léghanggátlás)              sugárzó források               ",
                                             "#    azonosito     [dB]            (csak ezeknek a zaja lesz figyelembe véve)",
                                             "#      (S)         (V)                (S, ;-vel elválasztott forrásnevek)    "};
        QTest::newRow("ZEPT") << "ZEPT"
                              << QStringList{"# Épületek definíciói",
                                             "#    id       mag.   sarokszam   X1       Y1       X2       Y2     ... Xn   Yn ",
                                             "#             [m]      [db]      [m]      [m]      [m]      [m]                ",
                                             "#    (S)      (V)       (E)      (V)      (V)      (V)      (V)                "};
        QTest::newRow("ZNOV") << "ZNOV"
                              << QStringList{"# Növénytömbök definíciói",
                                             "#    id       mag.   sarokszam   X1       Y1       X2       Y2     ... Xn   Yn ",
                                             "#             [m]      [db]      [m]      [m]      [m]      [m]                ",
                                             "#    (S)      (V)       (E)      (V)      (V)      (V)      (V)                "};
        QTest::newRow("ZVIF") << "ZVIF"
                              << QStringList{"# Vízszintes visszeverő felületek definíciói (elavult: talaj-met. korrekció javasolt helyette)",
                                             "#    id    mag. szint  hangelny.   sarokszam    X1       Y1       X2       Y2     ... Xn   Yn",
                                             "#             [m]        [dB]        [db]       [m]      [m]      [m]      [m]               ",
                                             "#    (S)      (V)         (V)        (E)        (V)      (V)      (V)      (V)               "};
        QTest::newRow("ZFAL") << "ZFAL"
                              << QStringList{"# Falak definíciói",
                                             "#   id      X1       Y1       X2       Y2      mag.   hangelny.   Kapcs. fal",
                                             "#          [m]      [m]      [m]      [m]      [m]      [dB]       azonosito",
                                             "#   (S)    (V)      (V)      (V)      (V)      (V)       (V)          (S)   "};
        QTest::newRow("ZMIK") << "ZMIK"
                              << QStringList{"# Mentési időköz beállítása", "# hány percenként történjen mentés számítás közben",
                                             "#       [perc]", "#         (E) "};
        QTest::newRow("ZCSV") << "ZCSV"
                              << QStringList{"# CSV fájl generálódjon-e a részeredményekkel", "#   igen/nem", "#     (S)   "};
        QTest::newRow("ZINC") << "ZINC"
                              << QStringList{"# include-olandó fájl (relatív elérési út is lehet)", "#       fájlnév",
                                             "#         (S)  "};
        QTest::newRow("ZFRT") << "ZFRT"
                              << QStringList{"# Egy adott receptorpont körüli távolság, amely felett a számításnál ",
                                             "# sem akadály, sem forrás nem lesz figyelembe véve", "#     [m]", "#     (V)"};
        QTest::newRow("ZTAM") << "ZTAM"
                              << QStringList{"# Talaj és talajközeli meteorológia korrekcióval is számoljon-e a szoftver",
                                             "#   igen esetén kötelező a talaj átlagos akusztikai elnyelési együtthatója (G),",
                                             "#   G:  0 = kemény (aszfalt, beton, víz) ... 1 = puha (fű, szántó, erdőtalaj)",
                                             "#   opcionálisan: elszállítódási irány és szélsebesség figyelembe vételével (szélerőművekhez)",
                                             "#   az elszállítódási irány az, AMERRE a szél fúj (90 = kelet felé),",
                                             "#   ami a meteorológiai szélrózsák jelöléséhez képest 180 fokkal elforgatva értendő",
                                             "#   igen/nem    G      opció: elsz.irány     szélsebesség",
                                             "#              [-]              [fok]            [m/s]",
                                             "#     (S)      (V)               (V)              (V)"};
        QTest::newRow("ZPFI") << "ZPFI"
                              << QStringList{"# Pontszerű források iránykarakterisztikája",
                                             "#        id    elfordulás É-hoz képest    {fok É-tól K-felé}:{relatív Lw érték} párok (akárhány db)",
                                             "#       (S)           (V)                      (V):(V);..."};
    }

    void explanation_texts_exact_with_trailing_blanks() {
        QFETCH(QString, word);
        QFETCH(QStringList, header);
        // QStringList comparison is exact string by string, so a trimmed trailing blank or a
        // changed padding fails the row.
        QCOMPARE(explanationHeader(word), header);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestExplanations)
#include "tst_explanations.moc"
