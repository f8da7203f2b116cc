/*
 * Keeps two sources: `m_base`, the run's results last asked for, and `m_requested`, what is shown
 * or being read (the run's map, its draft or a re-summed variant). `showMap`, `showResummed` and
 * the variant panel's requests all end in `load`, which runs `loadNoiseMap` on a worker thread
 * through the watcher. Serial numbers let only the newest request reach the view: `loadFinished`
 * either starts that newer request or shows the result, with a status line saying whether a
 * variant, a draft or a map without site elements is shown. `clear` and `showAbsent` raise the
 * serial, so a reading still running is dropped when it ends. The layer menu, the pointer readout
 * and the export all work from the view's current picture and layers.
 */
#include "ui/noise_map_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "common/result_names.hpp"
#include "core/map_level.h"
#include "core/project_paths.h"
#include "ui/dialogs.h"
#include "ui/noise_map_view.h"
#include "ui/notice_style.h"
#include "ui/variant_panel.h"

namespace {

// One decimal in the Hungarian locale, so a decimal comma: 12.34 gives "12,3".
QString metres(double value)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', 1);
}

QString decibels(double value)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', 1);
}

// Shown when the loaded picture has no site plan.
QString unknownSiteText()
{
    return QStringLiteral("A helyszín elemei nem láthatók: nem tudható, melyik bemenetből "
                          "készültek ezek az eredmények. Futtassa újra a számítást!");
}

// A variant must never pass for the run's results.
QString variantShownText(const QString &label)
{
    return QStringLiteral("A térkép a(z) %1 újraszámolt szintjeit mutatja, nem a számítás eredményét; "
                          "az „Eredeti” gomb visszaállítja.")
        .arg(label);
}

// A draft must never pass for the calculation's results.
QString draftShownText(const QString &gridPath)
{
    return QStringLiteral("VÁZLAT – a térkép a(z) %1 közelítő eredményét mutatja, nem a pontos "
                          "számításét.")
        .arg(QFileInfo(gridPath).fileName());
}

QString exportedText(const QString &path)
{
    return QStringLiteral("A zajtérkép elkészült: %1").arg(QDir::toNativeSeparators(path));
}

// One switch of the layer menu: its text, its name, and the flag it sets.
struct LayerSwitch {
    // Also the QAction's object name, by which `layerToggled` finds the action again, so each name
    // must be unique.
    const char *name;
    const char *text;
    // Each entry of the table below sets exactly one of these two pointers to members.
    bool MapLayers::*map = nullptr;
    bool PlanLayers::*plan = nullptr;
};

// The menu lists the switches in this order.
const LayerSwitch layerSwitches[] = {
    {"actRetegSavok", "Zajszint-sávok", &MapLayers::bands, nullptr},
    {"actRetegSzintvonalak", "Szintvonalak", &MapLayers::contours, nullptr},
    {"actRetegVizsgalatiPontok", "Vizsgálati pontok szintje", &MapLayers::receiverLevels, nullptr},
    {"actRetegEpuletek", "Épületek", nullptr, &PlanLayers::buildings},
    {"actRetegFalak", "Falak, zajárnyékoló falak", nullptr, &PlanLayers::walls},
    {"actRetegReflektorok", "Reflektorok", nullptr, &PlanLayers::reflectors},
    {"actRetegNovenyzet", "Növényzet", nullptr, &PlanLayers::vegetation},
    {"actRetegForrasok", "Zajforrások", nullptr, &PlanLayers::sources},
    {"actRetegFeliratok", "Azonosítók", nullptr, &PlanLayers::labels},
    {"actRetegDomborzat", "Domborzat", nullptr, &PlanLayers::terrain},
    {"actRetegReceptorhalo", "Receptorháló", nullptr, &PlanLayers::grid},
};

bool &flagOf(MapLayers &layers, const LayerSwitch &layer)
{
    // A reference into `layers`, so assigning through it changes that flag: the map flag when the
    // switch has one, otherwise the flag in the nested plan layers.
    return layer.map ? layers.*layer.map : layers.plan.*layer.plan;
}

}  // namespace

