#pragma once
// TGameService: the referee of the network game, without sockets. It holds every room, binds
// connections to seats by their secret tokens, checks each request against the game and the
// board (an illegal or out-of-turn move is answered to its sender only), and keeps the store
// in step. Requests queue their answers; Flush writes every change to the store first and
// only then hands the answers over, so a player never hears of a move the store lacks.
// One thread: the transport calls it from its event loop.

#include "net/UGameStore.h"
#include "net/URoom.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct TServiceLimits {
    std::size_t MaxRooms = 20000;
    std::size_t CachedBoards = 64;
    std::size_t WatchersPerRoom = 16;
    // A room whose host has been away this long before anyone joined is closed.
    std::int64_t WaitingLimitMs = 30 * 60 * 1000;
    // An ended game stays to be read again this long after its end.
    std::int64_t EndedKeepMs = 24 * 60 * 60 * 1000;
};

struct TOutgoing {
    TConnection To = 0;
    TEvent Event;
};

class TGameService {
public:
    // Store may be null: the games then live in memory only.
    TGameService(TGameStore* Store, TServiceLimits Limits);

    // Takes the store's rooms, every seat away since Now. Returns the rows that did not read.
    std::size_t LoadStore(std::int64_t Now);
    // A connection ended: its seat is away from Now on, and the opponent hears of it.
    void Disconnected(TConnection Connection, std::int64_t Now);
    void Handle(TConnection Connection, const TRequest& Request, std::int64_t Now);
    // Time run out and absences past the terms' limit end games; waiting and ended rooms past
    // theirs close.
    void Tick(std::int64_t Now);
    // Writes what changed, then returns the events for the connections in the order they
    // arose. Throws EStoreError (the events stay unsent) when the store cannot be written.
    std::vector<TOutgoing> Flush();

    std::size_t RoomCount() const { return Rooms.size(); }
    const TRoom* RoomOfCode(const std::string& Code) const;
    // The room and seat a connection holds; null when none.
    const TRoom* RoomOf(TConnection Connection, TStone& Seat) const;

private:
    struct TBinding {
        TRoom* Room = nullptr;
        TStone Seat = TStone::Empty; // Empty: a watcher
    };

    void Create(TConnection Connection, const TRequest& Request, std::int64_t Now);
    void Join(TConnection Connection, const TRequest& Request, std::int64_t Now);
    void Resume(TConnection Connection, const TRequest& Request, std::int64_t Now);
    void Watch(TConnection Connection, const TRequest& Request, std::int64_t Now);
    void Seat(TConnection Connection, TRoom& Room, TStone Colour, std::int64_t Now);
    void Play(TConnection Connection, const TBinding& Binding, const TRequest& Request,
              std::int64_t Now);
    void Undo(TConnection Connection, const TBinding& Binding);
    void AnswerUndo(TConnection Connection, const TBinding& Binding, bool Accept,
                    std::int64_t Now);
    void Mark(TConnection Connection, const TBinding& Binding, std::int32_t Point,
              std::int64_t Now);
    void Agree(TConnection Connection, const TBinding& Binding, std::int32_t Version,
               std::int64_t Now);
    void End(TRoom& Room, std::string Result, std::string Reason, std::int64_t Now);
    void StartCount(TRoom& Room, std::int64_t Now);

    void Reply(TConnection Connection, TEvent Event);
    void Refuse(TConnection Connection, TError Error, std::string Text = {});
    // To both seats' connections and the watchers.
    void Tell(const TRoom& Room, const TEvent& Event);
    void Changed(TRoom& Room) { Dirty.insert(&Room); }
    void Close(TRoom& Room);

    TGameStore* Store;
    TServiceLimits Limits;
    TBoardCache Boards;
    std::uint64_t NextId = 1;
    std::unordered_map<std::string, std::unique_ptr<TRoom>> Rooms; // by code
    std::unordered_map<std::string, TBinding> Tokens;
    std::unordered_map<TConnection, TBinding> Bindings;
    std::unordered_map<const TRoom*, std::int64_t> EndedAt;
    std::unordered_set<TRoom*> Dirty;
    std::vector<std::string> Removed;
    std::vector<TOutgoing> Pending;
};
