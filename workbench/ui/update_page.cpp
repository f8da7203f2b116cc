/*
 * Shows the version list fetched over HTTPS, parses it, and offers the versions newer than the
 * running one. On request it downloads the updater, then its signature, and verifies and saves the
 * updater into a private temporary folder before starting it detached. configure must come before
 * reloadList. m_listFetch and m_updateFetch track the fetches in flight, and while m_updateFetch
 * exists the update button stays disabled. Progress is reported through signals: a reloaded list,
 * the badge count, a started updater or a failure.
 */
#include "ui/update_page.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/update_verify.h"
#include "ui/dialogs.h"
#include "ui/https_fetch.h"
#include "ui/icons.h"

namespace {

// Far above any real page or updater, far below what would strain memory.
constexpr qint64 maxListBytes = 4 << 20;
// Caps the updater download at 512 MiB, against 4 MiB for the list.
constexpr qint64 maxUpdaterBytes = qint64(512) << 20;
constexpr qint64 maxSignatureBytes = 1024;

QString idleCaption()
{
    return QStringLiteral("Frissítés");
}

QString busyCaption()
{
    return QStringLiteral("Frissítés folyamatban...");
}

// The name the updater is saved under: the last part of its address, or a
// name of our own when that part could climb out of the folder.
QString updaterFileName(const QUrl &url)
{
    // E.g. ".../dl/setup.exe" gives "setup.exe". An empty name, a dotted name such as ".." or one
    // with a separator gets the fixed name instead.
    const QString name = url.fileName();
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("velora4-frissito");
    return name;
}

}  // namespace

