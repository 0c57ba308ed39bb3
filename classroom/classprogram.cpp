// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/classprogram.h"

#include "classroom/classoptions.h"
#include "classroom/classserver.h"
#include "classroom/classstore.h"
#include "classroom/classwindow.h"
#include "classroom/openfiles.h"
#include "classroom/secrets.h"
#include "classroom/servicenotifier.h"
#include "classroom/slowsync.h"
#include "platform/questionbox.h"
#include "pool/csvexport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>

namespace nuperako::classroom {

namespace {

constexpr int kUsageExit = 2;
constexpr std::size_t kDefaultConnections = pool::ConnectionGate::kDefaultConnections;

// The page's folder: beside the programs in the build tree, in share/ when installed.
// None, said on the standard error, when neither has it (a build without the browser edition).
std::optional<std::filesystem::path> pageFolder()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const std::array candidates{QStringLiteral("../www"), QStringLiteral("../share/nuperako/web")};
    const auto *const found = std::ranges::find_if(
        candidates, [&](const QString &c) { return program.exists(c + QStringLiteral("/index.html")); });
    if (found != candidates.end())
        return QDir::cleanPath(program.filePath(*found)).toStdString();
    std::cerr << "nuperako-class: the students' page is not here (looked for "
              << QDir::cleanPath(program.filePath(candidates[0])).toStdString() << " and "
              << QDir::cleanPath(program.filePath(candidates[1])).toStdString()
              << "); students cannot join. Build with the browser edition to serve it; "
                 "/pool.json is served all the same.\n";
    return std::nullopt;
}

// What the environment asks every sync of the database to be slowed by (NUPERAKO_CLASS_SYNC_DELAY_MS,
// for benchmarks of a slow disk): milliseconds, or 0.
int syncDelay()
{
    bool valid = false;
    const int ms = qEnvironmentVariable("NUPERAKO_CLASS_SYNC_DELAY_MS").toInt(&valid);
    return valid && ms > 0 ? ms : 0;
}

// What the environment asks the time limits to be multiplied by (NUPERAKO_CLASS_TIME_SCALE, for tests).
double timeScale()
{
    bool valid = false;
    const double scale = qEnvironmentVariable("NUPERAKO_CLASS_TIME_SCALE").toDouble(&valid);
    return valid && scale > 0 ? scale : 1;
}

// The class the desktop goes on with: the newest of the store, unless a new one is asked for.
std::optional<std::string> classToResume(ClassStore &store, bool fresh)
{
    return fresh ? std::nullopt : store.newestClass();
}

// Says why the program cannot go on; its exit status.
int reportError(const QString &what)
{
    std::cerr << "nuperako-class: " << what.toStdString() << '\n';
    return 1;
}

// The class's experiments as CSV on the standard output.
int exportClass(ClassStore &store, const std::string &code)
{
    const std::optional<pool::ClassSession> kept = store.loadSession(code);
    if (!kept) {
        return reportError(store.error().isEmpty()
                               ? QStringLiteral("no class %1 here").arg(QString::fromStdString(code))
                               : store.error());
    }
    std::cout << pool::experimentsCsv(*kept) << std::flush;
    return std::cout ? 0 : 1;
}

// The file of the teachers' password: the option's, or else, under systemd, the service's
// credential teacher-password (LoadCredential=: readable by the service's own user alone);
// empty for none.
QString teacherPasswordFile(const ClassOptions &options)
{
    if (!options.passwordFile.empty())
        return QString::fromStdString(options.passwordFile);
    const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    const QString credential = credentials + QStringLiteral("/teacher-password");
    return !credentials.isEmpty() && QFile::exists(credential) ? credential : QString();
}

// The names the server answers to besides its IP addresses and localhost: this machine's own, as
// a school's network may know it, and those the administrator gives.
std::vector<std::string> hostNames(std::vector<std::string> given)
{
    const QString machine = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    for (const QString &name :
         {machine, machine + QStringLiteral(".local"), domain.isEmpty() ? QString() : machine + u'.' + domain}) {
        if (!name.isEmpty())
            given.push_back(name.toStdString());
    }
    return given;
}

// The window shows the server's class, and asks it for what the teacher wants.
void showTheClass(ClassWindow &window, ClassServer &server)
{
    const auto showClass = [&] { window.showClass(server.session(), server.studentAddress()); };
    showClass();
    QObject::connect(&server, &ClassServer::classChanged, &window, showClass);
    QObject::connect(&server, &ClassServer::poolChanged, &window, &ClassWindow::sessionChanged);
    QObject::connect(&window, &ClassWindow::teachAsked, &server, &ClassServer::teach);
    QObject::connect(&server, &ClassServer::teachingRefused, &window, &ClassWindow::newClassFailed);
}

} // namespace

