// The "ZAJTÉRKÉP" tab's map: read from the grid run's files off the GUI
// thread (the latest request wins), shown with its layer switches, the
// level under the pointer, and an export of what is shown for a report.
#pragma once

#include <QWidget>

#include <memory>

#include "core/grid_result_choice.h"
#include "core/result_ledger.h"
#include "core/variant_resum.h"
#include "render/noise_map_loading.h"
#include "resum/source_changes.hpp"
#include "ui/map_export_dialog.h"

template <typename T>
class QFutureWatcher;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class NoiseMapView;
class UserDialogs;
class VariantPanel;

class NoiseMapPanel : public QWidget {
    Q_OBJECT

public:
    NoiseMapPanel(UserDialogs *dialogs, QWidget *parent = nullptr);
    ~NoiseMapPanel() override;

    NoiseMapView *view() const { return m_view; }
    VariantPanel *variants() const { return m_variants; }
    // Draws the map of the run's results `source`, or, while the user looks
    // at a variant, that variant re-summed. Nothing is read again while the
    // map shown, or the one being read, is of the same source.
    void showMap(const NoiseMapSource &source);
    // The project's input and the engine's hashes of its text as it is now,
    // so that the variants use only stores of that input.
    void setVariantContext(const QString &inputPath, const std::optional<InputHashes> &current);
    // Another project: nothing of the previous map stays, and the map is
    // the exact run's again.
    void clear();
    // The map has nothing to show for the results chosen: `why` (Hungarian)
    // stands in its place.
    void showAbsent(const QString &why);

    // Whether the map shows the exact run's results or the draft's. The
    // user's choice, kept here; the exact run's while no draft is there.
    GridResults gridResults() const { return m_results; }
    // Whether a draft lies beside the input; without one the choice is off
    // and its tooltip says how to make one (`howToMake`), and a draft shown
    // gives way to the exact run's map.
    void setDraftAvailable(bool available, const QString &howToMake);
    bool loading() const { return m_loadingSerial != 0; }
    // The files of the map shown or being read: the run's, or a variant's.
    const NoiseMapSource &shownSource() const { return m_requested; }
    // The map could not be read: why (Hungarian), else empty.
    const QString &loadError() const { return m_loadError; }

    // The export of what is shown: asks for the details, then writes.
    void exportWithDialog();
    // Writes `request`. An empty string when written, else why not (which
    // the user has been told).
    QString exportMap(const MapExportRequest &request);

signals:
    // A reading ended, with a map or with the reason there is none.
    void mapLoaded();
    // The user chose the other results, or the draft shown went away: the
    // owner shows the results now chosen.
    void gridResultsChosen();
    // "Alkalmaz a bemenetre" on the variant table.
    void applyRequested(const std::vector<velora::SourceChange> &changes);

private:
    void load(const NoiseMapSource &source);
    void showResummed(const VariantResumResult &result, const QString &label);
    void loadFinished();
    void showPointer();
    void layerToggled();
    void showStatus(const QString &text, bool warns);
    QToolButton *buildLayerMenu();

    UserDialogs *m_dialogs;
    NoiseMapView *m_view = nullptr;
    VariantPanel *m_variants = nullptr;
    // The run's results, as last asked to show.
    NoiseMapSource m_base;
    // What the variant shown is ("változat", "éjjel", ...); empty while
    // the run's own map is shown.
    QString m_variantLabel;
    GridResults m_results = GridResults::exact;
    QCheckBox *m_draftChoice = nullptr;
    QLabel *m_pointer = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_export = nullptr;
    QToolButton *m_layersButton = nullptr;
    QFutureWatcher<NoiseMapLoad> *m_watcher = nullptr;
    NoiseMapSource m_requested;
    // Serial of the reading running now (0: none) and of the latest request.
    quint64 m_loadingSerial = 0;
    quint64 m_latestSerial = 0;
    QString m_loadError;
    // The last export's choices, offered again.
    MapExportRequest m_lastExport;
    bool m_exportedBefore = false;
};
