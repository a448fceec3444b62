/*
 * Checks a game by reading it as the player does and collecting what goes wrong. Each line of the
 * six chapters is decoded, looked at by the inspect() overload for its command, and then run by
 * the player's own interpreter on a simulated clock with a silent stage. The two work on one
 * GameState, so an inspection sees what the earlier lines left, such as the current cast set.
 * Findings go through report(), which stamps them with the current file, line and text; those
 * fields must therefore be set before anything is looked up or checked. Pictures and told names
 * are remembered for the whole run.
 */
#include "game_checker.h"

#include "name_box.h"
#include "picture_checks.h"
#include "platform/display/picture_loader.h"
#include "platform/files/game_files.h"
#include "platform/files/native_path.h"
#include "platform/host/sim_host.h"
#include "platform/host/timer.h"
#include "platform/sound/sound_loader.h"
#include "platform/store/ini_settings_store.h"
#include "platform/text/elide.h"
#include "platform/text/text_line_reader.h"
#include "present/message_page.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "present/scene_geometry.h"
#include "present/text_box_geometry.h"
#include "present/two_digits.h"
#include "script/interpreter.h"
#include "script/scenario_command.h"
#include "script/scenario_path.h"
#include "silent_stage.h"
#include "state/game_state.h"
#include "state/int16_text.h"

#include <QSet>
#include <limits>
#include <map>
#include <memory>