int runClassProgram(int argc, char *argv[])
{
    ClassOptions options;
    try {
        options = parseClassOptions({argv + 1, argv + argc});
    } catch (const UsageError &e) {
        std::cerr << "nuperako-class: " << e.what() << '\n';
        return kUsageExit;
    }
    if (options.help) {
        std::cout << classHelpText();
        return 0;
    }
    // Without a window, no display is needed.
    const bool windowless = options.headless || options.school || !options.exportClass.empty();
    const std::unique_ptr<QCoreApplication> app =
        windowless ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QHostAddress bind(QHostAddress::Any);
    if (!options.bind.empty() && !bind.setAddress(QString::fromStdString(options.bind)))
        return reportError(
            QStringLiteral("--bind takes an IP address, not \"%1\"").arg(QString::fromStdString(options.bind)));

    if (const int delay = syncDelay(); delay > 0)
        slowDownSyncs(delay);
    const QString data =
        options.dataDir.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/nuperako")
            : QString::fromStdString(options.dataDir);
    if (!QDir().mkpath(data))
        return reportError(QStringLiteral("cannot make the folder %1").arg(data));
    const QString file = data + QStringLiteral("/classes.sqlite");
    // The class the desktop goes on with, read before the server opens the file on its own thread.
    std::optional<std::string> resume;
    {
        ClassStore store(file);
        if (!store.isOpen())
            return reportError(QStringLiteral("cannot open %1: %2").arg(file, store.error()));
        if (!options.exportClass.empty())
            return exportClass(store, options.exportClass);
        if (!options.school) {
            resume = classToResume(store, options.newClass);
            if (!store.error().isEmpty())
                return reportError(QStringLiteral("cannot read the classes: %1").arg(store.error()));
        }
    }
    std::string passwordHash;
    if (const QString passwordFile = teacherPasswordFile(options); !passwordFile.isEmpty()) {
        QFile passwords(passwordFile);
        if (!passwords.open(QIODevice::ReadOnly))
            return reportError(QStringLiteral("cannot read the teachers' password: %1").arg(passwords.errorString()));
        const std::string password = passwordOf(passwords.readAll().toStdString());
        // An empty file is a mistake, not an open door: no password would let anyone open a class.
        if (password.empty())
            return reportError(QStringLiteral("the teachers' password file %1 is empty").arg(passwordFile));
        passwordHash = hashOfSecret(QString::fromStdString(password));
    }

    const double scale = timeScale();
    const std::size_t wanted =
        options.maxConnections > 0 ? static_cast<std::size_t>(options.maxConnections) : kDefaultConnections;
    pool::ConnectionGate::Limits connections =
        pool::ConnectionGate::Limits::forOpenFiles(raiseOpenFilesLimit(), wanted).scaled(scale);
    pool::ClassHub::Limits pages = pool::ClassHub::Limits{}.scaled(scale);
    if (options.sharedAddresses) {
        connections = connections.sharedAddresses();
        pages.sharedAddresses = true;
    }
    if (connections.connections < wanted && options.maxConnections > 0) {
        std::cerr << "nuperako-class: the limit of open files allows " << connections.connections
                  << " connections, not " << wanted << '\n';
    }
    ClassServer server(file, {pageFolder(), connections, pages, passwordHash, hostNames(options.hosts),
                              qEnvironmentVariable("NUPERAKO_CLASS_COMMIT_TIMES")});
    if (!server.storeIsOpen())
        return reportError(QStringLiteral("cannot open %1").arg(file));
    if (!server.listen(bind, static_cast<quint16>(options.port)))
        return reportError(QStringLiteral("cannot listen on port %1").arg(options.port));
    if (options.school) {
        std::cout << server.teachersAddress().toStdString() << std::endl;
    } else {
        if (!server.teachHere(resume))
            return reportError(QStringLiteral("cannot open a class (see above)"));
        std::cout << server.studentAddress().toStdString() << '\n' << server.teacherLink().toStdString() << std::endl;
    }

    ServiceNotifier service;
    service.ready();
    QuestionBox questions;
    std::unique_ptr<ClassWindow> window;
    if (!windowless) {
        window = std::make_unique<ClassWindow>(questions, server.servesPage());
        showTheClass(*window, server);
        window->showMaximized(); // the whole of the screen it opens on: a projector's, often
    }
    return QCoreApplication::exec();
}

} // namespace nuperako::classroom
