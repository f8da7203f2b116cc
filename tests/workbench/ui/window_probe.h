// Reaching into the real main window by objectName, as a user would see it.
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

// The named child; a missing one is a broken window, not a failed check.
template <class T = QWidget>
T *named(const QObject *root, const char *name)
{
    T *child = root->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return child;
}

inline QString smallHeader(const QWidget *window, const char *page)
{
    return named<QLabel>(named(window, page), "lbKisFejlec")->text();
}

inline QPlainTextEdit *inputEditor(const QWidget *window)
{
    return named<QPlainTextEdit>(window, "inMemo");
}

inline QString currentPage(const QWidget *window)
{
    return named<QStackedWidget>(window, "PageControl1")->currentWidget()->objectName();
}

inline void clickButton(const QWidget *window, const char *name)
{
    named<QAbstractButton>(window, name)->click();
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
