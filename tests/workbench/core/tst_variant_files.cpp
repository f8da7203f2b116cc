// The variant's files: saved whole as velora4-contrib reads them, never
// over the input or half written, and read back by the engine's reader with
// its own sentence for a fault.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/store_fixture.h"
#include "core/variant_files.h"

namespace {

// Returns true only when the file opened for writing and every byte went out, so a short write
// also fails the QVERIFY around it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that will not open gives an empty array, which then fails the comparison with the input's
// original line.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestVariantFiles : public QObject {
    Q_OBJECT

private slots:
    void variant_saved_and_read_back()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath("a.inp");
        QVERIFY(writeBytes(input, "ZPOF P1 0 0 1 80\r\n"));
        std::vector<velora::SourceChange> changes(2);
        changes[0].source_id = "P1";
        changes[0].level_change_db = -3.5;
        changes[1].source_id = "L\xe1"; // Windows-1250 in the store, as entered
        changes[1].switched_off = true;

        // The accented file name makes saving and reading go through a path that is not plain
        // ASCII.
        const QString path = folder.filePath("változat.csv");
        // An empty string from saveVariantFile means the save succeeded; any text is the message
        // shown to the user.
        QCOMPARE(saveVariantFile(path, input, changes), QString());
        const VariantFileRead read = readVariantFile(path);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.changes.size(), std::size_t(2));
        QCOMPARE(read.changes[0].source_id, std::string("P1"));
        QCOMPARE(read.changes[0].level_change_db, -3.5);
        QVERIFY(read.changes[1].switched_off);

        // Never over the input, and nothing written where it cannot be.
        const QString refused = saveVariantFile(input, input, changes);
        // The refusal is recognised by a word in its message, and the next check proves the input
        // still holds its one original line.
        QVERIFY(refused.contains(QStringLiteral("bemenetet")));
        QCOMPARE(readBytes(input), QByteArray("ZPOF P1 0 0 1 80\r\n"));
        // The subfolder does not exist, so nothing can be written; the expected message carries
        // the path in native separators.
        const QString missing = folder.filePath("nincs/v.csv");
        QCOMPARE(saveVariantFile(missing, input, changes),
                 QStringLiteral("A(z) %1 nem írható!").arg(QDir::toNativeSeparators(missing)));

        // A header with only two of the columns makes readVariantFile report a header fault
        // instead of returning rows.
        QVERIFY(writeBytes(path, "forras;nappal\r\nP1;3\r\n"));
        QVERIFY(readVariantFile(path).error.contains(QStringLiteral("fejléc")));
    }

    void periods_checked_against_the_stores_sources()
    {
        QTemporaryDir folder;
        // fixtureHeader(1) supplies the store's sources, and P2 and L1 must be among them for the
        // first file to give two rows.
        const std::vector<velora::StoredSource> sources = fixtureHeader(1).sources;
        const QString path = folder.filePath("idoszakok.csv");
        // The second row's values carry a dB suffix and still read without error.
        QVERIFY(writeBytes(path, "forras;nappal;este;ejjel\r\nP2;100;50;0\r\nL1;0dB;-2dB;-6dB\r\n"));
        const PeriodsFileRead read = readPeriodsFile(path, sources);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.rows.size(), std::size_t(2));

        // One unknown source rejects the whole file: no rows come back, and the error names that
        // source after a fixed prefix.
        QVERIFY(writeBytes(path, "forras;nappal;este;ejjel\r\nNINCS;100;50;0\r\n"));
        const PeriodsFileRead unknown = readPeriodsFile(path, sources);
        QVERIFY(unknown.rows.empty());
        QVERIFY(unknown.error.startsWith(QStringLiteral("Az időszakok nem tölthetők be: ")));
        QVERIFY(unknown.error.contains(QStringLiteral("NINCS")));
    }
};

QTEST_GUILESS_MAIN(TestVariantFiles)
#include "tst_variant_files.moc"
