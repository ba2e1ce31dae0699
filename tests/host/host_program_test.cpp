// The real program, offscreen, each run from a folder of its own with a
// stand-in module (or none) in its data folder.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/test_main.h"

namespace {

// The defaults describe a run that never finished: -1 and CrashExit fail the checks on exit code
// and status, so a timeout cannot pass for a result. record stays empty when the module's entry
// never ran.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QStringList record;
    QByteArray errors;
};

// Places a copy of the program in dir (the program finds its data folder
// beside itself) and the given file as data/app.so.
bool install(const QTemporaryDir& dir, const QString& module)
{
    const QString program = dir.filePath(QStringLiteral("vantrel"));
    if (!QFile::copy(QStringLiteral(VANTREL_PROGRAM), program)) {
        return false;
    }
    // The copy must be executable or QProcess cannot start it, so it gets the permissions of the
    // built program.
    QFile::setPermissions(program, QFile::permissions(QStringLiteral(VANTREL_PROGRAM)));
    // An empty path, null included, means a run without a module: the data folder is not made
    // either.
    if (module.isEmpty()) {
        return true;
    }
    // QFile::copy makes no folders, so data has to exist first. It also refuses to overwrite, so
    // install works once per folder.
    return QDir(dir.path()).mkpath(QStringLiteral("data")) && QFile::copy(module, dir.filePath(QStringLiteral("data/app.so")));
}

// Runs the installed program to its end and gathers what it left behind. The module appends to
// record.txt, so a second run in the same folder would add its lines to those of the first; each
// test row therefore makes its own QTemporaryDir.
Run runProgram(const QTemporaryDir& dir, const QStringList& arguments, const QString& mode = {})
{
    const QString recordPath = dir.filePath(QStringLiteral("record.txt"));
    QProcess process;
    // setProcessEnvironment replaces the whole environment, so the system's one is the base and
    // the program keeps its usual paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_TEST_RECORD"), recordPath);
    env.insert(QStringLiteral("VANTREL_TEST_MODULE_MODE"), mode);
    process.setProcessEnvironment(env);
    process.start(dir.filePath(QStringLiteral("vantrel")), arguments);
    Run run;
    // A failed start lands here as well as a run over two minutes. After kill, the second wait
    // lets the process end before its folder is removed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.errors = process.readAllStandardError();
    QFile file(recordPath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Dropping empty parts removes the one after the final newline, so the last entry is the
        // last line written, which the "released" check relies on.
        run.record = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    return run;
}

QStringList startingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            found << line;
        }
    }
    return found;
}

// Reads the first line with the prefix: "outer 0 0 800 600" after "outer " gives 0, 0, 800, 600.
// With no such line value(0) is an empty string and the list is empty, so callers check its size
// before indexing.
QList<int> numbersAfter(const QStringList& lines, const QString& prefix)
{
    QList<int> numbers;
    for (const QString& part : startingWith(lines, prefix).value(0).mid(prefix.size()).split(u' ', Qt::SkipEmptyParts)) {
        numbers << part.toInt();
    }
    return numbers;
}

} // namespace

