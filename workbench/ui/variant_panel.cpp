/*
 * Shows the per-source variant table beside the noise map and turns its edits into re-sums.
 * setContext compares the contribution stores beside the input with the engine's current hashes
 * and sets a standing (none, waiting, stale, usable) that decides what is shown and enabled. Each
 * edit, view change or new run result raises a serial; at most one re-sum runs on a worker thread
 * into its own numbered temporary folder, a finished re-sum whose serial is no longer the latest
 * is dropped and the newest state is started, and mapShown deletes folders older than the one on
 * the map.
 */
#include "ui/variant_panel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "core/cp1250.h"
#include "core/receiver_shares.h"
#include "diagnostics/vl_error.hpp"
#include "resum/contribution_store.hpp"
#include "resum/source_changes.hpp"
#include "resum/source_factors.hpp"
#include "resum/store_path.hpp"
#include "ui/dialogs.h"
#include "ui/notice_style.h"
#include "ui/variant_table_model.h"

namespace {

// The views of the period box, in its order.
const VariantView periodViews[] = {VariantView::variant, VariantView::day, VariantView::evening,
                                   VariantView::night, VariantView::dayEveningNight};

// Gives both the period box's item text and, lowercased except for Lden, the title of a re-summed
// map.
QString viewText(VariantView view)
{
    switch (view) {
    case VariantView::variant:
        return QStringLiteral("Változat");
    case VariantView::day:
        return QStringLiteral("Nappal");
    case VariantView::evening:
        return QStringLiteral("Este");
    case VariantView::night:
        return QStringLiteral("Éjjel");
    case VariantView::dayEveningNight:
        return QStringLiteral("Lden");
    }
    return {};
}

QString staleText()
{
    return QStringLiteral(
        "A forráshozzájárulások egy korábbi bemenetből készültek, változat nem számolható belőlük. "
        "Ismételje meg a számítást bekapcsolt „Forráshozzájárulások megőrzése” mellett!");
}

QString pointsOnlyText()
{
    return QStringLiteral(
        "A rácsháló számítása hozzájárulások nélkül (vagy egy korábbi bemenetből) készült: a változat "
        "csak a vizsgálati pontokon látszik, a térkép a számítás eredménye.");
}

QString stalePointsText()
{
    return QStringLiteral(
        "A vizsgálati pontok hozzájárulásai egy korábbi bemenetből készültek: a pontok szintje a "
        "változatban nem látszik, amíg a vizsgálati pontok számítását meg nem ismétli.");
}

// Hungarian number format with one decimal, so 54.25 shows as "54,3" (Qt rounds the half up).
QString decibels(double value)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', 1);
}

// levelOfEnergy can give no level, which is shown as "nincs szint" rather than a number.
QString levelText(double energy)
{
    const std::optional<double> level = levelOfEnergy(energy);
    return level ? QStringLiteral("%1 dB").arg(decibels(*level)) : QStringLiteral("nincs szint");
}

// The engine takes file names as the local 8-bit bytes that QFile::encodeName produces, not as
// UTF-16.
std::string enginePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Re-sum folders are named "r<serial>": "r12" gives 12, while any other name, or "r" followed by a
// non-number, gives 0, which callers treat as "not a re-sum folder".
quint64 serialOfFolder(const QString &name)
{
    if (!name.startsWith(QLatin1Char('r')))
        return 0;
    return name.mid(1).toULongLong();
}

}  // namespace

