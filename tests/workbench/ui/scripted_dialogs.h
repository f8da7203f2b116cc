// Answers the window's questions from a script and records what was shown,
// so that a test never waits on a modal loop. An unscripted question gets the
// cautious answer (No, stay, cancel); tests compare the record to catch it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/dialogs.h"

class ScriptedDialogs final : public UserDialogs {
public:
    struct Shown {
        QString kind;  // the UserDialogs call: "askYesNo", "error", "chooseSaveFile", ...
        QString text;  // the message; empty for the file choosers
    };

    QList<bool> yesNoAnswers;
    QList<CloseAnswer> closeAnswers;
    QStringList openFiles;  // an empty entry cancels the chooser
    QStringList saveFiles;
    QStringList dxfFiles;
    QStringList csvFiles;
    QList<Shown> shown;

    // The kinds of everything shown, in order.
    QStringList kinds() const
    {
        QStringList result;
        for (const Shown &entry : shown)
            result.append(entry.kind);
        return result;
    }

    QString lastText(const QString &kind) const
    {
        for (auto it = shown.crbegin(); it != shown.crend(); ++it)
            if (it->kind == kind)
                return it->text;
        return {};
    }

    bool askYesNo(QWidget *, const QString &text) override
    {
        shown.append({QStringLiteral("askYesNo"), text});
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    CloseAnswer askCloseSave(QWidget *, const QString &text) override
    {
        shown.append({QStringLiteral("askCloseSave"), text});
        return closeAnswers.isEmpty() ? CloseAnswer::Stay : closeAnswers.takeFirst();
    }
    void warn(QWidget *, const QString &text) override
    {
        shown.append({QStringLiteral("warn"), text});
    }
    void error(QWidget *, const QString &text) override
    {
        shown.append({QStringLiteral("error"), text});
    }
    void info(QWidget *, const QString &text) override
    {
        shown.append({QStringLiteral("info"), text});
    }
    QString chooseOpenFile(QWidget *) override
    {
        shown.append({QStringLiteral("chooseOpenFile"), {}});
        return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
    }
    QString chooseSaveFile(QWidget *) override
    {
        shown.append({QStringLiteral("chooseSaveFile"), {}});
        return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    }
    QString chooseDxfFile(QWidget *) override
    {
        shown.append({QStringLiteral("chooseDxfFile"), {}});
        return dxfFiles.isEmpty() ? QString() : dxfFiles.takeFirst();
    }
    QString chooseCsvFile(QWidget *, const QString &caption, bool) override
    {
        shown.append({QStringLiteral("chooseCsvFile"), caption});
        return csvFiles.isEmpty() ? QString() : csvFiles.takeFirst();
    }
};
