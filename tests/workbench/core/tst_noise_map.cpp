// The renderer's UTF-8 messages come back whole from the runner, which reads
// every child as Windows-1250.
#include <QTest>

#include "core/cp1250.h"
#include "core/noise_map.h"

class TestNoiseMap : public QObject {
    Q_OBJECT

private slots:
    void rendererTextIsTheUtf8ItWrote_data() {
        QTest::addColumn<QString>("written");
        QTest::newRow("ASCII") << "Nincs ilyen file: a.inp";
        // Á is C3 81 and ő is C5 91: 0x81 has no Windows-1250 character.
        QTest::newRow("Hungarian letters") << "Nincs ilyen fájl: ÁÉÍÓÖŐÚÜŰ áéíóöőúüű.inp";
        QTest::newRow("signs beyond Latin-2") << "€ → ✓ 漢 🙂";
    }

    void rendererTextIsTheUtf8ItWrote() {
        QFETCH(QString, written);
        QCOMPARE(rendererText(fromCp1250(written.toUtf8())), written);
    }
};

QTEST_GUILESS_MAIN(TestNoiseMap)
#include "tst_noise_map.moc"
