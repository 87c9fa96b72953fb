#pragma once
// The service's games in an SQLite file. Every change is written, in one transaction with
// synchronous=FULL, before the players hear of it, so that no accepted move is lost when the
// service is killed.

#include "net/URoom.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The store cannot be opened, read or written; the message names the file and the cause.
class EStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGameStore {
public:
    // Opens or creates the file. Throws EStoreError.
    explicit TGameStore(const std::filesystem::path& FileName);
    ~TGameStore();
    TGameStore(const TGameStore&) = delete;
    TGameStore& operator=(const TGameStore&) = delete;

    // Every stored room, without its connections. A row that does not read is passed over
    // and counted in Damaged.
    std::vector<TRoom> LoadRooms(std::size_t& Damaged);
    // Writes the rooms and removes the codes, all or nothing, durably. Throws EStoreError.
    void Write(const std::vector<const TRoom*>& Changed, const std::vector<std::string>& Removed);

private:
    void Execute(const char* Sql);
    [[noreturn]] void Fail(const char* What);

    std::filesystem::path Name;
    sqlite3* Database = nullptr;
    sqlite3_stmt* Upsert = nullptr;
    sqlite3_stmt* Delete = nullptr;
};

// A list of points as stored: decimal numbers separated by commas; false for anything else.
std::string PointListText(const std::vector<std::int32_t>& Points);
bool ReadPointList(std::string_view Text, std::vector<std::int32_t>& Points);
