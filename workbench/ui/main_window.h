// The workbench's one window: the navigation strip on the left, the pages,
// the command history at the bottom, and the project file being edited.
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

#include "core/command_history.h"
#include "core/text_file_codec.h"

class NavButton;
class PageHeader;
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTextBrowser;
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

private:
    QWidget *buildNavigation();
    QWidget *buildPages();
    QWidget *buildHistoryPanel();
    QWidget *buildInputPage();
    QWidget *buildCalculationPage();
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
    PageHeader *m_inputHeader = nullptr;
    PageHeader *m_calculationHeader = nullptr;

    QFrame *FajlPanel = nullptr;
    QTabWidget *pcBemenet = nullptr;
    QPlainTextEdit *inMemo = nullptr;

    QFrame *ParancsHistoryPanel = nullptr;
    QPlainTextEdit *lbFuttatottParancsLista = nullptr;
    QFrame *Panel10 = nullptr;
    QFrame *FutShape = nullptr;
    QLabel *lbBuild = nullptr;

    QLabel *lbNevjegyVerzio = nullptr;
    QTextBrowser *webrSugo = nullptr;

    QAction *actSave = nullptr;
};
