/*
 * Translates requests and events between plain records and compact JSON objects. Reading starts in
 * ReadObject, which checks size, syntax, version and type in that order; the type then picks the
 * fields of a request, while most fields of an event are read whatever its type. The small field
 * readers share a convention: false for a value of the wrong type or out of range, true with the
 * output untouched for an absent optional one. The writers check no ranges, so a record has to
 * hold values the reader will accept.
 */
#include "net/socket/UJsonMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Serves both directions, through NameOf when writing and KindOf when reading, so the two cannot
// disagree. A kind without a row here could not be recognised when read.
constexpr std::array<std::pair<TRequestKind, const char*>, 13> RequestNames = {{
    {TRequestKind::Create, "create"},
    {TRequestKind::Join, "join"},
    {TRequestKind::Resume, "resume"},
    {TRequestKind::Play, "play"},
    {TRequestKind::Pass, "pass"},
    {TRequestKind::Undo, "undo"},
    {TRequestKind::UndoReply, "undo-reply"},
    {TRequestKind::Resign, "resign"},
    {TRequestKind::Mark, "mark"},
    {TRequestKind::Agree, "agree"},
    {TRequestKind::ResumePlay, "resume-play"},
    {TRequestKind::Chat, "chat"},
    {TRequestKind::Watch, "watch"},
}};

constexpr std::array<std::pair<TEventKind, const char*>, 13> EventNames = {{
    {TEventKind::Seated, "seated"},
    {TEventKind::Game, "game"},
    {TEventKind::Moved, "moved"},
    {TEventKind::UndoAsked, "undo-asked"},
    {TEventKind::UndoDeclined, "undo-declined"},
    {TEventKind::Undone, "undone"},
    {TEventKind::Counting, "counting"},
    {TEventKind::Agreed, "agreed"},
    {TEventKind::PlayResumed, "play-resumed"},
    {TEventKind::Ended, "ended"},
    {TEventKind::Chat, "chat"},
    {TEventKind::Peer, "peer"},
    {TEventKind::Error, "error"},
}};

template <class K, std::size_t N>
const char* NameOf(const std::array<std::pair<K, const char*>, N>& Names, K Kind) {
    for (const auto& [kind, name] : Names)
        if (kind == Kind)
            return name;
    return "";
}

// Kind changes on a match alone, so a caller's default survives a failed look-up.
template <class K, std::size_t N>
bool KindOf(const std::array<std::pair<K, const char*>, N>& Names, const QString& Name, K& Kind) {
    for (const auto& [kind, name] : Names)
        if (Name == QLatin1String(name)) {
            Kind = kind;
            return true;
        }
    return false;
}

const char* ColourName(TStone Colour) {
    return Colour == TStone::Black ? "black" : Colour == TStone::White ? "white" : "";
}

// Knows the two stone colours and nothing else. Callers with an optional colour skip this for
// empty text, which leaves their field at TStone::Empty.
bool ColourOf(const QString& Name, TStone& Colour) {
    if (Name == QLatin1String("black"))
        Colour = TStone::Black;
    else if (Name == QLatin1String("white"))
        Colour = TStone::White;
    else
        return false;
    return true;
}

constexpr std::array<std::pair<TClockKind, const char*>, 4> ClockNames = {{
    {TClockKind::None, "none"},
    {TClockKind::Absolute, "absolute"},
    {TClockKind::ByoYomi, "byo-yomi"},
    {TClockKind::Fischer, "fischer"},
}};

// Milliseconds of a clock: whole, at least 0, within what a double holds exactly.
bool ReadMilliseconds(const QJsonValue& Field, std::int64_t& Value) {
    // The tests come before the cast: 1500.5 is refused rather than cut to 1500, and a number too
    // large for the integer never reaches it. The upper limit lies just under 2^53, about
    // 9.007e15, beyond which a double can no longer tell neighbouring whole numbers apart.
    const double number = Field.toDouble(-1);
    if (!Field.isDouble() || number != std::floor(number) || number < 0 || number > 9.0e15)
        return false;
    Value = static_cast<std::int64_t>(number);
    return true;
}

