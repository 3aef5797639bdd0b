#pragma once

// The real program, started from outside as a user starts it: the built executable (or an
// installed one) in a process of its own, offscreen, with settings, state and a home of its own,
// so no run sees the user's or another run's settings, recent files or recovery copies.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace testsupport {

// No tip of the day: nothing modal at start-up but what a test is about.
inline constexpr char NoTipAtStartUp[] = "[StartUp]\nShowTip=0\n";

struct ProgramRun
{
    QString program;
    QString workingFolder; // where relative file names start; the test's own when empty
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool ready = true; // false when the folders or the settings could not be written

    // The folders under `root`, the program's settings file holding `settings`.
    explicit ProgramRun(const QString &root, const QByteArray &settings = NoTipAtStartUp,
                        const QString &executable = QStringLiteral(QUILLORA_BUILD_DIR "/quillora"))
        : program(executable)
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QUILLORA_DATA_DIR")); // the program finds its own data
        for (const char *name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(name);
            ready = QDir().mkpath(folder) && ready;
            env.insert(QString::fromLatin1(name), folder);
        }
        ready = QDir().mkpath(configFolder()) && ready;
        QFile conf(configFolder() + QStringLiteral("/Quillora.conf"));
        ready = conf.open(QIODevice::WriteOnly) && conf.write(settings) == settings.size() && ready;
    }

    QString configFolder() const
    {
        return env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Quillora");
    }
    // Where the program keeps its crash-recovery copies.
    QString recoveryFolder() const
    {
        return env.value(QStringLiteral("XDG_STATE_HOME")) + QStringLiteral("/Quillora/recovery");
    }

    void start(QProcess &process, const QStringList &arguments = {}) const
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingFolder);
        process.start(program, arguments);
    }

    // Runs the program with its start report on (src/shell/start_report.h) and returns the
    // report; on failure an empty object, and `failure` says what went wrong.
    QJsonObject startReport(const QStringList &arguments, QString *failure) const
    {
        QProcess process;
        QProcessEnvironment reporting = env;
        reporting.insert(QStringLiteral("QUILLORA_START_REPORT"), QStringLiteral("1"));
        process.setProcessEnvironment(reporting);
        process.setWorkingDirectory(workingFolder);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        const QByteArray out = process.readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            *failure =
                QStringLiteral("the program did not end cleanly (%1): %2").arg(process.errorString(), errors);
            return {};
        }
        QJsonParseError error;
        const QJsonDocument report = QJsonDocument::fromJson(out, &error);
        if (!report.isObject())
            *failure =
                QStringLiteral("no report (%1) in: %2").arg(error.errorString(), QString::fromLocal8Bit(out));
        return report.object();
    }
};

} // namespace testsupport
