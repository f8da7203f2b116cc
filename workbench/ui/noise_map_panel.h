// The "ZAJTÉRKÉP" tab's map: read from the grid run's files off the GUI
// thread (the latest request wins), shown with its layer switches, the
// level under the pointer, and an export of what is shown for a report.
#pragma once

#include <QWidget>

#include <memory>

#include "render/noise_map_loading.h"
#include "ui/map_export_dialog.h"

template <typename T>
class QFutureWatcher;
class QLabel;
class QPushButton;
class QToolButton;
class NoiseMapView;
class UserDialogs;

class NoiseMapPanel : public QWidget {
    Q_OBJECT

public:
    NoiseMapPanel(UserDialogs *dialogs, QWidget *parent = nullptr);
    ~NoiseMapPanel() override;

    NoiseMapView *view() const { return m_view; }
    // Draws the map of `source`. Nothing is read again while the map shown,
    // or the one being read, is of the same source.
    void showMap(const NoiseMapSource &source);
    // Another project: nothing of the previous map stays.
    void clear();
    bool loading() const { return m_loadingSerial != 0; }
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

private:
    void loadFinished();
    void showPointer();
    void layerToggled();
    void showStatus(const QString &text, bool warns);
    QToolButton *buildLayerMenu();

    UserDialogs *m_dialogs;
    NoiseMapView *m_view = nullptr;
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