// A list of times, main milliseconds and periods in turn.
bool ReadTimes(const QJsonValue& Field, std::vector<TPlayerTime>& Times, qsizetype Longest) {
    if (Field.isUndefined())
        return true;
    const QJsonArray array = Field.toArray();
    // Longest counts players' times, not numbers: with Longest 2, up to four numbers pass, as in
    // [60000, 3, 45000, 2] for 60 seconds and 3 periods, then 45 seconds and 2. An odd length
    // would leave a time without its periods.
    if (!Field.isArray() || array.size() % 2 != 0 || array.size() > 2 * Longest)
        return false;
    Times.clear();
    for (qsizetype i = 0; i < array.size(); i += 2) {
        TPlayerTime time;
        std::int64_t periods = 0;
        // Periods share the milliseconds' reader because they too are whole and at least 0;
        // MaxPeriods bounds them before they are narrowed to 32 bits. A failure here leaves the
        // pairs read so far in Times, so the caller has to drop the message.
        if (!ReadMilliseconds(array.at(i), time.Main) ||
            !ReadMilliseconds(array.at(i + 1), periods) || periods > MaxPeriods)
            return false;
        time.Periods = static_cast<std::int32_t>(periods);
        Times.push_back(time);
    }
    return true;
}

QJsonArray TimesArray(const TPlayerTime* Times, std::size_t Count) {
    QJsonArray array;
    for (std::size_t i = 0; i < Count; ++i) {
        array.append(static_cast<double>(Times[i].Main));
        array.append(Times[i].Periods);
    }
    return array;
}

// A field read as a whole number in Low..High; absent leaves Value and passes unless Required.
bool ReadInt(const QJsonObject& Object, const char* Name, std::int32_t& Value, bool Required,
             double Low = INT32_MIN, double High = INT32_MAX) {
    const QJsonValue field = Object.value(QLatin1String(Name));
    if (field.isUndefined())
        return !Required;
    if (!field.isDouble())
        return false;
    const double number = field.toDouble();
    // Tested as a double first, because converting one outside the integer's range is undefined in
    // C++. The number 3.0 passes as 3, while 3.5 is refused. Low and High must themselves lie
    // within 32 bits for the cast to hold.
    if (!std::isfinite(number) || number != std::floor(number) || number < Low || number > High)
        return false;
    Value = static_cast<std::int32_t>(number);
    return true;
}

bool ReadText(const QJsonObject& Object, const char* Name, std::string& Value, bool Required,
              qsizetype Longest) {
    const QJsonValue field = Object.value(QLatin1String(Name));
    if (field.isUndefined())
        return !Required;
    if (!field.isString())
        return false;
    const QByteArray utf8 = field.toString().toUtf8();
    // Longest counts UTF-8 bytes, not characters: a limit of 500 admits 250 letters of two bytes
    // each. Longer text is refused whole rather than cut, which could split a character.
    if (utf8.size() > Longest)
        return false;
    Value = utf8.toStdString();
    return true;
}

bool ReadBool(const QJsonObject& Object, const char* Name, bool& Value) {
    const QJsonValue field = Object.value(QLatin1String(Name));
    // An absent flag passes, so a caller that cannot do without it must test for it first, as
    // UndoReply does.
    if (field.isUndefined())
        return true;
    if (!field.isBool())
        return false;
    Value = field.toBool();
    return true;
}

bool ReadPoints(const QJsonObject& Object, const char* Name, std::vector<std::int32_t>& Points) {
    const QJsonValue field = Object.value(QLatin1String(Name));
    if (field.isUndefined())
        return true;
    if (!field.isArray())
        return false;
    const QJsonArray array = field.toArray();
    // Tested before the reserve below, so that an overlong list sets no memory aside in Points.
    if (array.size() > MaxHistory + 1)
        return false;
    Points.clear();
    Points.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& item : array) {
        const double number = item.toDouble(-2);
        // NoPoint is let through because it stands for a pass in a move list. The upper bound is
        // the general one; whether a point lies on this game's board depends on its PointCount,
        // which is tested when the moves are replayed.
        if (!item.isDouble() || number != std::floor(number) || number < NoPoint ||
            number >= MaxPoints)
            return false;
        Points.push_back(static_cast<std::int32_t>(number));
    }
    return true;
}

