/*
 * Keeps each room as one row of an SQLite table, turning lists, clock terms and move times into
 * comma-separated text and checking that text again when it is read. The constructor opens the
 * file, brings the table to the present columns and prepares the two statements that Write reuses.
 * Write puts a batch of changes into one transaction; LoadRooms reads the rows back through
 * ReadRoom, which rejects a row whose fields do not fit together. Readers and writers find the
 * columns by position, so the schema, UpsertSql, ReadRoom and the bindings in Write must change
 * together.
 */
#include "net/UGameStore.h"

#include "net/USecret.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <sqlite3.h>

namespace {

// The column order is a contract: ReadRoom counts these from 0 and Write binds them from 1. New
// columns belong at the end, where ALTER TABLE puts them in an older store.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS rooms (
    code TEXT PRIMARY KEY,
    kind TEXT NOT NULL, width INTEGER, height INTEGER, size INTEGER, cut INTEGER,
    komi REAL, host INTEGER, absence INTEGER, date TEXT,
    phase TEXT NOT NULL, moves TEXT NOT NULL, dead TEXT NOT NULL, marks INTEGER,
    agreed INTEGER, undo_by INTEGER, result TEXT, reason TEXT,
    black_token TEXT, white_token TEXT,
    clock TEXT NOT NULL DEFAULT '', times TEXT NOT NULL DEFAULT ''))";

// A store written before the games had clocks gains their columns.
constexpr const char* ClockColumns =
    "ALTER TABLE rooms ADD COLUMN clock TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE rooms ADD COLUMN times TEXT NOT NULL DEFAULT ''";

// REPLACE works through the primary key, so a room already stored under its code is replaced as a
// whole row. All 22 values must therefore be bound for each room.
constexpr const char* UpsertSql =
    "INSERT OR REPLACE INTO rooms VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)";

// A NULL column reads as an empty string. The text is fetched before its length, because
// sqlite3_column_bytes then counts the bytes of the UTF-8 form just produced.
std::string ColumnText(sqlite3_stmt* Row, int Column) {
    const auto* text = sqlite3_column_text(Row, Column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(Row, Column)))
                : std::string();
}

// Whole numbers, at least 0, separated by commas; false for anything else.
bool ReadNumbers(std::string_view Text, std::vector<std::int64_t>& Numbers) {
    Numbers.clear();
    const char* at = Text.data();
    const char* end = Text.data() + Text.size();
    // Empty text skips the loop and is a valid empty list. A number too large for 64 bits is a
    // fault of from_chars and fails like a letter would.
    while (at < end) {
        std::int64_t value = 0;
        const auto [next, fault] = std::from_chars(at, end, value);
        if (fault != std::errc() || value < 0)
            return false;
        Numbers.push_back(value);
        at = next;
        // The test steps over the comma before comparing with the end, so "5," fails here, while
        // "5,,6" fails at the next from_chars.
        if (at < end && (*at++ != ',' || at == end))
            return false;
    }
    return true;
}

std::string NumbersText(const std::vector<std::int64_t>& Numbers) {
    std::string text;
    for (const std::int64_t n : Numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(n);
    }
    return text;
}

// The order of the five numbers is the one ReadClockTerms takes them back in.
std::string StoredClockText(const TClockTerms& Clock) {
    return NumbersText({static_cast<std::int64_t>(Clock.Kind), Clock.MainSeconds, Clock.Periods,
                        Clock.PeriodSeconds, Clock.IncrementSeconds});
}

// "" is a game without a clock (and the stores from before clocks).
bool ReadClockTerms(std::string_view Text, TClockTerms& Clock) {
    std::vector<std::int64_t> n;
    if (!ReadNumbers(Text, n))
        return false;
    // Success without touching Clock, so the terms keep the value the caller's room was made with.
    if (n.empty())
        return true;
    // The upper bounds are tested before the casts below, which would otherwise cut a large number
    // down to a plausible one. ReadNumbers has already refused negative values.
    if (n.size() != 5 || n[0] > static_cast<std::int64_t>(TClockKind::Fischer) ||
        std::any_of(n.begin(), n.end(), [](std::int64_t v) { return v > INT32_MAX; }))
        return false;
    Clock = {static_cast<TClockKind>(n[0]), static_cast<std::int32_t>(n[1]),
             static_cast<std::int32_t>(n[2]), static_cast<std::int32_t>(n[3]),
             static_cast<std::int32_t>(n[4])};
    return ClockError(Clock).empty();
}

// Two numbers per entry, main time and then periods, with nothing to mark the pairs: {600, 3} and
// {590, 3} become "600,3,590,3".
std::string TimesText(const std::vector<TPlayerTime>& Times) {
    std::vector<std::int64_t> n;
    for (const TPlayerTime& time : Times) {
        n.push_back(time.Main);
        n.push_back(time.Periods);
    }
    return NumbersText(n);
}

