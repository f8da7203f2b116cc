// Reading and writing the project file: the system's reason on failure,
// and a failed or refused write leaves the old file whole.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "core/project_file.h"

namespace {

// The QVERIFY2 and QCOMPARE macros return from this helper, not from the calling test, so a failed
// open or short write is recorded as a failure while the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns the marker "<unreadable>" rather than an empty array, so a file that is missing or
// cannot be opened never compares equal to expected contents, not even empty ones.
QByteArray readBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

// The directory holds exactly these names: no temporary file was left.
QStringList entries(const QString &dir) {
    // Hidden and system entries are listed too, so a dot-named temporary file left beside the
    // target still shows up. Sorting by name lets the result be compared with a fixed list.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Gives the permissions back however the test ends.
struct PermissionsRestorer {
    // Declared after the QTemporaryDir, so it is destroyed first. The permissions come back before
    // the directory removes itself.
    QString path;
    QFileDevice::Permissions permissions;
    ~PermissionsRestorer() { QFile::setPermissions(path, permissions); }
};

// CRLF lines with a non-ASCII byte, used as a recognisable old file whose bytes must survive a
// refused or failed write unchanged.
const QByteArray oldContent = "ZPRN r\xE9gi\r\nZVIP VP1 1 2 3\r\n";

}  // namespace

class TestProjectFile : public QObject {
    Q_OBJECT

private slots:
    void readsTheWholeFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        QByteArray bytes;
        while (bytes.size() < 100000) bytes.append("ZVIP VP1 545201 262029 4\r\n");
        bytes.append("# Gy\xF5r\r\n");
        writeBytes(path, bytes);

        const ProjectFileRead read = readProjectFile(path);
        QVERIFY2(read.ok, qPrintable(read.error));
        QVERIFY(read.error.isEmpty());
        QCOMPARE(read.decoded.format, newProjectFormat());
        QVERIFY(read.decoded.text.endsWith(QStringLiteral("# Győr\n")));
        // Each CRLF becomes one LF, so the decoded text has exactly as many line feeds as the file
        // has: 3848.
        QCOMPARE(read.decoded.text.count(QLatin1Char('\n')), bytes.count('\n'));
    }

    void aMissingFileGivesTheSystemsReason() {
        QTemporaryDir dir;
        // No file is made at this path, so the read must fail.
        const QString path = dir.filePath(QStringLiteral("nincs.inp"));
        const ProjectFileRead read = readProjectFile(path);
        QVERIFY(!read.ok);
        QFile probe(path);
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        // A fresh QFile opened on the same path gives the expected text, so the reader must pass
        // on the system's reason unchanged.
        QCOMPARE(read.error, probe.errorString());
        QVERIFY(!read.error.isEmpty());
    }

    void aDirectoryIsNoProjectFile() {
        QTemporaryDir dir;
        const ProjectFileRead read = readProjectFile(dir.path());
        QVERIFY(!read.ok);
        QVERIFY(!read.error.isEmpty());
        QVERIFY(read.decoded.text.isEmpty());
    }

    void anUnreadableFileGivesTheSystemsReason() {
        if (geteuid() == 0) QSKIP("root reads any file whatever its permissions");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("titkos.inp"));
        writeBytes(path, oldContent);
        const PermissionsRestorer restore{path, QFile::permissions(path)};
        // Clears every permission bit, including the owner's read bit.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        // Some file systems ignore the bits; then the read cannot fail, and the test is skipped
        // rather than failed.
        if (probe.open(QIODevice::ReadOnly)) QSKIP("permissions are not enforced here");

