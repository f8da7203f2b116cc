// The help, about and update pages of the main window.
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "core/update_verify.h"
#include "ui/icons.h"
#include "ui/nav_button.h"
#include "ui/update_page.h"
#include "ui/page_header.h"

namespace {

// Next to the program first, so that a build or an unpacked copy shows its
// own manual; then where the installation put it.
QStringList helpFilePlaces()
{
    // The program's own folder comes from Qt; for a program at /opt/v/bin the first two places are
    // /opt/v/bin/sugo.html and /opt/v/share/velora4/sugo.html, the second with the ".." already
    // folded away by cleanPath.
    const QDir programDir(QCoreApplication::applicationDirPath());
    // An installation moved to another prefix keeps bin/ and share/ side by
    // side, so the share folder beside the program's is tried before the
    // one the build was configured for.
    QStringList places{programDir.filePath(QStringLiteral("sugo.html")),
                       QDir::cleanPath(programDir.filePath(QStringLiteral("../share/velora4/sugo.html")))};
    // The configured place is added only when its cleaned form is not already listed, so a build
    // configured for the same share folder does not try it twice or name it twice in the
    // missing-file notice.
    const QString configured = QString::fromUtf8(WORKBENCH_HELP_DIR) + QStringLiteral("/sugo.html");
    if (!places.contains(QDir::cleanPath(configured)))
        places << configured;
    return places;
}

// Lists every tried place on its own line, in the platform's separators, so the user sees exactly
// where the manual was looked for.
QString helpMissingNotice(const QStringList &places)
{
    QString notice = QStringLiteral("A felhasználói kézikönyv (sugo.html) nem található:");
    for (const QString &place : places)
        notice += QLatin1Char('\n') + QDir::toNativeSeparators(place);
    return notice;
}

// Plain-text format keeps the label from reading any text as rich text, so characters such as "<"
// show as written.
QLabel *textLabel(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

QWidget *MainWindow::buildAboutPage()
{
    QWidget *page = newPage("tsProgramrol",
                            new PageHeader(workbenchIcon(Icons::about), QStringLiteral("Névjegy"),
                                           QStringLiteral("A szoftver főbb jellemzői")));

    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("NevjegyPanel"));
    panel->setAutoFillBackground(true);
    // The panel borrows the tooltip colours of its own palette; autoFillBackground is needed, or
    // the Window colour would never be painted.
    QPalette tooltip = panel->palette();
    tooltip.setColor(QPalette::Window, tooltip.color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::WindowText, tooltip.color(QPalette::ToolTipText));
    panel->setPalette(tooltip);

    auto *gbNevjegy = new QGroupBox(panel);
    gbNevjegy->setObjectName(QStringLiteral("gbNevjegy"));
    // Stretches on every side keep the group in the middle at any size.
    auto *centring = new QGridLayout(panel);
    centring->addWidget(gbNevjegy, 1, 1);
    centring->setRowStretch(0, 1);
    centring->setRowStretch(2, 1);
    centring->setColumnStretch(0, 1);
    centring->setColumnStretch(2, 1);

    auto *logo = new QLabel(gbNevjegy);
    logo->setObjectName(QStringLiteral("imgLogo"));
    // The application icon is drawn at a fixed 32 by 32 pixels, whatever the window size.
    logo->setPixmap(workbenchIcon(Icons::application).pixmap(32, 32));
    logo->setAlignment(Qt::AlignCenter);

    auto *content = new QVBoxLayout(gbNevjegy);
    content->setContentsMargins(24, 16, 24, 16);
    content->addWidget(logo);
    content->addSpacing(8);
    // The trailing blanks belong to the text.
    for (const QString &line :
         {QStringLiteral("Pont, felületi és közlekedési zajforrások által létrehozott "),
          QStringLiteral("környezeti zajszintek számítása az MSZ 15036:2002 szabvány "),
          QStringLiteral("és a 93/2007. (XII. 18.) KvVM rendelet előírásai szerint.")}) {
        QLabel *label = textLabel(line, Qt::AlignHCenter, gbNevjegy);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        content->addWidget(label);
    }
    content->addSpacing(12);

    // The version label is created with empty text; nothing in this method fills it.
    lbNevjegyVerzio = textLabel(QString(), Qt::AlignLeft, gbNevjegy);
    lbNevjegyVerzio->setObjectName(QStringLiteral("lbNevjegyVerzio"));
    auto *version = new QHBoxLayout;
    version->addStretch(1);
    version->addWidget(textLabel(QStringLiteral("Szoftver verziószám:"), Qt::AlignRight, gbNevjegy));
    version->addWidget(lbNevjegyVerzio);
    version->addStretch(1);
    content->addLayout(version);
    content->addSpacing(12);

    for (const QString &line :
         {QStringLiteral("Felhasznált szoftverek / megoldások:"),
          QStringLiteral("- gnuplot kontúrozó szoftver: gnuplot (http://www.gnuplot.info)"),
          QStringLiteral("- ikonkészlet: Tango Desktop Project (közkincs)"),
          QStringLiteral("- grafikus felület: Qt 6 (LGPL)")})
        content->addWidget(textLabel(line, Qt::AlignLeft, gbNevjegy));

    // The layout newPage gave the page is used as a vertical box; stretch 1 gives the panel all
    // the height left below the header.
    qobject_cast<QVBoxLayout *>(page->layout())->addWidget(panel, 1);
    return page;
}

QWidget *MainWindow::buildHelpPage()
{
    QWidget *page = newPage("tsSugo",
                            new PageHeader(workbenchIcon(Icons::help), QStringLiteral("Súgó"),
                                           QStringLiteral("VELORA felhasználói kézikönyv")));
    webrSugo = new QTextBrowser(page);
    webrSugo->setObjectName(QStringLiteral("webrSugo"));
    // Links that point outside the manual go to the desktop's handler rather than being followed
    // inside the browser.
    webrSugo->setOpenExternalLinks(true);
    // The manual is written for a white page, whatever the desktop's colours.
    QPalette white = webrSugo->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    webrSugo->setPalette(white);
    qobject_cast<QVBoxLayout *>(page->layout())->addWidget(webrSugo, 1);
    return page;
}

QWidget *MainWindow::buildUpdatePage()
{
    QWidget *page = newPage("tsFrissites",
                            new PageHeader(workbenchIcon(Icons::update),
                                           QStringLiteral("Továbbfejlesztés"),
                                           QStringLiteral("Frissítések")));
    m_updatePage = new UpdatePage(*m_dialogs, page);
    // The update page calls this before it leaves the program, and gets back whether saving the
    // project first went through or was not wanted.
    m_updatePage->setReadyToLeave([this] { return saveFirstIfWanted(); });
    // The count of available updates is shown as a badge on the navigation button of this page.
    connect(m_updatePage, &UpdatePage::badgeCountChanged, sbFrissites, &NavButton::setBadgeCount);
    connect(m_updatePage, &UpdatePage::updaterStarted, this, &MainWindow::leaveForUpdate);
    qobject_cast<QVBoxLayout *>(page->layout())->addWidget(m_updatePage, 1);
    return page;
}

void MainWindow::loadHelp()
{
    // The places are tried in helpFilePlaces' order; the first that is an existing file wins, and
    // the rest are not looked at.
    const QStringList places = helpFilePlaces();
    for (const QString &place : places) {
        if (!QFileInfo(place).isFile())
            continue;
        const QUrl url = QUrl::fromLocalFile(place);
        // The same address would not be read again, yet the file may have
        // changed or a notice may stand in its place.
        if (webrSugo->source() == url)
            webrSugo->reload();
        else
            webrSugo->setSource(url);
        return;
    }
    // Reached only when no place holds a file; the notice replaces whatever the browser showed,
    // which is why a later found file must be reloaded rather than assumed to be on show.
    webrSugo->setPlainText(helpMissingNotice(places));
}

void MainWindow::sbSugoClick()
{
    // The manual is looked up on every visit, so a file installed or changed while the program
    // runs is picked up.
    loadHelp();
    ShowMainPanel(tsSugo);
}

void MainWindow::sbNevjegyClick()
{
    ShowMainPanel(tsProgramrol);
}

void MainWindow::sbFrissitesClick()
{
    // The update list is read again each time its page is opened.
    m_updatePage->reloadList();
    ShowMainPanel(tsFrissites);
}

void MainWindow::leaveForUpdate()
{
    // The flag is set before close(), so it is already true while the window is being closed;
    // quit() then ends the event loop.
    m_leavingForUpdate = true;
    close();
    QCoreApplication::quit();
}
