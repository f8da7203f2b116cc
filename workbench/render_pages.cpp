// Draws every page of the workbench, with a project loaded, into PNG
// pictures, so that the program can be seen where there is no display:
//
//   workbench-pages [--run] [--dxf PLAN.dxf] OUTPUT_DIR [PROJECT.inp]
//
// With --dxf it draws the DXF import dialog on that site plan, its road
// layer chosen as line sources.
// With --run it then presses the grid run on the project and draws the
// calculation page while the engine works and after it has finished, then
// contours the grid in 5 dB steps and draws the noise map's tab with the
// level under the pointer, and exports the map as a PDF
// (zajterkep-export.pdf) as the export button would; the run keeps each
// source's share, so it then lowers the compressor in the variant table and
// draws the re-summed map (workbench-valtozat.png); then edits the example
// without running it again and draws the calculation page, whose results
// now come from an earlier input, and makes a typo and draws the input page
// with the typo's line marked. The children are found
// as the workbench finds them: beside this program, then along PATH.
//
// Run it with QT_QPA_PLATFORM=offscreen. The window is the real one; the
// buttons are clicked as a user would click them. Nothing waits for an
// answer: a question the window asks is printed and answered "no". Exit
// code 1 when a picture cannot be written or a run does not end well.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QSpinBox>
#include <QEventLoop>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "ui/dialogs.h"
#include "ui/dxf_import_dialog.h"
#include "ui/input_editor.h"
#include "ui/input_page.h"
#include "ui/noise_map_panel.h"
#include "ui/noise_map_view.h"
#include "ui/main_window.h"
#include "ui/site_plan_panel.h"
#include "ui/site_plan_view.h"
#include "ui/variant_panel.h"
#include "ui/variant_table_model.h"