        const ProjectFileRead read = readProjectFile(path);
        QVERIFY(!read.ok);
        QCOMPARE(read.error, probe.errorString());
        QVERIFY(!read.error.isEmpty());
    }

    void writesAndReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        const QString text = QStringLiteral("ZPRN Győr ipartelep\nZVIP VP1 1 2 3\n");

        const ProjectFileWrite written = writeProjectFile(path, text, newProjectFormat());
        QVERIFY2(written.ok, qPrintable(written.error));
        QVERIFY(written.error.isEmpty());
        // The LF text is written with CRLF line ends in the single-byte code page of the
        // new-project format.
        QCOMPARE(readBytes(path), QByteArray("ZPRN Gy\xF5r ipartelep\r\nZVIP VP1 1 2 3\r\n"));

        const ProjectFileRead read = readProjectFile(path);
        QVERIFY(read.ok);
        QCOMPARE(read.decoded.text, text);
        QCOMPARE(read.decoded.format, newProjectFormat());
        // Only the target is left in the directory, so any temporary file used for the write was
        // removed or renamed away.
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }

    void anUnchangedFileIsSavedByteForByte() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        // UTF-8 with a byte order mark and LF line ends. The format read back keeps all three, so
        // writing the same text with it gives the same bytes.
        const QByteArray bytes = "\xEF\xBB\xBFZPRN Gy\xC5\x91r \xE2\x86\x92\nZVIP VP1\n";
        writeBytes(path, bytes);
        const ProjectFileRead read = readProjectFile(path);
        QVERIFY(read.ok);
        const ProjectFileWrite written = writeProjectFile(path, read.decoded.text, read.decoded.format);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(readBytes(path), bytes);
    }

    void replacesTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        // The old file is three times longer than the new text, so any old bytes left at the end
        // would show in the comparison.
        writeBytes(path, oldContent + oldContent + oldContent);
        const ProjectFileWrite written = writeProjectFile(path, QStringLiteral("ZPRN új"), newProjectFormat());
        QVERIFY2(written.ok, qPrintable(written.error));
        // The text has no line end, so none is added; only the code-page byte for the accented
        // letter changes.
        QCOMPARE(readBytes(path), QByteArray("ZPRN \xFAj"));
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }

    void refusesTextTheCodePageCannotHold() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        writeBytes(path, oldContent);

        const ProjectFileWrite written = writeProjectFile(
            path, QStringLiteral("ZPRN első\nZVIP VP1 1 2 3\n# a → b\n"), newProjectFormat());
        QVERIFY(!written.ok);
        QCOMPARE(written.error,
                 QStringLiteral("A(z) „→” karakter (U+2192, 3. sor) nem menthető a fájl kódolásában "
                                "(Windows-1250); a fájl nem lett mentve. Cserélje le a karaktert, "
                                "majd mentsen újra."));
        // The refusal happens before the old file is touched: its bytes and the directory listing
        // stay exactly as they were.
        QCOMPARE(readBytes(path), oldContent);
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }

    void refusalNamesACharacterBeyondTheBmpWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("uj.inp"));
        // U+1F600 lies outside the BMP, so the QString holds it as two UTF-16 units. The message
        // must show the whole character and U+1F600, not one half of the pair.
        const QString grinning = QString::fromUcs4(U"\U0001F600");
        const ProjectFileWrite written =
            writeProjectFile(path, QStringLiteral("ZPRN ") + grinning, newProjectFormat());
        QVERIFY(!written.ok);
        QVERIFY2(written.error.startsWith(QStringLiteral("A(z) „") + grinning +
                                          QStringLiteral("” karakter (U+1F600, 1. sor)")),
                 qPrintable(written.error));
        // No file existed before, and the refused write creates none.
        QVERIFY(!QFile::exists(path));
        QVERIFY(entries(dir.path()).isEmpty());
    }

    void unicodeFormatsAcceptTheSameText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        TextFileFormat utf8;
        utf8.enc = TextFileFormat::Utf8;
        utf8.lb = TextFileFormat::LF;
        const ProjectFileWrite written = writeProjectFile(path, QStringLiteral("# a → b\n"), utf8);
        QVERIFY2(written.ok, qPrintable(written.error));
        // In UTF-8 the arrow the code page refused takes three bytes, and LF stays LF.
        QCOMPARE(readBytes(path), QByteArray("# a \xE2\x86\x92 b\n"));
    }

    void writingIntoAMissingDirectoryFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nincs/site.inp"));
        const ProjectFileWrite written = writeProjectFile(path, QStringLiteral("ZPRN a\n"), newProjectFormat());
        QVERIFY(!written.ok);
        QVERIFY(!written.error.isEmpty());
        // The failure leaves nothing behind in the parent directory either.
        QVERIFY(entries(dir.path()).isEmpty());
    }

    void writingOverADirectoryFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("site.inp")));
        writeBytes(dir.filePath(QStringLiteral("site.inp/inside")), oldContent);
        const ProjectFileWrite written = writeProjectFile(path, QStringLiteral("ZPRN a\n"), newProjectFormat());
        QVERIFY(!written.ok);
        QVERIFY(!written.error.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        // The directory standing at the target path is neither removed nor replaced, and the file
        // inside it keeps its bytes.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("site.inp/inside"))), oldContent);
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }

    void aReadOnlyDirectoryKeepsTheOldFile() {
        if (geteuid() == 0) QSKIP("root writes into any directory whatever its permissions");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        writeBytes(path, oldContent);
        const PermissionsRestorer restore{dir.path(), QFile::permissions(dir.path())};
        // Owner read and search only: nothing can be created, renamed or removed in the directory.
        // The old file itself stays writable.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        const ProjectFileWrite written = writeProjectFile(path, QStringLiteral("ZPRN új\n"), newProjectFormat());
        // Where the directory bits are not enforced the write succeeds, and the test cannot show
        // anything.
        if (written.ok) QSKIP("permissions are not enforced here");
        QVERIFY(!written.error.isEmpty());
        QCOMPARE(readBytes(path), oldContent);
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }

    // A write that fails half-way (here: past the process's file-size limit,
    // as a full disk would) leaves the old file whole, for root as well.
    void aFailedWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("site.inp"));
        writeBytes(path, oldContent);

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < 8192)
            QSKIP("the file-size limit is already too small");
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, to 4096 bytes. The old file is far below it, and the new
        // text is far above it.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

        QString big;
        while (big.size() < 200000) big.append(QStringLiteral("ZVIP VP1 545201 262029 4\n"));
        const ProjectFileWrite written = writeProjectFile(path, big, newProjectFormat());

        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns at once and would leave them set for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written.ok);
        // The system's reason, not a guess.
        QCOMPARE(written.error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readBytes(path), oldContent);
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("site.inp")}));
    }
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_project_file.moc"
