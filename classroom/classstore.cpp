// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/classstore.h"

#include "classroom/walcheckpointer.h"
#include "platform/qtconvert.h"
#include "pool/classcode.h"
#include "pool/predictions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <random>

namespace nuperako::classroom {

namespace {

// A table's column and its type.
struct Column {
    // The name as the built SQL uses it; type is the rest of the column's definition, constraints
    // and default included.
    QString name;
    QString type;
};
using Columns = std::vector<Column>;

// Whether the class's students see it, whether it takes no new seats, whether a seat is taken out:
// columns added to older databases, off for what they kept.
constexpr QLatin1String kFlagType("INTEGER NOT NULL DEFAULT 0");
// The question the teacher asks now: its number, or -1 for none (and for an older database's classes).
constexpr QLatin1String kQuestionType("INTEGER NOT NULL DEFAULT -1");

// A text column that must have a value: a row bound without one is refused by NOT NULL instead of
// being stored as NULL.
Column text(const char *name)
{
    return {QString::fromLatin1(name), QStringLiteral("TEXT NOT NULL")};
}
Column integer(const char *name)
{
    return {QString::fromLatin1(name), QStringLiteral("INTEGER NOT NULL")};
}

// Each table's columns, in the order a row binds its values.
const Columns &classColumns()
{
    // The order here is the order addClass binds its values in. code is the primary key, so a
    // second class with a code already present is refused, and makeClass relies on that refusal to
    // draw another code.
    static const Columns columns{{QStringLiteral("code"), QStringLiteral("TEXT PRIMARY KEY")},
                                 integer("created_ms"),
                                 {QStringLiteral("key_hash"), QStringLiteral("BLOB")},
                                 {QStringLiteral("revealed"), kFlagType},
                                 {QStringLiteral("locked"), kFlagType},
                                 {QStringLiteral("question"), kQuestionType},
                                 {QStringLiteral("paused"), kFlagType}};
    return columns;
}
const Columns &studentColumns()
{
    // device, seat, number, joined_ms and removed follow class in the order writeClass binds them
    // and load reads them back; the table's key is (class, device), given where it is created.
    static const Columns columns{text("class"),     text("device"),       text("seat"),
                                 integer("number"), integer("joined_ms"), {QStringLiteral("removed"), kFlagType}};
    return columns;
}
const Columns &experimentColumns()
{
    // Five fixed columns, then one INTEGER column for each name in kCountNames. A row of the
    // class's rows without its class therefore reads device, experiment, seq and ended as values 0
    // to 3, and its counts from value 4 on.
    static const Columns columns = [] {
        Columns c{text("class"), text("device"), integer("experiment"), integer("seq"), integer("ended")};
        std::ranges::transform(kCountNames, std::back_inserter(c), [](std::string_view name) {
            return Column{toQString(name), QStringLiteral("INTEGER NOT NULL")};
        });
        return c;
    }();
    return columns;
}
const Columns &removedColumns()
{
    // Keyed on all three columns where the table is created, so recording the same removal twice
    // leaves one row.
    static const Columns columns{text("class"), text("device"), integer("experiment")};
    return columns;
}
const Columns &predictionColumns()
{
    static const Columns columns{text("class"), text("device"), integer("question"), integer("answer"),
                                 integer("given_ms")};
    return columns;
}
const Columns &historyColumns()
{
    // No key of its own: a class's points are read back in rowid order, and the history_rounds
    // index serves the deletes by class and rounds.
    static const Columns columns{text("class"), integer("rounds"), integer("aiko"), integer("one_wins"),
                                 integer("one_loses")};
    return columns;
}

// Names from index from on, each with prefix before it. For example, namesOf(experimentColumns(),
// 3, "excluded.") gives excluded.seq, excluded.ended and then each count column.
QStringList namesOf(const Columns &columns, qsizetype from = 0, const QString &prefix = {})
{
    QStringList names;
    for (qsizetype i = from; i < static_cast<qsizetype>(columns.size()); ++i)
        names << prefix + columns[static_cast<std::size_t>(i)].name;
    return names;
}

// IF NOT EXISTS leaves a table an older file already has as it is, with only the columns it had
// then; the constructor adds the newer ones with addMissingColumns.
QString createTable(const QString &table, const Columns &columns, const QString &primaryKey = {})
{
    QStringList definitions;
    for (const Column &c : columns)
        definitions << c.name + u' ' + c.type;
    if (!primaryKey.isEmpty())
        definitions << QStringLiteral("PRIMARY KEY(%1)").arg(primaryKey);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2)").arg(table, definitions.join(QStringLiteral(", ")));
}

// "INSERT INTO table(a, b, c) VALUES(?, ?, ?)", the verb as given, and what follows it.
QString insertInto(const QString &table, const Columns &columns, const QString &then = {},
                   const QString &verb = QStringLiteral("INSERT"))
{
    // One placeholder per column, so the values run binds must be as many and in the columns'
    // order. trimmed drops the trailing space left when then is empty.
    const QStringList placeholders(static_cast<qsizetype>(columns.size()), QStringLiteral("?"));
    return QStringLiteral("%1 INTO %2(%3) VALUES(%4) %5")
        .arg(verb, table, namesOf(columns).join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")), then)
        .trimmed();
}

// "SELECT b, c FROM table WHERE class = ?": a class's rows, every column but the class, in the order given.
QString selectOfClass(const QString &table, const Columns &columns, const QString &order = {})
{
    // Takes the first column to be class and leaves it out, so value 0 of each row is the second
    // column; the classes table, whose first column is code, is not read this way.
    return QStringLiteral("SELECT %1 FROM %2 WHERE class = ? %3")
        .arg(namesOf(columns, 1).join(QStringLiteral(", ")), table, order)
        .trimmed();
}

// Qt SQL keeps its connections by name: one of its own for every store.
QString connectionName()
{
    // Atomic because stores may be opened on different threads; each store gets classes-0,
    // classes-1 and so on, and a number is never handed out twice in one process.
    static std::atomic<int> opened{0};
    return QStringLiteral("classes-%1").arg(opened++);
}

} // namespace

ClassStore::ClassStore(const QString &file) : m_connection(connectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    const QString byExperiment = QStringLiteral("class, device, experiment");
    // The && chain stops at the first step that fails, and that step's message is left in m_error.
    // Tables come before their added columns, and prepareWrites comes last because its statements
    // need every table and column. On a new file each addMissingColumns finds its columns already
    // present and alters nothing. In WAL mode, synchronous=FULL syncs the log on each commit.
    m_open = exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=FULL")) &&
             // The log is copied into the file by the checkpointer, away from the writes; a write
             // checkpoints only past 4000 pages (16 MB), when little is left to copy, so that the
             // log then starts again from its beginning instead of growing.
             exec(QStringLiteral("PRAGMA wal_autocheckpoint=4000")) &&
             exec(createTable(QStringLiteral("classes"), classColumns())) &&
             addMissingColumns(QStringLiteral("classes"), {QStringLiteral("key_hash")}, QStringLiteral("BLOB")) &&
             addMissingColumns(QStringLiteral("classes"),
                               {QStringLiteral("revealed"), QStringLiteral("locked"), QStringLiteral("paused")},
                               kFlagType) &&
             addMissingColumns(QStringLiteral("classes"), {QStringLiteral("question")}, kQuestionType) &&
             exec(createTable(QStringLiteral("students"), studentColumns(), QStringLiteral("class, device"))) &&
             addMissingColumns(QStringLiteral("students"), {QStringLiteral("removed")}, kFlagType) &&
             exec(createTable(QStringLiteral("experiments"), experimentColumns(), byExperiment)) &&
             exec(createTable(QStringLiteral("removed"), removedColumns(), byExperiment)) &&
             exec(createTable(QStringLiteral("history"), historyColumns())) &&
             exec(createTable(QStringLiteral("predictions"), predictionColumns(),
                              QStringLiteral("class, device, question"))) &&
             exec(QStringLiteral("CREATE INDEX IF NOT EXISTS history_rounds ON history(class, rounds)")) &&
             prepareWrites();
    // The checkpointer is only started for a store whose tables and prepared writes are all in
    // place.
    if (m_open)
        m_checkpointer = std::make_unique<WalCheckpointer>(file);
}

ClassStore::~ClassStore()
{
    // The order matters: Qt SQL warns when a connection is removed while queries still use it, so
    // the checkpointer and the prepared queries go first. database(name, false) does not reopen a
    // closed connection, and its handle is gone by the time removeDatabase runs.
    m_checkpointer.reset();
    m_writes.reset(); // before the connection they run on
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool ClassStore::exec(const QString &statement)
{
    // An unprepared statement with no bound values. Because setError returns false, a failure both
    // records the driver's message and yields false.
    QSqlQuery query(QSqlDatabase::database(m_connection));
    return query.exec(statement) || setError(query.lastError().text());
}

bool ClassStore::addMissingColumns(const QString &table, const std::vector<QString> &names, const QString &type)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return setError(query.lastError().text());
    QStringList present;
    while (query.next())
        present << query.value(1).toString();
    return std::ranges::all_of(names, [&](const QString &name) {
        return present.contains(name) || exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, name, type));
    });
}