QJsonArray PointsArray(const std::vector<std::int32_t>& Points) {
    QJsonArray array;
    for (const std::int32_t p : Points)
        array.append(p);
    return array;
}

// The object of a message of this protocol's version; Error says why not.
bool ReadObject(const QByteArray& Text, qsizetype Longest, QJsonObject& Object, TError& Error) {
    // Set in advance for the failures below that give no reason of their own: broken JSON, a top
    // level that is not an object, an unreadable version, or a type that is not a string.
    Error = TError::BadMessage;
    // Measured on the raw bytes before parsing, so an oversized text costs no parse.
    if (Text.size() > Longest) {
        Error = TError::TooLarge;
        return false;
    }
    QJsonParseError fault;
    const QJsonDocument document = QJsonDocument::fromJson(Text, &fault);
    if (fault.error != QJsonParseError::NoError || !document.isObject())
        return false;
    Object = document.object();
    std::int32_t version = 0;
    if (!ReadInt(Object, "v", version, true))
        return false;
    // Compared before the type is looked at, so a message of another version is reported as
    // BadVersion even when its type is unknown here.
    if (version != ProtocolVersion) {
        Error = TError::BadVersion;
        return false;
    }
    return Object.value(QLatin1String("type")).isString();
}

bool ReadTerms(const QJsonObject& Object, TNetTerms& Terms) {
    std::string shape;
    // The shape is the one field that must be there. Others that are absent keep the defaults of
    // TNetTerms, so a shape alone gives komi 6.5, Black for the host and no clock.
    if (!ReadText(Object, "shape", shape, true, 32) || !KindOfName(shape, Terms.Kind))
        return false;
    const QJsonValue komi = Object.value(QLatin1String("komi"));
    if (!komi.isUndefined()) {
        // Any finite komi passes here, so the range is left to whoever accepts the terms.
        if (!komi.isDouble() || !std::isfinite(komi.toDouble()))
            return false;
        Terms.Komi = komi.toDouble();
    }
    // These stand in for absent fields and then go through the same look-ups as received names, so
    // both cases take one path.
    std::string colour = "black", clock = "none";
    if (!ReadText(Object, "clock", clock, false, 16) ||
        !KindOf(ClockNames, QString::fromStdString(clock), Terms.Clock.Kind))
        return false;
    // The clock's numbers are bounded here, but the board's measures may be any 32-bit values.
    // True therefore does not mean that such a board can be built; ValidSize answers that.
    return ReadInt(Object, "main", Terms.Clock.MainSeconds, false, 0, MaxMainSeconds) &&
           ReadInt(Object, "periods", Terms.Clock.Periods, false, 0, MaxPeriods) &&
           ReadInt(Object, "period", Terms.Clock.PeriodSeconds, false, 0, MaxPeriodSeconds) &&
           ReadInt(Object, "increment", Terms.Clock.IncrementSeconds, false, 0,
                   MaxIncrementSeconds) &&
           ReadInt(Object, "width", Terms.Size.Width, false) &&
           ReadInt(Object, "height", Terms.Size.Height, false) &&
           ReadInt(Object, "size", Terms.Size.Size, false) &&
           ReadInt(Object, "cut", Terms.Size.Cut, false) &&
           ReadInt(Object, "absence", Terms.AbsenceLimit, false) &&
           ReadText(Object, "colour", colour, false, 8) &&
           ColourOf(QString::fromStdString(colour), Terms.HostColour);
}

// The names must stay the same as in ReadTerms. Create requests and Game events both put the terms
// straight into the message's object, so a new name here must not clash with a field of either.
void WriteTerms(QJsonObject& Object, const TNetTerms& Terms) {
    Object["shape"] = GeometryOf(Terms.Kind).Name;
    Object["width"] = Terms.Size.Width;
    Object["height"] = Terms.Size.Height;
    Object["size"] = Terms.Size.Size;
    Object["cut"] = Terms.Size.Cut;
    Object["komi"] = Terms.Komi;
    Object["colour"] = ColourName(Terms.HostColour);
    Object["absence"] = Terms.AbsenceLimit;
    Object["clock"] = NameOf(ClockNames, Terms.Clock.Kind);
    Object["main"] = Terms.Clock.MainSeconds;
    Object["periods"] = Terms.Clock.Periods;
    Object["period"] = Terms.Clock.PeriodSeconds;
    Object["increment"] = Terms.Clock.IncrementSeconds;
}

