/*
 * A non-modal dialog that holds a search text and two options but does no searching itself. It
 * emits find or findBackward, and its owner reads findText, wholeWord and matchCase and reports
 * the outcome through showMiss. "Következő" is enabled only while the text is not empty, and any
 * change to the text hides the miss label.
 */
#include "ui/find_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget *parent)
    : QDialog(parent)
    , m_text(new QLineEdit(this))
    , m_wholeWord(new QCheckBox(QStringLiteral("Csak teljes szó"), this))
    , m_matchCase(new QCheckBox(QStringLiteral("Kis- és nagybetű különbözik"), this))
    , m_findNext(new QPushButton(QStringLiteral("Következő"), this))
    , m_miss(new QLabel(QStringLiteral("nincs találat"), this))
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Keresés"));
    // Non-modal, so the user can keep editing while the dialog stays open.
    setModal(false);
    m_text->setObjectName(QStringLiteral("findText"));
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_findNext->setObjectName(QStringLiteral("findNext"));
    m_miss->setObjectName(QStringLiteral("lbNincsTalalat"));
    // The dark red miss label stays hidden until showMiss(true).
    m_miss->setStyleSheet(QStringLiteral("color: #800000;"));
    m_miss->hide();
    // Command words are searched for most: whole words, either case.
    m_wholeWord->setChecked(true);
    m_matchCase->setChecked(false);

    auto *close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("closeFind"));
    // Without autoDefault on "Bezár", Enter in the text box presses "Következő" and does not close
    // the dialog.
    close->setAutoDefault(false);
    m_findNext->setDefault(true);
    // The text starts empty, so the button starts disabled; the textChanged handler below enables
    // it.
    m_findNext->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Keresett szöveg:"), m_text);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(close);
    buttons->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_wholeWord);
    left->addWidget(m_matchCase);
    left->addWidget(m_miss);
    left->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_findNext->setEnabled(!text.isEmpty());
        // A miss reported for the old text no longer applies once the text changes.
        showMiss(false);
    });
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::find);
    // The dialog keeps the focus while the user steps through the hits.
    auto *again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(again, &QShortcut::activated, this, &FindDialog::find);
    auto *back = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(back, &QShortcut::activated, this, &FindDialog::findBackward);
    // reject only hides the dialog, so the panel's pointer stays valid and the dialog is reused.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::findText() const
{
    return m_text->text();
}

void FindDialog::setFindText(const QString &text)
{
    // Setting the text fires textChanged, which enables the button and hides the miss label.
    m_text->setText(text);
}

bool FindDialog::wholeWord() const
{
    return m_wholeWord->isChecked();
}

bool FindDialog::matchCase() const
{
    return m_matchCase->isChecked();
}

void FindDialog::showMiss(bool missed)
{
    m_miss->setVisible(missed);
}
