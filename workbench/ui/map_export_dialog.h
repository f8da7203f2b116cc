// "Zajtérkép exportálása": what goes into a report's picture of the map (the
// title, PNG or PDF, its size, the part shown and the scale) and where.
#pragma once

#include <QDialog>
#include <QPageSize>
#include <QSize>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

struct MapExportRequest {
    QString path;
    QString title;
    bool pdf = false;
    // PNG: its size and the resolution a scale refers to.
    QSize size_px{2400, 1700};
    int dotsPerInch = 200;
    // PDF: the paper, landscape.
    QPageSize::PageSizeId paper = QPageSize::A4;
    // The part of the map in view on the tab, or the whole map.
    bool visiblePartOnly = true;
    // 1:N; fitted to the page when none.
    std::optional<int> scaleDenominator;
};

class MapExportDialog : public QDialog {
    Q_OBJECT

public:
    MapExportDialog(const MapExportRequest &initial, QWidget *parent = nullptr);

    MapExportRequest request() const;

private:
    void formatChanged();
    void browse();
    void refreshOk();

    QLineEdit *m_title = nullptr;
    QComboBox *m_format = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QSpinBox *m_dpi = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_area = nullptr;
    QCheckBox *m_scaled = nullptr;
    QSpinBox *m_scale = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_ok = nullptr;
    QWidget *m_pngRows = nullptr;
    QWidget *m_pdfRows = nullptr;
};