bool ClassStore::prepare(QSqlQuery &query, const QString &statement)
{
    return query.prepare(statement) || setError(query.lastError().text());
}

// The values are bound to the ? placeholders in the order given.
bool ClassStore::run(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() || setError(query.lastError().text());
}

// Always false, so that it can end a chain such as run's query.exec() || setError(...).
bool ClassStore::setError(const QString &what)
{
    m_error = what;
    return false;
}

std::optional<std::string> ClassStore::newestClass()
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // The class created last; among classes with the same created_ms, the one inserted last wins.
    // None both for an empty table and for a query that failed.
    if (!prepare(query, QStringLiteral("SELECT code FROM classes ORDER BY created_ms DESC, rowid DESC LIMIT 1")) ||
        !run(query, {}) || !query.next())
        return std::nullopt;
    return query.value(0).toString().toStdString();
}

bool ClassStore::hasClass(const std::string &code)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // False both when no row matches and when the query fails.
    return prepare(query, QStringLiteral("SELECT 1 FROM classes WHERE code = ?")) && run(query, {toQString(code)}) &&
           query.next();
}

bool ClassStore::addClass(const std::string &code, std::int64_t createdMs, const std::string &keyHash)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // Values in classColumns' order: not revealed, not locked, question -1 for none, not paused.
    // Fails on a code already present, because code is the primary key.
    return prepare(query, insertInto(QStringLiteral("classes"), classColumns())) &&
           run(query, {toQString(code), static_cast<qint64>(createdMs), QByteArray::fromStdString(keyHash), false,
                       false, -1, false});
}

