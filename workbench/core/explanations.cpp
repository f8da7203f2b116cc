/*
 * Holds the fixed comment header of each input command word and works out where the headers go in
 * a list of input lines. buildHeaders fills a table once, and explanationHeader looks a word up in
 * it. explanationInsertions finds the first line of each command word and pairs its index with a
 * blank line followed by that word's header. The caller does the inserting; this code only
 * computes the blocks and changes no line.
 */
#include "core/explanations.h"

#include <QHash>

#include "core/command_words.h"

namespace {

// Written as the engineers wrote them: the blanks at the ends of some lines
// are theirs, and so is the spelling.
QHash<QString, QStringList> buildHeaders() {
    // Keys are four-letter words, matched by explanationInsertions against a line's first four
    // characters. Most blocks are a title line, a column line, a units line and a line of letters
    // in parentheses. Every line starts with "#", so a header already inserted is skipped when the
    // lines are scanned again. ZMBF maps to an empty block, so its insertion is the blank line
    // alone.
    return {
        {QStringLiteral("ZPOF"),
         {
             QStringLiteral("# Pontszerű zajforrások definíciói"),
             QStringLiteral("#     id      X       Y      Z      Lw    opció: műk.iőarány a megítélési időre vonatkoztatva"),
             QStringLiteral("#            [m]     [m]    [m]    [dB]           [%]"),
             QStringLiteral("#     (S)    (V)     (V)    (V)     (V)           (V)"),
         }},
        {QStringLiteral("ZFFF"),
         {
             QStringLiteral("# Függőleges felületi források definíciói (pl. épülethomlokzat), homlokzati koordináták a bal alsó sarokhoz relatívak"),
             QStringLiteral("#     id     épület     homlokzat     homl.X   homl.Y     szel.    mag.    Ldiff     R      opció: műk.iőarány a megítélési időre vonatkoztatva"),
             QStringLiteral("#           azonosito     oldal        [m]      [m]       [m]      [m]      [dB]    [dB]          [%]"),
             QStringLiteral("#     (S)      (S)         (E)         (V)      (V)       (V)      (V)      (V)      (V)          (V)"),
         }},
        {QStringLiteral("ZVOF"),
         {
             QStringLiteral("# Közlekedési vonalforrások definíciói"),
             QStringLiteral("#     id      X1       Y1       X2      Y2     magas.    Lw/1m   Krtöbb    opció: műk.iőarány a megítélési időre vonatkoztatva"),
             QStringLiteral("#             [m]      [m]      [m]     [m]     [m]       [dB]    [dB]               [%]"),
             QStringLiteral("#     (S)     (V)      (V)      (V)     (V)     (V)       (V)      (V)               (V)"),
         }},
        {QStringLiteral("ZVFF"),
         {
             QStringLiteral("# Vízszintes felületi források definíciói (pl. bányaudvar)"),
             QStringLiteral("#     id    sarokszam   X1     Y1       X2     Y2     ... Xn   Yn    kib. mag.  Lw_össz     opció: műk.iőarány a megítélési időre vonatkoztatva"),
             QStringLiteral("#             [db]      [m]    [m]      [m]    [m]                      [m]        [dB]           [%]"),
             QStringLiteral("#     (S)     (E)       (V)    (V)      (V)    (V)                      (V)         (V)           (V)"),
         }},
        {QStringLiteral("ZFAL"),
         {
             QStringLiteral("# Falak definíciói"),
             QStringLiteral("#   id      X1       Y1       X2       Y2      mag.   hangelny.   Kapcs. fal"),
             QStringLiteral("#          [m]      [m]      [m]      [m]      [m]      [dB]       azonosito"),
             QStringLiteral("#   (S)    (V)      (V)      (V)      (V)      (V)       (V)          (S)   "),
         }},
        {QStringLiteral("ZEPT"),
         {
             QStringLiteral("# Épületek definíciói"),
             QStringLiteral("#    id       mag.   sarokszam   X1       Y1       X2       Y2     ... Xn   Yn "),
             QStringLiteral("#             [m]      [db]      [m]      [m]      [m]      [m]                "),
             QStringLiteral("#    (S)      (V)       (E)      (V)      (V)      (V)      (V)                "),
         }},
        {QStringLiteral("ZNOV"),
         {
             QStringLiteral("# Növénytömbök definíciói"),
             QStringLiteral("#    id       mag.   sarokszam   X1       Y1       X2       Y2     ... Xn   Yn "),
             QStringLiteral("#             [m]      [db]      [m]      [m]      [m]      [m]                "),
             QStringLiteral("#    (S)      (V)       (E)      (V)      (V)      (V)      (V)                "),
         }},
        {QStringLiteral("ZVIF"),
         {
             QStringLiteral("# Vízszintes visszeverő felületek definíciói (elavult: talaj-met. korrekció javasolt helyette)"),
             QStringLiteral("#    id    mag. szint  hangelny.   sarokszam    X1       Y1       X2       Y2     ... Xn   Yn"),
             QStringLiteral("#             [m]        [dB]        [db]       [m]      [m]      [m]      [m]               "),
             QStringLiteral("#    (S)      (V)         (V)        (E)        (V)      (V)      (V)      (V)               "),
         }},
        {QStringLiteral("ZREC"),
         {
             QStringLiteral("# Receptor rácshálózat definíció"),
             QStringLiteral("#   xkit.   ykit.  dx   dy    észl. mag.     opció: középpontX  középpont Y"),
             QStringLiteral("#   [m]     [m]    [m]  [m]      [m]                    [m]        [m]"),
             QStringLiteral("#   (E)     (E)    (V)  (V)      (V)                    (V)        (V)"),
         }},
        {QStringLiteral("ZVIP"),
         {
             QStringLiteral("# Vizsgálati pontok definíciói"),
             QStringLiteral("#    id         X       Y   észl.magas."),
             QStringLiteral("#              [m]     [m]      [m]    "),
             QStringLiteral("#    (S)       (V)     (V)      (V)    "),
         }},
        {QStringLiteral("ZTAM"),
         {
             QStringLiteral("# Talaj és talajközeli meteorológia korrekcióval is számoljon-e a szoftver"),
             QStringLiteral("#   igen esetén kötelező a talaj átlagos akusztikai elnyelési együtthatója (G),"),
             QStringLiteral("#   G:  0 = kemény (aszfalt, beton, víz) ... 1 = puha (fű, szántó, erdőtalaj)"),
             QStringLiteral("#   opcionálisan: elszállítódási irány és szélsebesség figyelembe vételével (szélerőművekhez)"),
             QStringLiteral("#   az elszállítódási irány az, AMERRE a szél fúj (90 = kelet felé),"),
             QStringLiteral("#   ami a meteorológiai szélrózsák jelöléséhez képest 180 fokkal elforgatva értendő"),
             QStringLiteral("#   igen/nem    G      opció: elsz.irány     szélsebesség"),
             QStringLiteral("#              [-]              [fok]            [m/s]"),
             QStringLiteral("#     (S)      (V)               (V)              (V)"),
         }},
        {QStringLiteral("ZLEV"),
         {
             QStringLiteral("# Levegő hangelnyelése korrekcióval is számoljon-e a szoftver"),
             QStringLiteral("#   a hőmérséklet, páratartalom és légnyomás elhagyható, de csak mind a három együtt;"),
             QStringLiteral("#   ha meg van adva, akkor a hangterjedés sebességét is ezekből számolja a szoftver"),
             QStringLiteral("#   igen/nem   hőmérséklet   páratart.   légnyomás"),
             QStringLiteral("#                  [C]          [%]        [hPa]"),
             QStringLiteral("#     (S)          (V)          (V)         (V)"),
         }},
        {QStringLiteral("ZKRV"),
         {
             QStringLiteral("# Output koordinátarendszer szorzó váltószáma a métereshez képest (opcionális)"),
             QStringLiteral("#       (V)"),
         }},
        {QStringLiteral("ZMIK"),
         {
             QStringLiteral("# Mentési időköz beállítása"),
             QStringLiteral("# hány percenként történjen mentés számítás közben"),
             QStringLiteral("#       [perc]"),
             QStringLiteral("#         (E) "),
         }},
        {QStringLiteral("ZFRT"),
         {
             QStringLiteral("# Egy adott receptorpont körüli távolság, amely felett a számításnál "),
             QStringLiteral("# sem akadály, sem forrás nem lesz figyelembe véve"),
             QStringLiteral("#     [m]"),
             QStringLiteral("#     (V)"),
         }},
        {QStringLiteral("ZPRN"),
         {
             QStringLiteral("# Projektnév"),
             QStringLiteral("#      (S)"),
         }},
        {QStringLiteral("ZGFF"),
         {
             QStringLiteral("# Zajgátló fal által lesugárzott zaj figyelembe vétele egyedi felületi forrásként"),
             QStringLiteral("#       fal     R(léghanggátlás)              sugárzó források               "),
             QStringLiteral("#    azonosito     [dB]            (csak ezeknek a zaja lesz figyelembe véve)"),
             QStringLiteral("#      (S)         (V)                (S, ;-vel elválasztott forrásnevek)    "),
         }},
        {QStringLiteral("ZPFI"),
         {
             QStringLiteral("# Pontszerű források iránykarakterisztikája"),
             QStringLiteral("#        id    elfordulás É-hoz képest    {fok É-tól K-felé}:{relatív Lw érték} párok (akárhány db)"),
             QStringLiteral("#       (S)           (V)                      (V):(V);..."),
         }},
        {QStringLiteral("ZCSV"),
         {
             QStringLiteral("# CSV fájl generálódjon-e a részeredményekkel"),
             QStringLiteral("#   igen/nem"),
             QStringLiteral("#     (S)   "),
         }},
        {QStringLiteral("ZNDK"),
         {
             QStringLiteral("# Teljes, domborzattal kombinált növénytömb korrekció kell-e"),
             QStringLiteral("#    igen/nem    opció: 200m feletti hangút milyen kitevővel legyen figyelembevéve"),
             QStringLiteral("#      (S)              (V)"),
         }},
        {QStringLiteral("ZINC"),
         {
             QStringLiteral("# include-olandó fájl (relatív elérési út is lehet)"),
             QStringLiteral("#       fájlnév"),
             QStringLiteral("#         (S)  "),
         }},
        {QStringLiteral("ZMBF"), {}},
    };
}

}  // namespace

