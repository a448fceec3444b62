#include "game_checker.h"

#include "message_page.h"
#include "picture_checks.h"
#include "platform/ini_settings_store.h"
#include "platform/picture_loader.h"
#include "platform/program_folder.h"
#include "platform/sim_host.h"
#include "platform/text_line_reader.h"
#include "platform/timer.h"
#include "platform/wav_info.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "present/two_digits.h"
#include "script/interpreter.h"
#include "script/scenario_line.h"
#include "script/scenario_path.h"
#include "silent_stage.h"
#include "state/game_state.h"
#include "state/int16_text.h"

#include <QFileInfo>
#include <QSet>
#include <limits>
#include <map>
#include <memory>

namespace lumieno::check {

namespace {

constexpr int kChapters = 6;
constexpr int kMaxWaitSeconds = 32;
constexpr QSize kSceneSize{600, 400};
constexpr QSize kSpriteSize{200, 400};
constexpr qint16 kMinCode = std::numeric_limits<qint16>::min();

struct LoadedPicture
{
    Picture picture;
    QString error;
};

class GameChecker
{
public:
    GameChecker(const QString& folder, SettingsStore& store);
    CheckReport run();

private:
    void checkChapter(int chapter);
    void checkLine(const QString& text, bool* stops);
    // Adds a diagnostic on the current line.
    void report(Diagnostic::Severity severity, const QString& message, bool playerStops = false);
    void error(const QString& message, bool playerStops = true)
    {
        report(Diagnostic::Severity::Error, message, playerStops);
    }
    void warning(const QString& message) { report(Diagnostic::Severity::Warning, message); }
    void fileDiagnostic(Diagnostic::Severity severity, const QString& message);

    // Parses a numeric argument as the player does; reports an error when it
    // is no 16-bit number.
    bool number(const QString& argument, const QString& what, qint16* value);
    // Loads img/<name> once per run; reports an error when it fails.
    const LoadedPicture* picture(const QString& name);
    void checkSize(const QString& name, const LoadedPicture& loaded, QSize expected,
                   const char* kind);
    void checkFringe(const QString& name, const LoadedPicture& loaded);

    void waitCommand(const QString& argument, bool* stops);
    void soundCommand(const QString& argument, bool wait);
    void backgroundCommand(const QString& argument);
    void eventPictureCommand(const QString& argument);
    void spriteCommand(const QString& argument);
    void messageCommand(const QString& argument, bool wait);
    void castSetCommand(const QString& argument);

    QString m_folder;
    CheckReport m_report;
    GameState m_state;
    SimHost m_host;
    SilentStage m_stage;
    MessageWindow m_messages;
    SceneCompositor m_scene;
    std::unique_ptr<Timer> m_tmWait;
    std::unique_ptr<Timer> m_tmAuto;
    Interpreter m_interpreter;