// m_resummer is a shared_ptr because each worker lambda keeps a copy, so the worker's object stays
// alive while it runs. The model keeps a reference to m_table, so m_table must be set up before
// it.
VariantPanel::VariantPanel(UserDialogs *dialogs, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_resummer(std::make_shared<Resummer>())
{
    setObjectName(QStringLiteral("ValtozatPanel"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbValtozatAllapot"));
    m_message->setWordWrap(true);
    m_message->setMargin(4);
    m_message->hide();

    m_body = new QWidget(this);
    m_model = new VariantTableModel(m_table, this);
    m_view_ = new QTableView(m_body);
    m_view_->setObjectName(QStringLiteral("tvValtozatok"));
    m_view_->setModel(m_model);
    m_view_->setItemDelegate(new VariantEditDelegate(m_view_));
    m_view_->verticalHeader()->hide();
    m_view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    m_sharePlace = new QComboBox(m_body);
    m_sharePlace->setObjectName(QStringLiteral("cbReszesedesHelye"));
    m_pointLevel = new QLabel(m_body);
    m_pointLevel->setObjectName(QStringLiteral("lbValtozatPont"));
    m_pointLevel->setWordWrap(true);

    m_reset = new QPushButton(QStringLiteral("Eredeti"), m_body);
    m_reset->setObjectName(QStringLiteral("sbValtozatEredeti"));
    m_reset->setToolTip(QStringLiteral("Minden forrás a bemenet szerint"));
    m_load = new QPushButton(QStringLiteral("Betöltés..."), m_body);
    m_load->setObjectName(QStringLiteral("sbValtozatBetolt"));
    m_save = new QPushButton(QStringLiteral("Mentés..."), m_body);
    m_save->setObjectName(QStringLiteral("sbValtozatMent"));
    m_apply = new QPushButton(QStringLiteral("Alkalmaz a bemenetre"), m_body);
    m_apply->setObjectName(QStringLiteral("sbAlkalmaz"));
    m_apply->setToolTip(QStringLiteral(
        "A megváltoztatott szinteket és arányokat beírja a bemenetbe; a következő számítás igazolja őket."));
    m_loadPeriods = new QPushButton(QStringLiteral("Időszakok..."), m_body);
    m_loadPeriods->setObjectName(QStringLiteral("sbIdoszakBetolt"));
    m_loadPeriods->setToolTip(QStringLiteral(
        "Időszak-táblázat (forras;nappal;este;ejjel) betöltése a nappali, esti, éjjeli és Lden térképhez"));
    m_periodView = new QComboBox(m_body);
    m_periodView->setObjectName(QStringLiteral("cbTerkepIdoszak"));
    for (const VariantView view : periodViews)
        m_periodView->addItem(viewText(view));
    m_periodView->setEnabled(false);

    auto *place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("Részesedés:"), m_body));
    place->addWidget(m_sharePlace, 1);
    auto *files = new QHBoxLayout;
    files->addWidget(m_reset);
    files->addWidget(m_load);
    files->addWidget(m_save);
    auto *periods = new QHBoxLayout;
    periods->addWidget(m_loadPeriods);
    periods->addWidget(m_periodView, 1);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(place);
    body->addWidget(m_pointLevel);
    body->addWidget(m_view_, 1);
    body->addLayout(files);
    body->addWidget(m_apply);
    body->addLayout(periods);

    auto *title = new QLabel(QStringLiteral("<b>Változatok</b>"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(title);
    layout->addWidget(m_message);
    layout->addWidget(m_body, 1);

    m_watcher = new QFutureWatcher<VariantResumResult>(this);
    connect(m_watcher, &QFutureWatcher<VariantResumResult>::finished, this, &VariantPanel::resumFinished);
    connect(m_model, &VariantTableModel::variantEdited, this, &VariantPanel::variantEdited);
    connect(m_sharePlace, &QComboBox::currentIndexChanged, this, &VariantPanel::refreshShares);
    connect(m_reset, &QPushButton::clicked, this, &VariantPanel::resetVariant);
    connect(m_apply, &QPushButton::clicked, this, [this] { emit applyRequested(m_table.changes()); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs->chooseCsvFile(this, QStringLiteral("Változat mentése"), true);
        if (!path.isEmpty())
            saveVariant(path);
    });
    connect(m_load, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs->chooseCsvFile(this, QStringLiteral("Változat betöltése"), false);
        if (!path.isEmpty())
            loadVariant(path);
    });
    connect(m_loadPeriods, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs->chooseCsvFile(this, QStringLiteral("Időszakok betöltése"), false);
        if (!path.isEmpty())
            loadPeriods(path);
    });
    connect(m_periodView, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(std::size(periodViews)))
            setView(periodViews[index]);
    });
    // The panel starts hidden; showStanding shows it only when the standing is stale or usable.
    hide();
}

// Without this wait, the temporary folder could be deleted while a worker still writes into it.
VariantPanel::~VariantPanel()
{
    // A re-sum still running finishes before its folder goes.
    m_watcher->waitForFinished();
}

QSize VariantPanel::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Width of both frame edges plus the vertical scroll bar, so the widest columns are not
    // clipped.
    int table = m_view_->frameWidth() * 2 + m_view_->verticalScrollBar()->sizeHint().width();
    // The header sizes its sections to their contents.
    table += m_view_->horizontalHeader()->length();
    // The extra 8 pixels cover the outer layout's 4-pixel left and right margins.
    hint.setWidth(std::max(hint.width(), table + 8));
    return hint;
}

