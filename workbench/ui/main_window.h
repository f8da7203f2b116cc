// The workbench's one window: the navigation strip on the left, the pages,
// the command history at the bottom, and the project file being edited.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/command_history.h"
#include "core/feedback_animator.h"
#include "core/line_splitter.h"
#include "core/text_file_codec.h"

class ConsoleRunner;
class DxfImportDialog;
class UpdatePage;
class InputEditor;
class NavButton;
class NoiseMapView;
class OutputPane;
class PageHeader;
class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTextBrowser;
class QTimer;
class UserDialogs;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // dialogs: who asks the user (not owned); Qt's own boxes when null.
    explicit MainWindow(UserDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens a project as "Megnyit" does once its questions are answered; a
    // file named on the command line comes this way. False when it could not
    // be read, which the user has then been told.
    bool openProjectFile(const QString &path);

    void ShowMainPanel(QWidget *ATabSheet);
    // The two project headers and futnev, from futid and sc_changed.
    void Bevitelcim();
    QString GetVersion() const;
    // Drops the history lines that hold nothing but blanks.
    void LBoxTorles();

    // The runs add their lines here and then show them.
    CommandHistory &commandHistory() { return m_history; }
    void showCommandHistory();

    // The run buttons, the slider and the update button: idle, or a child
    // is starting and only the button captioned "STOP" stays usable.
    void RefreshRunButtons(bool idle);
    // The thread count labels and the estimate for n threads.
    void SetCpuThreads(int n);
    // The run indicator: hidden at rest, one step further while running.
    void DrawFeedback(bool alap);

    // The project: its file, that path without the extension (the result
    // files are named from it), the height suffix of the results, and
    // whether the editor differs from the file.
    QString futid;
    QString futnev;
    QString futmag;
    bool sc_changed = false;
    QString prognev;

public slots:
    // False when nothing was written (the user cancelled the file choice, or
    // the write failed and was reported); a caller that saves first stops then.
    bool sbProjektSaveClick();
    bool sbProjektSaveAsClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void sbProjektUjClick();
    void sbProjektOpenClick();
    void InMemoChange();
    void sbAdatbevitelClick();
    void sbSzamitasClick();
    void sbFrissitesClick();
    void sbNevjegyClick();
    void sbSugoClick();
    void sbKilepesClick();

    // The DXF import: its commands go in at the editor's caret.
    void btDXFClick();
    // The updater runs: the window closes without asking again.
    void leaveForUpdate();

    // The engine runs and their progress.
    void sbVIPClick();
    void sbFuttatClick();
    void sbTesztClick();
    void tbCPUszalChange(int position);
    void cbMagChange(int index);
    void FuttimerTimer();
    void DosComVeloraNewLine(const QString &NewLine, OutputType type);
    void DosComVeloraNewChar(const QString &NewChar);
    void DosComVeloraTerminated(const QString &result);
    void DosComTesztNewLine(const QString &NewLine, OutputType type);
    void DosComTesztTerminated(const QString &result);

    // Contouring, the noise map and the DXF export.
    void seMindBChange(int minimum);
    void sbKonturozasClick();
    void DosComKonturTerminated(const QString &result);
    void DosComTerkepNewLine(const QString &NewLine, OutputType type);
    void DosComTerkepNewChar(const QString &NewChar);
    void DosComTerkepTerminated(const QString &result);
    void sbDXFClick();
    void DosComDxfTerminated(const QString &result);

private:
    QWidget *buildNavigation();
    QWidget *buildPages();
    QWidget *buildHistoryPanel();
    QWidget *buildInputPage();
    QWidget *buildCalculationPage();
    QWidget *buildRunGroups(QWidget *page);
    QGroupBox *buildContourGroup(QWidget *page);
    QTabWidget *buildOutputTabs(QWidget *page);
    void createRunners();
    QWidget *buildAboutPage();
    QWidget *buildHelpPage();
    QWidget *buildUpdatePage();
    // A page named for its objectName with its header strips on top; its
    // content goes into the page's layout below them.
    QWidget *newPage(const char *name, PageHeader *header);
    void centreOnScreen();

    // True when the project may be left: unchanged, not to be saved, or saved.
    bool saveFirstIfWanted();
    bool writeProject(const QString &path);
    void loadHelp();
    // The navigation button of the page on show is the one pressed.
    void markShownPage();

    // The save question before a run. False when nothing may start: the save
    // was cancelled or failed, or an unnamed project was not saved.
    bool saveBeforeRun(const QString &question, const QString &unsavedWarning);
    bool childRunning() const;
    void stopChildren();
    void startRun(ConsoleRunner *runner, const QString &historySuffix);
    void writeRunLog(const QString &path);
    void startNoiseMap();
    void forgetNoiseMapOfAnotherProject();

    UserDialogs *m_dialogs;
    std::unique_ptr<UserDialogs> m_ownDialogs;
    // How the project file was written, so that saving keeps its encoding
    // and line breaks.
    TextFileFormat m_fileFormat;
    CommandHistory m_history;

    QFrame *BalPanel = nullptr;
    QButtonGroup *m_navGroup = nullptr;
    NavButton *sbAdatbevitel = nullptr;
    NavButton *sbSzamitas = nullptr;
    NavButton *sbFrissites = nullptr;
    NavButton *sbNevjegy = nullptr;
    NavButton *sbSugo = nullptr;
    NavButton *sbKilepes = nullptr;

    QStackedWidget *PageControl1 = nullptr;
    QWidget *tsAdatbevitel = nullptr;
    QWidget *tsSzamitas = nullptr;
    QWidget *tsProgramrol = nullptr;
    QWidget *tsSugo = nullptr;
    QWidget *tsFrissites = nullptr;
    UpdatePage *m_updatePage = nullptr;
    // The save question was answered before the update started.
    bool m_leavingForUpdate = false;
    PageHeader *m_inputHeader = nullptr;
    PageHeader *m_calculationHeader = nullptr;

    QFrame *FajlPanel = nullptr;
    QTabWidget *pcBemenet = nullptr;
    InputEditor *inMemo = nullptr;
    // Made at the first import and kept, so its boxes keep their values.
    DxfImportDialog *DXForm = nullptr;

    QFrame *ParancsHistoryPanel = nullptr;
    QPlainTextEdit *lbFuttatottParancsLista = nullptr;
    QFrame *Panel10 = nullptr;
    QFrame *FutShape = nullptr;
    QLabel *lbBuild = nullptr;

    QGroupBox *gbVIP = nullptr;
    QPushButton *sbVIP = nullptr;
    QGroupBox *gbREC = nullptr;
    QPushButton *sbTeszt = nullptr;
    QPushButton *sbFuttat = nullptr;
    QSlider *tbCPUszal = nullptr;
    QFrame *FutasidoPanel = nullptr;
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
    QTabWidget *pcKimenet = nullptr;
    QWidget *tsVIP = nullptr;
    QWidget *tsRECH = nullptr;
    QWidget *tsKONTUR = nullptr;
    QWidget *tsTERKEP = nullptr;
    OutputPane *OutMemoVIP = nullptr;
    OutputPane *OutMemoRECH = nullptr;
    OutputPane *OutMemoKONTUR = nullptr;
    NoiseMapView *imgZajterkep = nullptr;
    QTimer *Futtimer = nullptr;
    ConsoleRunner *DosComVelora = nullptr;
    ConsoleRunner *DosComTeszt = nullptr;
    ConsoleRunner *DosComKontur = nullptr;
    ConsoleRunner *DosComDxf = nullptr;
    // The noise map renderer, run after a successful contouring.
    ConsoleRunner *DosComTerkep = nullptr;

    // What the last scan found, and the state of the running child.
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
    FeedbackAnimator m_feedback;
    int m_physicalCores = 1;

    QLabel *lbNevjegyVerzio = nullptr;
    QTextBrowser *webrSugo = nullptr;

    QAction *actSave = nullptr;
};