const QStringList &explanationHeader(const QString &word) {
    // Built on the first call only; C++ makes this first initialisation of a local static
    // thread-safe.
    static const QHash<QString, QStringList> headers = buildHeaders();
    // A word without an entry gets this shared empty list. Both this list and the table live as
    // long as the program, so the returned reference stays valid.
    static const QStringList none;
    const auto found = headers.constFind(word);
    // E.g. "ZPOF" gives its four lines, and a word missing from the table gives the empty list.
    return found == headers.constEnd() ? none : *found;
}

std::vector<Insertion> explanationInsertions(const QStringList &lines) {
    std::vector<Insertion> insertions;
    // Words that already have a header, so each word gets one header, before its first line only.
    QStringList done;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Lines shorter than a word, and comment lines such as an existing header, are not
        // commands. A line with a leading blank also fails the word check, since its first four
        // characters include the blank.
        if (line.size() < 4 || line.startsWith(u'#')) continue;
        // Only the first four characters count: "ZPOF  P1 …" and a longer word such as "ZPOFX"
        // both give "ZPOF".
        const QString key = line.left(4);
        // E.g. for the lines "ZPOF a", "ZPOF b" and "ZVIP c", the insertions go at 0 and 2.
        if (!commandWords().contains(key) || done.contains(key)) continue;
        done.append(key);
        // The leading empty QString puts a blank line before the header. The indices refer to
        // `lines` as given, before anything is inserted, and come out in rising order.
        insertions.push_back({i, QStringList{QString()} + explanationHeader(key)});
    }
    return insertions;
}