bool ReadTimes(std::string_view Text, std::vector<TPlayerTime>& Times) {
    std::vector<std::int64_t> n;
    // An odd count means that a pair is torn, so the whole text is refused.
    if (!ReadNumbers(Text, n) || n.size() % 2 != 0)
        return false;
    Times.clear();
    for (std::size_t i = 0; i < n.size(); i += 2) {
        if (n[i + 1] > MaxPeriods)
            return false;
        Times.push_back({n[i], static_cast<std::int32_t>(n[i + 1])});
    }
    return true;
}

// Write stores the enum's own number, so 1 and 2 here must stay in step with TStone. Other values
// give Empty, which ReadRoom accepts for UndoBy but not for the host's colour.
TStone StoneOf(std::int64_t Value) {
    return Value == 1 ? TStone::Black : Value == 2 ? TStone::White : TStone::Empty;
}

// The row's room, or false when a field is out of its range.
bool ReadRoom(sqlite3_stmt* Row, TRoom& Room) {
    // A false return can leave Room half filled; LoadRooms then drops it.
    Room.Code = ColumnText(Row, 0);
    if (!KindOfName(ColumnText(Row, 1), Room.Terms.Kind))
        return false;
    Room.Terms.Size = {sqlite3_column_int(Row, 2), sqlite3_column_int(Row, 3),
                       sqlite3_column_int(Row, 4), sqlite3_column_int(Row, 5)};
    Room.Terms.Komi = sqlite3_column_double(Row, 6);
    Room.Terms.HostColour = StoneOf(sqlite3_column_int(Row, 7));
    Room.Terms.AbsenceLimit = sqlite3_column_int(Row, 8);
    Room.Date = ColumnText(Row, 9);
    const int agreed = sqlite3_column_int(Row, 14);
    Room.MarksVersion = sqlite3_column_int(Row, 13);
    // Bit 1 is seat 0 and bit 2 is seat 1, as Write packs them: a stored 2 means that only seat 1
    // has agreed.
    Room.Agreed = {(agreed & 1) != 0, (agreed & 2) != 0};
    Room.UndoBy = StoneOf(sqlite3_column_int(Row, 15));
    Room.Result = ColumnText(Row, 16);
    Room.Reason = ColumnText(Row, 17);
    Room.Seats[0].Token = ColumnText(Row, 18);
    Room.Seats[1].Token = ColumnText(Row, 19);
    // An empty token passes, since a seat may have none yet; a token that is there must have the
    // form of a secret.
    for (const TSeat& seat : Room.Seats)
        if (!seat.Token.empty() && !LooksLikeSecret(seat.Token))
            return false;
    std::vector<TPlayerTime> times;
    // ValidSize judges the size by the kind, which is why the kind was read first. The readers in
    // this chain also fill the room as they go.
    if (!LooksLikeSecret(Room.Code) || !ValidSize(Room.Terms.Kind, Room.Terms.Size) ||
        Room.Terms.HostColour == TStone::Empty || !PhaseOfName(ColumnText(Row, 10), Room.Phase) ||
        !ReadPointList(ColumnText(Row, 11), Room.Moves) ||
        !ReadPointList(ColumnText(Row, 12), Room.Dead) ||
        !ReadClockTerms(ColumnText(Row, 20), Room.Terms.Clock) ||
        !ReadTimes(ColumnText(Row, 21), times))
        return false;
    // A timed game has a time for every move.
    if (Room.Terms.Clock.Kind != TClockKind::None && times.size() != Room.Moves.size())
        return false;
    // Comes last, when the moves and clock terms are in place and the number of times has been
    // checked against them.
    Room.RestoreClock(times);
    return true;
}

} // namespace

std::string PointListText(const std::vector<std::int32_t>& Points) {
    std::string text;
    for (const std::int32_t p : Points) {
        if (!text.empty())
            text += ',';
        text += std::to_string(p);
    }
    return text;
}

bool ReadPointList(std::string_view Text, std::vector<std::int32_t>& Points) {
    Points.clear();
    const char* at = Text.data();
    const char* end = Text.data() + Text.size();
    while (at < end) {
        std::int32_t value = 0;
        const auto [next, fault] = std::from_chars(at, end, value);
        // NoPoint itself is accepted, so a move list may hold it among the board points.
        if (fault != std::errc() || value < NoPoint || value >= MaxPoints)
            return false;
        Points.push_back(value);
        at = next;
        // A comma stands between two numbers only.
        if (at < end && (*at++ != ',' || at == end))
            return false;
    }
    return true;
}