namespace {

struct Page {
    const char *button;
    const char *picture;
};

// In the order the navigation strip shows them; "Kilépés" closes instead.
constexpr Page pages[] = {
    {"sbAdatbevitel", "workbench-adatbevitel.png"}, {"sbSzamitas", "workbench-szamitas.png"},
    {"sbFrissites", "workbench-frissitesek.png"},   {"sbNevjegy", "workbench-nevjegy.png"},
    {"sbSugo", "workbench-sugo.png"},
};

void complain(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// No one is there to answer: every question is printed and refused.
class UnattendedDialogs final : public UserDialogs {
public:
    bool askYesNo(QWidget *, const QString &text) override
    {
        say("?", text);
        return false;
    }
    CloseAnswer askCloseSave(QWidget *, const QString &text) override
    {
        say("?", text);
        return CloseAnswer::Discard;
    }
    void warn(QWidget *, const QString &text) override { say("!", text); }
    void error(QWidget *, const QString &text) override { say("!", text); }
    void info(QWidget *, const QString &text) override { say("i", text); }
    QString chooseOpenFile(QWidget *) override { return {}; }
    QString chooseSaveFile(QWidget *) override { return {}; }
    QString chooseDxfFile(QWidget *) override { return {}; }
    QString chooseCsvFile(QWidget *, const QString &, bool) override { return {}; }

private:
    static void say(const char *mark, const QString &text)
    {
        complain(QLatin1String(mark) + QLatin1Char(' ') + text);
    }
};

class PageDrawer {
public:
    PageDrawer(MainWindow &window, const QDir &output) : m_window(window), m_output(output) {}
    const QDir &output() const { return m_output; }

    bool click(const char *name)
    {
        auto *button = m_window.findChild<QAbstractButton *>(QString::fromLatin1(name));
        if (button == nullptr) {
            complain(QStringLiteral("no button ") + QLatin1String(name));
            return false;
        }
        button->click();
        QApplication::processEvents();
        return true;
    }

    bool grab(const char *picture)
    {
        // A field left with the focus would show its text selected, as if
        // it were being edited.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QApplication::processEvents();
        const QString path = m_output.filePath(QString::fromLatin1(picture));
        if (!m_window.grab().save(path)) {
            complain(QStringLiteral("cannot write ") + path);
            return false;
        }
        QTextStream(stdout) << path << '\n';
        return true;
    }

    bool running() const
    {
        const auto *timer = m_window.findChild<QTimer *>(QStringLiteral("Futtimer"));
        return timer != nullptr && timer->isActive();
    }

    // Lets the window work until `done` or the time is up.
    void waitFor(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done() || clock.elapsed() >= timeoutMs)
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    }

    bool endedWell(const char *what)
    {
        const QStringList &history = m_window.commandHistory().lines();
        if (!history.isEmpty() && history.last().endsWith(QLatin1String("OK")))
            return true;
        complain(QLatin1String(what) + QStringLiteral(" did not end well: ") +
                 (history.isEmpty() ? QString() : history.last()));
        return false;
    }

private:
    MainWindow &m_window;
    QDir m_output;
};

// The import dialog as the engineer fills it in: the plan's layers listed,
// the roads chosen as line sources.
bool drawDxfImport(MainWindow &window, UserDialogs &dialogs, const QString &plan, const QDir &output)
{
    DxfImportDialog dialog(dialogs, &window);
    dialog.openFile(plan);
    auto *layers = dialog.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    const QList<QListWidgetItem *> roads = layers->findItems(QStringLiteral("UTAK"), Qt::MatchExactly);
    if (roads.isEmpty()) {
        complain(QStringLiteral("no layer UTAK in ") + plan);
        return false;
    }
    layers->setCurrentItem(roads.first());
    dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
    dialog.show();
    QApplication::processEvents();
    const QString path = output.filePath(QStringLiteral("workbench-dxf-import.png"));
    if (!dialog.grab().save(path)) {
        complain(QStringLiteral("cannot write ") + path);
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// The grid run, caught while the engine works and once it is done, then the
// noise map with the contouring's lines, and its export for a report.
// The variant table after the engineer's first question: the compressor 8 dB
// quieter, the map and the nearest house's level re-summed at once.
bool drawVariant(MainWindow &window, PageDrawer &drawer, NoiseMapPanel &map)
{
    Q_UNUSED(window);
    VariantPanel *variants = map.variants();
    if (variants->standing() != VariantPanel::Standing::usable) {
        complain(QStringLiteral("the variant table is not offered"));
        return false;
    }
    const std::vector<VariantRow> &rows = variants->table().rows();
    const auto compressor = std::find_if(rows.begin(), rows.end(),
                                         [](const VariantRow &row) { return row.source.id == "KOMPR1"; });
    if (compressor == rows.end()) {
        complain(QStringLiteral("no KOMPR1 in the variant table"));
        return false;
    }
    // The share at the house nearest the compressor, the row changed in view.
    if (auto *place = variants->findChild<QComboBox *>(QStringLiteral("cbReszesedesHelye"));
        place && place->findText(QStringLiteral("VP6")) >= 0)
        place->setCurrentIndex(place->findText(QStringLiteral("VP6")));
    VariantTableModel *model = variants->model();
    const QModelIndex change = model->index(int(compressor - rows.begin()), VariantTableModel::change);
    model->setData(change, -8.0, Qt::EditRole);
    variants->tableView()->selectRow(change.row());
    variants->tableView()->scrollTo(change);
    drawer.waitFor([&] { return !variants->resumming() && !map.loading(); }, 60000);
    drawer.waitFor([&] { return !map.loading(); }, 60000);
    return drawer.grab("workbench-valtozat.png");
}

bool drawRun(MainWindow &window, PageDrawer &drawer)
{
    constexpr int hours = 6 * 3600 * 1000;
    if (!drawer.click("sbSzamitas"))
        return false;
    // The run keeps each source's share, so that the map tab offers variants.
    if (auto *keep = window.findChild<QCheckBox *>(QStringLiteral("cbHozzajarulas")))
        keep->setChecked(true);
    // The observation points first, so that the variant shows their levels.
    if (!drawer.click("sbVIP"))
        return false;
    drawer.waitFor([&] { return !drawer.running(); }, hours);
    if (!drawer.endedWell("the observation point run") || !drawer.click("sbFuttat"))
        return false;
    if (!drawer.running()) {
        complain(QStringLiteral("the grid run did not start"));
        return false;
    }
    // Long enough for the output, the moving block and the clock to show.
    QElapsedTimer started;
    started.start();
    drawer.waitFor([&] { return !drawer.running() || started.elapsed() >= 3000; }, hours);
    if (!drawer.grab("workbench-szamitas-fut.png"))
        return false;
    drawer.waitFor([&] { return !drawer.running(); }, hours);
    if (!drawer.endedWell("the grid run") || !drawer.grab("workbench-szamitas-kesz.png"))
        return false;

    // Band edges as a report shows them.
    const std::pair<const char *, int> levels[] = {{"seMindB", 35}, {"seLepkozdB", 5}, {"seMaxdB", 85}};
    for (const auto &[name, value] : levels)
        window.findChild<QSpinBox *>(QLatin1String(name))->setValue(value);
    if (!drawer.click("sbKonturozas"))
        return false;
    drawer.waitFor([&] { return !drawer.running(); }, hours);
    const auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcKimenet"));
    auto *map = window.findChild<NoiseMapPanel *>(QStringLiteral("ZajterkepPanel"));
    if (!drawer.endedWell("the contouring") || tabs == nullptr || map == nullptr ||
        tabs->currentWidget()->objectName() != QLatin1String("tsTERKEP")) {
        complain(QStringLiteral("the noise map was not shown"));
        return false;
    }
    drawer.waitFor([&] { return !map->loading(); }, hours);
    if (!map->view()->picture()) {
        complain(QStringLiteral("the noise map was not read: ") + map->loadError());
        return false;
    }
    // The pointer rests beside the first observation point, as an engineer
    // reading a level off the map would hold it, once the shares it reads
    // are in memory.
    if (VariantPanel *variants = map->variants())
        drawer.waitFor([&] { return !variants->sharesLoading(); }, 60000);
    const auto &receivers = map->view()->picture()->content().receivers;
    if (!receivers.isEmpty()) {
        const QPointF at = map->view()->viewport().toScreen(receivers.first().position_m + QPointF(-25, -25));
        QMouseEvent move(QEvent::MouseMove, at, map->view()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map->view(), &move);
    }
    if (!drawer.grab("workbench-zajterkep.png"))
        return false;

    MapExportRequest report;
    report.path = drawer.output().filePath(QStringLiteral("zajterkep-export.pdf"));
    report.pdf = true;
    report.paper = QPageSize::A4;
    report.visiblePartOnly = false;
    report.title = map->view()->picture()->content().title;
    QFile::remove(report.path);
    if (!map->exportMap(report).isEmpty())
        return false;
    QTextStream(stdout) << report.path << '\n';
    return drawVariant(window, drawer, *map);
}

// The input page's site plan, with a source chosen by putting the caret on
// its line: the source outlined and its calculation radius around it.
bool drawPlan(MainWindow &window, PageDrawer &drawer, const QString &sourceLine)
{
    if (!drawer.click("sbAdatbevitel"))
        return false;
    drawer.waitFor([&] { return !window.inputPage()->checking(); }, 10000);
    InputEditor *editor = window.inputPage()->editor();
    const QTextCursor found = editor->document()->find(sourceLine);
    if (!found.isNull()) {
        QTextCursor caret(found.block());
        editor->setTextCursor(caret);
    }
    window.inputPage()->showPlanTab();
    window.inputPage()->planPanel()->view()->fitToSite();
    const bool drawn = drawer.grab("workbench-helyszinrajz.png");
    window.inputPage()->showEditorTab();
    editor->moveCursor(QTextCursor::Start);
    return drawn;
}

// Replaces the first `from` of the editor's text with `to`, as typing would.
bool typeOver(MainWindow &window, const QString &from, const QString &to)
{
    QTextCursor found = window.inputPage()->editor()->document()->find(from);
    if (found.isNull()) {
        complain(QStringLiteral("not in the example: ") + from);
        return false;
    }
    found.insertText(to);
    return true;
}

// After the run: the example edited without a new run, so the calculation
// page says its results come from an earlier input; then a typo, which the
// input page marks at its line.
bool drawAfterEdits(MainWindow &window, PageDrawer &drawer)
{
    auto checked = [&] { return !window.inputPage()->checking(); };
    if (!typeOver(window, QStringLiteral("ZVOF UT2 545200 262058 545420 262066 0,5 81 "),
                  QStringLiteral("ZVOF UT2 545200 262058 545420 262066 0,5 84 ")))
        return false;
    drawer.waitFor(checked, 10000);
    if (!drawer.click("sbSzamitas"))
        return false;
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcKimenet"));
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsRECH")));
    if (!drawer.grab("workbench-szamitas-korabbi.png"))
        return false;

    if (!typeOver(window, QStringLiteral("ZEPT RAKTAR 9 4"), QStringLiteral("ZEPT RAKTAR 9,x 4")))
        return false;
    drawer.waitFor(checked, 10000);
    if (!drawer.click("sbAdatbevitel"))
        return false;
    const int line = window.inputPage()->editor()->markedErrorLine();
    if (line == 0) {
        complain(QStringLiteral("the typo was not marked"));
        return false;
    }
    window.inputPage()->editor()->goToLine(line);
    return drawer.grab("workbench-adatbevitel-hiba.png");
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool run = arguments.removeAll(QStringLiteral("--run")) > 0;
    QString plan;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--dxf")); at >= 0 && at + 1 < arguments.size()) {
        plan = arguments.takeAt(at + 1);
        arguments.removeAt(at);
    }
    if (arguments.isEmpty() || arguments.size() > 2 || (run && arguments.size() != 2)) {
        complain(QStringLiteral("usage: workbench-pages [--run] [--dxf PLAN.dxf] OUTPUT_DIR [PROJECT.inp]\n"
                                "       (--run needs the project)"));
        return 2;
    }
    const QDir output(arguments.at(0));
    if (!QDir().mkpath(output.path())) {
        complain(QStringLiteral("cannot create ") + output.path());
        return 1;
    }

    UnattendedDialogs dialogs;
    MainWindow window(&dialogs);
    if (arguments.size() == 2 && !window.openProjectFile(arguments.at(1))) return 1;
    window.show();
    PageDrawer drawer(window, output);
    for (const Page &page : pages) {
        if (!drawer.click(page.button) || !drawer.grab(page.picture)) return 1;
    }
    if (arguments.size() == 2 && !drawPlan(window, drawer, QStringLiteral("ZPOF KOMPR1")))
        return 1;
    if (!plan.isEmpty() && !drawDxfImport(window, dialogs, plan, output))
        return 1;
    const bool drawn = !run || (drawRun(window, drawer) && drawAfterEdits(window, drawer));
    // The project was only looked at: leave without the close question.
    window.project().sc_changed = false;
    return drawn ? 0 : 1;
}
