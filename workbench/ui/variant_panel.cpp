#include "ui/variant_panel.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/receiver_shares.h"
#include "core/store_share_loader.h"
#include "core/variant_files.h"
#include "runner/resum_scheduler.h"
#include "ui/dialogs.h"
#include "ui/notice_style.h"
#include "ui/variant_table_model.h"

namespace {

// The views of the period box, in its order.
const VariantView periodViews[] = {VariantView::variant, VariantView::day, VariantView::evening,
                                   VariantView::night, VariantView::dayEveningNight};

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

QString decibels(double value)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', 1);
}

QString levelText(double energy)
{
    const std::optional<double> level = levelOfEnergy(energy);
    return level ? QStringLiteral("%1 dB").arg(decibels(*level)) : QStringLiteral("nincs szint");
}

}  // namespace

VariantPanel::VariantPanel(UserDialogs *dialogs, QWidget *parent)
    : QWidget(parent),
      m_dialogs(dialogs),
      m_resums(new ResumScheduler(this)),
      m_gridShares(new StoreShareLoader(this)),
      m_pointShares(new StoreShareLoader(this))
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

    connect(m_resums, &ResumScheduler::finished, this, &VariantPanel::resumFinished);
    connect(m_gridShares, &StoreShareLoader::loaded, this, &VariantPanel::refreshShares);
    connect(m_pointShares, &StoreShareLoader::loaded, this, &VariantPanel::refreshShares);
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
    hide();
}

QSize VariantPanel::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    int table = m_view_->frameWidth() * 2 + m_view_->verticalScrollBar()->sizeHint().width();
    // The header sizes its sections to their contents.
    table += m_view_->horizontalHeader()->length();
    hint.setWidth(std::max(hint.width(), table + 8));
    return hint;
}

void VariantPanel::setContext(const QString &inputPath, const std::optional<InputHashes> &current)
{
    if (inputPath != m_inputPath) {
        clear();
        m_inputPath = inputPath;
    }
    if (current)
        m_hashes = current;
    const bool wasActive = active();
    m_stores = readStoreStanding(m_inputPath, m_hashes);
    if (const velora::StoreHeader *header = m_stores.usableHeader()) {
        const bool same = m_table.rows().size() == header->sources.size();
        m_table.setSources(header->sources);
        if (!same || !wasActive)
            m_model->reload();
    }
    // Read again only when a store changed on the disk.
    m_gridShares->follow(gridUsable() ? m_stores.gridStore : QString());
    m_pointShares->follow(pointsUsable() ? m_stores.pointsStore : QString());
    showStanding();
    refreshShares();
    if (wasActive && !active())
        emit runMapWanted();
}

void VariantPanel::clear()
{
    m_resums->cancel();
    m_inputPath.clear();
    m_hashes.reset();
    m_stores = {};
    m_gridShares->clear();
    m_pointShares->clear();
    m_table.clear();
    m_model->reload();
    m_periods.clear();
    m_view = VariantView::variant;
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
    const Standing standing = m_stores.standing;
    const bool tableWasShown = !m_body->isHidden() && !isHidden();
    setVisible(standing == Standing::stale || standing == Standing::usable);
    m_body->setVisible(standing == Standing::usable);
    if (standing == Standing::usable && !tableWasShown)
        emit widthWanted(sizeHint().width());
    if (standing == Standing::stale)
        showMessage(staleText(), true);
    else if (standing == Standing::usable && !gridUsable())
        showMessage(pointsOnlyText(), true);
    else if (standing == Standing::usable && m_stores.pointsStale)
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
    const bool usable = standing() == Standing::usable;
    m_apply->setEnabled(usable && m_table.changed());
    m_reset->setEnabled(usable && m_table.changed());
    m_save->setEnabled(usable);
    m_load->setEnabled(usable);
    m_loadPeriods->setEnabled(usable && gridUsable());
    m_periodView->setEnabled(usable && gridUsable() && !m_periods.empty());
}

bool VariantPanel::active() const
{
    return standing() == Standing::usable && gridUsable() &&
           (m_table.changed() || m_view != VariantView::variant);
}

bool VariantPanel::resumming() const
{
    return m_resums->running();
}

