// The find dialog of the input editor (FindDialog1). It stays open beside the
// window while the user edits; each "Következő" asks for the next hit, always
// downwards from the caret.
#pragma once

#include <QDialog>

class QCheckBox;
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

signals:
    void find();

private:
    QLineEdit *m_text;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QPushButton *m_findNext;
};