bool ClassStore::setKeyHash(const std::string &code, const std::string &keyHash)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A code with no row updates nothing, and that still counts as success.
    return prepare(query, QStringLiteral("UPDATE classes SET key_hash = ? WHERE code = ?")) &&
           run(query, {QByteArray::fromStdString(keyHash), toQString(code)});
}

std::optional<pool::ClassSession> ClassStore::loadSession(const std::string &code)
{
    m_error.clear(); // so that a class that is not here is told from one that could not be read
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // None for a class that is not there (m_error left empty by the clear above) and for one that
    // could not be read (m_error set).
    if (!prepare(query,
                 QStringLiteral("SELECT key_hash, revealed, locked, question, paused FROM classes WHERE code = ?")) ||
        !run(query, {toQString(code)}) || !query.next())
        return std::nullopt;
    const std::string keyHash = query.value(0).toByteArray().toStdString();
    const bool revealed = query.value(1).toBool();
    pool::ClassPool pool(code);
    pool.lock(query.value(2).toBool());
    pool::Predictions predictions;
    // -1, the column's default for classes from older files, is not a question, so no question is
    // open.
    if (const int question = query.value(3).toInt(); pool::isQuestion(question))
        predictions.restoreOpen(question);
    const bool paused = query.value(4).toBool();
    pool::PooledHistory history;
    // Students, experiments and removals first, then history, then predictions; if any of these
    // reads fails, no session is returned at all.
    if (!load(pool) || !loadHistory(code, history) || !loadPredictions(code, predictions))
        return std::nullopt;
    return pool::ClassSession(std::move(pool), std::move(history), keyHash, revealed, std::move(predictions), paused);
}

std::optional<std::string> ClassStore::makeClass(std::int64_t createdMs, const std::string &keyHash)
{
    // Each call to device() gives an unsigned int; the first is shifted into the upper 32 bits of
    // the 64 the code is made from. addClass fails for a code already taken but also for any other
    // failed write, so after ten failures the last error stays in m_error and none is returned.
    std::random_device device;
    constexpr int kTries = 10;
    for (int i = 0; i < kTries; ++i) {
        const std::uint64_t bits = (std::uint64_t{device()} << 32U) | device();
        const std::string code = pool::classCode(bits);
        if (addClass(code, createdMs, keyHash))
            return code;
    }
    return std::nullopt;
}