TGameStore::TGameStore(const std::filesystem::path& FileName) : Name(FileName) {
    if (sqlite3_open_v2(FileName.c_str(), &Database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. Its message is copied before
        // the close, because the text belongs to the handle, and the handle is closed here because
        // the destructor does not run after a throwing constructor.
        const std::string cause = Database ? sqlite3_errmsg(Database) : "out of memory";
        sqlite3_close(Database);
        throw EStoreError("The game store " + Name.string() + " cannot be opened: " + cause);
    }
    // A lock held by another connection is waited for up to five seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(Database, 5000);
    // WAL with synchronous=FULL syncs the log at every commit: a commit that returned is on
    // the disk.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute(Schema);
    sqlite3_stmt* probe = nullptr;
    // Preparing the SELECT is enough to learn whether both columns exist, since SQLite resolves
    // the names then. No row is read, and finalizing a null probe does nothing.
    const bool hasClock = sqlite3_prepare_v2(Database, "SELECT clock, times FROM rooms", -1,
                                             &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!hasClock)
        Execute(ClockColumns);
    // Must follow the column change: an INSERT of 22 values does not prepare against a table of 20
    // columns.
    if (sqlite3_prepare_v2(Database, UpsertSql, -1, &Upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(Database, "DELETE FROM rooms WHERE code = ?1", -1, &Delete,
                           nullptr) != SQLITE_OK)
        Fail("prepared");
}

// Statements go before the connection, because sqlite3_close refuses to close one that still has
// statements.
TGameStore::~TGameStore() {
    sqlite3_finalize(Upsert);
    sqlite3_finalize(Delete);
    sqlite3_close(Database);
}

// The cause is the connection's latest error, so call this before another database call can
// replace it.
void TGameStore::Fail(const char* What) {
    throw EStoreError("The game store " + Name.string() + " cannot be " + What + ": " +
                      sqlite3_errmsg(Database));
}

void TGameStore::Execute(const char* Sql) {
    char* message = nullptr;
    if (sqlite3_exec(Database, Sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's own allocation: it is copied for the exception and then freed.
        const std::string cause = message ? message : "unknown error";
        sqlite3_free(message);
        throw EStoreError("The game store " + Name.string() + " cannot be used: " + cause);
    }
}

std::vector<TRoom> TGameStore::LoadRooms(std::size_t& Damaged) {
    Damaged = 0;
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(Database, "SELECT * FROM rooms", -1, &row, nullptr) != SQLITE_OK)
        Fail("read");
    std::vector<TRoom> rooms;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(row)) == SQLITE_ROW) {
        TRoom room;
        if (ReadRoom(row, room))
            rooms.push_back(std::move(room));
        else
            ++Damaged;
    }
    sqlite3_finalize(row);
    // The loop also stops on an error, and only SQLITE_DONE proves that all rows were seen. The
    // statement is finalized first so that the throw does not leave it open.
    if (step != SQLITE_DONE)
        Fail("read");
    return rooms;
}

void TGameStore::Write(const std::vector<const TRoom*>& Changed,
                       const std::vector<std::string>& Removed) {
    if (Changed.empty() && Removed.empty())
        return;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through. It stands outside the try because a failed BEGIN leaves nothing to roll
    // back.
    Execute("BEGIN IMMEDIATE");
    try {
        for (const TRoom* room : Changed) {
            const auto text = [&](int Column, const std::string& Value) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes. Several values are temporaries
                // that are gone before the statement is stepped.
                sqlite3_bind_text(Upsert, Column, Value.data(), static_cast<int>(Value.size()),
                                  SQLITE_TRANSIENT);
            };
            text(1, room->Code);
            text(2, GeometryOf(room->Terms.Kind).Name);
            sqlite3_bind_int(Upsert, 3, room->Terms.Size.Width);
            sqlite3_bind_int(Upsert, 4, room->Terms.Size.Height);
            sqlite3_bind_int(Upsert, 5, room->Terms.Size.Size);
            sqlite3_bind_int(Upsert, 6, room->Terms.Size.Cut);
            sqlite3_bind_double(Upsert, 7, room->Terms.Komi);
            sqlite3_bind_int(Upsert, 8, static_cast<int>(room->Terms.HostColour));
            sqlite3_bind_int(Upsert, 9, room->Terms.AbsenceLimit);
            text(10, room->Date);
            text(11, std::string(PhaseName(room->Phase)));
            text(12, PointListText(room->Moves));
            text(13, PointListText(room->Dead));
            sqlite3_bind_int(Upsert, 14, room->MarksVersion);
            sqlite3_bind_int(Upsert, 15, (room->Agreed[0] ? 1 : 0) | (room->Agreed[1] ? 2 : 0));
            sqlite3_bind_int(Upsert, 16, static_cast<int>(room->UndoBy));
            text(17, room->Result);
            text(18, room->Reason);
            text(19, room->Seats[0].Token);
            text(20, room->Seats[1].Token);
            text(21, room->Terms.Clock.Kind == TClockKind::None
                         ? std::string()
                         : StoredClockText(room->Terms.Clock));
            text(22, TimesText(room->MoveTimes()));
            const int step = sqlite3_step(Upsert);
            // Reset before the result is looked at, so the statement can be used again even when
            // this write throws.
            sqlite3_reset(Upsert);
            if (step != SQLITE_DONE)
                Fail("written");
        }
        // Removals follow the upserts, so a code in both lists ends up removed. A code without a
        // row is no error.
        for (const std::string& code : Removed) {
            sqlite3_bind_text(Delete, 1, code.data(), static_cast<int>(code.size()),
                              SQLITE_TRANSIENT);
            const int step = sqlite3_step(Delete);
            sqlite3_reset(Delete);
            if (step != SQLITE_DONE)
                Fail("written");
        }
        Execute("COMMIT");
    } catch (...) {
        // Calls SQLite directly and ignores the result: Execute could throw here and hide the
        // error that caused the rollback.
        sqlite3_exec(Database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