namespace lumieno::check {

namespace {

// Chapters are numbered from 0, so the files are dat/p00 to dat/p05.
constexpr int kChapters = 6;
// A waiting sound (command "1") holds reading for its whole length, with no
// key to go on: one of more than three minutes is told. The game's own last
// seconds; at three minutes with nothing to press a reader takes the game for
// hung, and only a clip of a low rate or of one channel lasts that long
// within the player's 16 MiB (CD-quality stereo lasts 95 s).
constexpr qint64 kLongWaitingSoundMs = 3 * 60 * 1000;

// What the checker keeps of a picture once it has looked at it: the pixels
// themselves are let go at once.
struct LoadedPicture
{
    // Empty when the picture loaded. Otherwise it is the whole message, file name included, and
    // the other fields keep their defaults.
    QString error;
    QSize size;
    PictureKind kind = PictureKind::None;
    // Looked for in bitmaps only; any other kind keeps the default.
    KeyFringe fringe;
};

// What is wrong with a file, in words that follow its name; undecodable says
// how a file is put that the player cannot decode.
QString fileProblem(const Failure& failed,
                    const QString& undecodable = QStringLiteral("cannot be decoded"))
{
    switch (failed.reason) {
    case Failure::Reason::Missing:
        return QStringLiteral("is missing");
    case Failure::Reason::NotAFile:
        return QStringLiteral("is not a regular file (a folder, a named pipe or a device): the "
                              "player refuses it");
    case Failure::Reason::TooLarge:
        return failed.detail.isEmpty() ? QStringLiteral("is too large: the player refuses it")
                                       : QStringLiteral("is too large: %1").arg(failed.detail);
    case Failure::Reason::Damaged:
    case Failure::Reason::UnknownFormat:
        return failed.detail.isEmpty() ? undecodable
                                       : QStringLiteral("%1: %2").arg(undecodable, failed.detail);
    default:
        return QStringLiteral("cannot be read");
    }
}

// A name on disk as its bytes: "\x83\x68\x83\x41.wav", each byte of a pair of
// code page 932 in hex, its second too.
QString bytesOf(const QString& name)
{
    QString shown;
    bool second = false;
    for (const char byte : nativePath(name)) {
        const uchar value = uchar(byte);
        // The second byte of a pair can be a plain ASCII value: in 83 68 the 68 is the letter h by
        // itself, but it is shown in hex because it belongs to the 83 before it.
        if (value < 0x80 && !second)
            shown += QChar(value);
        else
            shown += QStringLiteral("\\x") + QString::number(value, 16).toUpper();
        // 0x81 to 0x9F and 0xE0 to 0xFC open a pair, unless the byte is itself the second of one.
        // The half-width katakana between those ranges stand alone, so the byte after them is read
        // afresh.
        second = !second && ((value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC));
    }
    return shown;
}

// What makes a line impossible to execute, in the author's words.
QString problemText(const LineProblem& problem)
{
    const auto what = [&]() -> QString {
        switch (problem.field) {
        case LineProblem::Field::Wait:
            return QStringLiteral("the wait");
        case LineProblem::Field::Background:
            return QStringLiteral("the background number");
        case LineProblem::Field::EventPicture:
            return QStringLiteral("the event picture number");
        case LineProblem::Field::Sprite:
            return QStringLiteral("the sprite code");
        case LineProblem::Field::None:
            break;
        }
        // A problem with no particular field speaks of the argument as a whole.
        return QStringLiteral("the argument");
    };
    switch (problem.kind) {
    case LineProblem::Kind::MissingArgument:
        return QStringLiteral("command \"%1\" needs an argument").arg(problem.command);
    case LineProblem::Kind::NotANumber:
        return QStringLiteral("%1 is not a number: \"%2\"").arg(what(), elided(problem.text));
    case LineProblem::Kind::OutOfRange:
        return QStringLiteral("%1 is out of range (-32768 to 32767): %2")
            .arg(what(), elided(problem.text.trimmed()));
    case LineProblem::Kind::WaitTooLong:
        return QStringLiteral("a wait of %1 seconds; at most %2")
            .arg(problem.value)
            .arg(kMaxWaitSeconds);
    case LineProblem::Kind::NegativeWait:
        return QStringLiteral("a negative wait: %1 seconds").arg(problem.value);
    case LineProblem::Kind::Unusable:
        return QStringLiteral("%1 -32768 cannot be used").arg(what());
    }
    return QString();
}

// Reads one game once. The game state goes on from line to line and from chapter to chapter, and
// neither the report nor the remembered names are cleared, so each run needs a new object.
class GameChecker
{
public:
    GameChecker(const QString& folder, SettingsStore& store);
    CheckReport run();

private:
    void checkChapter(int chapter);
    // Sets stops when the line gives the reader a pause and never clears it, so one flag serves a
    // whole chapter.
    void checkLine(const QString& text, bool* stops);
    // Adds a diagnostic on the current line.
    void report(Diagnostic::Severity severity, const QString& message, bool playerStops = false);
    // playerStops is false for an error the player plays on after, such as a sound it cannot
    // decode. checkLine() relies on it to tell whether a stop has been explained already.
    void error(const QString& message, bool playerStops = true)
    {
        report(Diagnostic::Severity::Error, message, playerStops);
    }
    void warning(const QString& message) { report(Diagnostic::Severity::Warning, message); }
    void fileDiagnostic(Diagnostic::Severity severity, const QString& message);

    // Finds a name below the game folder as the player does. shown is the
    // name as the game writes it ("snd/se\door.wav"). Tells once of every
    // name, folder or file, found only by case or without its trailing
    // spaces and dots, and once of every pair of entries that differ only in
    // case.
    GameFile find(std::initializer_list<QString> parts, const QString& shown);

    // Loads img/<name> once per run; reports an error when it fails.
    const LoadedPicture* picture(const QString& name);
    void checkSize(const QString& name, const LoadedPicture& loaded, QSize expected,
                   const char* kind);
    void checkFringe(const QString& name, const LoadedPicture& loaded);

    // What the checker adds to each command as the player reads it; stops is
    // set when the line stops reading.
    void inspect(const command::Comment&, bool*) {}
    void inspect(const command::TimedWait& wait, bool* stops);
    void inspect(const command::Sound& sound, bool*);
    void inspect(const command::Background& background, bool*);
    void inspect(const command::EventPicture& picture, bool*);
    void inspect(const command::Sprite& sprite, bool*);
    void inspect(const command::Page& page, bool* stops);
    void inspect(const command::Clear&, bool*) {}
    void inspect(const command::CastSet& cast, bool*);
    void inspect(const command::NameEntry&, bool*) {}
    void inspect(const command::ChapterTitle&, bool*) {}

