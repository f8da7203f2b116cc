// Names derived from the project file's path, and the page headers.
#include <QFile>
#include <QTest>

#include <string>

#include "common/file_names.hpp"
#include "core/path_bytes.h"
#include "core/project_paths.h"

class TestProjectPaths : public QObject {
    Q_OBJECT

private slots:
    void withoutExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "/p/a.inp" << "/p/a";
        QTest::newRow("dot in the directory only") << "/p.d/a" << "/p.d/a";
        QTest::newRow("dots in both") << "/p.d/a.b.inp" << "/p.d/a.b";
        QTest::newRow("bare name") << "a" << "a";
        QTest::newRow("bare name with extension") << "a.inp" << "a";
        QTest::newRow("backslash directory") << "C:\\p.d\\a" << "C:\\p.d\\a";
        QTest::newRow("backslash with extension") << "C:\\p\\a.inp" << "C:\\p\\a";
        QTest::newRow("mixed separators") << "/p.d\\x.y/a" << "/p.d\\x.y/a";
        QTest::newRow("name that is an extension") << "/p/.inp" << "/p/";
        QTest::newRow("trailing dot") << "/p/a." << "/p/a";
        QTest::newRow("directory path") << "/p.d/" << "/p.d/";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("accented") << QStringLiteral("/home/péter/Győr.v2/üzem.inp")
                                  << QStringLiteral("/home/péter/Győr.v2/üzem");
    }

    void withoutExtension() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The rule, traced through the rows: only a dot after the last '/' or '\\' starts an
        // extension. "/p.d/a" keeps its dot, "/p/a." loses the trailing dot, and "/p/.inp" loses
        // its whole name and leaves "/p/".
        QCOMPARE(::withoutExtension(path), expected);
    }

    // The engine names its outputs with path_stem; the workbench must find
    // them under the same names.
    void agreesWithTheEnginesStem_data() { withoutExtension_data(); }

    void agreesWithTheEnginesStem() {
        QFETCH(QString, path);
        const std::string utf8 = path.toStdString();
        // The same rows go through the engine's stem. The path reaches it as UTF-8 from
        // toStdString, and the result is built into a std::string and decoded back from UTF-8.
        QCOMPARE(::withoutExtension(path), QString::fromStdString(std::string(velora::path_stem(utf8))));
    }

    // The names the engine writes its results under, with the grid height
    // between the stem and the extension.
    void resultPath_data() {
        QTest::addColumn<QString>("futid");
        QTest::addColumn<QString>("futmag");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/p/a.inp" << "" << ".dat" << "/p/a.dat";
        QTest::newRow("height") << "/p/a.inp" << "-4" << ".ktr" << "/p/a-4.ktr";
        // Accented stem, empty height, and an ext that is a suffix rather than a bare extension:
        // "Győr.inp" becomes "Győr-rechalo.out".
        QTest::newRow("accented") << QStringLiteral("/p.d/Győr.inp") << "" << "-rechalo.out"
                                  << QStringLiteral("/p.d/Győr-rechalo.out");
        // Stripping ".dat" and adding ".dat" would name the input itself. Here the whole path is
        // kept as the stem instead.
        QTest::newRow("named like its result") << "/p/a.dat" << "" << ".dat" << "/p/a.dat.dat";
        // The same rule applies when the two differ only in case: ".PLT" against ".plt" still
        // keeps the full name.
        QTest::newRow("named like its script") << "/p/a.PLT" << "" << ".plt" << "/p/a.PLT.plt";
        // With no extension to strip, the stem is the whole path, dotted directory included.
        QTest::newRow("no extension") << "/p.d/a" << "" << ".mxc" << "/p.d/a.mxc";
    }

    void resultPath() {
        QFETCH(QString, futid);
        QFETCH(QString, futmag);
        QFETCH(QString, ext);
        QFETCH(QString, expected);
        // The result is built as the stem of futid, then futmag, then ext. For example,
        // "/p/a.inp", "-4" and ".ktr" give "/p/a-4.ktr".
        QCOMPARE(::resultPath(futid, futmag, ext), expected);
    }

    // A path reaches the engine as the bytes the file system names it with.
    void path_bytes_are_the_file_systems() {
        const QString path = QStringLiteral("/p.d/Győr ő ű.inp");
        // QFile::encodeName gives the bytes the local file system uses for this name, and
        // pathBytes must produce the same bytes.
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(pathBytes(path), std::string(native.constData(), std::size_t(native.size())));
        // pathFromBytes undoes pathBytes, and an empty path gives an empty byte string.
        QCOMPARE(pathFromBytes(pathBytes(path)), path);
        QCOMPARE(pathBytes(QString()), std::string());
    }

    void headers() {
        const ProjectHeaders plain = ::headers(QStringLiteral("Győr ipartelep"), false);
        QCOMPARE(plain.input, QStringLiteral("Adatabevitel - Győr ipartelep"));
        QCOMPARE(plain.calculation, QStringLiteral("Számítás - Győr ipartelep"));

        const ProjectHeaders changed = ::headers(QStringLiteral("Győr ipartelep"), true);
        QCOMPARE(changed.input, QStringLiteral("Adatabevitel - Győr ipartelep [módosítva]"));
        QCOMPARE(changed.calculation, QStringLiteral("Számítás - Győr ipartelep [módosítva]"));

        // An empty name is shown as "Névtelen". The changed flag only appends " [módosítva]" to
        // both headers.
        const ProjectHeaders unnamed = ::headers(QString(), false);
        QCOMPARE(unnamed.input, QStringLiteral("Adatabevitel - Névtelen"));
        QCOMPARE(unnamed.calculation, QStringLiteral("Számítás - Névtelen"));

        const ProjectHeaders unnamedChanged = ::headers(QString(), true);
        QCOMPARE(unnamedChanged.input, QStringLiteral("Adatabevitel - Névtelen [módosítva]"));
        QCOMPARE(unnamedChanged.calculation, QStringLiteral("Számítás - Névtelen [módosítva]"));
    }
};

QTEST_GUILESS_MAIN(TestProjectPaths)
#include "tst_project_paths.moc"