bool ReadClock(const QJsonObject& Object, TClockState& Clock) {
    std::vector<TPlayerTime> times;
    std::string running;
    const QJsonValue elapsed = Object.value(QLatin1String("elapsed"));
    // The times come for both players or not at all: the limit of 2 refuses a longer list and the
    // next test refuses one player's time alone. Absent fields leave Clock as it was, which lets
    // events that carry no clock, such as Chat, pass through here too.
    if (!ReadTimes(Object.value(QLatin1String("times")), times, 2) ||
        (!times.empty() && times.size() != 2) ||
        !ReadText(Object, "running", running, false, 8) ||
        (!running.empty() && !ColourOf(QString::fromStdString(running), Clock.Running)) ||
        (!elapsed.isUndefined() && !ReadMilliseconds(elapsed, Clock.Elapsed)))
        return false;
    if (times.size() == 2)
        Clock.Times = {times[0], times[1]};
    return true;
}

void WriteClock(QJsonObject& Object, const TClockState& Clock) {
    Object["times"] = TimesArray(Clock.Times.data(), Clock.Times.size());
    Object["running"] = ColourName(Clock.Running);
    Object["elapsed"] = static_cast<double>(Clock.Elapsed);
}

} // namespace

bool ReadRequest(const QByteArray& Text, TRequest& Request, TError& Error, std::string& Why) {
    QJsonObject object;
    if (!ReadObject(Text, MaxRequestBytes, object, Error)) {
        // ReadObject has set Error by now; the text follows it, with the last branch for
        // BadMessage.
        Why = Error == TError::TooLarge     ? "the message is too large"
              : Error == TError::BadVersion ? "this service speaks protocol version 1"
                                            : "not a message of this protocol";
        return false;
    }
    Error = TError::BadMessage;
    // Starts from the defaults, so nothing of an earlier request in the caller's record is left
    // over.
    Request = TRequest{};
    if (!KindOf(RequestNames, object.value(QLatin1String("type")).toString(), Request.Kind)) {
        Why = "no such request";
        return false;
    }
    // Stays true for Undo, Resign and ResumePlay, which carry no fields.
    bool fields = true;
    switch (Request.Kind) {
    case TRequestKind::Create:
        fields = ReadTerms(object, Request.Terms);
        break;
    case TRequestKind::Join:
    case TRequestKind::Watch:
        // The 64 bytes are only a bound. A code made by NewSecret has 32 characters, and its form
        // is for LooksLikeSecret to check.
        fields = ReadText(object, "room", Request.Room, true, 64);
        break;
    case TRequestKind::Resume:
        fields = ReadText(object, "token", Request.Token, true, 64);
        break;
    case TRequestKind::Play:
        // The point starts at 0 because a pass is a request of its own. Both fields are required:
        // a missing step cannot be taken for move 0.
        fields = ReadInt(object, "step", Request.Step, true, 0, MaxHistory) &&
                 ReadInt(object, "point", Request.Point, true, 0, MaxPoints - 1);
        break;
    case TRequestKind::Pass:
        fields = ReadInt(object, "step", Request.Step, true, 0, MaxHistory);
        break;
    case TRequestKind::UndoReply:
        // ReadBool would let an absent field pass and leave Accept false, so the first test keeps
        // a reply without an answer from counting as a refusal.
        fields = object.value(QLatin1String("accept")).isBool() &&
                 ReadBool(object, "accept", Request.Accept);
        break;
    case TRequestKind::Mark:
        fields = ReadInt(object, "point", Request.Point, true, 0, MaxPoints - 1);
        break;
    case TRequestKind::Agree:
        // The version of the marks travels as "version" but is held in Step, here and in
        // RequestText.
        fields = ReadInt(object, "version", Request.Step, true, 0);
        break;
    case TRequestKind::Chat:
        fields = ReadText(object, "text", Request.Text, true, MaxChatBytes);
        break;
    case TRequestKind::Undo:
    case TRequestKind::Resign:
    case TRequestKind::ResumePlay:
        break;
    }
    // Error is still BadMessage at this point. Request may be partly filled, so it is of use only
    // when the result is true.
    if (!fields)
        Why = "a field of the request is missing or out of range";
    return fields;
}

