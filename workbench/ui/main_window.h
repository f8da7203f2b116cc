// The workbench's one window: the navigation strip on the left, the pages,
// the command history at the bottom. It assembles the pages, keeps the
// project they share and routes the save question; each page draws itself.
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

#include "core/command_history.h"
#include "core/feedback_animator.h"
#include "core/input_check.h"
#include "core/project.h"
#include "resum/source_changes.hpp"

class CalculationPage;
class DxfImportDialog;
class InputPage;
class NavButton;
class PageHeader;
class QAction;
class QButtonGroup;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTextBrowser;
class RunController;
class UpdatePage;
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
    // The two project headers, from the project's file and modified flag.
    void Bevitelcim();
    QString GetVersion() const;
    // Drops the history lines that hold nothing but blanks.
    void LBoxTorles();

    // The runs add their lines here and then show them.
    CommandHistory &commandHistory() { return m_history; }
    void showCommandHistory();

    // The run indicator: hidden at rest, one step further while running.
    void DrawFeedback(bool alap);

    const Project &project() const { return m_project; }
    Project &project() { return m_project; }
    RunController &runs() const { return *m_runs; }
    InputPage *inputPage() const { return m_inputPage; }
    CalculationPage *calculationPage() const { return m_calculationPage; }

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

private:
    QWidget *buildNavigation();
    QWidget *buildPages();
    QWidget *buildHistoryPanel();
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
    // Another project is in the editor now (or a new, unnamed one).
    void projectReplaced();
    // Has the engine read the text as it is now, in the background.
    void checkInputNow();
    void inputChecked(const InputCheckResult &result);
    // The same reading, at once on this thread, for a decision that cannot
    // wait for the background one.
    void readInputNow();
    QByteArray inputBytes() const;
    void noteReading(const InputCheckResult &result, bool asSaved);
    // A run's input error: the caret goes to its line (or the included
    // file is shown), and the input page shows it.
    void showInputError(const InputCheckResult &error);
    // "Alkalmaz a bemenetre": the variant's numbers written into the editor
    // as one undo step.
    void applyVariant(const std::vector<velora::SourceChange> &changes);

    UserDialogs *m_dialogs;
    std::unique_ptr<UserDialogs> m_ownDialogs;
    Project m_project;
    CommandHistory m_history;
    RunController *m_runs = nullptr;
    // The reading that was asked for while the editor held the saved text.
    quint64 m_savedTextCheck = 0;
    // The project file and the files it includes: a change made elsewhere
    // has the text read again.
    QFileSystemWatcher *m_inputFiles = nullptr;

    QFrame *BalPanel = nullptr;
    QButtonGroup *m_navGroup = nullptr;
    NavButton *sbAdatbevitel = nullptr;
    NavButton *sbSzamitas = nullptr;
    NavButton *sbFrissites = nullptr;
    NavButton *sbNevjegy = nullptr;
    NavButton *sbSugo = nullptr;
    NavButton *sbKilepes = nullptr;

    QStackedWidget *PageControl1 = nullptr;
    InputPage *m_inputPage = nullptr;
    CalculationPage *m_calculationPage = nullptr;
    QWidget *tsAdatbevitel = nullptr;
    QWidget *tsSzamitas = nullptr;
    QWidget *tsProgramrol = nullptr;
    QWidget *tsSugo = nullptr;
    QWidget *tsFrissites = nullptr;
    UpdatePage *m_updatePage = nullptr;
    // The save question was answered before the update started.
    bool m_leavingForUpdate = false;

    // Made at the first import and kept, so its boxes keep their values.
    DxfImportDialog *DXForm = nullptr;

    QFrame *ParancsHistoryPanel = nullptr;
    QPlainTextEdit *lbFuttatottParancsLista = nullptr;
    QFrame *Panel10 = nullptr;
    QFrame *FutShape = nullptr;
    QLabel *lbBuild = nullptr;
    FeedbackAnimator m_feedback;

    QLabel *lbNevjegyVerzio = nullptr;
    QTextBrowser *webrSugo = nullptr;

    QAction *actSave = nullptr;
};