bool ClassStore::load(pool::ClassPool &pool)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QVariantList ofClass{toQString(pool.code())};
    QSqlQuery students(db);
    // Ordered by number, so restoreStudent sees the students in their numbers' order; values 0 to
    // 4 are device, seat, number, joined_ms and removed.
    if (!prepare(students,
                 selectOfClass(QStringLiteral("students"), studentColumns(), QStringLiteral("ORDER BY number"))) ||
        !run(students, ofClass))
        return false;
    while (students.next()) {
        pool.restoreStudent(students.value(0).toString().toStdString(), students.value(1).toString().toStdString(),
                            students.value(2).toInt(), students.value(3).toLongLong(), students.value(4).toBool());
    }
    QSqlQuery experiments(db);
    if (!prepare(experiments, selectOfClass(QStringLiteral("experiments"), experimentColumns())) ||
        !run(experiments, ofClass))
        return false;
    while (experiments.next()) {
        // device, experiment, seq, ended, then the nine counts
        pool::ExperimentState state;
        state.seq = experiments.value(2).toLongLong();
        state.ended = experiments.value(3).toBool();
        // Counts are read from value 4 on, one per column after ended, and narrowed to int16, the
        // type writeClass takes them from.
        for (std::size_t c = 0; c < kCountCount; ++c)
            state.counts.values[c] = static_cast<std::int16_t>(experiments.value(static_cast<int>(4 + c)).toInt());
        pool.restoreExperiment(experiments.value(0).toString().toStdString(), experiments.value(1).toLongLong(), state);
    }
    QSqlQuery removed(db);
    if (!prepare(removed, QStringLiteral("SELECT device, experiment FROM removed WHERE class = ?")) ||
        !run(removed, ofClass))
        return false;
    // Removals are restored after every experiment, so the pool already holds the experiments they
    // remove.
    while (removed.next())
        pool.restoreRemoved(removed.value(0).toString().toStdString(), removed.value(1).toLongLong());
    return true;
}

bool ClassStore::loadHistory(const std::string &code, pool::PooledHistory &history)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // rowid order is the order the points were inserted in; each row gives rounds, then the three
    // totals.
    if (!prepare(query, selectOfClass(QStringLiteral("history"), historyColumns(), QStringLiteral("ORDER BY rowid"))) ||
        !run(query, {toQString(code)}))
        return false;
    while (query.next()) {
        history.record({query.value(0).toLongLong(),
                        {query.value(1).toLongLong(), query.value(2).toLongLong(), query.value(3).toLongLong()}});
    }
    return true;
}

bool ClassStore::loadPredictions(const std::string &code, pool::Predictions &predictions)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!prepare(query, selectOfClass(QStringLiteral("predictions"), predictionColumns())) ||
        !run(query, {toQString(code)}))
        return false;
    while (query.next()) {
        // A row no question takes (from a later version's database, say) is left out.
        const int question = query.value(1).toInt();
        const int answer = query.value(2).toInt();
        if (pool::isQuestion(question) && answer >= 0 &&
            answer <= classtexts::kQuestions[static_cast<std::size_t>(question)].mostAnswer())
            predictions.restoreAnswer(query.value(0).toString().toStdString(), question,
                                      {answer, query.value(3).toLongLong()});
    }
    return true;
}