// Writes for a kind the fields ReadRequest looks for, under the same names. A field added to one
// switch has to be added to the other.
QByteArray RequestText(const TRequest& Request) {
    QJsonObject object;
    object["v"] = ProtocolVersion;
    object["type"] = NameOf(RequestNames, Request.Kind);
    switch (Request.Kind) {
    case TRequestKind::Create: WriteTerms(object, Request.Terms); break;
    case TRequestKind::Join:
    case TRequestKind::Watch: object["room"] = QString::fromStdString(Request.Room); break;
    case TRequestKind::Resume: object["token"] = QString::fromStdString(Request.Token); break;
    case TRequestKind::Play:
        object["step"] = Request.Step;
        object["point"] = Request.Point;
        break;
    case TRequestKind::Pass: object["step"] = Request.Step; break;
    case TRequestKind::UndoReply: object["accept"] = Request.Accept; break;
    case TRequestKind::Mark: object["point"] = Request.Point; break;
    case TRequestKind::Agree: object["version"] = Request.Step; break;
    case TRequestKind::Chat: object["text"] = QString::fromStdString(Request.Text); break;
    case TRequestKind::Undo:
    case TRequestKind::Resign:
    case TRequestKind::ResumePlay: break;
    }
    // The compact form leaves out indentation and line breaks, which would count towards the
    // reader's byte limit.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool ReadEvent(const QByteArray& Text, TEvent& Event) {
    QJsonObject object;
    TError error = TError::BadMessage;
    // The reason for a refusal is dropped, as the caller learns only whether the text was an
    // event.
    if (!ReadObject(Text, MaxMessageBytes, object, error))
        return false;
    Event = TEvent{};
    if (!KindOf(EventNames, object.value(QLatin1String("type")).toString(), Event.Kind))
        return false;
    std::string seat, text;
    // Empty text leaves Seat at TStone::Empty, the value for one who watches; a name that is
    // neither colour fails the event.
    if (!ReadText(object, "seat", seat, false, 8) ||
        (!seat.empty() && !ColourOf(QString::fromStdString(seat), Event.Seat)))
        return false;
    // These are optional whatever the kind, so a Moved event without a point is accepted with
    // Point at NoPoint, while a malformed field fails the event even if its kind has no use for
    // it. Two names fill Step: "step" for a number of moves and "version" for that of the marks.
    // EventText writes one of them at most; were both present, "version" would win because it is
    // read later.
    bool fields = ReadText(object, "room", Event.Room, false, 64) &&
                  ReadText(object, "token", Event.Token, false, 64) &&
                  ReadText(object, "text", Event.Text, false, 4096) &&
                  ReadText(object, "result", Event.Result, false, 64) &&
                  ReadText(object, "reason", Event.Reason, false, 64) &&
                  ReadText(object, "date", Event.Date, false, 64) &&
                  ReadInt(object, "step", Event.Step, false, 0, MaxHistory) &&
                  ReadInt(object, "version", Event.Step, false, 0) &&
                  ReadInt(object, "point", Event.Point, false, NoPoint, MaxPoints - 1) &&
                  ReadBool(object, "present", Event.Present) &&
                  ReadPoints(object, "moves", Event.Moves) &&
                  ReadPoints(object, "dead", Event.Dead) && ReadClock(object, Event.Clock) &&
                  ReadTimes(object.value(QLatin1String("move-times")), Event.MoveTimes,
                            MaxHistory + 1);
    if (!fields)
        return false;
    if (Event.Kind == TEventKind::Error) {
        std::string name;
        // An unknown error name fails the event, rather than passing as BadMessage, the default of
        // the field.
        return ReadText(object, "error", name, true, 32) && ErrorOfName(name, Event.Error);
    }
    if (Event.Kind == TEventKind::Game) {
        std::string phase, undo;
        // Lenient, unlike the other fields: if this is absent or not an array, Qt gives an empty
        // one, and at() beyond its end gives an undefined value that reads as false. Neither
        // player then counts as agreed.
        const QJsonArray agreed = object.value(QLatin1String("agreed")).toArray();
        // The shape and the phase are required in a Game event, since the receiver needs them to
        // build the board and to know what may be done.
        if (!ReadTerms(object, Event.Terms) || !ReadText(object, "phase", phase, true, 16) ||
            !PhaseOfName(phase, Event.Phase) || !ReadText(object, "undo", undo, false, 8) ||
            (!undo.empty() && !ColourOf(QString::fromStdString(undo), Event.UndoBy)))
            return false;
        Event.Agreed = {agreed.at(0).toBool(), agreed.at(1).toBool()};
    }
    return true;
}

