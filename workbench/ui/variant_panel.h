// The variants beside the noise map: when a run kept each source's share,
// the user changes sources in a table and the map and the observation
// levels follow, re-summed off the GUI thread (the latest change wins)
// without propagating anything again. Variants are saved and loaded as the
// CSV of `velora4-contrib --valtozat`; a period table shows the day, the
// evening, the night and their day-evening-night level. The panel draws;
// the stores, the files and the re-sums are the core's and the runner's.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/grid_raster.h"
#include "core/grid_receptor.h"
#include "core/observation_levels.h"
#include "core/result_ledger.h"
#include "core/store_standing.h"
#include "core/variant_resum.h"
#include "core/variant_table.h"
#include "resum/day_evening_night.hpp"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class ResumScheduler;
class StoreShareLoader;
class UserDialogs;
class VariantTableModel;

class VariantPanel : public QWidget {
    Q_OBJECT

public:
    // Whether the stores beside the input can be used.
    using Standing = StoreStanding;

    explicit VariantPanel(UserDialogs *dialogs, QWidget *parent = nullptr);
    // Wide enough for every column of the table.
    QSize sizeHint() const override;

    // The project's input and the engine's hashes of its text as it is
    // now; none while the text is being read (the last decision stays).
    void setContext(const QString &inputPath, const std::optional<InputHashes> &current);
    // Another project: nothing of the previous one stays.
    void clear();
    // The map now shows the run's results again, newly written: a variant
    // shown is re-summed from them.
    void runResultsShown();
    // The observation points of the map shown, for the share's place.
    void setObservationPoints(const QVector<ObservationLevel> &points);
    // The pointer over the map, on the grid `raster`.
    void pointerAt(const std::optional<QPointF> &at_m, const GridRaster *raster);
    // The map finished reading `gridPath`: older re-sums can go.
    void mapShown(const QString &gridPath);

    Standing standing() const { return m_stores.standing; }
    // A variant or a period is shown instead of the run's own map.
    bool active() const;
    bool resumming() const;
    // A store's shares for the readout are being read.
    bool sharesLoading() const;
    const VariantTable &table() const { return m_table; }
    VariantTableModel *model() const { return m_model; }
    QTableView *tableView() const { return m_view_; }
    VariantView view() const { return m_view; }
    const std::vector<velora::PeriodRow> &periods() const { return m_periods; }

    // What the buttons do once a file is chosen; an empty string when done,
    // else why not (which the user has been told).
    QString saveVariant(const QString &path);
    QString loadVariant(const QString &path);
    QString loadPeriods(const QString &path);
    void setView(VariantView view);
    void resetVariant();

signals:
    // Show these re-summed results, titled with `label`, in place of the run's.
    void resummed(const VariantResumResult &result, const QString &label);
    // Show the run's own results.
    void runMapWanted();
    // "Alkalmaz a bemenetre": write these changes into the input text.
    void applyRequested(const std::vector<velora::SourceChange> &changes);
    // The table came into view: room for its columns, in pixels.
    void widthWanted(int width_px);

private:
    void variantEdited();
    void requestResum();
    void resumFinished(const VariantResumResult &result);
    void refreshShares();
    void refreshButtons();
    void showStanding();
    void showMessage(const QString &text, bool warns);
    bool gridUsable() const { return m_stores.gridHeader.has_value(); }
    bool pointsUsable() const { return m_stores.pointsHeader.has_value(); }

    UserDialogs *m_dialogs;
    VariantTable m_table;
    VariantTableModel *m_model = nullptr;
    QLabel *m_message = nullptr;
    QTableView *m_view_ = nullptr;
    QComboBox *m_sharePlace = nullptr;
    QLabel *m_pointLevel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_loadPeriods = nullptr;
    QComboBox *m_periodView = nullptr;
    QWidget *m_body = nullptr;

    QString m_inputPath;
    std::optional<InputHashes> m_hashes;
    StoreStandingRead m_stores;
    VariantView m_view = VariantView::variant;
    std::vector<velora::PeriodRow> m_periods;
    velora::PeriodWeights m_weights;
    QVector<ObservationLevel> m_points;
    // The receptor under the pointer; none when the pointer is off the grid.
    std::optional<GridReceptor> m_pointerReceptor;

    ResumScheduler *m_resums = nullptr;
    // Each usable store's shares, in memory for the readout.
    StoreShareLoader *m_gridShares = nullptr;
    StoreShareLoader *m_pointShares = nullptr;
};
