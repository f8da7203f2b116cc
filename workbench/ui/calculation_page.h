// The calculation page: the engine's three runs, the contouring, the DXF
// export, their output tabs and whether those show results of the input as
// it is now. It draws its buttons from the run controller's state and the
// project's result ledger; it never reads a caption back.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/input_check.h"
#include "core/line_splitter.h"
#include "core/result_ledger.h"
#include "core/stamped_plan.h"
#include "runner/run_controller.h"

class CommandHistory;
class QCheckBox;
class NoiseMapPanel;
class OutputPane;
class PageHeader;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class UserDialogs;
struct Project;

class CalculationPage : public QWidget {
    Q_OBJECT

public:
    // The save question before a run, asked by the window that owns the
    // project; false when nothing may start.
    using SaveBeforeRun = std::function<bool(const QString &question, const QString &warning)>;

    CalculationPage(Project &project, RunController &runs, CommandHistory &history,
                    UserDialogs *dialogs, SaveBeforeRun saveBeforeRun, QWidget *parent = nullptr);

    PageHeader *header() const { return m_header; }
    NoiseMapPanel *mapPanel() const { return m_mapPanel; }

    // "Számítás": reads what the runs need from the editor's lines. False
    // when the input cannot be run, which the user has then been told.
    bool scan(const QStringList &editorLines);
    // Another project (or a new one): its outputs, times, estimate and map
    // are not this one's. Looks for the results the new project has on disk.
    void projectChanged();
    // The text changed: a measured figure says nothing of the new one.
    void inputEdited();
    // The results' standing may have changed: draws the notices again.
    void refreshResultNotices();

    // The thread count labels and the estimate for n threads.
    void SetCpuThreads(int n);
    // What the run controller's state allows, drawn on the buttons.
    void RefreshRunButtons();

    // "Forráshozzájárulások megőrzése": the observation-point and grid runs
    // start velora4-contrib instead of velora4. Kept for the session, across
    // projects; never written into a project.
    bool keepsContributions() const { return m_keepContributions; }

    // The last failed run's input error, when it belongs to a line.
    const std::optional<InputCheckResult> &runError() const { return m_runError; }

signals:
    void historyChanged();
    // Every 100 ms while a child runs, for the run indicator.
    void ticked();
    void idleChanged(bool idle);
    // A run ended with an input error at a line (also "Ugrás a hibás sorra").
    void inputErrorFound(const InputCheckResult &error);
    void errorLineWanted(const InputCheckResult &error);
    // Before a step that builds on earlier results: the window reads the
    // text as it is now, so that the results' standing is settled.
    void settleInputReading();

private slots:
    void sbVIPClick();
    void sbFuttatClick();
    void sbTesztClick();
    void tbCPUszalChange(int position);
    void cbMagChange(int index);
    void FuttimerTimer();
    void seMindBChange(int minimum);
    void sbKonturozasClick();
    void sbDXFClick();

private:
    QWidget *buildRunGroups();
    QGroupBox *buildContourGroup();
    QTabWidget *buildOutputTabs();
    QLabel *newNotice(const char *name, QWidget *tab);
    // A bold button 40 px high, as every run and contour button is.
    static QPushButton *runButton(const char *name, QWidget *parent);

    // The program of the observation-point and grid runs.
    EngineProgram engineProgram() const;
    void runChanged();
    void childOutput(RunKind kind, const QString &line, OutputType type);
    void childChars(RunKind kind, const QString &chars);
    void childFinished(RunKind kind, const QString &result, bool stopped);
    void engineFinished(RunKind kind, const QString &result, bool stopped);
    void testFinished(bool stopped);
    void contourFinished(const QString &result);
    void dxfFinished(const QString &result);

    void startRun(RunKind kind, const ChildCommand &command, const QString &historySuffix,
                  GridResults results = GridResults::exact);
    void endHistoryLine(const QString &result);
    // Reads the project file as the engine will, for the hash that ties the
    // coming results to it.
    void noteRunInput();
    void lookForRunError();
    bool askAboutEarlierInput(ResultSet set);
    void writeRunLog(const QString &path);
    // The map tab shows the grid results on disk, the exact run's or the
    // draft's as the map's choice says, with the site they were made from
    // and contours at the boxes' levels; hidden without either.
    void refreshNoiseMap();
    void noteDraftOnDisk(const QString &draftGrid);

    Project &m_project;
    RunController &m_runs;
    CommandHistory &m_history;
    UserDialogs *m_dialogs;
    SaveBeforeRun m_saveBeforeRun;
    PageHeader *m_header = nullptr;

    QGroupBox *gbVIP = nullptr;
    QPushButton *sbVIP = nullptr;
    QGroupBox *gbREC = nullptr;
    QPushButton *sbTeszt = nullptr;
    QPushButton *sbFuttat = nullptr;
    QSlider *tbCPUszal = nullptr;
    QFrame *FutasidoPanel = nullptr;
    QCheckBox *cbHozzajarulas = nullptr;
    QLabel *lbBecsultFutas = nullptr;
    QLabel *lbCPUszal = nullptr;
    QLabel *lbValosFutas = nullptr;
    QLabel *lbMag = nullptr;
    QComboBox *cbMag = nullptr;
    QGroupBox *gbKonturozas = nullptr;
    QSpinBox *seMindB = nullptr;
    QSpinBox *seLepkozdB = nullptr;
    QSpinBox *seMaxdB = nullptr;
    QPushButton *sbKonturozas = nullptr;
    QPushButton *sbDXF = nullptr;
    QPushButton *sbHibasSor = nullptr;
    QTabWidget *pcKimenet = nullptr;
    QWidget *tsVIP = nullptr;
    QWidget *tsRECH = nullptr;
    QWidget *tsKONTUR = nullptr;
    QWidget *tsTERKEP = nullptr;
    OutputPane *OutMemoVIP = nullptr;
    OutputPane *OutMemoRECH = nullptr;
    OutputPane *OutMemoKONTUR = nullptr;
    QLabel *m_noticeVIP = nullptr;
    QLabel *m_noticeRECH = nullptr;
    QLabel *m_noticeKONTUR = nullptr;
    QLabel *m_noticeTERKEP = nullptr;
    NoiseMapPanel *m_mapPanel = nullptr;
    QTimer *Futtimer = nullptr;

    // What the last scan found.
    bool lehetVIP = false;
    bool lehetREC = false;
    double REC_y = 0;
    double REC_dy = 0;
    // The page that receives the running child's lines.
    OutputPane *outmemo = nullptr;
    QElapsedTimer calc_start;
    // The test run's single-thread figure of the whole grid run, seconds;
    // 0 while there is none.
    int teszt_futido = 0;
    QStringList tesztmemo;
    // The grid heights the scan found, as the hidden chooser lists them.
    QStringList m_heights;
    int m_physicalCores = 1;
    bool m_keepContributions = false;
    // The engine's hashes of the input the active run read, and the site as
    // it read it.
    InputHashes m_runInput;
    StampedPlan m_runPlan;
    std::optional<InputCheckResult> m_runError;
};