bool ClassStore::write(const std::vector<pool::ClassRows> &classes)
{
    // Nothing to write: no transaction is begun.
    if (classes.empty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return setError(db.lastError().text());
    // all_of stops at the first class that fails, and the rollback then undoes the classes before
    // it too: a batch is written whole or not at all.
    bool written = std::ranges::all_of(classes, [this](const pool::ClassRows &rows) { return writeClass(rows); });
    if (written && !db.commit())
        written = setError(db.lastError().text());
    if (!written)
        static_cast<void>(db.rollback()); // a failed rollback leaves nothing written either
    return written;
}

struct ClassStore::Writes {
    // Every query is tied to this store's connection, prepared once in prepareWrites and then run
    // again for each row.
    explicit Writes(const QSqlDatabase &db)
        : student(db),
          experiment(db),
          forget(db),
          remember(db),
          later(db),
          point(db),
          reveal(db),
          lock(db),
          prediction(db),
          lesson(db)
    {
    }
    QSqlQuery student;
    QSqlQuery experiment;
    QSqlQuery forget;
    QSqlQuery remember;
    QSqlQuery later;
    QSqlQuery point;
    QSqlQuery reveal;
    QSqlQuery lock;
    QSqlQuery prediction;
    QSqlQuery lesson;
};

bool ClassStore::prepareWrites()
{
    m_writes = std::make_unique<Writes>(QSqlDatabase::database(m_connection));
    // The structured binding goes by member position, so these names must follow the members'
    // order in Writes, here and in writeClass.
    auto &[student, experiment, forget, remember, later, point, reveal, lock, prediction, lesson] = *m_writes;
    // A state replaces only an older one: the newest state is the one kept. After a removal the pool
    // has fewer rounds than the history's end: the points from its rounds on go.
    const QStringList stateColumns = namesOf(experimentColumns(), 3);
    // A student already stored keeps its number and joined_ms; only seat and removed change. An
    // experiment's state is replaced only by a newer seq: with seq 7 stored, a row with seq 5 is
    // dropped and one with seq 8 replaces seq, ended and every count. A prediction replaces the
    // one with the same class, device and question.
    return prepare(student, insertInto(QStringLiteral("students"), studentColumns(),
                                       QStringLiteral("ON CONFLICT(class, device) DO UPDATE SET seat = excluded.seat, "
                                                      "removed = excluded.removed"))) &&
           prepare(experiment,
                   insertInto(QStringLiteral("experiments"), experimentColumns(),
                              QStringLiteral("ON CONFLICT(class, device, experiment) DO UPDATE SET (%1) = (%2) "
                                             "WHERE excluded.seq > experiments.seq")
                                  .arg(stateColumns.join(QStringLiteral(", ")),
                                       namesOf(experimentColumns(), 3, QStringLiteral("excluded."))
                                           .join(QStringLiteral(", "))))) &&
           prepare(forget,
                   QStringLiteral("DELETE FROM experiments WHERE class = ? AND device = ? AND experiment = ?")) &&
           prepare(remember,
                   insertInto(QStringLiteral("removed"), removedColumns(), {}, QStringLiteral("INSERT OR IGNORE"))) &&
           prepare(later, QStringLiteral("DELETE FROM history WHERE class = ? AND rounds >= ?")) &&
           prepare(point, insertInto(QStringLiteral("history"), historyColumns())) &&
           prepare(reveal, QStringLiteral("UPDATE classes SET revealed = ? WHERE code = ?")) &&
           prepare(lock, QStringLiteral("UPDATE classes SET locked = ? WHERE code = ?")) &&
           prepare(prediction, insertInto(QStringLiteral("predictions"), predictionColumns(), {},
                                          QStringLiteral("INSERT OR REPLACE"))) &&
           prepare(lesson, QStringLiteral("UPDATE classes SET question = ?, paused = ? WHERE code = ?"));
}

bool ClassStore::writeClass(const pool::ClassRows &rows)
{
    auto &[student, experiment, forget, remember, later, point, reveal, lock, prediction, lesson] = *m_writes;
    const QString code = toQString(rows.classCode);
    // Experiments are written before removals, so a removal in the same batch deletes the
    // experiment row that was just written.
    for (const auto &[device, s] : rows.students) {
        if (!run(student,
                 {code, toQString(device), toQString(s.seat), s.number, static_cast<qint64>(s.joinedMs), s.removed}))
            return false;
    }
    for (const auto &[key, state] : rows.experiments) {
        QVariantList values{code, toQString(key.first), static_cast<qint64>(key.second), static_cast<qint64>(state.seq),
                            state.ended};
        for (const std::int16_t n : state.counts.values)
            values << n;
        if (!run(experiment, values))
            return false;
    }
    for (const auto &[device, number] : rows.removals) {
        const QVariantList key{code, toQString(device), static_cast<qint64>(number)};
        // The experiment's row is deleted and the removal recorded; the same removal again deletes
        // nothing and its insert is ignored.
        if (!run(forget, key) || !run(remember, key))
            return false;
    }
    for (const pool::HistoryPoint &p : rows.history) {
        // Each point first deletes the class's points from its rounds on: with points for rounds 1
        // to 5 stored, a point for round 3 deletes rounds 3 to 5 and then inserts its own.
        if (!run(later, {code, static_cast<qint64>(p.rounds)}) ||
            !run(point, {code, static_cast<qint64>(p.rounds), static_cast<qint64>(p.totals[0]),
                         static_cast<qint64>(p.totals[1]), static_cast<qint64>(p.totals[2])}))
            return false;
    }
    for (const auto &[key, p] : rows.predictions) {
        if (!run(prediction, {code, toQString(key.first), key.second, p.answer, static_cast<qint64>(p.givenMs)}))
            return false;
    }
    // A lesson with no question is written as -1, which loadSession reads back as no open
    // question.
    if (rows.lesson && !run(lesson, {rows.lesson->question.value_or(-1), rows.lesson->paused, code}))
        return false;
    // revealed and locked are written only when the rows carry them; otherwise the class's stored
    // flags stay as they are.
    return (!rows.revealed || run(reveal, {*rows.revealed, code})) && (!rows.locked || run(lock, {*rows.locked, code}));
}

} // namespace nuperako::classroom
