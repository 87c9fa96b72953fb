#pragma once
// A game service in memory (or on a store) with two players' programs fed from its events,
// and 5 x 5 boards drawn as text.

#include "net/UGameService.h"
#include "net/UNetGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

constexpr TConnection Host = 1, Guest = 2, Stranger = 3;

// The point at column Col and row Row (from 1, rows from the top) of a Normal board of
// Rows rows.
inline std::int32_t At(std::int32_t Col, std::int32_t Row, std::int32_t Rows = 5) {
    return (Col - 1) * Rows + (Row - 1);
}

// The current position of a Normal board of Columns x Rows, a line per row: X, O and '.'.
std::string Diagram(const TBoard& Board, std::int32_t Columns, std::int32_t Rows);

TNetTerms SmallTerms(TKind Kind = KindNormal, std::int32_t Side = 5);

class NetGameTest : public ::testing::Test {
protected:
    explicit NetGameTest(TGameStore* Store = nullptr, TServiceLimits Limits = {})
        : Service(Store, Limits) {}

    // Sends, then delivers what the service answers.
    void Send(TConnection Connection, const TRequest& Request);
    void Deliver();
    // Host creates with Terms, Guest joins.
    void StartGame(const TNetTerms& Terms = SmallTerms());
    // The last event Connection heard; an Error event of BadMessage when none.
    TEvent Last(TConnection Connection) const;
    // Whoever is to move plays Point (NoPoint passes).
    void Move(std::int32_t Point);
    TConnection ToMove() const;

    TGameService Service;
    std::int64_t Now = 1000;
    std::map<TConnection, std::vector<TEvent>> Heard;
    std::map<TConnection, TNetGame> Players;
};

// A store's SQLite file of the test's own, gone before and after it with its WAL files.
class StoreFileTest : public ::testing::Test {
protected:
    std::filesystem::path File =
        std::filesystem::temp_directory_path() /
        ("veltane-store-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    void Remove() {
        for (const char* tail : {"", "-wal", "-shm"})
            std::filesystem::remove(File.string() + tail);
    }
};