UpdatePage::UpdatePage(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_network(new QNetworkAccessManager(this))
    , webrFrissites(new QTextBrowser(this))
    , cbFrissitesek(new QComboBox(this))
    , sbFrissit(new QPushButton(idleCaption(), this))
{
    setObjectName(QStringLiteral("UpdatePage"));
    webrFrissites->setObjectName(QStringLiteral("webrFrissites"));
    cbFrissitesek->setObjectName(QStringLiteral("cbFrissitesek"));
    sbFrissit->setObjectName(QStringLiteral("sbFrissit"));
    // The list comes from the network: its links open in the browser only
    // when they are https, and nothing else it names is ever fetched.
    webrFrissites->setOpenLinks(false);
    // Links open in the outside browser only if isAllowedUpdateUrl accepts them; all other clicks
    // are dropped.
    connect(webrFrissites, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (isAllowedUpdateUrl(url))
            QDesktopServices::openUrl(url);
    });

    auto *gbFrissitesek = new QGroupBox(QStringLiteral("Frissítések / programverziók listája"), this);
    gbFrissitesek->setObjectName(QStringLiteral("gbFrissitesek"));
    auto *listLayout = new QVBoxLayout(gbFrissitesek);
    webrFrissites->setParent(gbFrissitesek);
    listLayout->addWidget(webrFrissites);

    auto *gbFrissites = new QGroupBox(QStringLiteral("Frissítés"), this);
    gbFrissites->setObjectName(QStringLiteral("gbFrissites"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Verzió:"), gbFrissites));
    cbFrissitesek->setParent(gbFrissites);
    cbFrissitesek->setMinimumWidth(220);
    row->addWidget(cbFrissitesek);
    sbFrissit->setParent(gbFrissites);
    row->addWidget(sbFrissit);
    row->addStretch(1);
    auto *note = new QLabel(QStringLiteral("A frissítést a gyártó honlapjáról letöltött frissítő "
                                           "program végzi; csak ellenőrzött aláírású frissítő indul el."),
                            gbFrissites);
    note->setWordWrap(true);
    auto *updateLayout = new QVBoxLayout(gbFrissites);
    updateLayout->addLayout(row);
    updateLayout->addWidget(note);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbFrissitesek, 1);
    layout->addWidget(gbFrissites);

    connect(cbFrissitesek, &QComboBox::currentIndexChanged, this, &UpdatePage::cbFrissitesekChange);
    connect(sbFrissit, &QPushButton::clicked, this, &UpdatePage::sbFrissitClick);
    // The page starts with an empty, disabled version box and a disabled button.
    showNewerVersions({});
}

void UpdatePage::configure(const UpdateSettings &settings)
{
    // Only stores the settings; the list is fetched again only by reloadList.
    m_settings = settings;
}

void UpdatePage::setReadyToLeave(std::function<bool()> readyToLeave)
{
    m_readyToLeave = std::move(readyToLeave);
}

bool UpdatePage::updatesOffered() const
{
    // Requires a 32-byte public key and an updater address that isAllowedUpdateUrl accepts;
    // otherwise the list is shown but nothing can be installed.
    return m_settings.publicKey.size() == 32 && isAllowedUpdateUrl(m_settings.updaterUrl);
}

void UpdatePage::reloadList()
{
    // An earlier fetch still running is dropped. If its finished signal still comes, listFetched
    // sees a sender other than m_listFetch and ignores it.
    if (m_listFetch)
        m_listFetch->deleteLater();
    m_listFetch.clear();
    if (m_settings.listUrl.isEmpty()) {
        // The setting's name is for whoever installs the program (README),
        // not for the engineer at the screen.
        webrFrissites->setPlainText(
            QStringLiteral("A programverziók listájának címe nincs beállítva, így frissítés nem "
                           "kérhető. Kérje a program telepítőjét, hogy állítsa be."));
        showNewerVersions({});
        emit listReloaded();
        return;
    }
    // The fetch stops at maxListBytes, and its result arrives in listFetched.
    m_listFetch = new HttpsFetch(*m_network, m_settings.listUrl, maxListBytes, this);
    connect(m_listFetch, &HttpsFetch::finished, this, &UpdatePage::listFetched);
}

void UpdatePage::listFetched(const QByteArray &body, const QString &error)
{
    // The finished fetch is released whether it is current or stale.
    sender()->deleteLater();
    // A list asked for before the latest reload says nothing any more.
    if (sender() != m_listFetch)
        return;
    m_listFetch.clear();
    if (!error.isEmpty()) {
        webrFrissites->setPlainText(
            QStringLiteral("A programverziók listája nem érhető el: %1").arg(error));
        showNewerVersions({});
    } else {
        const QString html = QString::fromUtf8(body);
        webrFrissites->setHtml(html);
        // The page shows the list either way, but the box is filled only when updates are offered.
        const QList<VersionEntry> newer = newerThan(parseVersionList(html), m_settings.runningVersion);
        showNewerVersions(updatesOffered() ? newer : QList<VersionEntry>{});
    }
    emit listReloaded();
}

void UpdatePage::showNewerVersions(const QList<VersionEntry> &newer)
{
    {
        // Blocking the box's signals keeps clear and addItem from calling cbFrissitesekChange
        // halfway through filling; the change is applied once afterwards.
        const QSignalBlocker quiet(cbFrissitesek);
        cbFrissitesek->clear();
        for (const VersionEntry &entry : newer)
            cbFrissitesek->addItem(workbenchIcon(Icons::update), entry.caption);
    }
    const bool any = !newer.isEmpty();
    cbFrissitesek->setEnabled(any);
    sbFrissit->setEnabled(false);
    if (any) {
        cbFrissitesek->setCurrentIndex(0);
        cbFrissitesekChange(0);
    }
    // The badge counts at most 1, whatever the number of newer versions. The signal fires only
    // when this value changes.
    const int count = any ? 1 : 0;
    if (count != m_badgeCount) {
        m_badgeCount = count;
        emit badgeCountChanged(count);
    }
}

void UpdatePage::cbFrissitesekChange(int index)
{
    // The button needs a chosen version, no update fetch running, and updates offered.
    sbFrissit->setEnabled(index >= 0 && !m_updateFetch && updatesOffered());
}

void UpdatePage::sbFrissitClick()
{
    // A second click while a download runs does nothing.
    if (cbFrissitesek->currentIndex() < 0 || m_updateFetch)
        return;
    if (!m_dialogs.askYesNo(this, QStringLiteral("Indulhat a frissítés?")))
        return;
    // The program ends when the updater starts: unsaved edits are settled first.
    if (m_readyToLeave && !m_readyToLeave())
        return;
    // The caption is kept for the updater's arguments, because the box may be refilled before the
    // download ends.
    m_chosenCaption = cbFrissitesek->currentText();
    sbFrissit->setEnabled(false);
    sbFrissit->setText(busyCaption());
    cbFrissitesek->setEnabled(false);
    // The updater is fetched first, and its signature is fetched only after it arrives.
    m_updateFetch = new HttpsFetch(*m_network, m_settings.updaterUrl, maxUpdaterBytes, this);
    connect(m_updateFetch, &HttpsFetch::finished, this, &UpdatePage::updaterFetched);
}

void UpdatePage::updaterFetched(const QByteArray &body, const QString &error)
{
    m_updateFetch->deleteLater();
    m_updateFetch.clear();
    if (!error.isEmpty()) {
        failUpdate(QStringLiteral("A frissítő program nem tölthető le: %1").arg(error));
        return;
    }
    // The updater's bytes are held until the signature comes.
    m_updater = body;
    m_updateFetch = new HttpsFetch(*m_network, signatureUrl(m_settings.updaterUrl),
                                   maxSignatureBytes, this);
    connect(m_updateFetch, &HttpsFetch::finished, this, &UpdatePage::signatureFetched);
}

void UpdatePage::signatureFetched(const QByteArray &signature, const QString &error)
{
    m_updateFetch->deleteLater();
    m_updateFetch.clear();
    // std::exchange empties m_updater, so the bytes are not kept on any path below.
    const QByteArray updater = std::exchange(m_updater, {});
    if (!error.isEmpty()) {
        failUpdate(QStringLiteral("A frissítő program aláírása nem tölthető le: %1").arg(error));
        return;
    }
    // A folder of our own (owner only), so nobody can swap the file between
    // the check and the start.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("velora4-frissites-XXXXXX")));
    // On every early return, the QTemporaryDir removes the folder when it goes out of scope.
    if (!folder.isValid()) {
        failUpdate(QStringLiteral("Nem hozható létre ideiglenes mappa: %1").arg(folder.errorString()));
        return;
    }
    const QString path = folder.filePath(updaterFileName(m_settings.updaterUrl));
    // An empty result means the file passed verification and was saved to path; any other text is
    // the reason it was refused.
    const QString refused = saveVerifiedUpdater(updater, signature, m_settings.publicKey, path);
    if (!refused.isEmpty()) {
        failUpdate(refused);
        return;
    }
    // The updater gets the working folder, the product id and the chosen version's caption, and
    // runs in the current folder.
    const QStringList arguments{QDir::currentPath(), m_settings.productId, m_chosenCaption};
    if (!QProcess::startDetached(path, arguments, QDir::currentPath())) {
        failUpdate(QStringLiteral("A frissítő program nem indítható: %1")
                       .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The running updater owns its folder from now on.
    folder.setAutoRemove(false);
    // Without turning off auto-removal above, the folder and the updater in it would be deleted as
    // this function returns.
    emit updaterStarted();
}

void UpdatePage::failUpdate(const QString &why)
{
    // The button is restored before the error dialog, so the page is usable again once the dialog
    // closes.
    restoreUpdateButton();
    m_dialogs.error(this, why);
    emit updateFailed();
}

void UpdatePage::restoreUpdateButton()
{
    sbFrissit->setText(idleCaption());
    // After a failure, the box is enabled only if it still has versions in it.
    cbFrissitesek->setEnabled(cbFrissitesek->count() > 0);
    sbFrissit->setEnabled(cbFrissitesek->currentIndex() >= 0 && updatesOffered());
}
