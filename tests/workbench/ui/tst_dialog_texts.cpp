// The Hungarian texts of the real dialogs, read from the boxes and choosers
// as they are built, without showing them.
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs.h"

using Button = QMessageBox::StandardButton;

// Builds each dialog through its factory and reads its texts, buttons and options directly;
// nothing is executed or shown, so no user input is needed.
class TestDialogTexts : public QObject {
    Q_OBJECT

private slots:
    void caption_by_icon_data()
    {
        // Each message-box icon maps to its own fixed caption; the text passed in must come back
        // unchanged.
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("warning") << QMessageBox::Warning << "FIGYELEM!";
        QTest::newRow("error") << QMessageBox::Critical << "HIBA!";
        QTest::newRow("information") << QMessageBox::Information << "Információ";
        QTest::newRow("confirmation") << QMessageBox::Question << "Megerősítés";
    }

    void caption_by_icon()
    {
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QString, title);
        auto box = makeMessageBox(nullptr, icon, QStringLiteral("szöveg"), QMessageBox::Ok);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), QStringLiteral("szöveg"));
        QCOMPARE(box->icon(), icon);
    }

    void button_texts_data()
    {
        // Some captions carry an & mnemonic and others, such as Rendben, Mégsem and the "to all"
        // pair, do not; the rows fix exactly which is which.
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes") << QMessageBox::Yes << "&Igen";
        QTest::newRow("No") << QMessageBox::No << "&Nem";
        QTest::newRow("OK") << QMessageBox::Ok << "Rendben";
        QTest::newRow("Cancel") << QMessageBox::Cancel << "Mégsem";
        QTest::newRow("Help") << QMessageBox::Help << "&Segítség";
        QTest::newRow("Abort") << QMessageBox::Abort << "&Abbahagy";
        QTest::newRow("Retry") << QMessageBox::Retry << "&Újra";
        QTest::newRow("Ignore") << QMessageBox::Ignore << "&Figyelmen kívül hagy";
        QTest::newRow("Yes to all") << QMessageBox::YesToAll << "Mind Igen";
        QTest::newRow("No to all") << QMessageBox::NoToAll << "Mind Nem";
        QTest::newRow("Close") << QMessageBox::Close << "&Bezár";
    }

    void button_texts()
    {
        QFETCH(Button, button);
        QFETCH(QString, text);
        // Next to another button, so that the rename is by button, not by position.
        const Button neighbour = button == QMessageBox::Ok ? QMessageBox::Cancel : QMessageBox::Ok;
        auto box = makeMessageBox(nullptr, QMessageBox::Question, QStringLiteral("?"),
                                  button | neighbour);
        QCOMPARE(box->button(button)->text(), text);
    }

    void table_keeps_the_texts_without_a_box_button()
    {
        // These strings are stored as UTF-8 bytes in the table, so they are decoded before
        // comparison.
        QCOMPARE(QString::fromUtf8(huDialogTexts.helpCaption), QStringLiteral("Súgó"));
        QCOMPARE(QString::fromUtf8(huDialogTexts.noHelp), QStringLiteral("Nincs elérhető súgó"));
        QCOMPARE(QString::fromUtf8(huDialogTexts.all), QStringLiteral("&Mind"));
    }

    void close_question_has_three_buttons_and_esc_stays()
    {
        const QString text = QStringLiteral("Kívánja előbb elmenteni?");
        auto box = makeCloseSaveBox(nullptr, text);

        QCOMPARE(box->windowTitle(), QStringLiteral("Megerősítés"));
        QCOMPARE(box->text(), text);
        QStringList captions;
        for (QAbstractButton *button : box->buttons())
            captions.append(button->text());
        // Sorting makes the check independent of the order in which buttons() lists them.
        captions.sort();
        // The close question uses its own captions: Igen and Nem here carry no & mnemonic, unlike
        // the standard Yes/No texts.
        QCOMPARE(captions, (QStringList{"Igen", "Mégsem lépek ki", "Nem"}));
        // Esc gives the "stay" answer, and Enter gives Igen, which is the save answer.
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("Mégsem lépek ki"));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Igen"));
    }

    void close_answer_follows_the_button_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<UserDialogs::CloseAnswer>("answer");
        QTest::newRow("Igen") << "Igen" << UserDialogs::CloseAnswer::Save;
        QTest::newRow("Nem") << "Nem" << UserDialogs::CloseAnswer::Discard;
        QTest::newRow("Mégsem lépek ki") << "Mégsem lépek ki" << UserDialogs::CloseAnswer::Stay;
    }

    void close_answer_follows_the_button()
    {
        QFETCH(QString, caption);
        QFETCH(UserDialogs::CloseAnswer, answer);
        auto box = makeCloseSaveBox(nullptr, QStringLiteral("?"));
        // Clicks the button whose caption matches the row; every row's caption exists, so exactly
        // one click happens before closeAnswerOf reads the answer.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == caption)
                button->click();
        QCOMPARE(closeAnswerOf(*box), answer);
    }

    void file_choosers_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("saving");
        QTest::newRow("open") << "open" << "ProjektOpenDialog" << "Projekt megnyitása"
                              << "Velora bemeneti fájlok (*.inp)" << "inp" << false;
        QTest::newRow("save") << "save" << "ProjektSaveDialog" << "A projekt megváltozott"
                              << "Velora bemeneti fájlok (*.inp)" << "inp" << true;
        QTest::newRow("dxf") << "dxf" << "DXFInDialog" << ""
                             << "DXF fájlok (*.dxf)" << "dxf" << false;
    }

    void file_choosers()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QFETCH(bool, saving);
        // Any value other than open or save builds the DXF chooser.
        std::unique_ptr<QFileDialog> dialog =
            which == QLatin1String("open")   ? makeProjectOpenDialog(nullptr)
            : which == QLatin1String("save") ? makeProjectSaveDialog(nullptr)
                                             : makeDxfOpenDialog(nullptr);

        QCOMPARE(dialog->objectName(), name);
        // The DXF row has an empty title, so its window title is not checked.
        if (!title.isEmpty())
            QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->nameFilters(), QStringList{filter});
        QCOMPARE(dialog->defaultSuffix(), suffix);
        QCOMPARE(dialog->acceptMode(),
                 saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Both sides are made canonical, so different spellings of the same current folder still
        // compare equal.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir::current().canonicalPath());
        // Saving over an existing file is asked about first.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }
};

QTEST_MAIN(TestDialogTexts)
#include "tst_dialog_texts.moc"