QString VariantPanel::storePath(velora::StoreMode mode) const
{
    return QFile::decodeName(
        QByteArray::fromStdString(velora::contribution_store_path(enginePath(m_inputPath), mode)));
}

// Gives a store's header only if the store exists and was written from the input text as it is
// now: the grid store is compared with the grid hash and the points store with the points hash. A
// store the reader cannot open (VLError) counts as unusable instead of failing.
std::optional<velora::StoreHeader> VariantPanel::usableStoreHeader(velora::StoreMode mode) const
{
    const QString path = storePath(mode);
    if (!m_hashes || !QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<std::uint64_t> current =
        mode == velora::StoreMode::rech ? m_hashes->grid : m_hashes->vip;
    try {
        const velora::ContributionStoreReader reader(enginePath(path));
        if (current && reader.header().input_hash == *current)
            return reader.header();
    } catch (const velora::VLError &) {
    }
    return std::nullopt;
}

void VariantPanel::setContext(const QString &inputPath, const std::optional<InputHashes> &current)
{
    // A different input drops everything, including the serial, so a re-sum still running for the
    // old project is discarded.
    if (inputPath != m_inputPath) {
        clear();
        m_inputPath = inputPath;
    }
    // With no hashes (text still being read) the previous hashes, and with them the previous
    // decision, stay.
    if (current)
        m_hashes = current;
    // Read before the standing changes, so that a change from an active variant back to the run's
    // own map can be noticed below.
    const bool wasActive = active();
    const bool anyStore = !m_inputPath.isEmpty() &&
                          (QFileInfo::exists(storePath(velora::StoreMode::rech)) ||
                           QFileInfo::exists(storePath(velora::StoreMode::vip)));
    // Each store's header is read once here: a town's lists thousands of sources.
    const std::optional<velora::StoreHeader> gridHeader =
        anyStore ? usableStoreHeader(velora::StoreMode::rech) : std::nullopt;
    const std::optional<velora::StoreHeader> pointsHeader =
        anyStore ? usableStoreHeader(velora::StoreMode::vip) : std::nullopt;
    m_gridUsable = gridHeader.has_value();
    m_pointsUsable = pointsHeader.has_value();
    // Usable needs at least one of the two stores to match; only the grid store makes the variant
    // visible on the map (see active).
    if (!anyStore)
        m_standing = Standing::none;
    else if (!m_hashes)
        m_standing = Standing::waiting;
    else if (!m_gridUsable && !m_pointsUsable)
        m_standing = Standing::stale;
    else
        m_standing = Standing::usable;

    if (m_standing == Standing::usable) {
        // Both stores list the same sources, so the points header is enough when the grid store is
        // stale.
        const velora::StoreHeader &header = gridHeader ? *gridHeader : *pointsHeader;
        // The size is compared before setSources replaces the rows. A full reload happens only
        // when the row count differs or no variant was active, so edits kept across a new run are
        // not redrawn for nothing.
        const bool same = m_table.rows().size() == header.sources.size();
        m_table.setSources(header.sources);
        if (!same || !wasActive)
            m_model->reload();
    }
    showStanding();
    // The variant map was shown but can no longer be computed, so the run's own map must return.
    if (wasActive && !active())
        emit runMapWanted();
}

void VariantPanel::clear()
{
    // Raising the serial makes a re-sum still running look stale when it finishes, so its result
    // is thrown away.
    ++m_latestSerial;
    m_inputPath.clear();
    m_hashes.reset();
    m_standing = Standing::none;
    m_gridUsable = m_pointsUsable = false;
    m_table.clear();
    m_model->reload();
    m_periods.clear();
    m_view = VariantView::variant;
    // Signals are blocked so that resetting the box does not call setView and request a re-sum.
    m_periodView->blockSignals(true);
    m_periodView->setCurrentIndex(0);
    m_periodView->blockSignals(false);
    m_periodView->setEnabled(false);
    m_points.clear();
    m_sharePlace->clear();
    m_pointerReceptor.reset();
    m_pointLevel->clear();
    m_message->hide();
    hide();
}

void VariantPanel::showStanding()
{
    // A table that was already on screen keeps its width; widthWanted is sent only when it first
    // comes into view.
    const bool tableWasShown = !m_body->isHidden() && !isHidden();
    setVisible(m_standing == Standing::stale || m_standing == Standing::usable);
    m_body->setVisible(m_standing == Standing::usable);
    if (m_standing == Standing::usable && !tableWasShown)
        emit widthWanted(sizeHint().width());
    if (m_standing == Standing::stale)
        showMessage(staleText(), true);
    else if (m_standing == Standing::usable && !m_gridUsable)
        showMessage(pointsOnlyText(), true);
    else if (m_standing == Standing::usable && !m_pointsUsable &&
             QFileInfo::exists(storePath(velora::StoreMode::vip)))
        showMessage(stalePointsText(), true);
    else
        m_message->hide();
    refreshButtons();
}

void VariantPanel::showMessage(const QString &text, bool warns)
{
    m_message->setStyleSheet(warns ? warningNoticeStyle() : QString());
    m_message->setProperty("warns", warns);
    m_message->setText(text);
    m_message->show();
}

void VariantPanel::refreshButtons()
{
    const bool usable = m_standing == Standing::usable;
    // Apply and reset make sense only once the table differs from the input.
    m_apply->setEnabled(usable && m_table.changed());
    m_reset->setEnabled(usable && m_table.changed());
    m_save->setEnabled(usable);
    m_load->setEnabled(usable);
    // Period maps are re-summed from the grid store, so without a usable grid store periods cannot
    // be loaded or shown.
    m_loadPeriods->setEnabled(usable && m_gridUsable);
    m_periodView->setEnabled(usable && m_gridUsable && !m_periods.empty());
}

bool VariantPanel::active() const
{
    // Untouched sources with the plain variant view would only reproduce the run's own map, so
    // that case is not active.
    return m_standing == Standing::usable && m_gridUsable &&
           (m_table.changed() || m_view != VariantView::variant);
}

void VariantPanel::runResultsShown()
{
    if (active())
        requestResum();
}

void VariantPanel::variantEdited()
{
    refreshButtons();
    refreshShares();
    requestResum();
}

// Every row is set back to the input; variantEdited then updates the buttons and shares and, if
// nothing else is active, asks for the run's map.
void VariantPanel::resetVariant()
{
    m_table.reset();
    m_model->reload();
    variantEdited();
}

// The serial is raised even when nothing is started: a re-sum still running then finishes as
// stale, and resumFinished starts the newest state once it ends.
void VariantPanel::requestResum()
{
    ++m_latestSerial;
    if (!active()) {
        emit runMapWanted();
        return;
    }
    // A zero running serial means no worker is busy; otherwise resumFinished picks up the latest
    // request.
    if (m_runningSerial == 0)
        startResum();
}

void VariantPanel::startResum()
{
    // One temporary folder holds every re-sum of the panel; each run writes into its own
    // "r<serial>" subfolder, so the map can keep reading an older one.
    if (!m_work)
        m_work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velora-valtozat-XXXXXX"));
    m_runningSerial = m_latestSerial;
    const QString folder = QDir(m_work->path()).filePath(QStringLiteral("r%1").arg(m_runningSerial));
    QDir().mkpath(folder);
    VariantResumRequest request;
    request.inputPath = m_inputPath;
    request.outputFolder = folder;
    request.changes = m_table.changes();
    request.view = m_view;
    request.periods = m_periods;
    request.weights = m_weights;
    request.grid = m_gridUsable;
    request.points = m_pointsUsable;
    // The request is copied into the lambda, so later edits to the table cannot change a re-sum
    // already running.
    std::shared_ptr<Resummer> resummer = m_resummer;
    m_watcher->setFuture(QtConcurrent::run([resummer, request] { return resummer->resum(request); }));
}

void VariantPanel::resumFinished()
{
    const quint64 finished = m_runningSerial;
    m_runningSerial = 0;
    // A newer request arrived while this one ran: its result is ignored and the newest state
    // starts instead, or nothing if no variant is active any more.
    if (finished != m_latestSerial) {
        if (active())
            startResum();
        return;
    }
    const VariantResumResult result = m_watcher->result();
    if (!result.ok()) {
        showMessage(result.error, true);
        emit runMapWanted();
        return;
    }
    showStanding();
    // Example: the night view with changed sources gives "éjjel (a változattal)"; Lden keeps its
    // capitals.
    QString label = viewText(m_view).toLower();
    if (m_view == VariantView::dayEveningNight)
        label = viewText(m_view);
    if (m_view != VariantView::variant && m_table.changed())
        label += QStringLiteral(" (a változattal)");
    emit resummed(result, label);
}

void VariantPanel::mapShown(const QString &gridPath)
{
    if (!m_work)
        return;
    const QFileInfo shown(gridPath);
    // A grid outside the work folder is the run's own map; then its serial counts as one above the
    // latest, so every re-sum folder except the running one is deleted.
    const bool variantShown = shown.absolutePath().startsWith(QDir(m_work->path()).absolutePath());
    const quint64 shownSerial = variantShown ? serialOfFolder(shown.dir().dirName()) : m_latestSerial + 1;
    const QDir work(m_work->path());
    // Example: r5 shown and r6 running, so r3 and r4 go while r5 and r6 stay.
    for (const QString &name : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const quint64 serial = serialOfFolder(name);
        if (serial != 0 && serial < shownSerial && serial != m_runningSerial)
            QDir(work.filePath(name)).removeRecursively();
    }
}

void VariantPanel::setObservationPoints(const QVector<ObservationLevel> &points)
{
    // Points with the same ids in the same order leave the box as it is, so the user's choice does
    // not jump while the levels update.
    bool same = points.size() == m_points.size();
    for (qsizetype i = 0; same && i < points.size(); ++i)
        same = points[i].id == m_points[i].id;
    if (same && m_sharePlace->count() > 0)
        return;
    const QString chosen = m_sharePlace->currentText();
    m_points = points;
    m_sharePlace->blockSignals(true);
    m_sharePlace->clear();
    // Item data -1 means the receptor under the pointer; every other item holds the index of its
    // point in m_points.
    m_sharePlace->addItem(QStringLiteral("a kurzor alatt"), -1);
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_sharePlace->addItem(m_points[i].id, int(i));
    // The earlier choice is looked up by its text, so a point that is still present stays chosen
    // after the list changes.
    const int again = m_sharePlace->findText(chosen);
    // The nearest house is what the user looks at first.
    m_sharePlace->setCurrentIndex(again >= 0 ? again : (m_points.isEmpty() ? 0 : 1));
    // Signals were blocked during the refill, so the shares are read once here and not for each
    // item added.
    m_sharePlace->blockSignals(false);
    refreshShares();
}

void VariantPanel::pointerAt(const std::optional<QPointF> &at_m, const GridRaster *raster)
{
    std::optional<std::uint64_t> receptor;
    // A zero step would divide by zero, so such a raster counts as no pointer.
    if (at_m && raster && raster->columns > 0 && raster->dx_m != 0.0 && raster->dy_m != 0.0) {
        // The pointer snaps to the nearest receptor. Example: x0 100 m, dx 10 m, x 134 m gives
        // column lround(3.4) = 3.
        const long column = std::lround((at_m->x() - raster->x0_m) / raster->dx_m);
        const long row = std::lround((at_m->y() - raster->y0_m) / raster->dy_m);
        if (column >= 0 && column < raster->columns && row >= 0 && row < raster->rows) {
            // Receptors are numbered row by row: with 100 columns, row 2 and column 5 give
            // receptor 205.
            receptor = std::uint64_t(row) * std::uint64_t(raster->columns) + std::uint64_t(column);
            const QPointF at = raster->position(int(column), int(row));
            m_pointerText = QStringLiteral("Receptor (%1; %2)")
                                .arg(QLocale(QLocale::Hungarian).toString(at.x(), 'f', 0),
                                     QLocale(QLocale::Hungarian).toString(at.y(), 'f', 0));
        }
    }
    // Moving within the same receptor reads nothing again; only the pointer item of the place box
    // follows the pointer.
    if (receptor == m_pointerReceptor)
        return;
    m_pointerReceptor = receptor;
    if (m_sharePlace->currentData().toInt() == -1)
        refreshShares();
}

void VariantPanel::refreshShares()
{
    if (m_standing != Standing::usable) {
        m_model->setShares(std::nullopt);
        m_pointLevel->clear();
        return;
    }
    // An empty box has no item data and is treated like the pointer item.
    const int place = m_sharePlace->currentData().isValid() ? m_sharePlace->currentData().toInt() : -1;
    QString where;
    QString store;
    std::uint64_t receiver = 0;
    // The pointer reads the grid store, indexed by receptor; an observation point reads the points
    // store, indexed by its position in the list.
    if (place < 0 && m_gridUsable && m_pointerReceptor) {
        where = m_pointerText;
        store = storePath(velora::StoreMode::rech);
        receiver = *m_pointerReceptor;
    } else if (place >= 0 && m_pointsUsable) {
        where = m_points[place].id;
        store = storePath(velora::StoreMode::vip);
        receiver = std::uint64_t(place);
    }
    // No store chosen: either the pointer is off the grid or the needed store is not usable. Only
    // the pointer case shows a hint.
    if (store.isEmpty()) {
        m_model->setShares(std::nullopt);
        m_pointLevel->setText(place < 0 ? QStringLiteral("Vigye a kurzort a térkép fölé!")
                                        : QString());
        return;
    }
    // The current changes are passed so that both the run's energy and the variant's energy are
    // returned for the readout.
    const ReceiverSharesRead read = readReceiverShares(store, receiver, m_table.changes());
    if (!read.shares) {
        m_model->setShares(std::nullopt);
        m_pointLevel->setText(read.error);
        return;
    }
    m_model->setShares(read.shares);
    QString text = QStringLiteral("%1: a számításban %2").arg(where, levelText(read.shares->runEnergy));
    // The variant level is added only when some source differs; otherwise it would repeat the
    // run's level.
    if (m_table.changed())
        text += QStringLiteral(", a változatban %1").arg(levelText(read.shares->variantEnergy));
    m_pointLevel->setText(text);
}

QString VariantPanel::saveVariant(const QString &path)
{
    // QFileInfo equality compares the paths, so the input cannot be chosen as the variant file.
    if (QFileInfo(path) == QFileInfo(m_inputPath)) {
        const QString refused = QStringLiteral("A változat nem írhatja felül a bemenetet; adjon meg más fájlnevet!");
        m_dialogs->error(this, refused);
        return refused;
    }
    const std::string text = velora::variant_csv_text(m_table.changes());
    // QSaveFile writes into a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was; a short write counts as a failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit()) {
        const QString failed = QStringLiteral("A(z) %1 nem írható!").arg(QDir::toNativeSeparators(path));
        m_dialogs->error(this, failed);
        return failed;
    }
    showMessage(QStringLiteral("A változat mentve: %1").arg(QDir::toNativeSeparators(path)), false);
    return {};
}

