// The update page's content: the maker's list of program versions, the
// newer ones to choose from, and "Frissítés", which downloads the updater,
// checks its signature and starts it.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

#include "core/version_list.h"

class HttpsFetch;
class QComboBox;
class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;
class UserDialogs;

struct UpdateSettings {
    QUrl listUrl;     // empty: nothing is fetched
    QUrl updaterUrl;  // its signature lies at the same address + ".sig"
    QByteArray publicKey;   // 32 bytes; empty: no update is offered
    QString runningVersion; // the version text the window shows
    QString productId;      // handed to the updater
};

class UpdatePage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)

public:
    // dialogs: not owned; it must outlive the page.
    UpdatePage(UserDialogs &dialogs, QWidget *parent = nullptr);

    void configure(const UpdateSettings &settings);
    // Asked after "Indulhat a frissítés?" and before anything is fetched;
    // false stops the update (the window's save question).
    void setReadyToLeave(std::function<bool()> readyToLeave);

    // Fetches the version list again; the badge follows when it arrives.
    void reloadList();
    // 1 when a newer version can be installed, else 0.
    int badgeCount() const { return m_badgeCount; }

signals:
    void badgeCountChanged(int count);
    // The list was fetched (or could not be) and the chooser is filled.
    void listReloaded();
    // The verified updater runs: the program should end now.
    void updaterStarted();
    // The download, the check or the start failed and was reported.
    void updateFailed();

private slots:
    void cbFrissitesekChange(int index);
    void sbFrissitClick();

private:
    bool updatesOffered() const;
    void listFetched(const QByteArray &body, const QString &error);
    void showNewerVersions(const QList<VersionEntry> &newer);
    void updaterFetched(const QByteArray &body, const QString &error);
    void signatureFetched(const QByteArray &signature, const QString &error);
    void failUpdate(const QString &why);
    void restoreUpdateButton();

    UserDialogs &m_dialogs;
    UpdateSettings m_settings;
    std::function<bool()> m_readyToLeave;
    QNetworkAccessManager *m_network;
    QPointer<HttpsFetch> m_listFetch;
    QPointer<HttpsFetch> m_updateFetch;
    QByteArray m_updater;
    QString m_chosenCaption;
    int m_badgeCount = 0;

    QTextBrowser *webrFrissites;
    QComboBox *cbFrissitesek;
    QPushButton *sbFrissit;
};
