/*
 * Builds the Hungarian message boxes and Qt file choosers that QtUserDialogs shows, each made
 * without being shown so that it can be looked at before or instead of a modal loop.
 * makeMessageBox sets the caption from the icon and renames every standard button that has a
 * Hungarian text, and every box it makes is centred on the screen when shown. The file choosers
 * all start in the current directory, use Qt's own dialog and carry a default suffix. Each
 * QtUserDialogs method makes its box or chooser, runs it with exec and turns the outcome into a
 * bool, an answer or a path.
 */
#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// The engineers know the boxes from the middle of the screen, where the
// Windows program put them, wherever the main window stands.
class ScreenCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Centres on the parent's screen, or the primary one without a parent: with an available area
    // of 1920×1040 at the origin and a 400×200 box, the centres are (959, 519) and (199, 99), so
    // the box's corner lands at (760, 420).
    void showEvent(QShowEvent *event) override
    {
        // QMessageBox takes its final size here, so the place comes after it.
        QMessageBox::showEvent(event);
        const QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        // Without any screen the box stays where Qt placed it.
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
    }
};

// The table's texts are UTF-8 byte strings; reading them as UTF-8 keeps the accented letters.
QString hu(const char *text)
{
    return QString::fromUtf8(text);
}

// Empty on cancel; value(0) also gives an empty string rather than failing when nothing was
// selected.
QString chosenFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Qt's own chooser everywhere: the same overwrite question and, with
// qtbase_hu installed, the same Hungarian texts on every desktop.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const char *name,
                                            const QString &title, const QString &filter,
                                            const QString &suffix)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title, QDir::currentPath(), filter);
    dialog->setObjectName(QLatin1String(name));
    // A name typed without a suffix gets this one, so "projekt" in the project chooser becomes
    // "projekt.inp".
    dialog->setDefaultSuffix(suffix);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

}  // namespace

QString messageBoxTitle(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return hu(huDialogTexts.warningCaption);
    case QMessageBox::Critical:
        return hu(huDialogTexts.errorCaption);
    case QMessageBox::Information:
        return hu(huDialogTexts.informationCaption);
    case QMessageBox::Question:
        return hu(huDialogTexts.confirmationCaption);
    case QMessageBox::NoIcon:
        break;
    }
    return {};
}

// An '&' in a text marks the Alt shortcut, so "&Igen" answers to Alt+I; buttons outside this list,
// such as Save or Apply, get an empty string and keep Qt's text.
QString standardButtonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return hu(huDialogTexts.yes);
    case QMessageBox::No:
        return hu(huDialogTexts.no);
    case QMessageBox::Ok:
        return hu(huDialogTexts.ok);
    case QMessageBox::Cancel:
        return hu(huDialogTexts.cancel);
    case QMessageBox::Help:
        return hu(huDialogTexts.help);
    case QMessageBox::Abort:
        return hu(huDialogTexts.abort);
    case QMessageBox::Retry:
        return hu(huDialogTexts.retry);
    case QMessageBox::Ignore:
        return hu(huDialogTexts.ignore);
    case QMessageBox::YesToAll:
        return hu(huDialogTexts.yesToAll);
    case QMessageBox::NoToAll:
        return hu(huDialogTexts.noToAll);
    case QMessageBox::Close:
        return hu(huDialogTexts.close);
    default:
        return {};
    }
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons)
{
    // Made as the centring subclass but handed back as a plain QMessageBox, so every box from here
    // is centred when it is shown.
    std::unique_ptr<QMessageBox> box = std::make_unique<ScreenCentredMessageBox>(
        icon, messageBoxTitle(icon), text, buttons, parent);
    // QMessageBox::setButtonText is deprecated; the buttons are renamed one by one.
    for (QAbstractButton *button : box->buttons()) {
        const QString huText = standardButtonText(box->standardButton(button));
        if (!huText.isEmpty())
            button->setText(huText);
    }
    return box;
}