    std::map<QString, LoadedPicture> m_pictures;
    QSet<QString> m_pictureWarned;
    ChapterSummary* m_summary = nullptr;
    QString m_file;
    int m_line = 0;
    QString m_text;
    int m_firstOfLine = 0; // index of the first diagnostic of the current line
};

GameChecker::GameChecker(const QString& folder, SettingsStore& store)
    : m_folder(folder), m_host(folder), m_messages(m_host, m_state),
      m_scene(m_state, m_messages, folder), m_tmWait(m_host.createTimer()),
      m_tmAuto(m_host.createTimer()),
      m_interpreter({m_host, m_state, m_scene, m_messages, m_stage, *m_tmWait, *m_tmAuto})
{
    ResetGameState(m_state);
    m_state.TransparentColor = qRgb(255, 0, 128);
    LoadSettings(m_state, store);
    m_report.autoIntervalSeconds = m_state.MessageTimer;
    // The page is typed at once and sound commands are looked at; "＠" is the
    // name the name entry offers.
    m_state.MessageSpeed = 3;
    m_state.SoundUse = 1;
    m_state.MessageType = 0;
    m_state.CharaName = kDefaultName;
}

CheckReport GameChecker::run()
{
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
    diagnostic.message = message;
    diagnostic.text = m_text;
    diagnostic.playerStops = playerStops && severity == Diagnostic::Severity::Error;
    m_report.diagnostics << diagnostic;
}

void GameChecker::fileDiagnostic(Diagnostic::Severity severity, const QString& message)
{
    m_line = 0;
    m_text.clear();
    report(severity, message);
}

void GameChecker::checkChapter(int chapter)
{
    m_file = scenarioName(chapter);
    m_report.chapters << ChapterSummary{};
    m_summary = &m_report.chapters.back();
    m_summary->file = m_file;
    m_state.CurrentChapter = static_cast<qint16>(chapter);

    TextLineReader reader;
    const QString path = gamePath(m_folder, {QStringLiteral("dat"), scenarioFileName(chapter)});
    if (!reader.open(path, nullptr)) {
        fileDiagnostic(Diagnostic::Severity::Error,
                       QFileInfo::exists(path) ? QStringLiteral("the scenario file cannot be read")
                                               : QStringLiteral("the scenario file is missing"));
        return;
    }
    m_summary->read = true;
    bool stops = false;
    while (!reader.atEnd()) {
        m_text = reader.readLine();
        m_line = reader.lineNumber();
        m_firstOfLine = int(m_report.diagnostics.size());
        if (reader.invalidBytesInLine() > 0)
            warning(QStringLiteral("%1 byte(s) not valid in the file's encoding (%2)")
                        .arg(reader.invalidBytesInLine())
                        .arg(QStringLiteral("code page 932")));
        if (reader.lineWasCut())
            warning(
                QStringLiteral("the line is longer than %1 bytes; the player reads only its start")
                    .arg(TextLineReader::kMaxLineBytes));
        checkLine(m_text, &stops);
    }
    if (!stops)
        fileDiagnostic(Diagnostic::Severity::Warning,
                       QStringLiteral("the chapter never stops: no page waits (\"8\") and no timed "
                                      "wait (\"0\") runs, so it is read to its end at once"));
}

void GameChecker::checkLine(const QString& text, bool* stops)
{
    const ScenarioLine line = ScenarioLine::parse(text);
    if (!line.isCommand)
        return;
    if (line.missingArgument) {
        error(QStringLiteral("command \"%1\" needs an argument").arg(line.command));
    } else {
        switch (line.command.unicode()) {
        case u'0':
            waitCommand(line.argument, stops);
            break;
        case u'1':
        case u'2':
            soundCommand(line.argument, line.command == u'1');
            break;
        case u'3':
            backgroundCommand(line.argument);
            break;
        case u'4':
            eventPictureCommand(line.argument);
            break;
        case u'5':
        case u'6':
        case u'7':
            spriteCommand(line.argument);
            break;
        case u'8':
        case u'9':
            messageCommand(line.argument, line.command == u'8');
            if (line.command == u'8')
                *stops = true;
            break;
        case u'B':
            castSetCommand(line.argument);
            break;
        default:
            break;
        }
    }

    // The player's own interpreter runs the line too: whatever stops it is an
    // error, even where the checks above saw nothing.
    const LineOutcome outcome = m_interpreter.ExecuteLine(text);
    m_tmWait->setEnabled(false);
    m_tmAuto->setEnabled(false);
    m_stage.setNextMarkerVisible(false);
    if (!outcome.failed())
        return;
    for (int i = m_firstOfLine; i < m_report.diagnostics.size(); ++i) {
        if (m_report.diagnostics[i].playerStops)
            return;
    }
    error(QStringLiteral("the player stops here: %1").arg(outcome.error));
}

bool GameChecker::number(const QString& argument, const QString& what, qint16* value)
{
    const Int16Result parsed = parseInt16(argument);
    if (parsed.error == NumberError::NotANumber) {
        error(QStringLiteral("%1 is not a number: \"%2\"").arg(what, argument));
        return false;
    }
    if (parsed.error == NumberError::OutOfRange) {
        error(QStringLiteral("%1 is out of range (-32768 to 32767): %2")
                  .arg(what, argument.trimmed()));
        return false;
    }
    *value = parsed.value;
    return true;
}

const LoadedPicture* GameChecker::picture(const QString& name)
{
    auto found = m_pictures.find(name);
    if (found == m_pictures.end()) {
        const QString path = gamePath(m_folder, {QStringLiteral("img"), name});
        LoadedPicture loaded;
        if (!QFileInfo::exists(path)) {
            loaded.error = QStringLiteral("img/%1 is missing").arg(name);
        } else {
            loaded.picture = loadPictureFile(path, nullptr);
            if (loaded.picture.isEmpty())
                loaded.error = QStringLiteral("img/%1 does not decode as a picture").arg(name);
        }
        found = m_pictures.emplace(name, std::move(loaded)).first;
    }
    if (!found->second.error.isEmpty()) {
        error(found->second.error);
        return nullptr;
    }
    return &found->second;
}

void GameChecker::checkSize(const QString& name, const LoadedPicture& loaded, QSize expected,
                            const char* kind)
{
    const QSize size = loaded.picture.image.size();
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
    // An icon draws with its own mask; only bitmaps are keyed.
    if (loaded.picture.kind != PictureKind::Bitmap ||
        m_pictureWarned.contains(name + QStringLiteral("#fringe")))
        return;
    m_pictureWarned.insert(name + QStringLiteral("#fringe"));
    const KeyFringe fringe = findKeyFringe(loaded.picture.image, m_state.TransparentColor);
    if (fringe.pixels == 0)
        return;
    warning(
        QStringLiteral("img/%1 has %2 pixel(s) close to the colour key RGB(255, 0, 128) that are "
                       "not the key (first at %3, %4): they show as a fringe around the sprite")
            .arg(name)
            .arg(fringe.pixels)
            .arg(fringe.first.x())
            .arg(fringe.first.y()));
}

void GameChecker::waitCommand(const QString& argument, bool* stops)
{
    qint16 seconds = 0;
    if (!number(argument, QStringLiteral("the wait"), &seconds))
        return;
    if (seconds > kMaxWaitSeconds) {
        error(QStringLiteral("a wait of %1 seconds; at most %2").arg(seconds).arg(kMaxWaitSeconds));
    } else if (seconds < 0) {
        error(QStringLiteral("a negative wait: %1 seconds").arg(seconds));
    } else if (seconds == 0) {
        warning(QStringLiteral("a wait of 0 seconds does not wait: reading goes on at once"));
    } else {
        *stops = true;
        m_summary->waitMs += seconds * 1000;
    }
}

void GameChecker::soundCommand(const QString& argument, bool wait)
{
    // No name plays nothing.
    if (argument.isEmpty())
        return;
    if (!isPlainFileName(argument)) {
        error(QStringLiteral("the sound name \"%1\" leaves snd/: name a file in snd/ itself")
                  .arg(argument));
        return;
    }
    const QString path = gamePath(m_folder, {QStringLiteral("snd"), argument});
    if (!QFileInfo(path).isFile()) {
        error(QStringLiteral("snd/%1 is missing").arg(argument), false);
        return;
    }
    const WavInfo info = readWavInfo(path);
    if (!info.valid) {
        error(QStringLiteral("snd/%1 does not decode as a WAV clip").arg(argument), false);
        return;
    }
    if (wait)
        m_summary->waitMs += info.durationMs;
}

void GameChecker::backgroundCommand(const QString& argument)
{
    qint16 n = 0;
    if (!number(argument, QStringLiteral("the background number"), &n) || n == -1 || n == 0)
        return;
    const QString name = QStringLiteral("back") + formatTwoDigits(n);
    if (const LoadedPicture* loaded = picture(name))
        checkSize(name, *loaded, kSceneSize, "background");
}

void GameChecker::eventPictureCommand(const QString& argument)
{
    qint16 n = 0;
    if (!number(argument, QStringLiteral("the event picture number"), &n))
        return;
    if (n == kMinCode) {
        error(QStringLiteral("the event picture number -32768 cannot be used"));
        return;
    }
    if (n != 0)
        picture(QStringLiteral("pibent") + formatTwoDigits(n < 0 ? -n : n));
}

void GameChecker::spriteCommand(const QString& argument)
{
    qint16 code = 0;
    if (!number(argument, QStringLiteral("the sprite code"), &code))
        return;
    if (code == kMinCode) {
        error(QStringLiteral("the sprite code -32768 cannot be used"));
        return;
    }
    const qint16 a = static_cast<qint16>(code < 0 ? -code : code);
    if (a > 0 && FindCastSlot(m_state, a) > m_state.CastCount)
        warning(
            QStringLiteral("sprite %1 is not in the current cast set: the column shows no sprite "
                           "or one left over from an earlier cast set")
                .arg(a));
}

void GameChecker::messageCommand(const QString& argument, bool wait)
{
    const MessagePage page = MessagePage::parse(argument, m_state.CharaName);
    ++m_summary->pages;
    if (wait)
        ++m_summary->waitingPages;
    if (const int width = speakerWidth(page.speaker); width > kNameBoxWidth)
        warning(QStringLiteral("the speaker name \"%1\" is %2 pixels wide; the name box shows %3")
                    .arg(page.speaker)
                    .arg(width)
                    .arg(kNameBoxWidth));
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        const int characters = typedCharacters(page.lines[i]);
        m_summary->characters += characters;
        if (characters > kCharactersPerLine)
            warning(QStringLiteral("page line %1 has %2 characters; %3 fit in the text box")
                        .arg(i + 1)
                        .arg(characters)
                        .arg(kCharactersPerLine));
    }
    if (page.lines.size() > kLinesPerPage)
        warning(QStringLiteral("the page has %1 lines; %2 fit in the text box")
                    .arg(page.lines.size())
                    .arg(kLinesPerPage));
}

void GameChecker::castSetCommand(const QString& argument)
{
    const QStringList codes =
        argument.isEmpty() ? QStringList() : argument.split(QLatin1Char(','), Qt::KeepEmptyParts);
    const int slotCount = int(m_state.CastCodes.size());
    for (int i = 0; i < codes.size(); ++i) {
        if (i >= slotCount) {
            error(QStringLiteral("a cast set of %1 codes; at most %2")
                      .arg(codes.size())
                      .arg(slotCount));
            return;
        }
        qint16 code = 0;
        if (!number(codes[i], QStringLiteral("cast code %1").arg(i + 1), &code))
            return;
        if (code == kMinCode) {
            error(QStringLiteral("the cast code -32768 cannot be used"));
            return;
        }
        const QString name = CastFileName(static_cast<qint16>(code < 0 ? -code : code));
        const LoadedPicture* loaded = picture(name);
        if (!loaded)
            return;
        checkSize(name, *loaded, kSpriteSize, "sprite");
        checkFringe(name, *loaded);
    }
}

} // namespace

CheckReport checkGame(const CheckOptions& options)
{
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
