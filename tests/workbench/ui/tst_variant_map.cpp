// The variants beside the noise map, on a small site the real
// velora4-contrib computed: a change in the table repaints the map with the
// bytes `velora4-contrib --valtozat` writes for the same change, variants
// go to and come from its CSV, a period table shows the day-evening-night
// map the program writes, and a store of an earlier input is refused.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "resum/contribution_store.hpp"
#include "core/input_check.h"
#include "ui/calculation_page.h"
#include "ui/input_editor.h"
#include "ui/input_page.h"
#include "ui/main_window.h"
#include "ui/noise_map_panel.h"
#include "ui/noise_map_view.h"
#include "ui/scripted_dialogs.h"
#include "ui/variant_panel.h"
#include "ui/variant_table_model.h"

namespace {

// Two point sources (one at half time), a road, a building, two houses.
const QByteArray site = "ZPOF P1 0 0 1 80\r\n"
                        "ZPOF P2 60 10 2 85 50\r\n"
                        "ZVOF L1 -20 50 80 50 0,5 75 0 100\r\n"
                        "ZVIP V1 10 30 4\r\n"
                        "ZVIP V2 40 0 4\r\n"
                        "ZEPT E1 10 4 20 20 30 20 30 30 20 30\r\n"
                        "ZREC 40 40 5 5 4\r\n";

// Tests the variant panel beside the noise map, checking it against the velora4-contrib program on
// a seven-line site. initTestCase writes kis.inp into a temporary folder, runs the program's rech
// and vip steps there, and keeps the input check's result. Each test hands that result's plan and
// hashes to a fresh NoiseMapPanel. Edits through VariantTableModel make the panel re-sum the
// stored contributions and show a new grid file, which is compared with what the program writes
// for the same change given as CSV. InputHashes decide whether the stores belong to the current
// text, and waitMap must follow every change before the map is read.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so a missing output fails a comparison
    // with a nonempty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// velora4-contrib with `arguments` in `folder`; its exit code.
int contrib(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VELORA4_CONTRIB_PROGRAM), arguments);
    // A timeout after 120 seconds and a crash both give -1, so any caller expecting 0 fails on
    // either.
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The store at `path` again with every energy ten times as large (10 dB
// louder everywhere), its header as it was.
void rewriteTenTimesLouder(const QString &path)
{
    const std::string bytes = QFile::encodeName(path).toStdString();
    // All records are read before a writer is opened on the same path.
    velora::ContributionStoreReader reader(bytes);
    std::vector<velora::ReceiverRecord> records;
    velora::ReceiverRecord record;
    while (reader.next(record))
        records.push_back(record);
    // The header is kept, so the store still claims the same input; ten times the energy is
    // 10·log10(10) = 10 dB louder.
    velora::ContributionStoreWriter writer(bytes, reader.header());
    for (velora::ReceiverRecord &louder : records) {
        for (double &energy : louder.totals)
            energy *= 10.0;
        for (double &energy : louder.energies)
            energy *= 10.0;
        writer.append(louder.totals.data(), louder.energies.data());
    }
    writer.commit();
}

// The run's level in the readout under the pointer ("...: a számításban 52,3 dB").
std::optional<double> runLevelIn(const QString &readout)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("a számításban ([0-9]+,[0-9]) dB")).match(readout);
    if (!match.hasMatch())
        return std::nullopt;
    return QLocale(QLocale::Hungarian).toDouble(match.captured(1));
}

int rowOf(const VariantTable &table, const char *id)
{
    // -1 when no row has that source id.
    for (std::size_t i = 0; i < table.rows().size(); ++i)
        if (table.rows()[i].source.id == id)
            return int(i);
    return -1;
}

}  // namespace

