#include "core/input_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <string>
#include <string_view>

#include "core/cp1250.h"
#include "core/path_bytes.h"
#include "input/site_reading.hpp"

namespace {

// Where the text of a project not saved yet stands: a folder that is not
// there, so an include is never picked up from the working folder or any
// other. The engine joins an include's name to this folder, so its failure
// to open names the folder, which is how that failure is told from others.
const QString &unsavedFolder() {
    static const QString folder = QDir::rootPath() + QStringLiteral("velora4-nem-mentett-")
                                  + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'/';
    return folder;
}

std::string enginePath(const QString &path) { return pathBytes(path); }

QString fromEnginePath(const std::string &path) { return pathFromBytes(path); }

velora::SiteReading readInput(const QByteArray &bytes, const std::string &path) {
    velora::SiteReadOptions options;
    // The run only decides whether the detail table is taken, which neither
    // stops a reading nor changes the hash: one reading serves both runs.
    options.mode = velora::RunMode::rech;
    // The editor marks mistakes in the text; which run the data suffice for
    // is the calculation page's business.
    options.report_missing_data = false;
    // The engine stops at a facade on a missing building or a broken wall
    // link before it calculates anything; the plan's preparation finds
    // those, at their lines, and is meant for every pause in typing.
    options.preparation = velora::SitePreparation::plan;
    return velora::read_site_text(std::string_view(bytes.constData(), bytes.size()), path, options);
}

}  // namespace

QString InputCheckResult::errorText() const {
    if (errorMessage.isEmpty()) return {};
    return fromCp1250(velora::engine_stop_line(toCp1250(errorMessage).toStdString()));
}

InputCheckResult checkInput(const QByteArray &bytes, const QString &projectPath) {
    const bool unsaved = projectPath.isEmpty();
    const QString project =
        unsaved ? QString() : QDir::cleanPath(QFileInfo(projectPath).absoluteFilePath());
    const std::string path =
        enginePath(unsaved ? unsavedFolder() + QStringLiteral("nevtelen.inp") : project);

    const velora::SiteReading reading = readInput(bytes, path);

    InputCheckResult result;
    result.clean = !reading.error;
    if (result.clean) {
        result.vipHash = reading.model.input_hash;
        result.gridHash = reading.model.input_hash;
    }
    const auto fileAt = [&](std::uint32_t index) {
        if (index == 0 || index >= reading.files.size()) return project;
        return QDir::cleanPath(fromEnginePath(reading.files[index]));
    };
    for (std::uint32_t i = 0; i < reading.files.size(); ++i) result.files << fileAt(i);

    if (!reading.error) {
        result.plan = std::make_shared<const SitePlan>(buildSitePlan(reading.model, result.files));
        return result;
    }
    const velora::InputProblem &error = *reading.error;
    if (unsaved && error.origin.file == 0
        && error.message.find(enginePath(unsavedFolder())) != std::string::npos) {
        result.includesUnresolved = true;
        return result;
    }
    result.errorInProject = error.origin.file == 0;
    result.errorFile = fileAt(error.origin.file);
    result.errorLine = static_cast<int>(error.origin.line);
    result.errorMessage = fromCp1250(error.message);
    return result;
}

InputCheck::InputCheck(QObject *parent)
    : QObject(parent), m_watcher(new QFutureWatcher<InputCheckResult>(this)) {
    qRegisterMetaType<InputCheckResult>();
    connect(m_watcher, &QFutureWatcherBase::finished, this, &InputCheck::readingFinished);
}

// A reading still running goes on in the pool with its own copies of the
// text and the path; with the watcher gone, its answer reaches no one.
InputCheck::~InputCheck() { delete m_watcher; }

quint64 InputCheck::request(const QByteArray &bytes, const QString &projectPath) {
    const Request next{bytes, projectPath, ++m_latestSerial};
    if (m_reading) {
        m_waiting = next;
    } else {
        start(next);
    }
    return next.serial;
}

bool InputCheck::busy() const { return m_reading || m_waiting.has_value(); }

quint64 InputCheck::latestSerial() const { return m_latestSerial; }

void InputCheck::start(const Request &request) {
    m_reading = true;
    m_watcher->setFuture(QtConcurrent::run(
        [bytes = request.bytes, projectPath = request.projectPath, serial = request.serial] {
            InputCheckResult result = checkInput(bytes, projectPath);
            result.serial = serial;
            return result;
        }));
}

void InputCheck::readingFinished() {
    m_reading = false;
    if (m_waiting) {
        // The text changed while it was read: this answer is already old.
        const Request next = *m_waiting;
        m_waiting.reset();
        start(next);
        return;
    }
    const InputCheckResult result = m_watcher->result();
    if (result.serial == m_latestSerial) emit checked(result);
}