QString VariantPanel::loadVariant(const QString &path)
{
    QString failed;
    try {
        // m_table.load gives an error text for rows it cannot use; errors from reading the CSV
        // come from the engine as CP1250 text.
        failed = m_table.load(velora::read_variant_csv(enginePath(path)));
    } catch (const velora::VLError &error) {
        failed = fromCp1250(error.what());
    }
    if (!failed.isEmpty()) {
        failed = QStringLiteral("A változat nem tölthető be: %1").arg(failed);
        m_dialogs->error(this, failed);
        return failed;
    }
    m_model->reload();
    variantEdited();
    return {};
}

QString VariantPanel::loadPeriods(const QString &path)
{
    QString failed;
    std::vector<velora::PeriodRow> rows;
    try {
        // Each of the three periods is tried against the table's sources and the results are
        // discarded: a VLError from any of them rejects the whole file, and m_periods changes only
        // after all three pass.
        rows = velora::read_periods_csv(enginePath(path));
        std::vector<velora::StoredSource> sources;
        for (const VariantRow &row : m_table.rows())
            sources.push_back(row.source);
        for (const velora::Period period : {velora::Period::day, velora::Period::evening, velora::Period::night})
            velora::source_factors(sources, velora::period_changes(rows, period));
    } catch (const velora::VLError &error) {
        failed = QStringLiteral("Az időszakok nem tölthetők be: %1").arg(fromCp1250(error.what()));
    }
    if (!failed.isEmpty()) {
        m_dialogs->error(this, failed);
        return failed;
    }
    m_periods = std::move(rows);
    refreshButtons();
    // A newly loaded period table is shown right away as the day-evening-night map.
    setView(VariantView::dayEveningNight);
    return {};
}

void VariantPanel::setView(VariantView view)
{
    // The index in periodViews is the index in the period box, since the box was filled in that
    // order.
    const auto index = std::find(std::begin(periodViews), std::end(periodViews), view) - std::begin(periodViews);
    // Blocked so that moving the box does not call setView again.
    m_periodView->blockSignals(true);
    m_periodView->setCurrentIndex(int(index));
    m_periodView->blockSignals(false);
    // A period view needs a loaded period table; without one the view stays as it was and nothing
    // is re-summed.
    if (view != VariantView::variant && m_periods.empty())
        return;
    m_view = view;
    requestResum();
}
