// Where child programs are looked for: the workbench's folder, then PATH,
// never the current folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include "core/program_locator.h"

namespace {

// Decides where child programs are found: locateProgram tries the workbench's folder, then each
// PATH entry, and skips empty, "." and relative entries as well as relative names. It accepts only
// executable files, not folders. initTestCase builds folders app, path1, path2 and cwd under one
// temporary root and makes cwd the current folder, so any lookup in the current folder would find
// "planted". Each data row names the folder whose file should win, and pathDirectories splits a
// PATH string.
QString makeFile(const QString &dir, const QString &name, bool executable) {
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("#!/bin/sh\n");
    file.close();
    // Owner-only permissions; only the executable flag differs between cases.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

}  // namespace

class TestProgramLocator : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_app, m_path1, m_path2, m_cwd;
    QString m_savedCwd;

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const std::pair<QString *, const char *> dirs[] = {
            {&m_app, "app"}, {&m_path1, "path1"}, {&m_path2, "path2"}, {&m_cwd, "cwd"}};
        for (const auto &[dir, name] : dirs) {
            *dir = m_root.filePath(QLatin1String(name));
            QVERIFY(QDir().mkpath(*dir));
        }
        // app holds an executable and a non-executable isodxf. path1 holds a folder named gnuplot,
        // and "linked" points to path2's gnuplot. Each row depends on this layout.
        QVERIFY(!makeFile(m_app, QStringLiteral("velora4"), true).isEmpty());
        QVERIFY(!makeFile(m_app, QStringLiteral("isodxf"), false).isEmpty());
        QVERIFY(!makeFile(m_path1, QStringLiteral("velora4"), true).isEmpty());
        QVERIFY(!makeFile(m_path1, QStringLiteral("isodxf"), true).isEmpty());
        QVERIFY(QDir(m_path1).mkdir(QStringLiteral("gnuplot")));
        QVERIFY(!makeFile(m_path2, QStringLiteral("gnuplot"), true).isEmpty());
        QVERIFY(!makeFile(m_path2, QStringLiteral("isodxf"), true).isEmpty());
        QVERIFY(QFile::link(m_path2 + QStringLiteral("/gnuplot"), m_path1 + QStringLiteral("/linked")));
        QVERIFY(!makeFile(m_cwd, QStringLiteral("planted"), true).isEmpty());
        m_savedCwd = QDir::currentPath();
        // With cwd current, a search of the current folder would find "planted"; the test expects
        // it never to.
        QVERIFY(QDir::setCurrent(m_cwd));
    }

    // The original folder is restored so later tests do not run inside the temporary root.
    void cleanupTestCase() { QDir::setCurrent(m_savedCwd); }

    void locate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withAppDir");
        QTest::addColumn<QString>("foundIn");  // "app", "path1", "path2" or "" for none

        QTest::newRow("the workbench's folder first") << "velora4" << true << "app";
        QTest::newRow("PATH without the workbench's folder") << "velora4" << false << "path1";
        QTest::newRow("not executable there, so PATH") << "isodxf" << true << "path1";
        QTest::newRow("a folder of that name is passed over") << "gnuplot" << true << "path2";
        // A link is reported under its own name in path1, not resolved to its target.
        QTest::newRow("a link to a program") << "linked" << true << "path1";
        QTest::newRow("nowhere") << "nosuchprogram" << true << "";
        QTest::newRow("current folder never") << "planted" << true << "";
        QTest::newRow("no name") << "" << true << "";
        QTest::newRow("relative path refused") << "./planted" << true << "";
        // This resolves to the same "planted" through a relative path, and is still refused.
        QTest::newRow("relative folder refused") << "../" + QFileInfo(m_cwd).fileName() + "/planted" << true
                                                 << "";
    }

    void locate() {
        QFETCH(QString, name);
        QFETCH(bool, withAppDir);
        QFETCH(QString, foundIn);
        // PATH's empty entry and "." both mean the current folder.
        const QStringList pathDirs{QString(), QStringLiteral("."), m_path1, QStringLiteral("relative"),
                                   m_path2};
        const QString found = locateProgram(name, withAppDir ? m_app : QString(), pathDirs);
        const QString expectedDir = foundIn == QLatin1String("app")     ? m_app
                                    : foundIn == QLatin1String("path1") ? m_path1
                                    : foundIn == QLatin1String("path2") ? m_path2
                                                                        : QString();
        // The expected result is the folder joined with the name as given, or empty.
        QCOMPARE(found, expectedDir.isEmpty() ? QString() : QDir(expectedDir).filePath(name));
    }

    void absolutePathTakenAsItIs() {
        const QString program = QDir(m_path2).filePath(QStringLiteral("gnuplot"));
        QCOMPARE(locateProgram(program, m_app, {}), program);
        // An absolute path is returned unchanged only when it is executable; the non-executable
        // isodxf gives an empty string.
        QCOMPARE(locateProgram(QDir(m_app).filePath(QStringLiteral("isodxf")), m_app, {}), QString());
    }

    void pathDirectories() {
        // An empty entry between two colons is kept as an empty string, and blanks inside an entry
        // are kept.
        QCOMPARE(::pathDirectories(QStringLiteral("/usr/bin:/bin::.:/x y")),
                 (QStringList{"/usr/bin", "/bin", "", ".", "/x y"}));
        QVERIFY(::pathDirectories(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProgramLocator)
#include "tst_program_locator.moc"
