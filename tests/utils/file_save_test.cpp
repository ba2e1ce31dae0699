#include "utils/file_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include "support/test_main.h"

using namespace pos;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class FileSaveTest : public QObject {
    Q_OBJECT

private slots:
    void savesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.csv"));
        QCOMPARE(saveFileAtomically(path, "first").has_value(), false);
        QCOMPARE(contents(path), QByteArray("first"));
        QCOMPARE(saveFileAtomically(path, "second, longer").has_value(), false);
        QCOMPARE(contents(path), QByteArray("second, longer"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.csv")});
    }

    // A name at the file system's limit exists, but the temporary file
    // beside it cannot be made: the save fails and the old file stays whole.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(250, u'r'));
        put(path, "old contents");
        QCOMPARE(contents(path), QByteArray("old contents"));
        const std::optional<FileSaveError> error = saveFileAtomically(path, "new");
        QVERIFY(error);
        QCOMPARE(error->message, QStringLiteral("The file could not be saved on this device."));
        QVERIFY(error->detail.startsWith(path + QStringLiteral(": ")));
        QCOMPARE(contents(path), QByteArray("old contents"));
    }

    // A disk that fills part-way through the write: the cut file never
    // replaces the old one and nothing is left beside it.
    void aWriteCutShortKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        put(path, "old contents");
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        const std::optional<FileSaveError> error = saveFileAtomically(path, QByteArray(1000, 'x'));
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(error);
        QCOMPARE(contents(path), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.txt")});
    }

    void missingFolder()
    {
        QTemporaryDir dir;
        const std::optional<FileSaveError> error = saveFileAtomically(dir.filePath(QStringLiteral("no/such/x.csv")), "x");
        QVERIFY(error);
        QVERIFY(!error->detail.isEmpty());
    }
};

POS_TEST_GUILESS_MAIN(FileSaveTest)
#include "file_save_test.moc"