// Export and the draft choice start disabled; `loadFinished` and `setDraftAvailable` turn them on.
NoiseMapPanel::NoiseMapPanel(UserDialogs *dialogs, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ZajterkepPanel"));
    m_view = new NoiseMapView(this);
    m_variants = new VariantPanel(dialogs, this);
    auto *fit = new QPushButton(QStringLiteral("Teljes nézet"), this);
    fit->setObjectName(QStringLiteral("sbTerkepTeljesNezet"));
    m_export = new QPushButton(QStringLiteral("Exportálás..."), this);
    m_export->setObjectName(QStringLiteral("sbTerkepExport"));
    m_export->setEnabled(false);
    m_draftChoice = new QCheckBox(QStringLiteral("Vázlat (velora4-draft)"), this);
    m_draftChoice->setObjectName(QStringLiteral("cbVazlat"));
    m_draftChoice->setEnabled(false);
    m_pointer = new QLabel(this);
    m_pointer->setObjectName(QStringLiteral("lbTerkepKurzor"));
    // Needs `m_view` to exist already, because the menu's checkmarks are read from the view's
    // layers.
    m_layersButton = buildLayerMenu();

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(fit);
    bar->addWidget(m_layersButton);
    bar->addWidget(m_export);
    bar->addWidget(m_draftChoice);
    bar->addStretch(1);
    bar->addWidget(m_pointer);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbTerkepAllapot"));
    m_status->setWordWrap(true);
    m_status->setMargin(4);
    m_status->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_status);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("spTerkepValtozatok"));
    split->addWidget(m_view);
    split->addWidget(m_variants);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);
    // The variant panel gets the width it asks for and the map the rest: 1000 px in all and 300
    // wanted gives 700 and 300. If the splitter is not wider than the request, nothing changes.
    connect(m_variants, &VariantPanel::widthWanted, split, [split](int width_px) {
        const int total = split->width();
        if (total > width_px)
            split->setSizes({total - width_px, width_px});
    });

    // `finished` arrives on the GUI thread, where `loadFinished` may touch the widgets.
    m_watcher = new QFutureWatcher<NoiseMapLoad>(this);
    connect(m_watcher, &QFutureWatcher<NoiseMapLoad>::finished, this, &NoiseMapPanel::loadFinished);
    connect(fit, &QPushButton::clicked, m_view, &NoiseMapView::fitToMap);
    connect(m_export, &QPushButton::clicked, this, &NoiseMapPanel::exportWithDialog);
    // The toggle loads nothing itself; the owner reacts to `gridResultsChosen` and calls `showMap`
    // with the chosen results.
    connect(m_draftChoice, &QCheckBox::toggled, this, [this](bool draft) {
        m_results = draft ? GridResults::draft : GridResults::exact;
        emit gridResultsChosen();
    });
    connect(m_view, &NoiseMapView::pointerMoved, this, &NoiseMapPanel::showPointer);
    connect(m_variants, &VariantPanel::resummed, this, &NoiseMapPanel::showResummed);
    // Shows the run's own map again, if one was ever asked for; `load` skips the reading when that
    // source is already shown.
    connect(m_variants, &VariantPanel::runMapWanted, this, [this] {
        if (!m_base.gridPath.isEmpty())
            load(m_base);
    });
    connect(m_variants, &VariantPanel::applyRequested, this, &NoiseMapPanel::applyRequested);
}

NoiseMapPanel::~NoiseMapPanel()
{
    // A reading still running finishes before its watcher goes.
    m_watcher->waitForFinished();
}

