// The find dialog of the input editor (FindDialog1). It stays open beside the
// window while the user edits; each "Következő" (or F3) asks for the next hit
// downwards from the caret, Shift+F3 for the one above it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString findText() const;
    void setFindText(const QString &text);
    bool wholeWord() const;
    bool matchCase() const;
    // "nincs találat" under the text after a search that found nothing;
    // the next search or another text takes it away.
    void showMiss(bool missed);

signals:
    void find();
    void findBackward();

private:
    QLineEdit *m_text;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QPushButton *m_findNext;
    QLabel *m_miss;
};