class HostProgramTest : public QObject {
    Q_OBJECT
private slots:
    void exitsWithOneShowingNothingWhenTheAppCannotStart_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("mode");
        // Tells a module that failed before its entry was called from one whose entry ran and
        // returned null.
        QTest::addColumn<bool>("entryRan");
        QTest::newRow("no data/app.so") << QString() << QString() << false;
        QTest::newRow("not a library") << QStringLiteral("text") << QString() << false;
        QTest::newRow("no entry") << QStringLiteral(NO_ENTRY_MODULE) << QString() << false;
        QTest::newRow("entry gives no root") << QStringLiteral(TEST_APP_MODULE) << QStringLiteral("no-root") << true;
    }
    void exitsWithOneShowingNothingWhenTheAppCannotStart()
    {
        QFETCH(QString, module);
        QFETCH(QString, mode);
        QFETCH(bool, entryRan);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString file = module;
        // "text" is a marker, not a path. The file it stands for is written here, and leaving this
        // block closes and flushes it before install copies it.
        if (module == QLatin1String("text")) {
            file = dir.filePath(QStringLiteral("not-a-library"));
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        }
        QVERIFY(install(dir, file));

        const Run run = runProgram(dir, {}, mode);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(!run.errors.isEmpty(), "the reason goes to the log");
        QCOMPARE(startingWith(run.record, QStringLiteral("entry ")).size(), entryRan ? 1 : 0);
        // The module's entry installs the filter that writes these lines, so the no-root row is
        // the one where a window shown after the entry would appear.
        QCOMPARE(startingWith(run.record, QStringLiteral("shown")), QStringList());
    }

    void startsTheModuleHiddenAndShowsItAtItsFirstFrame_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("a word and a phrase") << QStringList{QStringLiteral("a"), QStringLiteral("b c")};
        QTest::newRow("devanagari") << QStringList{QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947")};
    }
    void startsTheModuleHiddenAndShowsItAtItsFirstFrame()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(install(dir, QStringLiteral(TEST_APP_MODULE)));

        const Run run = runProgram(dir, arguments);
        QVERIFY2(run.status == QProcess::NormalExit, run.errors.constData());
        QCOMPARE(run.exitCode, 0);

        const QStringList& lines = run.record;
        QCOMPARE(lines.value(0), QStringLiteral("entry visible=0"));
        QCOMPARE(lines.value(1), QStringLiteral("args %1").arg(arguments.size()));
        QStringList got;
        for (const QString& line : startingWith(lines, QStringLiteral("arg "))) {
            // 4 is the length of "arg ". The space in the prefix keeps the "args" count line out.
            got << line.mid(4);
        }
        QCOMPARE(got, arguments);

        // Shown once, after a first frame drawn while hidden, then closed
        // at the first frame on screen, the root released last.
        QCOMPARE(startingWith(lines, QStringLiteral("shown")), QStringList{QStringLiteral("shown POS")});
        const qsizetype shownAt = lines.indexOf(QStringLiteral("shown POS"));
        // indexOf gives -1 for a missing line, which would pass the "before" check below, so
        // presence is tested first. The "after" check needs no such guard, since -1 is never above
        // shownAt.
        QVERIFY(lines.indexOf(QStringLiteral("frame visible=0")) >= 0);
        QVERIFY(lines.indexOf(QStringLiteral("frame visible=0")) < shownAt);
        QVERIFY(lines.indexOf(QStringLiteral("frame visible=1")) > shownAt);
        QCOMPARE(lines.value(lines.size() - 1), QStringLiteral("released"));

        QCOMPARE(startingWith(lines, QStringLiteral("title ")), QStringList{QStringLiteral("title POS")});
        QCOMPARE(startingWith(lines, QStringLiteral("services ")),
            QStringList{QStringLiteral("services connectivity,secure_store,time_zone,printing,url_launcher")});

        // The offscreen screen is narrower than 1280: the window fits.
        const QList<int> window = numbersAfter(lines, QStringLiteral("outer "));
        const QList<int> area = numbersAfter(lines, QStringLiteral("work area "));
        QCOMPARE(window.size(), 4);
        QCOMPARE(area.size(), 4);
        QCOMPARE(window[2], std::min(1280, area[2]));
        QCOMPARE(window[3], std::min(720, area[3]));
        // Only containment is asked, not a fixed position. When the width was cut to that of the
        // area, it leaves area[0] as the one possible x.
        QVERIFY(window[0] >= area[0] && window[0] + window[2] <= area[0] + area[2]);
        QVERIFY(window[1] >= area[1] && window[1] + window[3] <= area[1] + area[3]);
    }
};

POS_TEST_GUILESS_MAIN(HostProgramTest)
#include "host_program_test.moc"