QToolButton *NoiseMapPanel::buildLayerMenu()
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("sbTerkepRetegek"));
    button->setText(QStringLiteral("Rétegek"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    // The checkmarks start as the view's current layers, so menu and view agree before any toggle.
    MapLayers shown = m_view->layers();
    for (const LayerSwitch &layer : layerSwitches) {
        QAction *action = menu->addAction(QString::fromUtf8(layer.text));
        action->setObjectName(QLatin1String(layer.name));
        action->setCheckable(true);
        action->setChecked(flagOf(shown, layer));
        connect(action, &QAction::toggled, this, &NoiseMapPanel::layerToggled);
    }
    button->setMenu(menu);
    return button;
}

void NoiseMapPanel::layerToggled()
{
    // Rebuilt from every action's state, not only the toggled one. Starting from the view's layers
    // keeps any field that no switch covers.
    MapLayers layers = m_view->layers();
    for (const LayerSwitch &layer : layerSwitches) {
        const auto *action = m_layersButton->menu()->findChild<QAction *>(QLatin1String(layer.name));
        flagOf(layers, layer) = action->isChecked();
    }
    m_view->setLayers(layers);
}

void NoiseMapPanel::setVariantContext(const QString &inputPath, const std::optional<InputHashes> &current)
{
    m_variants->setContext(inputPath, current);
}

void NoiseMapPanel::setDraftAvailable(bool available, const QString &howToMake)
{
    m_draftChoice->setEnabled(available);
    m_draftChoice->setToolTip(available ? QString() : howToMake);
    if (!available && m_results == GridResults::draft) {
        // The draft went away: the map is the exact run's again.
        {
            // Blocks the checkbox's toggled handler, so `gridResultsChosen` is emitted only once,
            // just below.
            const QSignalBlocker quiet(m_draftChoice);
            m_draftChoice->setChecked(false);
        }
        m_results = GridResults::exact;
        emit gridResultsChosen();
    }
}

void NoiseMapPanel::showMap(const NoiseMapSource &wanted)
{
    NoiseMapSource source = wanted;
    // The files' modification times are stamped in before the comparison, so a grid rewritten at
    // the same path can count as new results.
    source.gridWritten = QFileInfo(source.gridPath).lastModified();
    source.observationsWritten = source.observationPath.isEmpty()
                                     ? QDateTime()
                                     : QFileInfo(source.observationPath).lastModified();
    const bool newResults = !(source == m_base);
    m_base = source;
    // While a variant is shown, the new results only update `m_base`; the variant panel hears of
    // them only when they differ.
    if (m_variants->active()) {
        if (newResults)
            m_variants->runResultsShown();
        return;
    }
    load(source);
}

void NoiseMapPanel::showResummed(const VariantResumResult &result, const QString &label)
{
    // Keeps the run's other fields; the title gets the label appended, e.g. "<title> – éjjel".
    NoiseMapSource source = m_base;
    source.gridPath = result.gridPath;
    source.extentsPath.clear();  // the re-sum's own, beside its .dat
    source.observationPath = result.observationPath;
    source.title = m_base.title + QStringLiteral(" – ") + label;
    // Re-summed from the exact run's shares, whichever map was shown.
    source.draft = false;
    m_variantLabel = label;
    load(source);
}

void NoiseMapPanel::load(const NoiseMapSource &wanted)
{
    NoiseMapSource source = wanted;
    source.gridWritten = QFileInfo(source.gridPath).lastModified();
    source.observationsWritten = source.observationPath.isEmpty()
                                     ? QDateTime()
                                     : QFileInfo(source.observationPath).lastModified();
    // A repeated request is skipped only while a map is shown, being read or has failed; after
    // `clear` the same source is read again.
    const bool shownOrComing = m_view->picture() || loading() || !m_loadError.isEmpty();
    if (shownOrComing && source == m_requested)
        return;
    m_requested = source;
    // `m_latestSerial` goes up before any reading takes it, so a running reading's serial is never
    // 0.
    ++m_latestSerial;
    // E.g. reading 3 runs and two requests arrive: the serial reaches 5 and only the last source
    // is kept, so when 3 ends `loadFinished` reads that one source once as 5.
    if (loading())
        return;  // read when the running reading ends
    m_loadingSerial = m_latestSerial;
    m_watcher->setFuture(QtConcurrent::run(loadNoiseMap, source));
}

void NoiseMapPanel::loadFinished()
{
    const quint64 finished = m_loadingSerial;
    // Reset first, so `loading()` is false for the rest of this method and for the owner's
    // `mapLoaded` handlers.
    m_loadingSerial = 0;
    if (finished != m_latestSerial) {
        // A newer request came while this one was read: it wins, unless it
        // was to show nothing.
        if (m_requested.gridPath.isEmpty())
            return;
        m_loadingSerial = m_latestSerial;
        m_watcher->setFuture(QtConcurrent::run(loadNoiseMap, m_requested));
        return;
    }
    const NoiseMapLoad load = m_watcher->result();
    m_loadError = load.error;
    // A variant is told apart from the run's map only by its grid path.
    const bool variantShown = m_requested.gridPath != m_base.gridPath;
    if (load.ok()) {
        m_view->setPicture(load.picture);
        // Variant: plain notice. Draft: warning, plus the unknown-site text when there is no plan.
        // Exact with a plan: no status. Exact without one: the unknown-site warning.
        if (variantShown)
            showStatus(variantShownText(m_variantLabel), false);
        else if (m_requested.draft && load.picture->content().plan)
            showStatus(draftShownText(m_requested.gridPath), true);
        else if (m_requested.draft)
            showStatus(draftShownText(m_requested.gridPath) + QLatin1Char(' ') + unknownSiteText(),
                       true);
        else if (load.picture->content().plan)
            m_status->hide();
        else
            showStatus(unknownSiteText(), true);
    } else {
        m_view->clearPicture();
        showStatus(load.error, true);
    }
    m_export->setEnabled(load.ok());
    // Told the grid path whether or not the reading succeeded.
    m_variants->mapShown(m_requested.gridPath);
    // A draft shows no observation points: the variant's places stay those
    // of the exact run's map.
    if (load.ok() && m_requested.gridPath == m_base.gridPath && !m_requested.draft)
        m_variants->setObservationPoints(load.picture->content().receivers);
    // Updates the readout for the new picture without waiting for the mouse to move.
    showPointer();
    emit mapLoaded();
}

// Resets the draft choice silently: unlike `setDraftAvailable`, it emits no `gridResultsChosen`.
void NoiseMapPanel::clear()
{
    {
        const QSignalBlocker quiet(m_draftChoice);
        m_draftChoice->setChecked(false);
    }
    m_results = GridResults::exact;
    m_base = {};
    m_variants->clear();
    m_requested = {};
    ++m_latestSerial;
    m_loadError.clear();
    m_view->clearPicture();
    m_status->hide();
    m_export->setEnabled(false);
    // The next export offers the new picture's title and path again, not the previous project's.
    m_exportedBefore = false;
    m_pointer->clear();
}

// Unlike `clear`, keeps the draft choice, the variants and the last export's choices; `why` stays
// on screen as a warning.
void NoiseMapPanel::showAbsent(const QString &why)
{
    m_base = {};
    m_requested = {};
    ++m_latestSerial;
    m_loadError.clear();
    m_view->clearPicture();
    m_export->setEnabled(false);
    m_pointer->clear();
    showStatus(why, true);
}

void NoiseMapPanel::showPointer()
{
    const std::optional<QPointF> at = m_view->pointer_m();
    const NoiseMapPicture *picture = m_view->picture();
    // The variant panel is told even when nothing is under the pointer, so it can clear its own
    // readout.
    m_variants->pointerAt(at, picture ? &picture->content().raster : nullptr);
    if (!at || !picture) {
        m_pointer->clear();
        return;
    }
    QString text = QStringLiteral("EOV  X: %1 m   Y: %2 m").arg(metres(at->x()), metres(at->y()));
    const SitePlan *plan = picture->content().plan.get();
    // After the coordinates come the level, or else "inside a building", or else "no level" when
    // inside the raster's extent; outside it, only the coordinates.
    const std::optional<double> level = levelAt(picture->content().raster, plan, *at);
    if (level)
        text += QStringLiteral("   LAeq: %1 dB").arg(decibels(*level));
    else if (plan && insideBuilding(*plan, *at))
        text += QStringLiteral("   épületen belül");
    else if (picture->content().raster.extent().contains(*at))
        text += QStringLiteral("   nincs szint");
    m_pointer->setText(text);
}

void NoiseMapPanel::exportWithDialog()
{
    const NoiseMapPicture *picture = m_view->picture();
    if (!picture)
        return;
    MapExportRequest offered = m_lastExport;
    // The first export offers a PDF beside the run's grid: ".../run.dat" gives
    // ".../run-zajterkep.pdf", with the variant suffix before "-zajterkep" while a variant is
    // shown. Later exports offer the previous request unchanged.
    if (!m_exportedBefore) {
        offered.title = picture->content().title;
        // A variant's picture is named after the run's results, never
        // after the workbench's own folder it was re-summed into.
        const QFileInfo grid(m_base.gridPath);
        const QString kind =
            m_variants->active() ? suffixText(velora::result_qualifier::workbench_variant) : QString();
        offered.path = grid.dir().filePath(grid.completeBaseName() + kind + QStringLiteral("-zajterkep.pdf"));
        offered.pdf = true;
    }
    MapExportDialog dialog(offered, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    exportMap(dialog.request());
}

QString NoiseMapPanel::exportMap(const MapExportRequest &request)
{
    const NoiseMapPicture *shown = m_view->picture();
    // Returned without a dialog, so a caller without the dialog still gets the reason.
    if (!shown)
        return QStringLiteral("Nincs exportálható zajtérkép.");
    const QFileInfo target(request.path);
    // A picture never takes the place of a file the results or the input
    // are made of.
    QStringList kept = {m_requested.gridPath, m_requested.observationPath, m_base.gridPath,
                        m_base.observationPath};
    if (const SitePlan *plan = shown->content().plan.get())
        kept += plan->files;
    for (const QString &file : kept) {
        // Files that are not there are all alike to QFileInfo.
        if (target.exists() && QFileInfo::exists(file) && target == QFileInfo(file)) {
            const QString refused =
                QStringLiteral("A(z) %1 a számítás része, nem írható felül; adjon meg más fájlnevet!")
                    .arg(QDir::toNativeSeparators(request.path));
            m_dialogs->error(this, refused);
            return refused;
        }
    }
    // Every file of the calculation is refused first; any other existing file needs the user's
    // yes.
    if (target.exists() &&
        !m_dialogs->askYesNo(this, QStringLiteral("A(z) %1 már létezik. Felülírja?")
                                       .arg(QDir::toNativeSeparators(request.path))))
        return QStringLiteral("Nem készült el.");

    // A copy, so a changed title never reaches the picture on screen; an empty or all-blank title
    // keeps the picture's own.
    NoiseMapPicture picture = *shown;
    if (!request.title.trimmed().isEmpty())
        picture.setTitle(request.title.trimmed());
    // The default frame, used when the whole map is wanted or no scale is given.
    MapFrame frame;
    if (request.visiblePartOnly)
        frame.area_m = m_view->visibleArea_m();
    if (request.scaleDenominator)
        frame.scaleDenominator = double(*request.scaleDenominator);
    const QString failure =
        request.pdf ? saveMapPdf(request.path, request.paper, picture, m_view->layers(), frame)
                    : saveMapPng(request.path, request.size_px, request.dotsPerInch, picture,
                                 m_view->layers(), frame);
    // Remembered even when writing fails, so the dialog offers the same choices again.
    m_lastExport = request;
    m_exportedBefore = true;
    if (!failure.isEmpty()) {
        m_dialogs->error(this, failure);
        return failure;
    }
    // While a draft is shown, the success message keeps the draft warning in front.
    if (m_requested.draft)
        showStatus(draftShownText(m_requested.gridPath) + QLatin1Char(' ') +
                       exportedText(request.path),
                   true);
    else
        showStatus(exportedText(request.path), false);
    return {};
}

void NoiseMapPanel::showStatus(const QString &text, bool warns)
{
    // The "warns" property always matches the style chosen here.
    m_status->setStyleSheet(warns ? warningNoticeStyle() : QString());
    m_status->setProperty("warns", warns);
    m_status->setText(text);
    m_status->show();
}