QByteArray EventText(const TEvent& Event) {
    QJsonObject object;
    object["v"] = ProtocolVersion;
    object["type"] = NameOf(EventNames, Event.Kind);
    // Takes the std::string as UTF-8, the encoding ReadText produces on the other side.
    const auto text = [&](const char* Name, const std::string& Value) {
        object[QLatin1String(Name)] = QString::fromStdString(Value);
    };
    switch (Event.Kind) {
    case TEventKind::Seated:
        text("room", Event.Room);
        text("token", Event.Token);
        object["seat"] = ColourName(Event.Seat);
        break;
    case TEventKind::Game:
        // The token is not written here; Seated alone carries it. The whole game can thus be told
        // to a watcher without giving away a seat.
        text("room", Event.Room);
        object["seat"] = ColourName(Event.Seat);
        WriteTerms(object, Event.Terms);
        text("date", Event.Date);
        object["phase"] = QString::fromUtf8(PhaseName(Event.Phase));
        object["moves"] = PointsArray(Event.Moves);
        object["dead"] = PointsArray(Event.Dead);
        // GameEvent puts MarksVersion in Step, so it goes out as the version. The number of moves
        // needs no field because the list gives it.
        object["version"] = Event.Step;
        object["agreed"] = QJsonArray{Event.Agreed[0], Event.Agreed[1]};
        object["undo"] = ColourName(Event.UndoBy);
        text("result", Event.Result);
        text("reason", Event.Reason);
        object["present"] = Event.Present;
        // Empty for a game without a clock, as TRoom::MoveTimes then returns no times; otherwise
        // two numbers for a move, so 100 moves give 200.
        object["move-times"] = TimesArray(Event.MoveTimes.data(), Event.MoveTimes.size());
        WriteClock(object, Event.Clock);
        break;
    case TEventKind::Moved:
        object["step"] = Event.Step;
        object["point"] = Event.Point;
        object["seat"] = ColourName(Event.Seat);
        WriteClock(object, Event.Clock);
        break;
    case TEventKind::UndoAsked:
    case TEventKind::UndoDeclined: object["seat"] = ColourName(Event.Seat); break;
    case TEventKind::Undone:
        object["step"] = Event.Step;
        WriteClock(object, Event.Clock);
        break;
    case TEventKind::Counting:
        object["dead"] = PointsArray(Event.Dead);
        object["version"] = Event.Step;
        WriteClock(object, Event.Clock);
        break;
    case TEventKind::Agreed:
        object["seat"] = ColourName(Event.Seat);
        object["version"] = Event.Step;
        break;
    case TEventKind::PlayResumed: WriteClock(object, Event.Clock); break;
    case TEventKind::Ended:
        text("result", Event.Result);
        text("reason", Event.Reason);
        // The dead stones go along with the result, so that the receiver can take them off its own
        // board after a count.
        object["dead"] = PointsArray(Event.Dead);
        WriteClock(object, Event.Clock);
        break;
    case TEventKind::Chat:
        object["seat"] = ColourName(Event.Seat);
        text("text", Event.Text);
        break;
    case TEventKind::Peer: object["present"] = Event.Present; break;
    case TEventKind::Error:
        object["error"] = QString::fromUtf8(ErrorName(Event.Error));
        text("text", Event.Text);
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