    QString m_folder;
    CheckReport m_report;
    GameState m_state;
    SimHost m_host;
    SilentStage m_stage;
    MessageWindow m_messages;
    SceneCompositor m_scene;
    std::unique_ptr<Timer> m_tmWait;
    std::unique_ptr<Timer> m_tmAuto;
    // Declared after the host, the state, the scene, the stage and the timers because it is built
    // from them, and members are built in the order they are declared.
    Interpreter m_interpreter;

    // By the name below img/, failures included. picture() hands out pointers into this map, which
    // stay good because a std::map does not move its entries when others are added.
    std::map<QString, LoadedPicture> m_pictures;
    // The picture's name with "#size" or "#fringe" after it, so that each of the two warnings
    // comes once per picture.
    QSet<QString> m_pictureWarned;
    QSet<QString> m_namesTold; // names found loosely and case twins, told once
    // Points at the last entry of m_report.chapters. Adding a chapter may move the entries, so it
    // is set anew right after each one is added.
    ChapterSummary* m_summary = nullptr;
    QString m_file;
    int m_line = 0;
    QString m_text;
    int m_firstOfLine = 0;  // index of the first diagnostic of the current line
    bool m_resumed = false; // the line's interpreter has finished with it
};

GameChecker::GameChecker(const QString& folder, SettingsStore& store)
    : m_folder(folder), m_host(folder), m_messages(m_host, m_state),
      m_scene(m_state, m_messages, folder), m_tmWait(m_host.createTimer()),
      m_tmAuto(m_host.createTimer()),
      m_interpreter({m_host, m_state, m_scene, m_messages, m_stage, *m_tmWait, *m_tmAuto})
{
    // The order counts: the reset comes first, the stored settings go over it, and the values the
    // check depends on are set last, or the player's own speed and sound settings would replace
    // them.
    ResetGameState(m_state);
    m_state.TransparentColor = kColourKey;
    LoadSettings(m_state, store);
    // Taken from the stored settings, so the auto rows of the report show the interval this player
    // has chosen.
    m_report.autoIntervalSeconds = m_state.MessageTimer;
    // The page is typed at once and sound commands are looked at; "＠" is the
    // name the name entry offers.
    m_state.MessageSpeed = 3;
    m_state.SoundUse = 1;
    m_state.MessageType = 0;
    m_state.CharaName = kDefaultName;
    // Only notes that the interpreter is done with a line; checkLine() runs the clock until it
    // sees the flag.
    m_interpreter.setResumeHandler([this](qint16) { m_resumed = true; });
    // Nobody looks at the scene: every picture is checked as the player
    // loads it, each file once, and nothing is drawn.
    m_scene.beginUnseen();
}

CheckReport GameChecker::run()
{
    // A chapter that cannot be opened does not end the run; checkChapter() returns and the next
    // one is tried.
    for (int chapter = 0; chapter < kChapters; ++chapter)
        checkChapter(chapter);
    return m_report;
}

void GameChecker::report(Diagnostic::Severity severity, const QString& message, bool playerStops)
{
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.file = m_file;
    diagnostic.line = m_line;
    // A name from the disk that is not UTF-8 as a person reads it.
    diagnostic.message = readablePath(message);
    diagnostic.text = m_text;
    // Kept for errors only, whatever the caller passed, so a warning can never hide a stop from
    // checkLine().
    diagnostic.playerStops = playerStops && severity == Diagnostic::Severity::Error;
    m_report.diagnostics << diagnostic;
}

// Puts the finding to the file as a whole by clearing the line and its text. They stay cleared, so
// within a chapter this is called only before the first line is read or after the last.
void GameChecker::fileDiagnostic(Diagnostic::Severity severity, const QString& message)
{
    m_line = 0;
    m_text.clear();
    report(severity, message);
}

void GameChecker::checkChapter(int chapter)
{
    // Set before the file is looked for, because find() itself may report and takes the file's
    // name from here.
    m_file = scenarioName(chapter);
    m_report.chapters << ChapterSummary{};
    m_summary = &m_report.chapters.back();
    m_summary->file = m_file;
    m_state.CurrentChapter = static_cast<qint16>(chapter);

    TextLineReader reader;
    // Without this, whatever find() tells about the scenario's own name would carry the last line
    // of the chapter before.
    m_line = 0;
    m_text.clear();
    const QString path = find({QStringLiteral("dat"), scenarioFileName(chapter)}, m_file).path;
    // The summary's read flag stays false on this way out, and the report then shows the chapter
    // as not read and leaves it out of the totals.
    if (const Status opened = reader.open(path); !opened) {
        fileDiagnostic(Diagnostic::Severity::Error,
                       QStringLiteral("the scenario file %1").arg(fileProblem(opened.failure())));
        return;
    }
    m_summary->read = true;
    if (reader.crLineEnds())
        fileDiagnostic(Diagnostic::Severity::Warning,
                       QStringLiteral("the lines end in CR alone; the player reads them as lines, "
                                      "but save the file with CR LF line ends"));
    if (reader.looksLikeUtf8())
        fileDiagnostic(Diagnostic::Severity::Warning,
                       QStringLiteral("the file looks like UTF-8 without a byte order mark; the "
                                      "player reads it as code page 932: save it in code page "
                                      "932, or as UTF-8 with a byte order mark"));
    bool stops = false;
    while (!reader.atEnd()) {
        m_text = reader.readLine();
        m_line = reader.lineNumber();
        // Taken before the encoding and length warnings. With four findings so far it is 4, and
        // checkLine() looks through those from index 4 on as this line's own.
        m_firstOfLine = int(m_report.diagnostics.size());
        if (reader.invalidBytesInLine() > 0)
            warning(QStringLiteral("%1 byte(s) not valid in the file's encoding (%2)")
                        .arg(reader.invalidBytesInLine())
                        .arg(reader.encodingName()));
        if (reader.lineWasCut())
            warning(
                QStringLiteral("the line is longer than %1 bytes; the player reads only its start")
                    .arg(TextLineReader::kMaxLineBytes));
        checkLine(m_text, &stops);
    }
    // One waiting page or one timed wait above zero anywhere in the chapter is enough to keep this
    // away; waiting sounds do not count.
    if (!stops)
        fileDiagnostic(Diagnostic::Severity::Warning,
                       QStringLiteral("the chapter never stops: no page waits (\"8\") and no timed "
                                      "wait (\"0\") runs, so it is read to its end at once"));
}

void GameChecker::checkLine(const QString& text, bool* stops)
{
    // Decoded here for the checks alone; the interpreter below is given the text and reads it for
    // itself.
    const ScenarioCommand decoded = ScenarioCommand::decode(text);
    if (decoded.isComment())
        return;
    // A line with a problem is not inspected, as its values cannot be relied on. The error counts
    // as a stop, so the interpreter's refusal of the same line is not told again below.
    if (decoded.problem)
        error(problemText(*decoded.problem));
    else
        std::visit([&](const auto& command) { inspect(command, stops); }, decoded.command);

    // The player's own interpreter runs the line too: whatever stops it is an
    // error, even where the checks above saw nothing. A line that goes on by
    // itself (a page typed, a waiting sound) is run to its end on the
    // simulated clock.
    m_resumed = false;
    // The flag is cleared before this call and not after it, so that a resume from within the call
    // would not be lost.
    const LineOutcome outcome = m_interpreter.ExecuteLine(text);
    if (outcome && outcome->flow == LineStep::Flow::Await)
        m_host.runUntil([this] { return m_resumed; });
    // A timer left running by this line could otherwise fire while a later line runs the clock,
    // and be taken for that line's own.
    m_tmWait->setEnabled(false);
    m_tmAuto->setEnabled(false);
    if (outcome)
        return;
    // If the checks have already told of something on this line that stops the player, the
    // interpreter's message would only repeat it. Warnings and errors the player plays on after do
    // not count, so a stop behind them is still told.
    for (int i = m_firstOfLine; i < m_report.diagnostics.size(); ++i) {
        if (m_report.diagnostics[i].playerStops)
            return;
    }
    error(QStringLiteral("the player stops here: %1").arg(outcome.error()));
}

GameFile GameChecker::find(std::initializer_list<QString> parts, const QString& shown)
{
    // The lookup is the player's own, so the path returned is the one the player would open,
    // however the name is written.
    const GameFile file = findGameFile(m_folder, parts);
    // The prefixes "unlisted:", "name:" and "twin:" keep the three kinds of finding apart in the
    // one set of told names.
    if (const QString key = QStringLiteral("unlisted:") + file.unlisted;
        !file.unlisted.isEmpty() && !m_namesTold.contains(key)) {
        m_namesTold.insert(key);
        warning(QStringLiteral("%1 holds more than %2 entries, too many to look through: the "
                               "player finds a name in it only as written, its case and "
                               "trailing spaces and dots as they are on the disk")
                    .arg(file.unlisted == QLatin1String(".") ? QStringLiteral("the game folder")
                                                             : file.unlisted + u'/')
                    .arg(kMaxFolderEntries));
    }
    // A missing name is not told here: the caller goes on to open the path and reports why that
    // failed, in words that suit the kind of file.
    if (!file.found())
        return file;
    // The parts are split into single folder and file names, so that each can be held against the
    // one on the disk. A part that cannot be split adds nothing.
    QStringList written;
    for (const QString& part : parts)
        written << gameNameElements(part).value_or(QStringList());
    const QStringList found = file.relative.split(u'/');
    // For snd/se/door.wav found as snd/SE/door.wav the second step differs: the folder snd/se is
    // told, and the file, which matches, is not.
    for (qsizetype i = 0; i < written.size() && i < found.size(); ++i) {
        if (written[i] == found[i])
            continue;
        const bool last = i == written.size() - 1;
        const QString name = last ? shown : written.first(i + 1).join(u'/');
        // The key is the path up to the element that differs, so a folder written differently is
        // told once and not again for every file in it.
        const QString key = QStringLiteral("name:") + written.first(i + 1).join(u'/');
        if (m_namesTold.contains(key))
            continue;
        m_namesTold.insert(key);
        const QString what = last ? QStringLiteral("file") : QStringLiteral("folder");
        // A name in code page 932 differs from the written one by its bytes and not, or not only,
        // by case, so it gets a note of its own with those bytes.
        if (holdsForeignBytes(found[i])) {
            report(Diagnostic::Severity::Note,
                   QStringLiteral("the %1 \"%2\" is named on the disk in code page 932 (%3), "
                                  "as a Japanese Windows left it: the player reads the name so "
                                  "and finds it, but other programs here show it garbled; "
                                  "convert the game's names to UTF-8 (convmv -f cp932 -t utf8)")
                       .arg(what, elided(name), bytesOf(found[i])));
            continue;
        }
        report(Diagnostic::Severity::Note,
               QStringLiteral("the %1 \"%2\" is found as %3 only because the player, like "
                              "Windows, ignores the case of letters and trailing spaces and dots: "
                              "it plays here and on Windows, but not from a copy on a "
                              "case-sensitive file system; name it as the %1 is named")
                   .arg(what, elided(name), found.first(i + 1).join(u'/')));
    }
    // Looked for even when the name matches exactly, since a second entry beside it can still take
    // its place in a copy.
    for (const CaseTwin& twin : caseTwins(m_folder, file.relative)) {
        const QString key = QStringLiteral("twin:") + twin.found + u'|' + twin.twin;
        if (m_namesTold.contains(key))
            continue;
        m_namesTold.insert(key);
        if (holdsForeignBytes(twin.found) || holdsForeignBytes(twin.twin)) {
            // Names that read alike could look the same in print, so the bytes are added to
            // whichever is in code page 932.
            const auto described = [](const QString& name) {
                return holdsForeignBytes(name)
                           ? QStringLiteral("%1 (%2 on the disk, in code page 932)")
                                 .arg(name, bytesOf(name))
                           : name;
            };
            warning(QStringLiteral("%1 and %2 read alike but for case: the player takes the "
                                   "first; Windows keeps only one of them")
                        .arg(described(twin.found), described(twin.twin)));
            continue;
        }
        warning(QStringLiteral("%1 and %2 differ only in case: the player takes %1; Windows "
                               "keeps only one of them, and a copy made there may keep either")
                    .arg(twin.found, twin.twin));
    }
    return file;
}

const LoadedPicture* GameChecker::picture(const QString& name)
{
    auto found = m_pictures.find(name);
    if (found == m_pictures.end()) {
        // Reached only on the first use of a name, so the lookup and its notes, like the decoding,
        // happen once per picture.
        const QString path =
            find({QStringLiteral("img"), name}, QStringLiteral("img/") + name).path;
        LoadedPicture loaded;
        const Result<Picture> picture = loadPictureFile(path, kMaxScenePictureBytes);
        if (picture) {
            loaded.size = picture->image.size();
            loaded.kind = picture->kind;
            // Only bitmaps are keyed; an icon draws with its own mask.
            if (loaded.kind == PictureKind::Bitmap)
                loaded.fringe = findKeyFringe(picture->image, m_state.TransparentColor);
        } else if (picture.reason() == Failure::Reason::TooLarge) {
            loaded.error = QStringLiteral("img/%1 is too large: the player refuses pictures of "
                                          "more than %2 MB decoded (2400 x 1600 pixels)")
                               .arg(name)
                               .arg(kMaxScenePictureBytes / 1000000);
        } else {
            loaded.error =
                QStringLiteral("img/%1 %2")
                    .arg(name, fileProblem(picture.failure(),
                                           QStringLiteral("does not decode as a picture")));
        }
        // A failure is stored as well, so a broken or missing file is not read again for every
        // line that names it.
        found = m_pictures.emplace(name, std::move(loaded)).first;
    }
    // Told at every line that uses the picture and not just the first, because each of them stops
    // the player. The null pointer tells the caller to leave out its own checks.
    if (!found->second.error.isEmpty()) {
        error(found->second.error);
        return nullptr;
    }
    return &found->second;
}

void GameChecker::checkSize(const QString& name, const LoadedPicture& loaded, QSize expected,
                            const char* kind)
{
    const QSize size = loaded.size;
    // Any difference from the expected size is told, smaller or larger, once per picture, at the
    // first line that uses it.
    if (size == expected || m_pictureWarned.contains(name + QStringLiteral("#size")))
        return;
    m_pictureWarned.insert(name + QStringLiteral("#size"));
    warning(QStringLiteral("img/%1 is %2 x %3; a %4 is %5 x %6")
                .arg(name)
                .arg(size.width())
                .arg(size.height())
                .arg(QLatin1String(kind))
                .arg(expected.width())
                .arg(expected.height()));
}

void GameChecker::checkFringe(const QString& name, const LoadedPicture& loaded)
{
    const KeyFringe& fringe = loaded.fringe;
    // No pixels also covers a picture whose kind was never searched for a fringe.
    if (fringe.pixels == 0 || m_pictureWarned.contains(name + QStringLiteral("#fringe")))
        return;
    m_pictureWarned.insert(name + QStringLiteral("#fringe"));
    warning(
        QStringLiteral("img/%1 has %2 pixel(s) close to the colour key RGB(255, 0, 128) that are "
                       "not the key (first at %3, %4): they show as a fringe around the sprite")
            .arg(name)
            .arg(fringe.pixels)
            .arg(fringe.first.x())
            .arg(fringe.first.y()));
}

void GameChecker::inspect(const command::TimedWait& wait, bool* stops)
{
    // Leaves stops alone, so a chapter with no other pause than such waits is still told that it
    // never stops.
    if (wait.seconds == 0) {
        warning(QStringLiteral("a wait of 0 seconds does not wait: reading goes on at once"));
        return;
    }
    *stops = true;
    // A wait of 3 adds 3000 ms, whatever the typing speed.
    m_summary->waitMs += wait.seconds * 1000;
}

void GameChecker::inspect(const command::Sound& sound, bool*)
{
    // No name plays nothing.
    if (sound.name.isEmpty())
        return;
    // Told before find() is called, so nothing outside snd/ is looked for.
    if (!sound.inside) {
        error(QStringLiteral("the sound name \"%1\" leaves snd/: name a file inside snd/")
                  .arg(elided(sound.name)));
        return;
    }
    const QString path =
        find({QStringLiteral("snd"), sound.name}, QStringLiteral("snd/") + sound.name).path;
    // The player tells of a sound it refuses and plays on without it.
    const Result<SoundClip> clip = loadSound(path);
    // Reported with playerStops false, since reading goes on: should the interpreter stop on this
    // line for some reason of its own, that is still told.
    if (!clip) {
        error(QStringLiteral("snd/%1 %2")
                  .arg(elided(sound.name),
                       fileProblem(clip.failure(), QStringLiteral("does not decode as a WAV clip "
                                                                  "the player can play"))),
              false);
        return;
    }
    // A sound in the background takes no reading time, but it has been loaded by now, so its
    // faults are told like those of a waiting one.
    if (!sound.wait)
        return;
    m_summary->waitMs += clip->durationMs;
    // Exactly three minutes passes; the warning starts a millisecond later.
    if (clip->durationMs > kLongWaitingSoundMs)
        warning(
            QStringLiteral("snd/%1 makes reading wait %2 min: a waiting sound (command 1) holds "
                           "the reader that long with no key to go on; play it in the "
                           "background (command 2) or shorten it")
                .arg(elided(sound.name), minutes(clip->durationMs)));
}

void GameChecker::inspect(const command::Background& background, bool*)
{
    // Neither number leads to a file, so there is nothing to look up.
    if (background.number == -1 || background.number == 0)
        return;
    const QString name = QStringLiteral("back") + formatTwoDigits(background.number);
    if (const LoadedPicture* loaded = picture(name))
        checkSize(name, *loaded, kSceneSize, "background");
}

void GameChecker::inspect(const command::EventPicture& event, bool*)
{
    // The sign does not change the file: 7 and -7 look at the same picture. Only loading is
    // checked here, as no size is expected of an event picture.
    if (event.number != 0)
        picture(QStringLiteral("pibent") +
                formatTwoDigits(event.number < 0 ? -event.number : event.number));
}

void GameChecker::inspect(const command::Sprite& sprite, bool*)
{
    // The sign is dropped to find the cast code. For -32768 this would not fit a qint16, but a
    // line with a problem does not get here.
    const qint16 a = static_cast<qint16>(sprite.code < 0 ? -sprite.code : sprite.code);
    // A slot beyond CastCount means the code is not in the current set. The state is as the
    // earlier lines left it, because a line is inspected before the interpreter runs it.
    if (a > 0 && FindCastSlot(m_state, a) > m_state.CastCount)
        warning(
            QStringLiteral("sprite %1 is not in the current cast set: the column shows no sprite "
                           "or one left over from an earlier cast set")
                .arg(a));
}

void GameChecker::inspect(const command::Page& text, bool* stops)
{
    if (text.wait)
        *stops = true;
    // Parsed with the default name in place of the sign for it, so widths and character counts
    // hold for that name; a longer one chosen by the reader can take more room.
    const MessagePage page = MessagePage::parse(text.text, m_state.CharaName);
    ++m_summary->pages;
    if (text.wait)
        ++m_summary->waitingPages;
    if (const int width = speakerWidth(page.speaker); width > kNameBoxWidth)
        warning(QStringLiteral("the speaker name \"%1\" is %2 pixels wide; the name box shows %3")
                    .arg(page.speaker)
                    .arg(width)
                    .arg(kNameBoxWidth));
    // A character that stands wholly outside the text box never shows: the
    // text is lost, an error; one that shows only in part is a warning.
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        const int characters = typedCharacters(page.lines[i]);
        // Counted before the look at what shows, so characters outside the box still add to the
        // typing time.
        m_summary->characters += characters;
        if (characters == 0)
            continue;
        // Asking about the last character, at index characters - 1, settles the whole line, since
        // those before it stand further left. Row 0 is used for every line because only the width
        // matters here.
        switch (cellVisibility(characters - 1, 0)) {
        case CellVisibility::Hidden:
            error(QStringLiteral("page line %1 has %2 characters; nothing shows of the %3th on "
                                 "(%4 fit in the text box)")
                      .arg(i + 1)
                      .arg(characters)
                      .arg(kWholeCharactersPerLine + 2)
                      .arg(kWholeCharactersPerLine),
                  false);
            break;
        case CellVisibility::Cut:
            warning(QStringLiteral("page line %1 has %2 characters; %3 fit in the text box")
                        .arg(i + 1)
                        .arg(characters)
                        .arg(kWholeCharactersPerLine));
            break;
        case CellVisibility::Whole:
            break;
        }
    }
    const qsizetype lines = page.lines.size();
    // The same question downwards: the first character of the last line tells whether that line
    // shows at all. A page without lines has no such character, hence the test before it.
    if (lines > 0 && cellVisibility(0, lines - 1) == CellVisibility::Hidden)
        error(QStringLiteral("the page has %1 lines; nothing shows of the %2th on (%3 fit in the "
                             "text box)")
                  .arg(lines)
                  .arg(kWholeLines + 2)
                  .arg(kWholeLines),
              false);
    else if (lines > kWholeLines)
        warning(QStringLiteral("the page has %1 lines; %2 fit in the text box")
                    .arg(lines)
                    .arg(kWholeLines));
}

void GameChecker::inspect(const command::CastSet& cast, bool*)
{
    const CastList& list = cast.list;
    // The pictures of the good codes are looked at, as the player loads them,
    // up to the first that fails.
    for (const qint16 code : list.codes) {
        const QString name = CastFileName(code);
        const LoadedPicture* loaded = picture(name);
        // picture() has told the error. The player stops at this picture, so neither the later
        // codes nor a fault in the list is reported for this line.
        if (!loaded)
            return;
        checkSize(name, *loaded, kSpriteSize, "sprite");
        checkFringe(name, *loaded);
    }
    const QString element = elided(list.faultyElement);
    // The index counts from 0 and the message from 1: index 2 is told as "cast code 3".
    const QString what = QStringLiteral("cast code %1").arg(list.faultIndex() + 1);
    switch (list.fault) {
    case CastList::Fault::None:
        break;
    case CastList::Fault::TooMany:
        error(QStringLiteral("a cast set of %1 codes; at most %2").arg(list.count).arg(kCastSlots));
        break;
    case CastList::Fault::NotANumber:
        error(QStringLiteral("%1 is not a number: \"%2\"").arg(what, element));
        break;
    case CastList::Fault::OutOfRange:
        error(QStringLiteral("%1 is out of range (-32768 to 32767): %2")
                  .arg(what, element.trimmed()));
        break;
    case CastList::Fault::Unusable:
        error(QStringLiteral("the cast code -32768 cannot be used"));
        break;
    }
}

} // namespace

CheckReport checkGame(const CheckOptions& options)
{
    // Declared ahead of the checker, which is given a reference to the store, so that it is still
    // there until the checker is gone. It stays empty when the caller brings a store.
    std::unique_ptr<IniSettingsStore> ownStore;
    SettingsStore* store = options.store;
    if (!store) {
        // The player's own store, looked at and never changed.
        ownStore = std::make_unique<IniSettingsStore>(IniSettingsStore::defaultConfigRoot(),
                                                      IniSettingsStore::Access::ReadOnly);
        store = ownStore.get();
    }
    GameChecker checker(options.gameFolder, *store);
    return checker.run();
}

} // namespace lumieno::check
