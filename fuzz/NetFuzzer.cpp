// Any bytes as the messages of three connections to the game service, one message a line,
// each line's first byte choosing its sender: the reader refuses or reads each, what it reads
// writes back to the same request, the service answers with events that read back too, and
// the players' programs built from those events never fall out of step with the service.
// "@room" in a line stands for the first connection's invitation code and "@t1" to "@t3" for
// the connections' tokens, which are random, so that inputs reach the game between two.
#include "net/UGameService.h"
#include "net/UNetGame.h"
#include "net/socket/UJsonMessage.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
[[noreturn]] void Fault(const char* What, std::string_view Line) {
    std::fprintf(stderr, "network message fault: %s after %.*s\n", What,
                 static_cast<int>(Line.size()), Line.data());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TGameService service(nullptr, {});
    std::array<TNetGame, 3> players;
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    std::int64_t now = 0;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const auto connection = static_cast<TConnection>(1 + static_cast<unsigned char>(line[0]) % 3);
        QByteArray text(line.data() + 1, static_cast<qsizetype>(line.size() - 1));
        text.replace("@room", QByteArray::fromStdString(players[0].Room));
        for (std::size_t i = 0; i < players.size(); ++i)
            text.replace("@t" + QByteArray::number(static_cast<int>(i + 1)),
                         QByteArray::fromStdString(players[i].Token));
        TRequest request;
        TError error = TError::BadMessage;
        std::string why;
        if (!ReadRequest(text, request, error, why)) {
            if (why.empty())
                Fault("a refusal without a reason", line);
            continue;
        }
        const QByteArray again = RequestText(request);
        TRequest reread;
        if (!ReadRequest(again, reread, error, why) || RequestText(reread) != again)
            Fault("a request that does not read back", line);
        service.Handle(connection, request, now);
        now += 1000;
        if (line[0] == '~')
            service.Disconnected(connection, now);
        service.Tick(now);
        for (const TOutgoing& out : service.Flush()) {
            TEvent event;
            if (!ReadEvent(EventText(out.Event), event))
                Fault("an event that does not read back", line);
            if (!players[out.To - 1].Apply(event))
                Fault("an event out of step with the game", line);
        }
    }
    return 0;
}