class TestVariantMap : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_input;
    // The check result of the clean site text, holding its plan and the hashes the stores are
    // matched against.
    InputCheckResult m_reading;

    // A map panel showing the run's results of the site, its variants usable.
    std::unique_ptr<NoiseMapPanel> openPanel(ScriptedDialogs &dialogs, bool draftShown = false)
    {
        auto panel = std::make_unique<NoiseMapPanel>(&dialogs);
        panel->resize(900, 600);
        // The panel is told which input and which hashes its stores belong to; with other hashes
        // the variants are not usable.
        panel->setVariantContext(m_input, InputHashes{m_reading.vipHash, m_reading.gridHash});
        NoiseMapSource source;
        source.gridPath = m_folder.filePath("kis.dat");
        source.observationPath = m_folder.filePath("kis.vdat");
        source.plan = m_reading.plan;
        source.title = QStringLiteral("Zajtérkép: kis");
        // draft only sets how the run's own map is labelled; see the draft test below.
        source.draft = draftShown;
        panel->showMap(source);
        return panel;
    }

    static bool waitMap(NoiseMapPanel &panel)
    {
        // The first wait needs both the map and the re-sum to be idle; a re-sum that has just
        // ended can start loading its grid, so loading is waited out again.
        return QTest::qWaitFor([&] { return !panel.loading() && !panel.variants()->resumming(); }, 20000) &&
               QTest::qWaitFor([&] { return !panel.loading(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_input = m_folder.filePath("kis.inp");
        QVERIFY(writeBytes(m_input, site));
        // rech and then vip must both exit with 0 before the input is checked.
        QCOMPARE(contrib(m_folder.path(), {"kis.inp", "rech"}), 0);
        QCOMPARE(contrib(m_folder.path(), {"kis.inp", "vip"}), 0);
        m_reading = checkInput(site, m_input);
        // Variants need a clean check, a nonzero grid hash and a plan.
        QVERIFY(m_reading.clean && m_reading.gridHash && m_reading.plan);
    }

    void a_change_repaints_the_map_with_the_programs_bytes()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs);
        QVERIFY(waitMap(*panel));
        VariantPanel *variants = panel->variants();
        QCOMPARE(variants->standing(), VariantPanel::Standing::usable);
        // The table holds one row for each of P1, P2 and L1.
        QCOMPARE(int(variants->table().rows().size()), 3);
        QCOMPARE(panel->shownSource().gridPath, m_folder.filePath("kis.dat"));

        // The road loses 6 dB, the second fan stops: the map follows.
        VariantTableModel *model = variants->model();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(model->setData(model->index(rowOf(variants->table(), "L1"), VariantTableModel::change), -6.0,
                               Qt::EditRole));
        // Unchecking the on column stops P2, which is the same as a running ratio of 0.
        QVERIFY(model->setData(model->index(rowOf(variants->table(), "P2"), VariantTableModel::on),
                               Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(waitMap(*panel));
        qInfo("re-summed and drawn in %lld ms", qlonglong(clock.elapsed()));
        // A variant is shown from a grid file of its own, never by overwriting kis.dat.
        QVERIFY(panel->shownSource().gridPath != m_folder.filePath("kis.dat"));
        QVERIFY(panel->view()->picture());
        QVERIFY(panel->view()->picture()->content().title.contains(QStringLiteral("változat")));

        // The same variant through the program's CSV gives the same bytes.
        QCOMPARE(variants->saveVariant(m_folder.filePath("halk.csv")), QString());
        // Given halk.csv, the program writes kis-halk.dat and kis-halk.vdat, which the panel's
        // files must equal byte for byte.
        QCOMPARE(contrib(m_folder.path(), {"kis.inp", "--valtozat", "halk.csv"}), 0);
        const QByteArray programs = readBytes(m_folder.filePath("kis-halk.dat"));
        QVERIFY(!programs.isEmpty());
        QCOMPARE(readBytes(panel->shownSource().gridPath), programs);
        QCOMPARE(readBytes(panel->shownSource().observationPath), readBytes(m_folder.filePath("kis-halk.vdat")));
        // This proves the variant really changed the map.
        QVERIFY(readBytes(m_folder.filePath("kis.dat")) != programs);

        // The share at the first house sums to all of its level.
        double total = 0.0;
        for (int row = 0; row < model->rowCount(); ++row)
            total += QLocale(QLocale::Hungarian).toDouble(model->index(row, VariantTableModel::share).data().toString());
        QVERIFY2(std::abs(total - 100.0) < 0.2, qPrintable(QString::number(total)));
        // After a change, the point readout speaks of the variant.
        QVERIFY(panel->findChild<QLabel *>("lbValtozatPont")->text().contains(QStringLiteral("a változatban")));

        // Back to the sources as entered: the run's own map again.
        variants->resetVariant();
        QVERIFY(waitMap(*panel));
        // Resetting goes back to the run's own kis.dat.
        QCOMPARE(panel->shownSource().gridPath, m_folder.filePath("kis.dat"));

        // The saved variant comes back as it was.
        QCOMPARE(variants->loadVariant(m_folder.filePath("halk.csv")), QString());
        const VariantRow &road = variants->table().rows()[std::size_t(rowOf(variants->table(), "L1"))];
        QCOMPARE(road.levelChange_db, -6.0);
        QVERIFY(!variants->table().rows()[std::size_t(rowOf(variants->table(), "P2"))].on);
        QVERIFY(waitMap(*panel));
        // Loading the saved CSV re-sums to the same bytes as the edits made by hand.
        QCOMPARE(readBytes(panel->shownSource().gridPath), programs);
    }

    // Variants are re-summed from the exact run's shares: one made while a
    // draft was on the map is not called a draft.
    void a_variant_made_over_a_draft_is_not_called_one()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs, true);
        QVERIFY(waitMap(*panel));
        // With draft set, the run's map title carries VÁZLAT.
        QVERIFY(panel->view()->picture()->content().title.contains(QStringLiteral("VÁZLAT")));
        VariantTableModel *model = panel->variants()->model();
        QVERIFY(model->setData(model->index(rowOf(panel->variants()->table(), "L1"), VariantTableModel::change),
                               -6.0, Qt::EditRole));
        QVERIFY(waitMap(*panel));
        QVERIFY(panel->shownSource().gridPath != m_folder.filePath("kis.dat"));
        const NoiseMapContent &shown = panel->view()->picture()->content();
        QVERIFY(shown.title.contains(QStringLiteral("változat")));
        QVERIFY2(!shown.title.contains(QStringLiteral("VÁZLAT")), qPrintable(shown.title));
        // The variant's content clears draft, because it is re-summed from the exact run's stores.
        QVERIFY(!shown.draft);
    }

    void a_faulty_variant_file_is_refused_and_changes_nothing()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs);
        QVERIFY(waitMap(*panel));
        VariantPanel *variants = panel->variants();
        // An unknown source, a ratio of 150 and a header without the expected columns; each
        // refusal must contain the given text.
        const struct {
            const char *name;
            QByteArray text;
            const char *says;
        } cases[] = {
            {"ismeretlen.csv", "forras;valtozas_db;mukodesi_arany\r\nNINCS;-3;\r\n", "NINCS"},
            {"arany.csv", "forras;valtozas_db;mukodesi_arany\r\nP1;;150\r\n", "150"},
            {"fejlec.csv", "forras;nappal\r\nP1;3\r\n", "fejléc"},
        };
        for (const auto &entry : cases) {
            const QString path = m_folder.filePath(QLatin1String(entry.name));
            QVERIFY(writeBytes(path, entry.text));
            const QString refused = variants->loadVariant(path);
            QVERIFY2(refused.contains(QString::fromUtf8(entry.says)), qPrintable(refused));
            // The same message is shown as an error dialog.
            QCOMPARE(dialogs.lastText("error"), refused);
            // A refused file leaves no row changed.
            QVERIFY(!variants->table().changed());
        }
        QVERIFY(!variants->active());
    }

    void a_period_table_shows_the_programs_day_evening_night_map()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs);
        QVERIFY(waitMap(*panel));
        const QString periods = m_folder.filePath("idoszakok.csv");
        // For each source, one value per period: P2 as a running ratio, L1 as dB changes.
        QVERIFY(writeBytes(periods, "forras;nappal;este;ejjel\r\nP2;100;50;0\r\nL1;0dB;-2dB;-6dB\r\n"));
        QCOMPARE(panel->variants()->loadPeriods(periods), QString());
        QCOMPARE(panel->variants()->view(), VariantView::dayEveningNight);
        QVERIFY(waitMap(*panel));
        QVERIFY(panel->view()->picture()->content().title.contains(QStringLiteral("Lden")));
        // The program's --idoszakok run writes kis-Lden.dat, which must equal the panel's grid.
        QCOMPARE(contrib(m_folder.path(), {"kis.inp", "--idoszakok", "idoszakok.csv"}), 0);
        QCOMPARE(readBytes(panel->shownSource().gridPath), readBytes(m_folder.filePath("kis-Lden.dat")));

        // Switching to the night view must match the program's kis-ejjel.dat.
        panel->variants()->setView(VariantView::night);
        QVERIFY(waitMap(*panel));
        QCOMPARE(readBytes(panel->shownSource().gridPath), readBytes(m_folder.filePath("kis-ejjel.dat")));
    }

    void a_store_of_an_earlier_input_is_never_used()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs);
        QVERIFY(waitMap(*panel));
        VariantPanel *variants = panel->variants();
        VariantTableModel *model = variants->model();
        QVERIFY(model->setData(model->index(0, VariantTableModel::change), -3.0, Qt::EditRole));
        QVERIFY(waitMap(*panel));
        QVERIFY(panel->shownSource().gridPath != m_folder.filePath("kis.dat"));

        // The text now gives P1 another level: the stores are of the old one.
        QByteArray edited = site;
        // Changing P1's level from 80 to 83 changes the grid hash, so the stores no longer belong
        // to the text.
        edited.replace("ZPOF P1 0 0 1 80", "ZPOF P1 0 0 1 83");
        const InputCheckResult reading = checkInput(edited, m_input);
        QVERIFY(reading.clean && reading.gridHash != m_reading.gridHash);
        // Hashes that differ from the stores' make the panel stale: the variant is dropped, the
        // table is hidden and the run's map comes back.
        panel->setVariantContext(m_input, InputHashes{reading.vipHash, reading.gridHash});
        QCOMPARE(variants->standing(), VariantPanel::Standing::stale);
        QVERIFY(!variants->active());
        QVERIFY(panel->findChild<QLabel *>("lbValtozatAllapot")->text().contains(QStringLiteral("korábbi bemenet")));
        // Either test is enough, since the table may be hidden by itself or only through a hidden
        // parent.
        QVERIFY(panel->findChild<QWidget *>("tvValtozatok")->isHidden() ||
                !panel->findChild<QWidget *>("tvValtozatok")->isVisibleTo(variants));
        QVERIFY(waitMap(*panel));
        QCOMPARE(panel->shownSource().gridPath, m_folder.filePath("kis.dat"));

        // Back to the text the stores were made from: usable again.
        panel->setVariantContext(m_input, InputHashes{m_reading.vipHash, m_reading.gridHash});
        // The stores' own hashes make the variants usable again.
        QCOMPARE(variants->standing(), VariantPanel::Standing::usable);
    }

    // The readout under the pointer answers from memory: the grid's store is
    // read once, off the window's thread, and again only when it changes.
    void the_pointer_readout_answers_from_memory()
    {
        ScriptedDialogs dialogs;
        auto panel = openPanel(dialogs);
        QVERIFY(waitMap(*panel));
        VariantPanel *variants = panel->variants();
        auto *place = panel->findChild<QComboBox *>("cbReszesedesHelye");
        // The first place item carries -1, and the readout below is read with it chosen.
        QCOMPARE(place->itemData(0).toInt(), -1);
        place->setCurrentIndex(0);
        const GridRaster raster = panel->view()->picture()->content().raster;
        auto *readout = panel->findChild<QLabel *>("lbValtozatPont");
        variants->pointerAt(raster.position(1, 1), &raster);
        // The readout is filled asynchronously, so the test polls for a run level.
        QTRY_VERIFY_WITH_TIMEOUT(runLevelIn(readout->text()), 20000);
        const double first_db = *runLevelIn(readout->text());

        // The store gone from the disk, the pointer still has its answer.
        const QString store = m_folder.filePath("kis.contrib");
        const QString away = m_folder.filePath("kis.contrib.el");
        // With the store moved away, a reading at another cell can come only from memory.
        QVERIFY(QFile::rename(store, away));
        variants->pointerAt(raster.position(2, 1), &raster);
        const QString moved = readout->text();
        // The store is put back before the checks, so a failing check does not leave it renamed.
        QFile::rename(away, store);
        QVERIFY2(runLevelIn(moved), qPrintable(moved));
        // The readout names the new cell's x position with no decimals, in the Hungarian format.
        QVERIFY2(moved.contains(QLocale(QLocale::Hungarian).toString(raster.position(2, 1).x(), 'f', 0)),
                 qPrintable(moved));

        // A store written again is read again.
        const QByteArray kept = readBytes(store);
        rewriteTenTimesLouder(store);
        QFile rewritten(store);
        QVERIFY(rewritten.open(QIODevice::ReadWrite));
        // The modification time is set five seconds ahead, so the rewrite shows as a change even
        // when it falls within the file system's time resolution of the first write.
        QVERIFY(rewritten.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        rewritten.close();
        panel->setVariantContext(m_input, InputHashes{m_reading.vipHash, m_reading.gridHash});
        variants->pointerAt(raster.position(1, 1), &raster);
        // Each level is shown to one decimal, so the 0.11 tolerance covers two roundings around
        // the expected +10 dB.
        QTRY_VERIFY_WITH_TIMEOUT(runLevelIn(readout->text()) && std::abs(*runLevelIn(readout->text()) - first_db - 10.0) < 0.11,
                                 20000);
        // The original bytes go back, so tests run later see the run's own store.
        QVERIFY(writeBytes(store, kept));
    }

    void applying_writes_only_the_changed_numbers_as_one_undo_step()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(m_input));
        NoiseMapPanel *panel = window.calculationPage()->mapPanel();
        VariantPanel *variants = panel->variants();
        // The window reads the input and stores itself, so the test waits until the variants are
        // usable.
        QVERIFY(QTest::qWaitFor([&] { return variants->standing() == VariantPanel::Standing::usable; }, 20000));
        InputEditor *editor = window.inputPage()->editor();
        const QString entered = editor->toPlainText();

        VariantTableModel *model = variants->model();
        const VariantTable &table = variants->table();
        QVERIFY(model->setData(model->index(rowOf(table, "P1"), VariantTableModel::change), -3.5, Qt::EditRole));
        QVERIFY(model->setData(model->index(rowOf(table, "P2"), VariantTableModel::on), Qt::Unchecked,
                               Qt::CheckStateRole));
        QVERIFY(model->setData(model->index(rowOf(table, "L1"), VariantTableModel::ratio), 40.0, Qt::EditRole));
        auto *apply = panel->findChild<QPushButton *>("sbAlkalmaz");
        QVERIFY(apply && apply->isEnabled());
        apply->click();

        QString expected = entered;
        // 80 − 3.5 = 76.5 is written with a decimal comma; the editor's lines end in \n even
        // though the file's end in \r\n.
        expected.replace(QStringLiteral("ZPOF P1 0 0 1 80\n"), QStringLiteral("ZPOF P1 0 0 1 76,5\n"));
        // Switching P2 off writes 0 in place of its 50 ratio, and L1's 100 becomes 40.
        expected.replace(QStringLiteral("ZPOF P2 60 10 2 85 50"), QStringLiteral("ZPOF P2 60 10 2 85 0"));
        expected.replace(QStringLiteral("0,5 75 0 100"), QStringLiteral("0,5 75 0 40"));
        QVERIFY(expected != entered);
        QCOMPARE(editor->toPlainText(), expected);
        QVERIFY(dialogs.kinds().contains(QStringLiteral("info")));

        // The text is another input now: the shares kept are of the old one.
        QVERIFY(QTest::qWaitFor([&] { return variants->standing() == VariantPanel::Standing::stale; }, 20000));

        editor->undo();
        // A single undo restores the whole text, which shows the edits went in as one undo step.
        QCOMPARE(editor->toPlainText(), entered);
        // The undo brought back the text as opened, so the changed flag set by the edits is
        // cleared by hand.
        window.project().sc_changed = false;
    }
};

QTEST_MAIN(TestVariantMap)
#include "tst_variant_map.moc"