std::unique_ptr<QMessageBox> makeCloseSaveBox(QWidget *parent, const QString &text)
{
    std::unique_ptr<QMessageBox> box =
        makeMessageBox(parent, QMessageBox::Question, text, QMessageBox::NoButton);
    // Buttons are added by role, not as standard buttons, so closeAnswerOf has to read the role of
    // the clicked one; the default button means Enter saves.
    QPushButton *save = box->addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
    box->addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
    QPushButton *stay = box->addButton(QStringLiteral("Mégsem lépek ki"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    // Esc and the box's close button keep the window open too.
    box->setEscapeButton(stay);
    return box;
}

UserDialogs::CloseAnswer closeAnswerOf(const QMessageBox &box)
{
    // Any other role, including the invalid role Qt gives when no button was clicked, counts as
    // staying, the safest answer for an unsaved project.
    switch (box.buttonRole(box.clickedButton())) {
    case QMessageBox::YesRole:
        return UserDialogs::CloseAnswer::Save;
    case QMessageBox::NoRole:
        return UserDialogs::CloseAnswer::Discard;
    default:
        return UserDialogs::CloseAnswer::Stay;
    }
}

std::unique_ptr<QFileDialog> makeProjectOpenDialog(QWidget *parent)
{
    auto dialog = makeFileDialog(parent, "ProjektOpenDialog",
                                 QStringLiteral("Projekt megnyitása"),
                                 QStringLiteral("Velora bemeneti fájlok (*.inp)"),
                                 QStringLiteral("inp"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that is already there.
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> makeProjectSaveDialog(QWidget *parent)
{
    auto dialog = makeFileDialog(parent, "ProjektSaveDialog",
                                 QStringLiteral("A projekt megváltozott"),
                                 QStringLiteral("Velora bemeneti fájlok (*.inp)"),
                                 QStringLiteral("inp"));
    // In save mode Qt's chooser asks before an existing file is overwritten, which is what
    // chooseSaveFile promises.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

std::unique_ptr<QFileDialog> makeDxfOpenDialog(QWidget *parent)
{
    auto dialog = makeFileDialog(parent, "DXFInDialog", QString(),
                                 QStringLiteral("DXF fájlok (*.dxf)"), QStringLiteral("dxf"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> makeCsvDialog(QWidget *parent, const QString &caption, bool forSaving)
{
    auto dialog = makeFileDialog(parent, "CsvDialog", caption,
                                 QStringLiteral("CSV fájlok (*.csv)"), QStringLiteral("csv"));
    // One chooser serves both directions: saving allows any name, opening only an existing file.
    dialog->setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

bool QtUserDialogs::askYesNo(QWidget *parent, const QString &text)
{
    auto box = makeMessageBox(parent, QMessageBox::Question, text,
                              QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Only a Yes click gives true; any other way of closing the box counts as no.
    return box->exec() == QMessageBox::Yes;
}

UserDialogs::CloseAnswer QtUserDialogs::askCloseSave(QWidget *parent, const QString &text)
{
    auto box = makeCloseSaveBox(parent, text);
    // exec's return value is not used; the answer comes from the role of the button that was
    // clicked.
    box->exec();
    return closeAnswerOf(*box);
}

void QtUserDialogs::warn(QWidget *parent, const QString &text)
{
    makeMessageBox(parent, QMessageBox::Warning, text, QMessageBox::Ok)->exec();
}

void QtUserDialogs::error(QWidget *parent, const QString &text)
{
    makeMessageBox(parent, QMessageBox::Critical, text, QMessageBox::Ok)->exec();
}

void QtUserDialogs::info(QWidget *parent, const QString &text)
{
    makeMessageBox(parent, QMessageBox::Information, text, QMessageBox::Ok)->exec();
}

QString QtUserDialogs::chooseOpenFile(QWidget *parent)
{
    // The temporary dialog lives until the end of the statement, so it outlasts chosenFile's exec
    // and is then deleted.
    return chosenFile(*makeProjectOpenDialog(parent));
}

QString QtUserDialogs::chooseSaveFile(QWidget *parent)
{
    return chosenFile(*makeProjectSaveDialog(parent));
}

QString QtUserDialogs::chooseDxfFile(QWidget *parent)
{
    return chosenFile(*makeDxfOpenDialog(parent));
}

QString QtUserDialogs::chooseCsvFile(QWidget *parent, const QString &caption, bool forSaving)
{
    return chosenFile(*makeCsvDialog(parent, caption, forSaving));
}
