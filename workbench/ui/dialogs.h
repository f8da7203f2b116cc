// Every question, notice and file choice the window puts to the user goes
// through UserDialogs, so that tests answer from a script and no modal loop
// ever waits for a hand. QtUserDialogs shows the real ones in Hungarian.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

// The Hungarian texts of the standard message boxes. "All", the help caption
// and the no-help notice have no use in a QMessageBox; they stay in the table
// so that it is the whole set the users know from the Windows program.
struct HuDialogTexts {
    const char *warningCaption;
    const char *errorCaption;
    const char *informationCaption;
    const char *confirmationCaption;
    const char *yes;
    const char *no;
    const char *ok;
    const char *cancel;
    const char *help;
    const char *helpCaption;
    const char *noHelp;
    const char *abort;
    const char *retry;
    const char *ignore;
    const char *all;
    const char *noToAll;
    const char *yesToAll;
    const char *close;
};

inline constexpr HuDialogTexts huDialogTexts{
    .warningCaption = "FIGYELEM!",
    .errorCaption = "HIBA!",
    .informationCaption = "Információ",
    .confirmationCaption = "Megerősítés",
    .yes = "&Igen",
    .no = "&Nem",
    .ok = "Rendben",
    .cancel = "Mégsem",
    .help = "&Segítség",
    .helpCaption = "Súgó",
    .noHelp = "Nincs elérhető súgó",
    .abort = "&Abbahagy",
    .retry = "&Újra",
    .ignore = "&Figyelmen kívül hagy",
    .all = "&Mind",
    .noToAll = "Mind Nem",
    .yesToAll = "Mind Igen",
    .close = "&Bezár",
};

// The caption of a box by its icon; empty for a box without one.
QString messageBoxTitle(QMessageBox::Icon icon);
// The Hungarian text of a standard button; empty where Qt's own stays.
QString standardButtonText(QMessageBox::StandardButton button);

class UserDialogs {
public:
    enum class CloseAnswer { Save, Discard, Stay };

    virtual ~UserDialogs() = default;

    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;
    // "Igen" (save, then close), "Nem" (close), "Mégsem lépek ki" (stay).
    virtual CloseAnswer askCloseSave(QWidget *parent, const QString &text) = 0;
    virtual void warn(QWidget *parent, const QString &text) = 0;
    virtual void error(QWidget *parent, const QString &text) = 0;
    virtual void info(QWidget *parent, const QString &text) = 0;

    // The chosen file's path; empty when the user cancelled.
    virtual QString chooseOpenFile(QWidget *parent) = 0;
    // Asks before an existing file is overwritten.
    virtual QString chooseSaveFile(QWidget *parent) = 0;
    virtual QString chooseDxfFile(QWidget *parent) = 0;
    // A variant's or a period table's CSV, titled `caption`; saving asks
    // before an existing file is overwritten.
    virtual QString chooseCsvFile(QWidget *parent, const QString &caption, bool forSaving) = 0;
};

class QtUserDialogs final : public UserDialogs {
public:
    bool askYesNo(QWidget *parent, const QString &text) override;
    CloseAnswer askCloseSave(QWidget *parent, const QString &text) override;
    void warn(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    void info(QWidget *parent, const QString &text) override;
    QString chooseOpenFile(QWidget *parent) override;
    QString chooseSaveFile(QWidget *parent) override;
    QString chooseDxfFile(QWidget *parent) override;
    QString chooseCsvFile(QWidget *parent, const QString &caption, bool forSaving) override;
};

// The boxes and file choosers QtUserDialogs shows, made without showing them.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons);
std::unique_ptr<QMessageBox> makeCloseSaveBox(QWidget *parent, const QString &text);
UserDialogs::CloseAnswer closeAnswerOf(const QMessageBox &box);
std::unique_ptr<QFileDialog> makeProjectOpenDialog(QWidget *parent);
std::unique_ptr<QFileDialog> makeProjectSaveDialog(QWidget *parent);
std::unique_ptr<QFileDialog> makeDxfOpenDialog(QWidget *parent);
std::unique_ptr<QFileDialog> makeCsvDialog(QWidget *parent, const QString &caption, bool forSaving);