bool VariantPanel::sharesLoading() const
{
    return m_gridShares->loading() || m_pointShares->loading();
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

void VariantPanel::resetVariant()
{
    m_table.reset();
    m_model->reload();
    variantEdited();
}

void VariantPanel::requestResum()
{
    if (!active()) {
        m_resums->cancel();
        emit runMapWanted();
        return;
    }
    VariantResumRequest request;
    request.inputPath = m_inputPath;
    request.changes = m_table.changes();
    request.view = m_view;
    request.periods = m_periods;
    request.weights = m_weights;
    request.grid = gridUsable();
    request.points = pointsUsable();
    m_resums->request(std::move(request));
}

void VariantPanel::resumFinished(const VariantResumResult &result)
{
    if (!active())
        return;
    if (!result.ok()) {
        showMessage(result.error, true);
        emit runMapWanted();
        return;
    }
    showStanding();
    QString label = viewText(m_view).toLower();
    if (m_view == VariantView::dayEveningNight)
        label = viewText(m_view);
    if (m_view != VariantView::variant && m_table.changed())
        label += QStringLiteral(" (a változattal)");
    emit resummed(result, label);
}

void VariantPanel::mapShown(const QString &gridPath)
{
    m_resums->mapShown(gridPath);
}

void VariantPanel::setObservationPoints(const QVector<ObservationLevel> &points)
{
    bool same = points.size() == m_points.size();
    for (qsizetype i = 0; same && i < points.size(); ++i)
        same = points[i].id == m_points[i].id;
    if (same && m_sharePlace->count() > 0)
        return;
    const QString chosen = m_sharePlace->currentText();
    m_points = points;
    m_sharePlace->blockSignals(true);
    m_sharePlace->clear();
    m_sharePlace->addItem(QStringLiteral("a kurzor alatt"), -1);
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_sharePlace->addItem(m_points[i].id, int(i));
    const int again = m_sharePlace->findText(chosen);
    // The nearest house is what the user looks at first.
    m_sharePlace->setCurrentIndex(again >= 0 ? again : (m_points.isEmpty() ? 0 : 1));
    m_sharePlace->blockSignals(false);
    refreshShares();
}

void VariantPanel::pointerAt(const std::optional<QPointF> &at_m, const GridRaster *raster)
{
    std::optional<GridReceptor> receptor;
    if (at_m && raster)
        receptor = gridReceptorAt(*raster, *at_m);
    const auto index = [](const std::optional<GridReceptor> &r) {
        return r ? std::optional<std::uint64_t>(r->storeIndex) : std::nullopt;
    };
    if (index(receptor) == index(m_pointerReceptor))
        return;
    m_pointerReceptor = receptor;
    if (m_sharePlace->currentData().toInt() == -1)
        refreshShares();
}

void VariantPanel::refreshShares()
{
    if (standing() != Standing::usable) {
        m_model->setShares(std::nullopt);
        m_pointLevel->clear();
        return;
    }
    const int place = m_sharePlace->currentData().isValid() ? m_sharePlace->currentData().toInt() : -1;
    QString where;
    const StoreShareLoader *store = nullptr;
    std::uint64_t receiver = 0;
    if (place < 0 && gridUsable() && m_pointerReceptor) {
        const QLocale hungarian(QLocale::Hungarian);
        where = QStringLiteral("Receptor (%1; %2)")
                    .arg(hungarian.toString(m_pointerReceptor->position_m.x(), 'f', 0),
                         hungarian.toString(m_pointerReceptor->position_m.y(), 'f', 0));
        store = m_gridShares;
        receiver = m_pointerReceptor->storeIndex;
    } else if (place >= 0 && place < m_points.size() && pointsUsable()) {
        where = m_points[place].id;
        store = m_pointShares;
        receiver = std::uint64_t(place);
    }
    if (!store) {
        m_model->setShares(std::nullopt);
        m_pointLevel->setText(place < 0 ? QStringLiteral("Vigye a kurzort a térkép fölé!")
                                        : QString());
        return;
    }
    if (!store->table()) {
        m_model->setShares(std::nullopt);
        m_pointLevel->setText(store->loading() ? QStringLiteral("A hozzájárulások betöltése...")
                                               : store->error());
        return;
    }
    const ReceiverSharesRead read = receiverShares(*store->table(), receiver, m_table.changes());
    if (!read.shares) {
        m_model->setShares(std::nullopt);
        m_pointLevel->setText(read.error);
        return;
    }
    m_model->setShares(read.shares);
    QString text = QStringLiteral("%1: a számításban %2").arg(where, levelText(read.shares->runEnergy));
    if (m_table.changed())
        text += QStringLiteral(", a változatban %1").arg(levelText(read.shares->variantEnergy));
    m_pointLevel->setText(text);
}

QString VariantPanel::saveVariant(const QString &path)
{
    const QString failed = saveVariantFile(path, m_inputPath, m_table.changes());
    if (!failed.isEmpty()) {
        m_dialogs->error(this, failed);
        return failed;
    }
    showMessage(QStringLiteral("A változat mentve: %1").arg(QDir::toNativeSeparators(path)), false);
    return {};
}

QString VariantPanel::loadVariant(const QString &path)
{
    const VariantFileRead read = readVariantFile(path);
    QString failed = read.error.isEmpty() ? m_table.load(read.changes) : read.error;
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
    std::vector<velora::StoredSource> sources;
    for (const VariantRow &row : m_table.rows())
        sources.push_back(row.source);
    PeriodsFileRead read = readPeriodsFile(path, sources);
    if (!read.error.isEmpty()) {
        m_dialogs->error(this, read.error);
        return read.error;
    }
    m_periods = std::move(read.rows);
    refreshButtons();
    setView(VariantView::dayEveningNight);
    return {};
}

void VariantPanel::setView(VariantView view)
{
    const auto index = std::find(std::begin(periodViews), std::end(periodViews), view) - std::begin(periodViews);
    m_periodView->blockSignals(true);
    m_periodView->setCurrentIndex(int(index));
    m_periodView->blockSignals(false);
    if (view != VariantView::variant && m_periods.empty())
        return;
    m_view = view;
    requestResum();
}
