// An output page of the calculation page: a read-only text that shows what
// its OutputPaneModel decides, one edit at a time, so that a long output is
// never redrawn as a whole. It follows the newest line unless the reader
// scrolled back, and stays readable while disabled during its run.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include "core/output_pane_model.h"

class OutputPane : public QPlainTextEdit {
    Q_OBJECT

public:
    OutputPane(const QString &objectName, QWidget *parent = nullptr);

    void clearPane();
    // The whole text at once, as a test run without a figure leaves it.
    void setLines(const QStringList &lines);
    // A line of the workbench's own.
    void appendLine(const QString &text);

    // The child's output and the timer, through the model.
    void onChars(const QString &chars);
    void onLine(const QString &line, OutputType type);
    void onTick();

    const QStringList &lines() const { return m_model.lines(); }

private:
    void apply(const PaneEdit &edit);

    OutputPaneModel m_model;
};
